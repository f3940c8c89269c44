// The property windows of texts, clip-art and shapes, the text style gallery and the shape editor of
// one main window: made on first use (with their ExecuteInit) and kept for the window's life. "Свойства"
// of the layer menus opens the one for the active layer's kind.
#pragma once

#include <QObject>
#include <memory>

#include "dialogs/layer_property/style_groups.h"

namespace velmino {

class Galleries;
class TWClipartProperty;
class TWEditorShape;
class TWShapeProperty;
class TWTextProperty;
class TWTextStyle;
class TWVelminoMain;
class UserDialogs;

class PropertyWindows : public QObject {
 public:
  PropertyWindows(TWVelminoMain& Window, UserDialogs& Dialogs);
  ~PropertyWindows() override;

  TWTextProperty& text();
  TWClipartProperty& clipart();
  TWShapeProperty& shape();
  TWTextStyle& textStyles();
  // The shape editor, with a fresh shape on its first use; ExecuteInit starts another.
  TWEditorShape& shapeEditor();

  // Runs the window of the active layer's kind on it; false when cancelled or there is no such layer.
  bool openText();
  bool openClipart();
  bool openShape();

  // The gallery pages open the text window, the style gallery and the shape editor; the text and shape
  // windows browse textures and gradients with the galleries' browsers.
  void attachGalleries(Galleries& Bar);

 private:
  TWVelminoMain& FWindow;
  UserDialogs& FDialogs;
  FillBrowsers FBrowsers;
  std::unique_ptr<TWTextProperty> FText;
  std::unique_ptr<TWClipartProperty> FClipart;
  std::unique_ptr<TWShapeProperty> FShape;
  std::unique_ptr<TWTextStyle> FTextStyles;
  std::unique_ptr<TWEditorShape> FShapeEditor;
};

// Registers the text, clip-art and shape windows as the "Свойства" of their layer kinds.
PropertyWindows& installPropertyWindows(TWVelminoMain& Window, UserDialogs& Dialogs);
// The windows installPropertyWindows gave Window.
PropertyWindows& propertyWindows(TWVelminoMain& Window);

}  // namespace velmino
