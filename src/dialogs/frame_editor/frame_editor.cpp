/*
 * Builds and runs the frame editor window: a view of the editor's own project sits beside a type
 * chooser and two settings panels, and only one panel is shown at a time, picked by the frame's
 * type. ExecuteInit must run before ExecuteShow, because it creates the page, the picture layer
 * that carries the frame and a transparent image layer that marks a full frame's region. The
 * region spin boxes, that marker layer and the frame's normalized rectangle are kept in step: an
 * edit moves the marker, and every project refresh copies the marker back into the rectangle and
 * the boxes. On "ОК", storeFrame writes the frame's definition and a thumbnail, both named from
 * the current time.
 */
#include "dialogs/frame_editor/frame_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "dialogs/common/named_widget.h"
#include "dialogs/common/number_field.h"
#include "dialogs/common/user_dialogs.h"
#include "editing/bootstrap.h"
#include "imaging/frame_bitmap.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/project.h"

namespace velmino {

namespace {

QPushButton* browseButton(const QString& Name, QWidget* Parent) {
  auto* Button = namedWidget<QPushButton>(Name, Parent);
  Button->setText(QStringLiteral(u"Обзор"));
  return Button;
}

// Sets a design-mode flag for the life of the object and puts the old one back.
class DesignModeOff {
 public:
  // The old flag is read before it is cleared, and the destructor puts it back, so it is restored
  // however the enclosing block is left, including by an exception.
  explicit DesignModeOff(TGR32_CoreProject& Project) : FProject(Project), FWas(Project.Designed()) {
    Project.SetDesigned(false);
  }
  ~DesignModeOff() { FProject.SetDesigned(FWas); }

 private:
  TGR32_CoreProject& FProject;
  bool FWas;
};

}  // namespace

// The refresh callback calls followFrameRect on every project refresh. That is harmless before
// ExecuteInit, because followFrameRect returns while the page or the marker is still null.
TWEditorFrame::TWEditorFrame(UserDialogs& Dialogs, ContentFolderOf Folders, ProjectViewMaker MakeView, QWidget* Parent)
    : QDialog(Parent), FDialogs(Dialogs), FFolders(std::move(Folders)), FProject(std::make_unique<TGR32_CoreProject>()) {
  setObjectName(QStringLiteral("TWEditorFrame"));
  setWindowTitle(QStringLiteral(u"Редактор рамок"));
  setMinimumSize(800, 600);
  attachEditingOverlays(*FProject);
  WProject = MakeView(*FProject, this);
  WProject->setObjectName(QStringLiteral("WProject"));
  FProject->SetOnRefresh([this](TObject*) { followFrameRect(); });

  WTypesValue = namedWidget<QComboBox>(QStringLiteral("WTypesValue"), this);
  WTypesValue->addItems({QStringLiteral(u"Полная"), QStringLiteral(u"Фрагментная")});
  // The activated signal fires only on a user's choice, so ExecuteRefresh can set the index
  // without calling typeChosen again.
  connect(WTypesValue, &QComboBox::activated, this, &TWEditorFrame::typeChosen);
  WFullPanel = makeFullPanel();
  WExtPanel = makeExtPanel();

  auto* Type = new QHBoxLayout;
  Type->addWidget(new QLabel(QStringLiteral(u"Тип"), this));
  Type->addWidget(WTypesValue, 1);
  QHBoxLayout* Buttons = okCancelRow(*this, WOk);
  auto* Settings = new QVBoxLayout;
  Settings->addLayout(Type);
  Settings->addWidget(WFullPanel);
  Settings->addWidget(WExtPanel);
  Settings->addStretch();
  Settings->addLayout(Buttons);
  auto* Layout = new QHBoxLayout(this);
  Layout->addWidget(WProject, 1);
  Layout->addLayout(Settings);
}

// Without this delete, the view, as a child, would be destroyed by the QDialog base destructor,
// which runs only after the FProject member has already been destroyed.
TWEditorFrame::~TWEditorFrame() {
  delete WProject;  // the view goes before the project it shows
  WProject = nullptr;
}

// FFrame is set only by ExecuteInit, so this method and every handler that uses it need
// ExecuteInit to have run first.
TGR32_FrameBitmap& TWEditorFrame::frame() const { return FFrame->Frame(); }

QWidget* TWEditorFrame::makeFullPanel() {
  auto* Panel = namedWidget<QWidget>(QStringLiteral("WFullPanel"), this);
  auto* Grid = new QGridLayout(Panel);
  Grid->setContentsMargins(0, 0, 0, 0);
  Grid->addWidget(new QLabel(QStringLiteral(u"Рамка"), Panel), 0, 0);
  QPushButton* Frame = browseButton(QStringLiteral("WFrameFullValue"), Panel);
  connect(Frame, &QPushButton::clicked, this, &TWEditorFrame::browseFrame);
  Grid->addWidget(Frame, 0, 1);
  // Each mask takes two grid rows (buttons, then the alpha check box), so the outer mask starts at
  // row 3 and the region box goes to row 5.
  addMaskRow(Grid, 1, QStringLiteral(u"Маска внутреняя"), &TGR32_FrameBitmap::MaskA, QStringLiteral("MaskA"));
  addMaskRow(Grid, 3, QStringLiteral(u"Маска внешняя"), &TGR32_FrameBitmap::MaskB, QStringLiteral("MaskB"));

  auto* Region = new QGroupBox(QStringLiteral(u"Регион"), Panel);
  auto* RegionGrid = new QGridLayout(Region);
  const std::array<QString, 4> Captions = {QStringLiteral(u"Слева"), QStringLiteral(u"Сверху"), QStringLiteral(u"Справа"),
                                           QStringLiteral(u"Снизу")};
  const std::array<QString, 4> Names = {QStringLiteral("WRectFullLeftValue"), QStringLiteral("WRectFullTopValue"),
                                        QStringLiteral("WRectFullRightValue"), QStringLiteral("WRectFullBottomValue")};
  // The sides are fractions of the page from 0 to 1. Left and top start at 0 and right and bottom
  // at 1, which is the whole page.
  for (int Side = 0; Side < 4; ++Side) {
    DecimalSpinBox* Edit = namedWidget<DecimalSpinBox>(Names[std::size_t(Side)], Region);
    Edit->setRange(0, 1);
    Edit->setSingleStep(0.001);
    Edit->setDecimals(4);
    Edit->setValue(Side < 2 ? 0 : 1);
    // valueChanged also fires on setValue, which is why showRegion blocks these boxes' signals
    // while it writes them.
    connect(Edit, &QDoubleSpinBox::valueChanged, this, [this, Side](double Value) { regionEdited(Side, Value); });
    RegionGrid->addWidget(new QLabel(Captions[std::size_t(Side)], Region), Side, 0);
    RegionGrid->addWidget(Edit, Side, 1);
    WRect[std::size_t(Side)] = Edit;
  }
  Grid->addWidget(Region, 5, 0, 1, 3);
  return Panel;
}

// "Обзор" names the mask's file, "X" clears it, the check box takes the mask from the image's alpha.
void TWEditorFrame::addMaskRow(QGridLayout* Grid, int Row, const QString& Caption,
                               TGR32_Bitmap& (TGR32_FrameBitmap::*Mask)() const, const QString& Name) {
  QWidget* Panel = Grid->parentWidget();
  Grid->addWidget(new QLabel(Caption, Panel), Row, 0);
  QPushButton* Browse = browseButton(QStringLiteral("W%1FullValue").arg(Name), Panel);
  auto* Clear = namedWidget<QPushButton>(QStringLiteral("W%1FullClear").arg(Name), Panel);
  Clear->setText(QStringLiteral("X"));
  // Making the width equal to the button's hinted height gives a square button.
  Clear->setFixedWidth(Clear->sizeHint().height());
  auto* Alpha = namedWidget<QCheckBox>(QStringLiteral("W%1ExtractAlpha").arg(Name), Panel);
  Alpha->setText(QStringLiteral(u"Использовать прозрачность у изображения"));
  // Any name other than "MaskA" goes to slot 1, which matches the order in which ExecuteInit reads
  // MaskA and then MaskB.
  WExtractAlpha[Name == QLatin1String("MaskA") ? 0 : 1] = Alpha;
  Grid->addWidget(Browse, Row, 1);
  Grid->addWidget(Clear, Row, 2);
  Grid->addWidget(Alpha, Row + 1, 0, 1, 3);
  // Mask is a member-function pointer, so each handler finds its bitmap through frame() at click
  // time. An empty name from the file dialog means the user cancelled, and nothing changes.
  connect(Browse, &QPushButton::clicked, this, [this, Mask] {
    TGR32_Bitmap& Bitmap = (frame().*Mask)();
    const QString File = FDialogs.openImageFileFrom(this, Bitmap.Name());
    if (File.isEmpty()) return;
    Bitmap.SetName(File);
    frame().DoOnRebuild();
  });
  connect(Clear, &QPushButton::clicked, this, [this, Mask] {
    (frame().*Mask)().SetName(QString());
    frame().DoOnRebuild();
  });
  connect(Alpha, &QCheckBox::toggled, this, [this, Mask](bool On) {
    (frame().*Mask)().SetExtractAlphaChannel(On);
    frame().DoOnRebuild();
  });
}

QWidget* TWEditorFrame::makeExtPanel() {
  auto* Panel = namedWidget<QWidget>(QStringLiteral("WExtPanel"), this);
  auto* Grid = new QGridLayout(Panel);
  Grid->setContentsMargins(0, 0, 0, 0);
  Grid->addWidget(new QLabel(QStringLiteral(u"Рамка"), Panel), 0, 0);
  QPushButton* Frame = browseButton(QStringLiteral("WFrameExtValue"), Panel);
  connect(Frame, &QPushButton::clicked, this, &TWEditorFrame::browseFrame);
  Grid->addWidget(Frame, 0, 1);
  Grid->addWidget(new QLabel(QStringLiteral(u"Ширина"), Panel), 1, 0);
  WFrameExtSizeValue = namedWidget<QSlider>(QStringLiteral("WFrameExtSizeValue"), Panel);
  WFrameExtSizeValue->setOrientation(Qt::Horizontal);
  WFrameExtSizeValue->setRange(0, 25);
  WFrameExtSizeValue->setValue(5);
  // The slider value becomes the size unchanged, so 12 gives SetSize(12.0f). This also runs on
  // setValue, hence the signal blocker in ExecuteRefresh.
  connect(WFrameExtSizeValue, &QSlider::valueChanged, this, [this](int Value) { frame().SetSize(float(Value)); });
  Grid->addWidget(WFrameExtSizeValue, 1, 1);
  return Panel;
}

void TWEditorFrame::ExecuteInit() {
  resize(minimumSize());
  // The page comes from prepareEditorProject with the skin's background. The layers are added
  // between BeginUpdate and EndUpdate, and then the history is cleared so that this setup cannot
  // be undone.
  FPage = prepareEditorProject(*FProject, FFolders(QStringLiteral("Skin")) + QStringLiteral("Background.jpg"));
  const TFloatRect Whole{0, 0, float(FPage->Width()), float(FPage->Height())};
  FProject->BeginUpdate();
  FFrame = FPage->Layers().Add<TGR32_PictureLayer>();
  FFrame->Frame().SetEnable(true);
  // The frame's size starts from the slider's initial value of 5, so the control and the frame
  // agree before the first refresh.
  FFrame->Frame().SetSize(float(WFrameExtSizeValue->value()));
  FFrame->SetLocation(Whole);
  FFrameRect = FPage->Layers().Add<TGR32_ImageLayer>();
  FFrameRect->Image().LoadImageEn(FFolders(QStringLiteral("Image")) + QStringLiteral("Empty.jpg"));
  // The marker's master alpha is 0 and it covers the whole page. It is made the active layer so
  // that it is the layer the page's editing acts on.
  FFrameRect->SetMasterAlpha(0);
  FFrameRect->SetLocation(Whole);
  FPage->SetActiveLayer(FFrameRect);
  FProject->EndUpdate(true);
  FProject->History().Clear();
  for (int I = 0; I < 2; ++I) {
    // Signals are blocked so that showing the masks' stored flags does not write them back and
    // rebuild the frame.
    const QSignalBlocker Quiet(WExtractAlpha[std::size_t(I)]);
    WExtractAlpha[std::size_t(I)]->setChecked((I == 0 ? frame().MaskA() : frame().MaskB()).ExtractAlphaChannel());
  }
}

void TWEditorFrame::ExecuteRefresh() {
  // Combo index 0 means a full frame and 1 means the other type. The marker layer is visible only
  // for a full frame.
  const bool Full = frame().Types() == fbtFull;
  WTypesValue->setCurrentIndex(Full ? 0 : 1);
  WFullPanel->setVisible(Full);
  WExtPanel->setVisible(!Full);
  FFrameRect->SetVisible(Full);
  if (Full) {
    followFrameRect();
  } else {
    const QSignalBlocker Quiet(WFrameExtSizeValue);
    // The size is a float and the slider holds an int, so a size of 7.6 is shown as 8.
    WFrameExtSizeValue->setValue(int(std::lrint(frame().Size())));
  }
}

bool TWEditorFrame::ExecuteShow() {
  // The placeholder is reset on every run because storeFrame leaves "Empty.jpg" in the picture.
  FFrame->Picture().SetName(FFolders(QStringLiteral("Image")) + QStringLiteral("Blank.png"));
  FFrame->Rebuild();
  ExecuteRefresh();
  centerOnOwner(*this);
  WOk->setFocus();
  // A failed store returns false even though the user pressed "ОК".
  return exec() == QDialog::Accepted && storeFrame();
}

bool TWEditorFrame::storeFrame() {
  // The timestamp runs down to milliseconds, so stores made at least a millisecond apart get
  // different names.
  const QString Name =
      FFolders(QStringLiteral("Frame")) + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
  if (!frame().SaveSon(Name + QStringLiteral(".son"))) {
    FDialogs.message(this, QStringLiteral(u"Внимание"),
                     QStringLiteral(u"Рамку не удалось сохранить в файл\n%1.son").arg(Name));
    return false;
  }
  // The name is recorded as soon as the definition is written, so a failed thumbnail still leaves
  // it in storedName.
  FStoredName = Name;
  TGR32_Bitmap Thumbnail;
  {
    // The thumbnail is taken with design mode off and with "Empty.jpg" as the placeholder. The
    // design flag returns when this block ends, but the picture is not switched back here.
    const DesignModeOff Release(*FProject);
    FFrame->Picture().SetName(FFolders(QStringLiteral("Image")) + QStringLiteral("Empty.jpg"));
    FFrame->Rebuild();
    FPage->GetThumbnail(Thumbnail);
  }
  // A failed thumbnail only warns the user. The frame's definition has already been written, so
  // the method still returns true.
  if (!Thumbnail.SaveImageEn(Name + QStringLiteral(".jpg")))
    FDialogs.message(this, QStringLiteral(u"Внимание"),
                     QStringLiteral(u"Рамка сохранена, но её миниатюру не удалось записать в файл\n%1.jpg").arg(Name));
  return true;
}

void TWEditorFrame::typeChosen(int Index) {
  frame().SetTypes(Index == 0 ? fbtFull : fbtExt);
  ExecuteRefresh();
}

void TWEditorFrame::browseFrame() {
  TGR32_Bitmap& Image = frame().Frame();
  const QString File = FDialogs.openImageFileFrom(this, Image.Name());
  if (File.isEmpty()) return;
  // The image is loaded here only so that it can be asked for an alpha channel. If it has one, the
  // same file also becomes the inner mask, and Delete follows once the test is done.
  Image.LoadImageEn(File);
  if (Image.HasAlphaChannel()) frame().MaskA().SetName(File);
  Image.Delete();
  frame().DoOnRebuild();
}

// The frame's region with the edited side replaced, in page pixels, becomes the marker's location.
void TWEditorFrame::regionEdited(int Side, double Value) {
  // R is a copy of the frame's rectangle. The frame itself changes only through followFrameRect,
  // after the marker has moved.
  TFloatRect R = frame().Rect();
  float* Sides[4] = {&R.Left, &R.Top, &R.Right, &R.Bottom};
  *Sides[Side] = float(Value);
  const float W = float(FPage->Width());
  const float H = float(FPage->Height());
  // For example, on a 256-pixel-wide page a left edge of 0.25 puts the marker's left edge at 64.
  // followFrameRect then divides by the width again and gets back 0.25.
  FFrameRect->SetLocation({R.Left * W, R.Top * H, R.Right * W, R.Bottom * H});
  followFrameRect();
}

// The frame's region follows the marker (moved by the edits or dragged on the page).
void TWEditorFrame::followFrameRect() {
  // This returns before ExecuteInit has made the page and the marker, and for the non-full type,
  // whose rectangle is not shown.
  if (!FFrameRect || !FPage || frame().Types() != fbtFull) return;
  const TFloatRect& L = FFrameRect->Location();
  // The max(1, ...) keeps a zero-sized page from dividing by zero. A marker from 32 to 224 on a
  // 256-pixel page becomes 0.125 to 0.875.
  const float W = float(std::max(1, FPage->Width()));
  const float H = float(std::max(1, FPage->Height()));
  frame().SetRect({L.Left / W, L.Top / H, L.Right / W, L.Bottom / H});
  showRegion();
}

void TWEditorFrame::showRegion() {
  const TFloatRect& R = frame().Rect();
  const std::array<float, 4> Sides = {R.Left, R.Top, R.Right, R.Bottom};
  for (std::size_t I = 0; I < 4; ++I) {
    // Blocking each box keeps setValue from calling regionEdited, which would move the marker and
    // come back here again.
    const QSignalBlocker Quiet(WRect[I]);
    WRect[I]->setValue(double(Sides[I]));
  }
}

}  // namespace velmino
