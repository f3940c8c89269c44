/*
 * Runs a gradient chooser with two tabs. The gallery tab lists the preview images in the folder
 * that have a matching ".son" definition beside them, and the editor tab edits a private gradient
 * that the preview widget paints. ExecuteShow goes through prepare, exec and finish: prepare
 * copies the caller's gradient into the private one and fills the gallery. On confirmation, finish
 * loads the selected stored gradient if the gallery tab is showing, and then copies the private
 * gradient back to the caller. Saving writes the definition and a 512-pixel PNG preview under the
 * edited name or a new timestamp name. The last tab used is shared by every instance through a
 * static member.
 */
#include "dialogs/gradient/browser_gradient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "dialogs/thumbnails/thumbnail_view.h"
#include "imaging/bitmap.h"
#include "imaging/gradient.h"
#include "imaging/image_files.h"
#include "storage/text_values.h"

namespace velmino {

namespace {

// This is the most colours addColor allows. removeColor keeps at least two.
constexpr int kMaxColors = 7;
constexpr int kPreviewSide = 512;

QColor toQColor(TColor32 Color) { return QColor::fromRgba(Color); }
// The alpha of a chosen colour is dropped: a colour picked with alpha 0x80 is stored with alpha
// 0xFF.
TColor32 toColor32(const QColor& Color) { return TColor32(Color.rgba()) | 0xFF000000u; }

QPixmap swatch(TColor32 Color, int Side) {
  QPixmap Picture(Side, Side);
  // Only red, green and blue are drawn, so a colour with zero alpha still shows in its swatch.
  Picture.fill(QColor::fromRgb(qRed(Color), qGreen(Color), qBlue(Color)));
  return Picture;
}

// A stored gradient's definition: its preview's name with ".son".
QString definitionOf(const QString& Preview) {
  // completeBaseName keeps everything before the last dot, so "dir/a.b.png" gives "dir/a.b.son".
  const QFileInfo Info(Preview);
  return Info.path() + '/' + Info.completeBaseName() + QStringLiteral(".son");
}

}  // namespace

const std::array<QString, 23>& gradientStyleNames() {
  // The combo box's index is cast directly to TGR32_GradientStyle, so this order must match that
  // enumeration's order.
  static const std::array<QString, 23> Names{
      QStringLiteral("Радиальный центральный"), QStringLiteral("Радиальный верхний"),
      QStringLiteral("Радиальный нижний"), QStringLiteral("Радиальный левый"),
      QStringLiteral("Радиальный правый"), QStringLiteral("Радиальный угловой 1"),
      QStringLiteral("Радиальный угловой 2"), QStringLiteral("Радиальный угловой 3"),
      QStringLiteral("Радиальный угловой 4"), QStringLiteral("Горизонтальный"),
      QStringLiteral("Вертикальный"), QStringLiteral("Отражённый горизонтальный"),
      QStringLiteral("Отражённый вертикальный"), QStringLiteral("Диагональный линейный вперёд"),
      QStringLiteral("Диагональный линейный назад"), QStringLiteral("Диагональный отражённый вперёд"),
      QStringLiteral("Диагональный отражённый назад"), QStringLiteral("Стрела направо"),
      QStringLiteral("Стрела налево"), QStringLiteral("Стрела вверх"),
      QStringLiteral("Стрела вниз"), QStringLiteral("В форме алмаза"),
      QStringLiteral("В форме бабочки")};
  return Names;
}

// Paints the private gradient over its whole area.
class GradientPreview : public QWidget {
 public:
  // The widget holds a reference and not a copy, so every repaint shows the gradient's current
  // state. That gradient must outlive the widget.
  GradientPreview(const TGR32_Gradient& Gradient, QWidget* Parent) : QWidget(Parent), FGradient(Gradient) {
    setMinimumSize(220, 220);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The gradient is drawn again at the widget's size on every paint. The max(1, ...) keeps the
    // bitmap non-empty when the widget has zero size.
    TBitmap32 Bitmap(std::max(1, width()), std::max(1, height()));
    FGradient.Draw(Bitmap);
    QPainter Painter(this);
    Painter.drawImage(0, 0, Bitmap.ToImage());
    Painter.setPen(palette().mid().color());
    Painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  const TGR32_Gradient& FGradient;
};

// This is static, so a new window opens on the tab that any window showed last.
int TWBrowserGradient::FLastTab = 0;

TWBrowserGradient::TWBrowserGradient(const QString& Folder, ColorChooser ChooseColor, QWidget* Parent)
    : QDialog(Parent),
      FFolder(Folder),
      FChooseColor(std::move(ChooseColor)),
      FWarn([this](const QString& Text) { QMessageBox::warning(this, QStringLiteral("Внимание"), Text); }),
      FGradient(std::make_unique<TGR32_Gradient>()) {
  setObjectName(QStringLiteral("TWBrowserGradient"));
  setWindowTitle(QStringLiteral("Выбор градиента"));
  setMinimumSize(800, 665);
  auto* Layout = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  FTabs->addTab(buildGallery(), QStringLiteral("Галерея"));
  FTabs->addTab(buildEditor(), QStringLiteral("Редактор"));
  Layout->addWidget(FTabs, 1);
  auto* Buttons = new QDialogButtonBox(this);
  FOk = Buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
  Buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  // Every tab change also re-checks "ОК", which needs a selection only on the gallery tab.
  connect(FTabs, &QTabWidget::currentChanged, this, [this](int Index) {
    FLastTab = Index;
    followSelection();
  });
}

TWBrowserGradient::~TWBrowserGradient() = default;

QWidget* TWBrowserGradient::buildGallery() {
  auto* Page = new QWidget(this);
  auto* Layout = new QHBoxLayout(Page);
  FGallery = new ThumbnailView(Page);
  FGallery->setObjectName(QStringLiteral("GradientGallery"));
  FGallery->setCaptionsShown(false);
  Layout->addWidget(FGallery, 1);
  auto* Side = new QVBoxLayout;
  auto* Create = new QPushButton(QStringLiteral("Создать"), Page);
  FEdit = new QPushButton(QStringLiteral("Изменить"), Page);
  FDelete = new QPushButton(QStringLiteral("Удалить"), Page);
  for (QPushButton* Button : {Create, FEdit, FDelete}) Side->addWidget(Button);
  Side->addStretch();
  Layout->addLayout(Side);
  connect(Create, &QPushButton::clicked, this, &TWBrowserGradient::createNew);
  connect(FEdit, &QPushButton::clicked, this, &TWBrowserGradient::editSelected);
  connect(FDelete, &QPushButton::clicked, this, &TWBrowserGradient::deleteSelected);
  connect(FGallery, &ThumbnailView::selectionChanged, this, &TWBrowserGradient::followSelection);
  // A double click accepts the window, and finish then takes the selected item.
  connect(FGallery, &ThumbnailView::itemDoubleClicked, this, &QDialog::accept);
  return Page;
}

QWidget* TWBrowserGradient::buildEditor() {
  auto* Page = new QWidget(this);
  auto* Layout = new QHBoxLayout(Page);
  auto* Controls = new QVBoxLayout;
  auto* Form = new QFormLayout;
  FStyle = new QComboBox(Page);
  for (const QString& Name : gradientStyleNames()) FStyle->addItem(Name);
  FShift = new QSlider(Qt::Horizontal, Page);
  // The slider is divided by 100 to give the shift, so 10 to 210 becomes 0.1 to 2.1. The angle is
  // in whole degrees.
  FShift->setRange(10, 210);
  FAngle = new QSlider(Qt::Horizontal, Page);
  FAngle->setRange(0, 360);
  FReverse = new QCheckBox(QStringLiteral("Инверсия"), Page);
  Form->addRow(QStringLiteral("Тип"), FStyle);
  Form->addRow(QStringLiteral("Смещение"), FShift);
  Form->addRow(QStringLiteral("Угол"), FAngle);
  Form->addRow(QString(), FReverse);
  Controls->addLayout(Form);
  auto* Colors = new QGroupBox(QStringLiteral("Цвета"), Page);
  FColorRows = new QVBoxLayout(Colors);
  FColorBox = new QWidget(Colors);
  FColorRows->addWidget(FColorBox);
  FAddColor = new QPushButton(QStringLiteral("Добавить цвет"), Colors);
  FColorRows->addWidget(FAddColor);
  FColorRows->addStretch();
  Controls->addWidget(Colors, 1);
  FSave = new QPushButton(QStringLiteral("Сохранить в галерею"), Page);
  Controls->addWidget(FSave);
  Layout->addLayout(Controls);
  FPreview = new GradientPreview(*FGradient, Page);
  Layout->addWidget(FPreview, 1);

  // Every control edits the private gradient, unless it is only showing it.
  const auto Edit = [this](auto* Control, auto Signal, auto Apply) {
    // FUpdating is set while showPrivate loads the controls, so that loading a gradient neither
    // edits it again nor marks it unsaved.
    connect(Control, Signal, this, [this, Apply](auto Value) {
      if (FUpdating) return;
      Apply(*FGradient, Value);
      markChanged();
    });
  };
  Edit(FStyle, &QComboBox::currentIndexChanged, [](TGR32_Gradient& G, int Index) { G.SetStyle(TGR32_GradientStyle(Index)); });
  Edit(FShift, &QSlider::valueChanged, [](TGR32_Gradient& G, int Value) { G.SetShift(float(Value) / 100.0f); });
  Edit(FAngle, &QSlider::valueChanged, [](TGR32_Gradient& G, int Value) { G.SetAngle(float(Value)); });
  Edit(FReverse, &QCheckBox::toggled, [](TGR32_Gradient& G, bool Value) { G.SetReverse(Value); });
  connect(FAddColor, &QPushButton::clicked, this, &TWBrowserGradient::addColor);
  connect(FSave, &QPushButton::clicked, this, [this] {
    // FError is set by saveToGallery only when it returns false.
    if (!saveToGallery()) FWarn(FError);
  });
  return Page;
}

void TWBrowserGradient::rebuildColorRows() {
  // The whole colour box is rebuilt because every row's handlers capture their index. After an add
  // or a remove, the old rows would point at the wrong colours.
  delete FColorBox;
  FColorBox = new QWidget(FAddColor->parentWidget());
  auto* Rows = new QFormLayout(FColorBox);
  Rows->setContentsMargins(0, 0, 0, 0);
  FRowButtons.clear();
  const std::vector<TColor32>& Colors = FGradient->Colors();
  for (int I = 0; I < int(Colors.size()); ++I) {
    auto* Row = new QWidget(FColorBox);
    auto* RowLayout = new QHBoxLayout(Row);
    RowLayout->setContentsMargins(0, 0, 0, 0);
    auto* Change = new QPushButton(QIcon(swatch(Colors[std::size_t(I)], 16)), QStringLiteral("Изменить"), Row);
    auto* Remove = new QToolButton(Row);
    Remove->setText(QStringLiteral("✕"));
    Remove->setToolTip(QStringLiteral("Удалить цвет"));
    // A colour can be removed only while there are more than two, and a colour can be added only
    // while there are fewer than seven.
    Remove->setEnabled(Colors.size() > 2);
    RowLayout->addWidget(Change);
    RowLayout->addWidget(Remove);
    RowLayout->addStretch();
    Rows->addRow(QStringLiteral("№%1").arg(I + 1), Row);
    connect(Change, &QPushButton::clicked, this, [this, I] { changeColor(I); });
    connect(Remove, &QToolButton::clicked, this, [this, I] { removeColor(I); });
    FRowButtons.emplace_back(Change, Remove);
  }
  // The new box goes in at position 0, above the add button, where the old box was.
  FColorRows->insertWidget(0, FColorBox);
  FAddColor->setEnabled(Colors.size() < kMaxColors);
}

// at() throws std::out_of_range when the index has no row.
QAbstractButton& TWBrowserGradient::colorButton(int Index) const { return *FRowButtons.at(std::size_t(Index)).first; }
QAbstractButton& TWBrowserGradient::removeColorButton(int Index) const { return *FRowButtons.at(std::size_t(Index)).second; }

// The controls show the private gradient.
void TWBrowserGradient::showPrivate() {
  FUpdating = true;
  FStyle->setCurrentIndex(int(FGradient->Style()));
  // The shift is scaled back to the slider's units: 1.25 shows as 125.
  FShift->setValue(int(std::lrint(FGradient->Shift() * 100.0f)));
  FAngle->setValue(int(std::lrint(FGradient->Angle())));
  FReverse->setChecked(FGradient->Reverse());
  FUpdating = false;
  rebuildColorRows();
  FSave->setEnabled(!FSaved);
  FPreview->update();
}

void TWBrowserGradient::markChanged() {
  FSaved = false;
  FSave->setEnabled(true);
  FPreview->update();
}

// The colours are edited on a copy and set back as a whole. The chooser returns nothing on cancel,
// and then nothing changes.
void TWBrowserGradient::changeColor(int Index) {
  std::vector<TColor32> Colors = FGradient->Colors();
  if (Index < 0 || Index >= int(Colors.size())) return;
  const std::optional<QColor> Chosen = FChooseColor(this, toQColor(Colors[std::size_t(Index)]));
  if (!Chosen) return;
  Colors[std::size_t(Index)] = toColor32(*Chosen);
  FGradient->SetColors(Colors);
  markChanged();
  rebuildColorRows();
}

void TWBrowserGradient::removeColor(int Index) {
  // Removal is refused at two colours, the same limit that disables the row's remove button.
  if (FGradient->Colors().size() <= 2) return;
  FGradient->RemoveColor(Index);
  markChanged();
  rebuildColorRows();
}

void TWBrowserGradient::addColor() {
  if (FGradient->Colors().size() >= kMaxColors) return;
  FGradient->AddColor();
  markChanged();
  rebuildColorRows();
}

// ---- the gallery

void TWBrowserGradient::refill() {
  QStringList Previews;
  // A preview with no definition beside it is left out of the gallery.
  for (const QString& File : imageFilesOf(FFolder)) {
    if (QFileInfo::exists(definitionOf(File))) Previews << File;
  }
  FGallery->fill(Previews);
  followSelection();
}

void TWBrowserGradient::followSelection() {
  // Selected is true only when the gallery reports a selected index of 0 or above.
  const bool Selected = FGallery->selected() >= 0;
  FEdit->setEnabled(Selected);
  FDelete->setEnabled(Selected);
  FOk->setEnabled(FTabs->currentIndex() != 0 || Selected);
}

void TWBrowserGradient::createNew() {
  // Clearing the name makes the next save create a new gallery entry. The private gradient is kept
  // as the starting point.
  FName.clear();
  FTabs->setCurrentIndex(1);
}

void TWBrowserGradient::loadInto(TGR32_Gradient& Target, const QString& Definition) {
  // A stored gradient with a malformed number or of another kind is refused whole.
  TGR32_Gradient Candidate;
  QString Why;
  try {
    if (!Candidate.LoadSon(Definition, TGR32_LoadProperty())) Why = QStringLiteral("not a gradient file");
  } catch (const EConvertError& Error) {
    Why = QString::fromUtf8(Error.what());
  }
  if (!Why.isEmpty()) {
    throw std::runtime_error(QStringLiteral("Градиент не может быть загружен: %1 (%2)").arg(Definition, Why).toStdString());
  }
  Target.Assign(Candidate);
}

bool TWBrowserGradient::editSelected() {
  const int Index = FGallery->selected();
  if (Index < 0) return false;
  const QString Definition = definitionOf(FGallery->item(Index).File);
  try {
    loadInto(*FGradient, Definition);
  } catch (const std::exception& Error) {
    // An item that fails to load is marked unusable with the reason, so the gallery shows why.
    FGallery->setItemUsable(Index, false, QString::fromUtf8(Error.what()));
    FWarn(QString::fromUtf8(Error.what()));
    return false;
  }
  // Keeping the stored name makes a later save overwrite this entry instead of adding a new one.
  FName = QFileInfo(Definition).completeBaseName();
  FSaved = true;
  showPrivate();
  FTabs->setCurrentIndex(1);
  return true;
}

void TWBrowserGradient::deleteSelected() {
  const int Index = FGallery->selected();
  if (Index < 0) return;
  const QString Preview = FGallery->item(Index).File;
  // The preview goes only with its definition: a preview alone would stand for nothing.
  if (QFile::remove(definitionOf(Preview))) QFile::remove(Preview);
  // The gallery is refilled whether or not the files could be removed.
  refill();
}

bool TWBrowserGradient::saveToGallery() {
  const QString Name = FName.isEmpty() ? generateTimeStampName() : FName;
  // FFolder is joined with no separator added, so it has to end with one.
  const QString Base = FFolder + Name;
  TBitmap32 Rendering(kPreviewSide, kPreviewSide);
  FGradient->Draw(Rendering);
  TGR32_SaveProperty Props;
  // If the definition cannot be written, the preview is not attempted.
  if (!FGradient->SaveSon(Base + QStringLiteral(".son"), Props) ||
      !writeImageFile(Base + QStringLiteral(".png"), Rendering.ToImage(), "png")) {
    FError = QStringLiteral("Градиент не может быть сохранен: %1").arg(Base);
    return false;
  }
  FName = Name;
  FSaved = true;
  FSave->setEnabled(false);
  // A successful save returns to the gallery and refills it, so the new or updated entry shows
  // there.
  FTabs->setCurrentIndex(0);
  refill();
  return true;
}

// ---- the run

void TWBrowserGradient::prepare(const TGR32_Gradient& Gradient) {
  // The caller's gradient is copied into the private one, and the cleared name means a save makes
  // a new entry.
  FGradient->Assign(Gradient);
  FName.clear();
  FSaved = true;
  showPrivate();
  refill();
  FTabs->setCurrentIndex(FLastTab);
  // This is called directly because setCurrentIndex emits no signal when the tab is already
  // current.
  followSelection();
}

void TWBrowserGradient::finish(bool Confirmed, TGR32_Gradient& Gradient) {
  if (Confirmed) {
    // Only the gallery tab uses the selection. On the editor tab the private gradient is returned
    // as edited.
    const int Index = FTabs->currentIndex() == 0 ? FGallery->selected() : -1;
    if (Index >= 0) loadInto(*FGradient, definitionOf(FGallery->item(Index).File));
    // loadInto can throw before this line, and then the caller's gradient is left unchanged.
    Gradient.Assign(*FGradient);
  }
  FGallery->clear();
}

bool TWBrowserGradient::ExecuteShow(TGR32_Gradient& Gradient) {
  prepare(Gradient);
  // The window is centred on the parent's top-level window.
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  const bool Confirmed = exec() == QDialog::Accepted;
  try {
    finish(Confirmed, Gradient);
  } catch (const std::exception& Error) {
    FWarn(QString::fromUtf8(Error.what()));
    FGallery->clear();
    return false;
  }
  return Confirmed;
}

}  // namespace velmino
