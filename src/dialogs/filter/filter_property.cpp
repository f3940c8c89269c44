/*
 * Runs the modal filter settings window. A gallery tab shows the presets stored for the filter's
 * class as thumbnails. There is also one settings tab per filter class that has parameters, of
 * which only the tab for the current filter's class is made visible. Changing a control updates
 * its number, asks FilterPreview for a fresh rendering of a copy that carries the controls'
 * values, and arms the DeferredApply timer that later writes the value into the filter itself.
 * ExecuteShow wraps the session in a HistoryChange that is committed only when the window is
 * confirmed. FIndex is the preset being edited, where -1 means a new one, and FSaved tells whether
 * the edits have been written.
 */
#include "dialogs/filter/filter_property.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "dialogs/common/named_widget.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/picture/dialog_support.h"
#include "dialogs/filter/filter_preview.h"
#include "dialogs/layer_property/deferred_apply.h"
#include "dialogs/layer_property/layer_property_base.h"
#include "history/history.h"
#include "imaging/filter.h"
#include "imaging/filter_list.h"
#include "imaging/filter_parameters.h"

namespace velmino {

namespace {

// The side of each gallery thumbnail; the grid adds 12 pixels to it and each item 8.
constexpr int kThumbnailSize = 96;
// The settings preview label is fixed to this size, and its source picture is fitted inside it.
constexpr QSize kPreviewSize(220, 165);

QString caption() { return QStringLiteral(u"Настройки фильтра"); }

}  // namespace

TWFilterProperty::TWFilterProperty(UserDialogs& Dialogs, ContentFolderOf Folders, QWidget* Parent)
    : QDialog(Parent),
      FDialogs(Dialogs),
      FFolders(std::move(Folders)),
      FPreset(std::make_unique<TGR32_FilterCollection>()),
      FPreview(std::make_unique<FilterPreview>()) {
  setObjectName(QStringLiteral("TWFilterProperty"));
  setWindowTitle(caption());
  setMinimumSize(400, 500);
  // Delays writing a control's value into the filter by kControlApplyDelay; the preview does not
  // wait for it.
  WTimer = new DeferredApply(this, kControlApplyDelay);
  // Results go to the preview label of the tab for the current filter's class, whichever tab is on
  // screen.
  connect(FPreview.get(), &FilterPreview::ready, this, [this](const QImage& Image) {
    if (SettingsTab* Tab = currentTab()) Tab->Preview->setPixmap(QPixmap::fromImage(Image));
  });

  WTabs = namedWidget<QTabWidget>(QStringLiteral("WTabs"), this);
  WTabs->addTab(makeGalleryTab(), QStringLiteral(u"Галерея"));
  for (const FilterClass& Class : filterClassList()) {
    // Classes without parameters get no tab. All tabs share one title because ExecuteRefresh hides
    // every tab except the one for the current filter's class.
    if (!filterHasSettings(Class.Name)) continue;
    FTabs.push_back(makeSettingsTab(Class.Name));
    WTabs->addTab(FTabs.back().Page, QStringLiteral(u"Расширенная настройка"));
  }
  // Switching tabs only refreshes which buttons are enabled.
  connect(WTabs, &QTabWidget::currentChanged, this, [this] { ExecuteShowEditor(); });

  QHBoxLayout* Buttons = okCancelRow(*this, WOk);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(WTabs);
  Layout->addLayout(Buttons);
}

TWFilterProperty::~TWFilterProperty() = default;

QWidget* TWFilterProperty::makeGalleryTab() {
  WGallery = new QWidget;
  WGalerryImages = namedWidget<QListWidget>(QStringLiteral("WGalerryImages"), WGallery);
  WGalerryImages->setViewMode(QListView::IconMode);
  WGalerryImages->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
  WGalerryImages->setGridSize(QSize(kThumbnailSize + 12, kThumbnailSize + 12));
  WGalerryImages->setResizeMode(QListView::Adjust);
  WGalerryImages->setMovement(QListView::Static);
  WGalerryImages->setSelectionMode(QAbstractItemView::SingleSelection);
  // Thumbnails without captions: the selection marks the whole thumbnail.
  WGalerryImages->setStyleSheet(QStringLiteral(
      "QListWidget::item { border: 3px solid transparent; } QListWidget::item:selected { border-color: palette(highlight); "
      "background: transparent; }"));
  // Mouse presses on the viewport go through eventFilter, which selects presets and handles
  // presses on empty space.
  WGalerryImages->viewport()->installEventFilter(this);
  connect(WGalerryImages, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

  WCreate = namedWidget<QPushButton>(QStringLiteral("WCreate"), WGallery);
  WCreate->setText(QStringLiteral(u"Создать"));
  WEdit = namedWidget<QPushButton>(QStringLiteral("WEdit"), WGallery);
  WEdit->setText(QStringLiteral(u"Изменить"));
  WDelete = namedWidget<QPushButton>(QStringLiteral("WDelete"), WGallery);
  WDelete->setText(QStringLiteral(u"Удалить"));
  connect(WCreate, &QPushButton::clicked, this, &TWFilterProperty::createPreset);
  connect(WEdit, &QPushButton::clicked, this, &TWFilterProperty::editPreset);
  connect(WDelete, &QPushButton::clicked, this, &TWFilterProperty::deletePreset);

  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(WCreate);
  Buttons->addWidget(WEdit);
  Buttons->addWidget(WDelete);
  Buttons->addStretch();
  auto* Layout = new QVBoxLayout(WGallery);
  Layout->addWidget(WGalerryImages);
  Layout->addLayout(Buttons);
  return WGallery;
}

TWFilterProperty::SettingsTab TWFilterProperty::makeSettingsTab(const QString& ClassName) {
  SettingsTab Tab;
  Tab.ClassName = ClassName;
  // The page is named after the filter class and has no parent until addTab adopts it.
  Tab.Page = namedWidget<QWidget>(ClassName, nullptr);
  auto* Grid = new QGridLayout;
  for (const FilterParameter& Parameter : filterParameters(ClassName)) addControl(Tab, Parameter, Grid);
  // A stretching empty row after the last control keeps the rows packed at the top.
  Grid->setRowStretch(Grid->rowCount(), 1);
  Grid->setColumnStretch(1, 1);

  Tab.Preview = namedWidget<QLabel>(QStringLiteral("WPreview"), Tab.Page);
  Tab.Preview->setFixedSize(kPreviewSize);
  Tab.Preview->setAlignment(Qt::AlignCenter);
  Tab.Preview->setFrameShape(QFrame::StyledPanel);
  Tab.Save = namedWidget<QPushButton>(QStringLiteral("WSave"), Tab.Page);
  Tab.Save->setText(QStringLiteral(u"Сохранить"));
  connect(Tab.Save, &QPushButton::clicked, this, &TWFilterProperty::savePreset);

  auto* Bottom = new QHBoxLayout;
  Bottom->addStretch();
  Bottom->addWidget(Tab.Save);
  auto* Layout = new QVBoxLayout(Tab.Page);
  Layout->addLayout(Grid);
  Layout->addWidget(Tab.Preview, 0, Qt::AlignHCenter);
  Layout->addStretch();
  Layout->addLayout(Bottom);
  return Tab;
}

// One row of the grid: caption, control, and for a slider the number it stands at.
void TWFilterProperty::addControl(SettingsTab& Tab, const FilterParameter& Parameter, QGridLayout* Grid) {
  const int Row = Grid->rowCount();
  const QString Name = QString::fromLatin1(Parameter.Name);
  Control C;
  C.Parameter = &Parameter;
  C.Caption = new QLabel(Parameter.Caption, Tab.Page);
  Grid->addWidget(C.Caption, Row, 0);
  switch (Parameter.Control) {
    case FilterControl::Slider:
      C.Slider = namedWidget<QSlider>(Name, Tab.Page);
      C.Slider->setOrientation(Qt::Horizontal);
      C.Slider->setRange(Parameter.Minimum, Parameter.Maximum);
      C.Slider->setSingleStep(Parameter.Step);
      C.Number = new QLabel(Tab.Page);
      // Wide enough for a sign and four digits, so the column does not change width as the number
      // changes.
      C.Number->setMinimumWidth(QFontMetrics(C.Number->font()).horizontalAdvance(QStringLiteral("-0000")));
      C.Number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      Grid->addWidget(C.Slider, Row, 1);
      Grid->addWidget(C.Number, Row, 2);
      break;
    case FilterControl::CheckBox:
      C.Check = namedWidget<QCheckBox>(Name, Tab.Page);
      C.Check->setText(Parameter.Caption);
      // A check box carries its own caption, so the label is hidden and the box spans all three
      // columns.
      C.Caption->hide();
      Grid->addWidget(C.Check, Row, 0, 1, 3);
      break;
    case FilterControl::Colour:
      C.Colour = namedWidget<QPushButton>(Name, Tab.Page);
      C.Colour->setText(QStringLiteral(u"Выбрать"));
      Grid->addWidget(C.Colour, Row, 1, Qt::AlignLeft);
      break;
  }
  // Handlers find the control by index when they run, because Tab is copied into FTabs after this
  // and vector growth moves its elements.
  const std::size_t Index = Tab.Controls.size();
  Tab.Controls.push_back(C);
  // Tabs live in FTabs, which is filled before any signal can fire; the index survives its growth.
  const std::size_t TabIndex = FTabs.size();
  auto Changed = [this, TabIndex, Index] { controlChanged(FTabs[TabIndex].Controls[Index]); };
  if (C.Slider) connect(C.Slider, &QSlider::valueChanged, this, Changed);
  if (C.Check) connect(C.Check, &QCheckBox::toggled, this, Changed);
  if (C.Colour)
    connect(C.Colour, &QPushButton::clicked, this, [this, TabIndex, Index] { chooseColour(FTabs[TabIndex].Controls[Index]); });
}

void TWFilterProperty::ExecuteInit() {
  resize(minimumSize());
  // When the skin's background image loads, it becomes the base brush behind the gallery
  // thumbnails; otherwise the palette is left as it is.
  const QPixmap Background(FFolders(QStringLiteral("Skin")) + QStringLiteral("Background.jpg"));
  if (!Background.isNull()) {
    QPalette Palette = WGalerryImages->palette();
    Palette.setBrush(QPalette::Base, QBrush(Background));
    WGalerryImages->setPalette(Palette);
  }
}

QString TWFilterProperty::presetFile() const {
  if (!FFilter) return {};
  // One preset file per filter class, in the "Filter" folder. With no filter there is no file.
  return FFolders(QStringLiteral("Filter")) + FFilter->ClassName() + QStringLiteral(".son");
}

bool TWFilterProperty::ExecuteShow(TGR32_CoreFilter* Filter) {
  FIndex = -1;
  FSaved = true;
  FFilter = Filter;
  ExecuteRefresh();
  // A filter whose class has no settings tab returns true at once, as if confirmed, without
  // showing the window.
  if (!FFilterTab) {
    FFilter = nullptr;
    return true;
  }
  // Spans the whole session; commit is called only after a confirmed exec.
  HistoryChange Change(FFilter->History(), nullptr);
  ExecuteShowPreset();
  // Selecting the first preset copies it into the filter before the controls are loaded from it.
  if (WGalerryImages->count() > 0) galleryPressed(0);
  ExecutePreview();
  ExecuteShowEditor();
  FSaved = true;
  WOk->setEnabled(true);
  keepInsideOwner(*this);
  WOk->setFocus();
  // Any result other than Rejected counts as confirmed.
  const bool Confirmed = exec() != QDialog::Rejected;
  // A change still waiting when "ОК" is pressed is part of what the user confirmed.
  if (Confirmed) WTimer->fire();
  // Both run whatever the outcome, so no pending apply or late preview result reaches the filter
  // or the window after it closes.
  WTimer->discard();
  FPreview->cancel();
  if (Confirmed) Change.commit();
  FFilter = nullptr;
  return Confirmed;
}

void TWFilterProperty::ExecuteRefresh() {
  const QString Description = FFilter ? FFilter->Description() : QString();
  setWindowTitle(caption() + QStringLiteral(" - \"") + Description + '"');
  FFilterTab = nullptr;
  FFilterSave = nullptr;
  // Tab 0, the gallery, stays visible and current. Every settings tab is hidden, and the loop
  // below shows only the one matching the filter's class.
  for (int I = 1; I < WTabs->count(); ++I) WTabs->setTabVisible(I, false);
  WTabs->setTabVisible(0, true);
  WTabs->setCurrentIndex(0);
  if (!FFilter) return;
  for (SettingsTab& Tab : FTabs) {
    if (Tab.ClassName != FFilter->ClassName()) continue;
    WTabs->setTabVisible(WTabs->indexOf(Tab.Page), true);
    FFilterTab = Tab.Page;
    // The page and its Save button are kept for currentTab and for enabling Save.
    FFilterSave = Tab.Save;
  }
}

void TWFilterProperty::ExecuteShowPreset() {
  if (FFilterSave) FFilterSave->setEnabled(!FSaved);
  WGalerryImages->clear();
  FPreset->Clear();
  // If LoadSon fails, the gallery stays empty.
  if (!FFilter || !FPreset->LoadSon(presetFile(), {})) return;
  const QString Fallback = FFolders(QStringLiteral("Filter")) + QStringLiteral("Preview/Preview.jpg");
  // One source picture is built, and each preset is rendered on it synchronously on this thread.
  const QImage Source = filterPreviewSource(*FFilter, Fallback, QSize(kThumbnailSize, kThumbnailSize));
  for (int I = 0; I < FPreset->Count(); ++I) {
    // Without a source picture, each item still appears with an empty icon, so gallery row i
    // always stays preset i.
    const QImage Thumbnail =
        Source.isNull() ? QImage() : renderFilterPreview(Source, *FPreset->Filters(I)).convertToFormat(QImage::Format_RGB888);
    auto* Item = new QListWidgetItem(QIcon(QPixmap::fromImage(Thumbnail)), QString(), WGalerryImages);
    Item->setSizeHint(QSize(kThumbnailSize + 8, kThumbnailSize + 8));
  }
  // A reload leaves no preset selected, so the next ExecuteShowEditor disables Edit and Delete.
  WGalerryImages->clearSelection();
  WGalerryImages->setCurrentItem(nullptr);
}

void TWFilterProperty::ExecutePreview() {
  SettingsTab* Tab = currentTab();
  if (!Tab || !FFilter) return;
  // Loads the filter's current values into the controls without firing their handlers.
  for (Control& C : Tab->Controls) showControl(C, C.Parameter->Get(*FFilter));
  followEnabledBy(*Tab);
  const QString Fallback = FFolders(QStringLiteral("Filter")) + QStringLiteral("Preview/Preview.jpg");
  // Rebuilt on each call, so every preset press or edit recomputes the source with the
  // collection's other filters applied.
  FPreviewSource = filterPreviewSource(*FFilter, Fallback, kPreviewSize);
  requestPreview();
}

void TWFilterProperty::ExecuteShowEditor() {
  if (FFilterSave) FFilterSave->setEnabled(!FSaved);
  const bool Selected = !WGalerryImages->selectedItems().isEmpty();
  WEdit->setEnabled(Selected);
  WDelete->setEnabled(Selected);
}

TWFilterProperty::SettingsTab* TWFilterProperty::currentTab() {
  // Matches by page pointer, so it returns null when no filter is shown or its class has no tab.
  for (SettingsTab& Tab : FTabs)
    if (Tab.Page == FFilterTab) return &Tab;
  return nullptr;
}

QVariant TWFilterProperty::controlValue(const Control& C) const {
  // Sliders hold positions. fromPosition turns a position into the parameter's value, the reverse
  // of position() in showControl.
  if (C.Slider) return C.Parameter->fromPosition(C.Slider->value());
  if (C.Check) return C.Check->isChecked();
  return uint(C.ColourValue);
}

// Writes the value into the control without running its change handler.
void TWFilterProperty::showControl(Control& C, const QVariant& Value) {
  if (C.Slider) {
    const QSignalBlocker Quiet(C.Slider);
    C.Slider->setValue(C.Parameter->position(Value));
    C.Number->setText(QString::number(C.Slider->value()));
  } else if (C.Check) {
    const QSignalBlocker Quiet(C.Check);
    C.Check->setChecked(Value.toBool());
  } else {
    C.ColourValue = TColor32(Value.toUInt());
    setSwatch(*C.Colour, C.ColourValue);
  }
}

// A control whose parameter names an EnabledBy switch is enabled, along with its caption, only
// while the check box of that name is checked.
void TWFilterProperty::followEnabledBy(SettingsTab& Tab) {
  for (Control& C : Tab.Controls) {
    if (!C.Parameter->EnabledBy) continue;
    for (const Control& Switch : Tab.Controls)
      if (qstrcmp(Switch.Parameter->Name, C.Parameter->EnabledBy) == 0) {
        const bool On = Switch.Check->isChecked();
        C.Caption->setEnabled(On);
        (C.Colour ? static_cast<QWidget*>(C.Colour) : C.Slider)->setEnabled(On);
      }
  }
}

void TWFilterProperty::controlChanged(Control& C) {
  if (C.Slider) C.Number->setText(QString::number(C.Slider->value()));
  if (C.Check) {
    if (SettingsTab* Tab = currentTab()) followEnabledBy(*Tab);
  }
  // The preview is requested at once, while the write into the filter is deferred: each change
  // re-arms the timer with this control as its source.
  requestPreview();
  QObject* Source = C.Slider ? static_cast<QObject*>(C.Slider) : C.Check ? static_cast<QObject*>(C.Check) : C.Colour;
  WTimer->arm(Source, [this, &C] { applyControl(C); });
}

void TWFilterProperty::chooseColour(Control& C) {
  const std::optional<QColor> Chosen = FDialogs.chooseColour(this, QColor::fromRgb(opaque(C.ColourValue)));
  // Cancelling the colour dialog leaves the control and the filter untouched.
  if (!Chosen) return;
  C.ColourValue = opaque(TColor32(Chosen->rgb()));
  setSwatch(*C.Colour, C.ColourValue);
  controlChanged(C);
}

void TWFilterProperty::applyControl(Control& C) {
  if (!FFilter) return;
  // Marks the edit as unsaved, which enables the tab's Save button through ExecuteShowEditor.
  FSaved = false;
  C.Parameter->Set(*FFilter, controlValue(C));
  WOk->setEnabled(true);
  ExecuteShowEditor();
}

// The preview shows what the controls show, even before the filter takes it.
void TWFilterProperty::requestPreview() {
  SettingsTab* Tab = currentTab();
  if (!Tab || !FFilter || FPreviewSource.isNull()) return;
  // Works on a copy, so the filter itself changes only when the deferred apply fires.
  std::unique_ptr<TGR32_CoreFilter> Copy = copyFilter(*FFilter);
  if (!Copy) return;
  for (const Control& C : Tab->Controls) C.Parameter->Set(*Copy, controlValue(C));
  FPreview->request(FPreviewSource, std::move(Copy));
}

void TWFilterProperty::galleryPressed(int Row) {
  // A press outside any item clears the selection and disables OK. A press on a preset copies it
  // into the filter and reloads the controls and the preview.
  if (Row < 0 || Row >= FPreset->Count()) {
    WGalerryImages->clearSelection();
    WOk->setEnabled(false);
  } else {
    WGalerryImages->setCurrentRow(Row);
    WOk->setEnabled(true);
    if (FFilter) FFilter->Assign(*FPreset->Filters(Row));
    ExecutePreview();
  }
  ExecuteShowEditor();
}

bool TWFilterProperty::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == WGalerryImages->viewport() && Event->type() == QEvent::MouseButtonPress) {
    const QPoint At = static_cast<QMouseEvent*>(Event)->position().toPoint();
    const QModelIndex Index = WGalerryImages->indexAt(At);
    galleryPressed(Index.isValid() ? Index.row() : -1);
    // A press on empty space is consumed; a press on an item passes on, so the list still handles
    // its own selection.
    return !Index.isValid();
  }
  return QDialog::eventFilter(Watched, Event);
}

void TWFilterProperty::createPreset() {
  // FIndex -1 makes savePreset append a new preset instead of overwriting one.
  FIndex = -1;
  FSaved = false;
  if (FFilterTab) WTabs->setCurrentWidget(FFilterTab);
  ExecuteShowEditor();
}

void TWFilterProperty::editPreset() {
  const int Row = WGalerryImages->currentRow();
  if (Row < 0 || Row >= FPreset->Count() || !FFilter) return;
  FIndex = Row;
  FFilter->Assign(*FPreset->Filters(Row));
  if (FFilterTab) WTabs->setCurrentWidget(FFilterTab);
  ExecutePreview();
  FSaved = true;
  ExecuteShowEditor();
}

void TWFilterProperty::deletePreset() {
  const int Row = WGalerryImages->currentRow();
  if (Row < 0 || Row >= FPreset->Count()) return;
  delete FPreset->Filters(Row);
  // The preset file is rewritten at once and the gallery is reloaded from FPreset.
  writePresets();
  ExecuteShowPreset();
  FIndex = -1;
  ExecuteShowEditor();
}

void TWFilterProperty::savePreset() {
  if (!FFilter) return;
  const FilterClass* Class = findFilterClass(FFilter->ClassName());
  // With no preset being edited, a new filter of the same class is created in FPreset and becomes
  // the target: three presets become four, and FIndex becomes 3.
  if (FIndex < 0 && Class) {
    Class->Create(FPreset.get());
    FIndex = FPreset->Count() - 1;
  }
  // When the class is unknown, nothing is created and nothing is saved.
  if (FIndex < 0) return;
  FPreset->Filters(FIndex)->Assign(*FFilter);
  FSaved = writePresets();
  // Only a successful save returns to the gallery tab.
  if (!FSaved) FIndex = -1;  // the gallery goes back to what the file holds
  if (FSaved) WTabs->setCurrentIndex(0);
  ExecuteShowPreset();
  ExecuteShowEditor();
}

// Writes the presets over their file; a failed write keeps the previous file, and the user is told.
bool TWFilterProperty::writePresets() {
  if (FPreset->SaveSon(presetFile(), {})) return true;
  FDialogs.message(this, QStringLiteral(u"Внимание"),
                   QStringLiteral(u"Настройки фильтра не удалось сохранить в файл\n%1\nФайл остался прежним.").arg(presetFile()));
  return false;
}

bool executeFilterProperty(QWidget& MainWindow, TGR32_CoreFilter& Filter) {
  auto* Window = MainWindow.findChild<TWFilterProperty*>(QString(), Qt::FindDirectChildrenOnly);
  // If the main window has no settings window as a direct child, the call reports success without
  // showing anything.
  return !Window || Window->ExecuteShow(&Filter);
}

}  // namespace velmino
