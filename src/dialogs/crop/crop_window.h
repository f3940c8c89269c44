// TWCropLayer, "Кадрировать изображение": the whole photo of a picture layer as a page of its pixel
// size, with a crop frame on it that the user moves and sizes. "ОК" gives the layer that crop as one
// undo step; "Отмена" changes nothing.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "dialogs/picture/dialog_support.h"
#include "raster/fixed.h"

class QCheckBox;
class TGR32_CoreProject;
class TGR32_CorePage;
class TGR32_CropLayer;
class TGR32_PictureLayer;

namespace velmino {

class UserDialogs;

// Gives Layer the crop Crop (fractions of the photo) as one history change of its project: automatic
// cropping off, the crop rectangle set, and unless KeepSize the layer takes the crop's shape. A failure
// takes back whatever was applied; false with the reason in Error.
bool applyCrop(TGR32_PictureLayer& Layer, const TFloatRect& Crop, bool KeepSize, QString& Error);

class TWCropLayer : public QDialog {
  Q_OBJECT

 public:
  TWCropLayer(UserDialogs& Dialogs, ProjectViewMaker MakeView, QWidget* Parent = nullptr);
  ~TWCropLayer() override;

  // The window's own project with its crop frame; BackgroundFile is the skin's "Background.jpg".
  void ExecuteInit(const QString& BackgroundFile);
  // Shows Layer's photo with its crop; on "ОК" applies the crop chosen.
  void ExecuteShow(TGR32_PictureLayer& Layer);

  TGR32_CoreProject& project() const { return *FProject; }
  TGR32_CropLayer* cropLayer() const { return FCrop; }
  // The crop frame's location in fractions of the photo.
  TFloatRect chosenCrop() const;

 private:
  void showPhoto(TGR32_PictureLayer& Layer);
  void proportionalClicked();
  void followDragMode();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  UserDialogs& FDialogs;
  std::unique_ptr<TGR32_CoreProject> FProject;
  TGR32_CorePage* FPage = nullptr;
  TGR32_CropLayer* FCrop = nullptr;
  QWidget* WProject = nullptr;
  QCheckBox* WProportional = nullptr;
  QCheckBox* WSaveSize = nullptr;
};

}  // namespace velmino
