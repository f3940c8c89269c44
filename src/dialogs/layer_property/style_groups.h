// The fill and contour groups of the text and shape windows and of the shape editor. Each control
// arms the window's deferred apply; the groups edit whatever style the window's Target gives.
#pragma once

#include <QGroupBox>
#include <functional>
#include <vector>

#include "dialogs/layer_property/style_target.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;
class TGR32_Gradient;

namespace velmino {

class DeferredApply;
class UserDialogs;

// The gradient and texture browsers of the galleries, installed by the program. Without a gradient
// browser "Обзор" of the gradient stays disabled; without a texture browser an image file is asked for.
struct FillBrowsers {
  // Edits Gradient in place; true when confirmed.
  std::function<bool(QWidget* Parent, TGR32_Gradient& Gradient)> EditGradient;
  // True with the chosen image file in File.
  std::function<bool(QWidget* Parent, QString& File)> ChooseTexture;
};

struct StyleControlsContext {
  DeferredApply& Deferred;
  UserDialogs& Dialogs;
  // The window the colour dialog and browsers open over.
  QWidget* Window;
  // The style being edited; none between runs.
  std::function<StyleTarget*()> Target;
  const FillBrowsers& Browsers;
};

// "Однотонный" with its colour, "Градиент" and "Текстура" with "Обзор"; only the chosen kind's button
// is enabled.
class FillGroup : public QGroupBox {
 public:
  FillGroup(const StyleControlsContext& Context, QWidget* Parent);

  void refresh(const StyleTarget& Style);

 private:
  void enableChosen(FillKind Kind);
  void browseGradient();
  void browseTexture();

  StyleControlsContext FContext;
  QButtonGroup* FKinds;
  QPushButton* FSolid;
  QPushButton* FGradient;
  QPushButton* FTexture;
};

// "Контур" with its colour, optionally the line style, and the width (the slider / 10); the controls
// are enabled exactly when the contour is on.
class ContourGroup : public QGroupBox {
 public:
  ContourGroup(const StyleControlsContext& Context, int MinLength, int MaxLength, bool WithType, QWidget* Parent);

  void refresh(const StyleTarget& Style);

 private:
  void enableControls(bool Enable);

  StyleControlsContext FContext;
  QCheckBox* FEnable;
  QPushButton* FColour;
  QComboBox* FType = nullptr;
  QSlider* FLength;
  std::vector<QWidget*> FControls;
};

}  // namespace velmino
