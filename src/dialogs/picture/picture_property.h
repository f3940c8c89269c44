// TWPictureProperty, "Свойства изображения": the property window of a photo layer, on the shared
// layout and mechanism of the layer property windows. Besides location, rotation, transparency and
// shadow it sets automatic cropping, frame and mask, the frame's width and the contour (one width for
// all four sides, or one per side).
#pragma once

#include <array>

#include "dialogs/layer_property/layer_property_base.h"

class TGR32_PictureLayer;

namespace velmino {

class TWPictureProperty : public TWLayerProperty {
  Q_OBJECT

 public:
  explicit TWPictureProperty(UserDialogs& Dialogs, QWidget* Parent = nullptr);

  // Runs the window on Layer; true unless it was cancelled.
  bool ExecuteShow(TGR32_PictureLayer& Layer);

 protected:
  void DoInit() override;
  void DoRefresh() override;

 private:
  void buildDesignTab();
  void buildEffectsTab();
  void bindControls();
  TGR32_PictureLayer& picture() const;
  void refreshFrame();
  void refreshContour();
  void showContourSides(bool Extended);
  void setSide(int Side, int Width);

  QCheckBox* WAutoCrop = nullptr;
  QCheckBox* WFrameEnable = nullptr;
  QCheckBox* WMaskEnable = nullptr;
  QLabel* WFrameSizeLabel = nullptr;
  QSlider* WFrameSizeValue = nullptr;
  QCheckBox* WContureEnable = nullptr;
  QPushButton* WContureColorValue = nullptr;
  QCheckBox* WContureExtended = nullptr;
  QLabel* WContureLengthLabel = nullptr;
  QSlider* WContureLengthValue = nullptr;
  std::array<QLabel*, 4> WContureSideLabels{};
  std::array<QSlider*, 4> WContureSides{};  // left, top, right, bottom
  std::vector<QWidget*> FContureControls;
};

}  // namespace velmino
