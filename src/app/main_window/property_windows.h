// The property windows of texts, clip-art and shapes, the text style gallery and the shape editor of
// one main window: made on first use (with their ExecuteInit) and kept for the window's life. "Свойства"
// of the layer menus opens the one for the active layer's kind.
#pragma once

#include <QObject>
#include <memory>

namespace velmino {

class TWClipartProperty;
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

  // Runs the window of the active layer's kind on it; false when cancelled or there is no such layer.
  bool openText();
  bool openClipart();
  bool openShape();

 private:
  TWVelminoMain& FWindow;
  UserDialogs& FDialogs;
  std::unique_ptr<TWTextProperty> FText;
  std::unique_ptr<TWClipartProperty> FClipart;
  std::unique_ptr<TWShapeProperty> FShape;
  std::unique_ptr<TWTextStyle> FTextStyles;
};

// Registers the text, clip-art and shape windows as the "Свойства" of their layer kinds.
PropertyWindows& installPropertyWindows(TWVelminoMain& Window, UserDialogs& Dialogs);
// The windows installPropertyWindows gave Window.
PropertyWindows& propertyWindows(TWVelminoMain& Window);

}  // namespace velmino
