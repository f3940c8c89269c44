/*
 * The crop dialog works on a project of its own. ExecuteInit builds the page with a crop layer.
 * ExecuteShow turns the page into the photo at its pixel size and places the frame from the
 * layer's fractional crop; on "ОК", chosenCrop turns the frame back into fractions for applyCrop.
 * ExecuteInit must run first, since ExecuteShow uses FPage and FCrop.
 */
#include "dialogs/crop/crop_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "dialogs/common/named_widget.h"
#include "dialogs/common/user_dialogs.h"
#include "editing/bootstrap.h"
#include "editing/editing_overlays.h"
#include "editing/transform_layer.h"
#include "history/history.h"
#include "model/crop_layer.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/project.h"

namespace velmino {

namespace {

TGR32_TransformLayer* selectionFrame(const TGR32_CoreProject& Project) {
  TGR32_EditingOverlays* Overlays = editingOverlays(&Project);
  return Overlays ? &Overlays->TransformLayer() : nullptr;
}

}  // namespace

bool applyCrop(TGR32_PictureLayer& Layer, const TFloatRect& Crop, bool KeepSize, QString& Error) {
  // Change is made before the first edit so every step below belongs to one history change; commit
  // is reached only when nothing threw.
  HistoryChange Change(Layer.History(), nullptr);
  try {
    Layer.SetAutoCrop(false);
    Layer.SetCropRect(Crop);
    if (!KeepSize) Layer.UpdateCrop(plucCropLocation);
    if (TGR32_CoreProject* Project = Layer.Project()) {
      Project->RefreshEvent().Rebuild();
      Project->RefreshEvent().DoRebuild();
    }
  } catch (const std::exception& Failure) {
    Error = QString::fromUtf8(Failure.what());
    return false;  // the change rolls back
  }
  Change.commit();
  return true;
}

TWCropLayer::TWCropLayer(UserDialogs& Dialogs, ProjectViewMaker MakeView, QWidget* Parent)
    : QDialog(Parent), FDialogs(Dialogs), FProject(std::make_unique<TGR32_CoreProject>()) {
  setObjectName(QStringLiteral("TWCropLayer"));
  setWindowTitle(QStringLiteral(u"Кадрировать изображение"));
  setMinimumSize(640, 480);
  // The overlays are attached before the view is made; selectionFrame reaches the crop frame
  // through them.
  attachEditingOverlays(*FProject);
  WProject = MakeView(*FProject, this);
  WProject->setObjectName(QStringLiteral("WProject"));
  WProject->installEventFilter(this);
  WProportional = namedWidget<QCheckBox>(QStringLiteral("WProportional"), this);
  WProportional->setText(QStringLiteral(u"Фикс. пропорции"));
  WSaveSize = namedWidget<QCheckBox>(QStringLiteral("WSaveSize"), this);
  WSaveSize->setText(QStringLiteral(u"Сохранить размер"));
  connect(WProportional, &QCheckBox::clicked, this, &TWCropLayer::proportionalClicked);

  QPushButton* Ok = nullptr;
  QHBoxLayout* Bottom = okCancelRow(*this, Ok);
  // Both inserts go to position 0, so the row reads WProportional, WSaveSize, stretch, ОК, Отмена.
  Bottom->insertWidget(0, WSaveSize);
  Bottom->insertWidget(0, WProportional);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(WProject, 1);
  Layout->addLayout(Bottom);
}

TWCropLayer::~TWCropLayer() {
  // A view parented to the dialog would otherwise be deleted by QDialog's destructor, which runs
  // only after the FProject member is destroyed.
  delete WProject;  // the view goes before the project it shows
  WProject = nullptr;
}

void TWCropLayer::ExecuteInit(const QString& BackgroundFile) {
  resize(minimumSize());
  FPage = prepareEditorProject(*FProject, BackgroundFile);
  FProject->BeginUpdate();
  FCrop = FPage->Layers().Add<TGR32_CropLayer>();
  FPage->SetActiveLayer(FCrop);
  FProject->EndUpdate(true);
}

void TWCropLayer::ExecuteShow(TGR32_PictureLayer& Layer) {
  followDragMode();
  showPhoto(Layer);
  centerOnOwner(*this);
  // Cancelling or closing returns here without touching Layer.
  if (exec() != QDialog::Accepted) return;
  QString Error;
  if (!applyCrop(Layer, chosenCrop(), WSaveSize->isChecked(), Error))
    FDialogs.message(this, QStringLiteral(u"Внимание"),
                     QStringLiteral(u"Изображение не удалось кадрировать: %1\nИзображение осталось прежним.").arg(Error));
}

// The page becomes the photo at its pixel size, and the crop frame the layer's crop on it.
void TWCropLayer::showPhoto(TGR32_PictureLayer& Layer) {
  const QString Photo = Layer.Picture().Name();
  TGR32_Bitmap Probe;
  const QPoint Size = Probe.LoadImageEnSize(Photo);
  FProject->BeginUpdate();
  FPage->FillPicture().SetName(Photo);
  FPage->PageFormat().SetWidth(float(std::max(1, Size.x())));
  FPage->PageFormat().SetHeight(float(std::max(1, Size.y())));
  FPage->SetFillPictureType(pfptStretch);
  FPage->SetFillType(pftPicture);
  FPage->Rebuild();
  FProject->EndUpdate(true);
  const TFloatRect& C = Layer.CropRect();
  const float W = float(FPage->Width());
  const float H = float(FPage->Height());
  // The layer's crop is in fractions of the photo: a 4000×3000 photo with crop {0.25, 0, 0.75, 1}
  // gives the frame {1000, 0, 3000, 3000}.
  FCrop->SetLocation({C.Left * W, C.Top * H, C.Right * W, C.Bottom * H});
  FPage->SetActiveLayer(FCrop);
}

TFloatRect TWCropLayer::chosenCrop() const {
  const TFloatRect& L = FCrop->Location();
  // max(1, …) keeps the division defined for an empty page; the mapping inverts the one in
  // showPhoto.
  const float W = float(std::max(1, FPage->Width()));
  const float H = float(std::max(1, FPage->Height()));
  return {L.Left / W, L.Top / H, L.Right / W, L.Bottom / H};
}

void TWCropLayer::proportionalClicked() {
  TGR32_TransformLayer* Frame = selectionFrame(*FProject);
  if (!Frame) return;
  FProject->BeginUpdate();
  const TGR32_TransformLayerDragMode Primary = Frame->PrimaryDragMode();
  // The two modes swap and the new primary becomes the current one; followDragMode then sets the
  // box from the actual mode.
  Frame->SetPrimaryDragMode(Frame->SecondaryDragMode());
  Frame->SetSecondaryDragMode(Primary);
  Frame->SetDragMode(Frame->PrimaryDragMode());
  FProject->EndUpdate(true);
  followDragMode();
}

// The check box shows the current mode; Ctrl on the view switches it for as long as it is held.
void TWCropLayer::followDragMode() {
  const TGR32_TransformLayer* Frame = selectionFrame(*FProject);
  // Signals are blocked so the programmatic setChecked is not taken for a user's choice.
  const QSignalBlocker Quiet(WProportional);
  WProportional->setChecked(Frame && Frame->DragMode() == tldmFreeProportion);
}

bool TWCropLayer::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == WProject && (Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease))
    QMetaObject::invokeMethod(this, &TWCropLayer::followDragMode, Qt::QueuedConnection);
  return QDialog::eventFilter(Watched, Event);
}

}  // namespace velmino
