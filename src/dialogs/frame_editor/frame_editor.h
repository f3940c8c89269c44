// TWEditorFrame, "Редактор рамок": makes a new frame for the frame gallery. A small page shows a photo
// placeholder framed by the frame being designed; for a full frame a rectangle on the page marks the
// window the photo shows through. "ОК" stores the frame and its thumbnail in the chosen "Frame" folder.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "dialogs/picture/dialog_support.h"
#include "raster/fixed.h"

class QCheckBox;
class QGridLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class TGR32_Bitmap;
class TGR32_CoreProject;
class TGR32_CorePage;
class TGR32_FrameBitmap;
class TGR32_ImageLayer;
class TGR32_PictureLayer;

namespace velmino {

class DecimalSpinBox;
class UserDialogs;

class TWEditorFrame : public QDialog {
  Q_OBJECT

 public:
  TWEditorFrame(UserDialogs& Dialogs, ContentFolderOf Folders, ProjectViewMaker MakeView, QWidget* Parent = nullptr);
  ~TWEditorFrame() override;

  // The editor's own project: one 256 x 256 page with the framed placeholder and the window marker.
  void ExecuteInit();
  // The controls from the frame; the window marker follows the type.
  void ExecuteRefresh();
  // True when "ОК" closed the window and the new frame was stored.
  bool ExecuteShow();
  // Stores the frame as N.son and its thumbnail as N.jpg in the "Frame" folder (N from the time);
  // false, with the user told, when either cannot be written.
  bool storeFrame();

  TGR32_CoreProject& project() const { return *FProject; }
  TGR32_FrameBitmap& frame() const;
  TGR32_ImageLayer* frameRect() const { return FFrameRect; }
  // The name (without extension) of the last stored frame.
  const QString& storedName() const { return FStoredName; }

 private:
  QWidget* makeFullPanel();
  QWidget* makeExtPanel();
  void addMaskRow(QGridLayout* Grid, int Row, const QString& Caption, TGR32_Bitmap& (TGR32_FrameBitmap::*Mask)() const,
                  const QString& Name);
  void typeChosen(int Index);
  void browseFrame();
  void regionEdited(int Side, double Value);
  void followFrameRect();
  void showRegion();

  UserDialogs& FDialogs;
  ContentFolderOf FFolders;
  std::unique_ptr<TGR32_CoreProject> FProject;
  TGR32_CorePage* FPage = nullptr;
  TGR32_PictureLayer* FFrame = nullptr;
  TGR32_ImageLayer* FFrameRect = nullptr;
  QString FStoredName;

  QWidget* WProject = nullptr;
  QComboBox* WTypesValue = nullptr;
  QWidget* WFullPanel = nullptr;
  QWidget* WExtPanel = nullptr;
  std::array<DecimalSpinBox*, 4> WRect{};  // left, top, right, bottom
  std::array<QCheckBox*, 2> WExtractAlpha{};
  QSlider* WFrameExtSizeValue = nullptr;
  QPushButton* WOk = nullptr;
};

}  // namespace velmino
