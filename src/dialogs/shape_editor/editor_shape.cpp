/*
 * Runs the shape editor. The constructor puts a project view beside a tab strip whose geometry,
 * fill and contour controls all send their edits through one DeferredApply; any exception that
 * DeferredApply reports is shown as a "Внимание" message. ExecuteInit must come before
 * ExecuteRefresh or ExecuteShow, because it makes the one page with its shape layer and takes
 * FStyle from that shape. The controls reach FStyle and the shape only through getters that are
 * read at call time. "ОК" flushes pending edits, then writes the shape and its thumbnail under a
 * time-stamped name.
 */
#include "dialogs/shape_editor/editor_shape.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/common/named_widget.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/layer_property/deferred_apply.h"
#include "dialogs/layer_property/geometry_panels.h"
#include "editing/bootstrap.h"
#include "editing/editing_overlays.h"
#include "editing/transform_layer.h"
#include "library/folder_manager.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "text_shapes/builders.h"
#include "text_shapes/shape.h"
#include "text_shapes/shape_layer.h"

namespace velmino {

namespace {

// Width and height in pixels of the editor's only page, which the stored thumbnail is painted
// from.
constexpr int kPageSide = 256;

// Wraps the bitmap's pixels in a QImage without copying, one row every Width × sizeof(TColor32)
// bytes. It writes them as JPEG through QSaveFile, which replaces Path only on commit, and commit
// is reached only after open and save succeeded.
bool saveThumbnail(const TBitmap32& Thumbnail, const QString& Path) {
  const QImage Image(reinterpret_cast<const uchar*>(Thumbnail.Bits()), Thumbnail.Width(), Thumbnail.Height(),
                     Thumbnail.Width() * int(sizeof(TColor32)), QImage::Format_RGB32);
  QSaveFile File(Path);
  return File.open(QIODevice::WriteOnly) && Image.save(&File, "JPG") && File.commit();
}

}  // namespace

TWEditorShape::TWEditorShape(UserDialogs& Dialogs, TManagerFolder& Folders, const ViewFactory& MakeView, QWidget* Parent)
    : QDialog(Parent),
      FDialogs(Dialogs),
      FFolders(Folders),
      FProject(std::make_unique<TGR32_VyxProjectView>()),
      FDeferred(new DeferredApply(this, kShapeEditorApplyDelay)) {
  setObjectName(QStringLiteral("TWEditorShape"));
  setWindowTitle(QStringLiteral("Редактор фигур"));
  setMinimumSize(800, 600);
  attachEditingOverlays(*FProject);
  FDeferred->setFailed([this](const std::exception& Error) {
    FDialogs.message(this, QStringLiteral("Внимание"), QString::fromUtf8(Error.what()));
  });

  // The view is made for FProject after the editing overlays were attached, and takes all spare
  // width on the left.
  QWidget* View = MakeView(*FProject, this);
  View->setObjectName(QStringLiteral("WProject"));
  // buildTabs creates FTabs, so it must run before FTabs goes into the right-hand column.
  buildTabs();
  auto* Ok = namedWidget<QPushButton>(QStringLiteral("WOk"), this);
  Ok->setText(QStringLiteral("ОК"));
  Ok->setDefault(true);
  auto* Cancel = namedWidget<QPushButton>(QStringLiteral("WCancel"), this);
  Cancel->setText(QStringLiteral("Отмена"));
  // accept is overridden, so "ОК" stores the shape before the dialog can close.
  connect(Ok, &QPushButton::clicked, this, &TWEditorShape::accept);
  connect(Cancel, &QPushButton::clicked, this, &TWEditorShape::reject);

  auto* Right = new QVBoxLayout;
  Right->addWidget(FTabs, 1);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(Ok);
  Buttons->addWidget(Cancel);
  Right->addLayout(Buttons);
  auto* Layout = new QHBoxLayout(this);
  Layout->addWidget(View, 1);
  Layout->addLayout(Right);
}

// Clears the style target and the shape pointer in the body, before any member or child widget is
// destroyed.
TWEditorShape::~TWEditorShape() {
  FStyle.reset();
  FShape = nullptr;
}

void TWEditorShape::buildTabs() {
  FTabs = namedWidget<QTabWidget>(QStringLiteral("WTabs"), this);
  FTabs->setFixedWidth(340);
  // The getter reads FStyle at each call, so the fill and contour groups follow the style target
  // that ExecuteInit replaces; before ExecuteInit it yields null.
  const StyleControlsContext Context{*FDeferred, FDialogs, this, [this] { return FStyle.get(); }, FBrowsers};

  auto* Geometry = new QWidget(FTabs);
  auto* GeometryLayout = new QVBoxLayout(Geometry);
  FTypes = namedWidget<QComboBox>(QStringLiteral("WTypesValue"), this);
  // The order must match ShapeBuilderClasses(), because chooseBuilder uses the combo index
  // directly as an index into that list.
  FTypes->addItems({QStringLiteral("Нет"), QStringLiteral("Звезда"), QStringLiteral("Треугольник"), QStringLiteral("Овал"),
                    QStringLiteral("Прямоугольник"), QStringLiteral("Стрелка")});
  auto* TypeRow = new QFormLayout;
  TypeRow->addRow(QStringLiteral("Тип"), FTypes);
  GeometryLayout->addLayout(TypeRow);
  // Yields null until ExecuteInit has made a shape layer.
  FGeometry = new GeometryPanels(*FDeferred, [this] { return FShape ? &FShape->Shape() : nullptr; }, Geometry);
  GeometryLayout->addWidget(FGeometry, 1);
  FTabs->addTab(Geometry, QStringLiteral("Геометрия"));

  auto* Fill = new QWidget(FTabs);
  auto* FillLayout = new QVBoxLayout(Fill);
  FFill = new FillGroup(Context, Fill);
  FillLayout->addWidget(FFill);
  FillLayout->addStretch();
  FTabs->addTab(Fill, QStringLiteral("Заливка"));

  auto* Effects = new QWidget(FTabs);
  auto* EffectsLayout = new QVBoxLayout(Effects);
  FContour = new ContourGroup(Context, 1, 51, true, Effects);
  EffectsLayout->addWidget(FContour);
  EffectsLayout->addStretch();
  FTabs->addTab(Effects, QStringLiteral("Эффекты"));

  armOn(*FDeferred, FTypes, [this](int Index) { chooseBuilder(Index); });
}

void TWEditorShape::ExecuteInit() {
  // Pending edits are discarded first, since they were meant for the previous shape.
  FDeferred->discard();
  FStyle.reset();
  FShape = nullptr;
  FProject->Clear(false);
  FProject->BeginUpdate();
  FProject->SetSelectedLayer(false);
  // A missing or unreadable Background.jpg gives a null image, and the background is then not
  // assigned.
  const QImage Background(FFolders.GetDefaultFolder(QStringLiteral("Skin")) + QStringLiteral("Background.jpg"));
  if (!Background.isNull()) FProject->Background().AssignImage(Background);
  auto* Page = new TGR32_CorePage(&FProject->Pages());
  Page->PageFormat().SetWidth(kPageSide);
  Page->PageFormat().SetHeight(kPageSide);
  FProject->SetActivePage(Page);
  // The new layer becomes FShape, fills the page and is made active. FStyle is taken from its
  // shape only after EndUpdate.
  FShape = Page->Layers().Add<TGR32_ShapeLayer>();
  FShape->LocationFull();
  Page->SetActiveLayer(FShape);
  if (auto* Overlays = dynamic_cast<TGR32_EditingOverlays*>(&FProject->Overlays())) {
    Overlays->TransformLayer().SetVisible(false);
  }
  FProject->EndUpdate(true);
  FStyle = styleOf(FShape->Shape());
  FTabs->setCurrentIndex(0);
}

// A missing shape or an out-of-range index is ignored; for example, with six classes, Index 6
// returns at once. Otherwise a new builder of the chosen class replaces the old one and the
// controls are refilled.
void TWEditorShape::chooseBuilder(int Index) {
  const std::vector<TShapeBuilderClass>& Classes = ShapeBuilderClasses();
  if (!FShape || Index < 0 || Index >= int(Classes.size())) return;
  TGR32_Shape& Shape = FShape->Shape();
  Shape.SetBuilder(Classes[std::size_t(Index)].Create(&Shape));
  ExecuteRefresh();
}

void TWEditorShape::ExecuteRefresh() {
  if (!FShape) return;
  FDeferred->setHeld(true);
  const TGR32_Shape& Shape = FShape->Shape();
  // A shape without a builder shows item 0, "Нет", and so does a negative index from the class
  // lookup.
  const int Index = Shape.Builder() ? indexOfShapeBuilderClass(Shape.Builder()->ClassName()) : 0;
  FTypes->setCurrentIndex(std::max(0, Index));
  FGeometry->refresh(Shape);
  FFill->refresh(*FStyle);
  FContour->refresh(*FStyle);
  FDeferred->setHeld(false);
}

bool TWEditorShape::ExecuteShow() {
  ExecuteRefresh();
  if (const QWidget* Owner = parentWidget() ? parentWidget()->window() : nullptr) {
    move(Owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  return exec() == QDialog::Accepted;
}

// Base's folder is created if needed and the .son is written first. The thumbnail is painted with
// designed mode off, which is restored before the result is checked. If painting or the JPEG
// fails, the .son just written is removed, so no shape is left without its thumbnail.
bool TWEditorShape::saveShape(const QString& Base) {
  if (!FShape || !QDir().mkpath(QFileInfo(Base).absolutePath())) return false;
  if (!FShape->Shape().SaveSon(Base + QStringLiteral(".son"))) return false;
  TBitmap32 Thumbnail;
  FProject->SetDesigned(false);
  const bool Painted = FProject->ActivePage()->GetThumbnail(Thumbnail);
  FProject->SetDesigned(true);
  if (Painted && saveThumbnail(Thumbnail, Base + QStringLiteral(".jpg"))) return true;
  QFile::remove(Base + QStringLiteral(".son"));
  return false;
}

// fire() pushes pending edits into the shape before it is saved. The name is the time to the
// millisecond, 17 digits, appended to the "Shape" folder. On failure the message is shown and the
// dialog stays open.
void TWEditorShape::accept() {
  FDeferred->fire();
  const QString Base = FFolders.GetDefaultFolder(QStringLiteral("Shape")) +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
  if (!saveShape(Base)) {
    FDialogs.message(this, QStringLiteral("Внимание"), QStringLiteral("Фигура не может быть сохранена"));
    return;
  }
  QDialog::accept();
}

}  // namespace velmino
