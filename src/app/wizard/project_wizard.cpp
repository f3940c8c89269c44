/*
 * Defines the new-project wizard: a dialog with five tabs (kind, template, photo, text, page
 * format), shown one step at a time. The kind buttons set FMode. Plain and folded cards jump
 * straight to the format tab. Templates go through group and thumbnail choice, then load into a
 * separate temporary project FProject, whose picture and text layers are edited in place by the
 * photo and text tabs. The format tab keeps the last-used values per card group in FLast, which is
 * read on construction and written on destruction. Finish rebuilds the main project from FProject
 * or from blank pages, using the format shown. FQuiet and signal blockers keep programmatic
 * updates from triggering the user-edit handlers.
 */
#include "app/wizard/project_wizard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/shell/progress_window.h"
#include "app/wizard/page_preview.h"
#include "app/wizard/template_library.h"
#include "app/wizard/thumbnail_loader.h"
#include "dialogs/common/hint_window.h"
#include "dialogs/common/number_field.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/page_format/preset_editor_dialog.h"
#include "dialogs/page_format/preset_lists.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/registry.h"
#include "text_shapes/text_layer.h"

namespace velmino {
namespace {

constexpr QSize kThumbnailSize(160, 120);
const QString kPresetFile = QStringLiteral("Preset.son");
const QString kCustomFormat = QStringLiteral("Пользовательский");

// The tagged texts the "Текст" tab fills, in the order of its fields.
struct TextRole {
  // Tag is held by reference to a tag constant, so kTextRoles must not outlive it. The order of
  // entries is also the index into FTexts.
  const QString& Tag;
  const char* Caption;
  const char* Name;
  bool MultiLine;
};
const TextRole kTextRoles[] = {
    {kTextTagTo, "Кому", "WTo", false},
    {kTextTagHoliday, "Праздник ", "WHoliday", false},
    {kTextTagContent, "Поздравление", "WContent", true},
    {kTextTagFrom, "Подпись", "WFrom", false},
    {kTextTagDate, "Дата", "WDate", false},
};

QPushButton* namedButton(const QString& Caption, const char* Name, QWidget* Parent) {
  auto* Button = new QPushButton(Caption, Parent);
  Button->setObjectName(QString::fromLatin1(Name));
  return Button;
}

// Gives the decimal comma the fields use, e.g. 12.5f → "12,5".
QString floatText(float Value) { return QString::number(double(Value)).replace('.', ','); }

template <class Entries, class Value>
QString captionOf(const Entries& List, Value Wanted) {
  for (const auto* Entry : List) {
    if (Entry->Value() == Wanted) return Entry->Caption();
  }
  return {};
}

QIcon iconOf(const QImage& Image) { return QIcon(QPixmap::fromImage(Image)); }

QImage photoThumbnail(const QString& File) {
  QImageReader Reader(File);
  const QSize Full = Reader.size();
  // Decodes the image already scaled to fit 160×120 while keeping its aspect ratio. An unreadable
  // file gives an invalid size and a null image.
  if (Full.isValid()) Reader.setScaledSize(Full.scaled(kThumbnailSize, Qt::KeepAspectRatio));
  return Reader.read();
}

bool sameNumber(const QString& A, const QString& B) {
  const std::optional<double> X = parseDecimal(A);
  const std::optional<double> Y = parseDecimal(B);
  // Compares as parsed numbers, not as text, and is false when either side fails to parse.
  return X && Y && *X == *Y;
}

}  // namespace

TWWizardCreateProject::TWWizardCreateProject(TManagerFolder& Folders, TManagerPreset& Presets, UserDialogs& Dialogs,
                                             const QString& SettingsFile, QWidget* Parent)
    : QDialog(Parent),
      FFolders(Folders),
      FPresets(Presets),
      FDialogs(Dialogs),
      FSettingsFile(SettingsFile),
      FProject(std::make_unique<TGR32_VyxProjectView>()) {
  setObjectName(QStringLiteral("TWWizardCreateProject"));
  setWindowTitle(QStringLiteral("Новый проект"));
  // The template in hand lives in a temporary folder of its own, apart from the main project's.
  FProject->SetCompanyName(QStringLiteral("Tavrin Software"));
  FProject->SetProgramName(QStringLiteral("Velmino.Temp"));
  // Runs before any template is loaded, so the temporary folder starts empty for this wizard.
  FProject->ClearTemp();
  // The last-used formats are read once here and written back only in the destructor.
  FLast.read(FSettingsFile);

  FLoader = new ThumbnailLoader(kThumbnailSize, this);
  connect(FLoader, &ThumbnailLoader::loaded, this, &TWWizardCreateProject::thumbnailLoaded);
  // A timer started after most edits; on timeout it runs validate(), so the Next/Done buttons and
  // hints follow the fields.
  FValidator = validatorTimer(this);
  connect(FValidator, &QTimer::timeout, this, &TWWizardCreateProject::validate);
  FHint = new HintWindow(this);

  FTabs = new QTabWidget(this);
  FTabs->setObjectName(QStringLiteral("WPages"));
  FTabs->addTab(buildKindTab(), QStringLiteral("Тип проекта"));
  FTabs->addTab(buildTemplateTab(), QStringLiteral("Выбор шаблона"));
  FTabs->addTab(buildPhotoTab(), QStringLiteral("Фото"));
  FTabs->addTab(buildTextTab(), QStringLiteral("Текст"));
  FTabs->addTab(buildFormatTab(), QStringLiteral("Параметры страницы"));
  // stepChosen handles a user click on a visible tab; showStep sets FQuiet so its own
  // setCurrentIndex is not taken as a click.
  connect(FTabs, &QTabWidget::currentChanged, this, &TWWizardCreateProject::stepChosen);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FTabs);
  Layout->addWidget(buildButtons());
  resize(760, 560);
}

TWWizardCreateProject::~TWWizardCreateProject() { FLast.write(FSettingsFile); }

// ---- tabs

QWidget* TWWizardCreateProject::buildKindTab() {
  auto* Tab = new QWidget;
  auto* Layout = new QVBoxLayout(Tab);
  Layout->addWidget(new QLabel(QStringLiteral("Выберите тип проекта:"), Tab));
  const std::pair<const char*, const char*> Kinds[] = {
      {"Простая новая открытка", "WPlain"}, {"Новая открытка со сгибом", "WFolded"}, {"Шаблоны открыток", "WTemplates"}};
  // Each button captures its own mode value. The three buttons take consecutive values starting at
  // ModePlain, in the order of Kinds.
  int Mode = ModePlain;
  for (const auto& [Caption, Name] : Kinds) {
    QPushButton* Button = namedButton(QString::fromUtf8(Caption), Name, Tab);
    Button->setMinimumHeight(48);
    connect(Button, &QPushButton::clicked, this, [this, Mode] { chooseMode(Mode); });
    Layout->addWidget(Button);
    ++Mode;
  }
  Layout->addStretch();
  return Tab;
}

QWidget* TWWizardCreateProject::buildTemplateTab() {
  auto* Tab = new QWidget;
  FGroups = new QListWidget(Tab);
  FGroups->setObjectName(QStringLiteral("WGroups"));
  FGroups->setMaximumWidth(200);
  connect(FGroups, &QListWidget::currentRowChanged, this, &TWWizardCreateProject::groupChosen);

  FKinds = new QButtonGroup(this);
  auto* Toggles = new QVBoxLayout;
  const std::pair<const char*, const char*> Kinds[] = {
      {"Все", "WKindBoth"}, {"Без сгиба", "WKindSingle"}, {"Со сгибом", "WKindDouble"}};
  for (const auto& [Caption, Name] : Kinds) {
    auto* Toggle = new QToolButton(Tab);
    Toggle->setText(QString::fromUtf8(Caption));
    Toggle->setObjectName(QString::fromLatin1(Name));
    Toggle->setCheckable(true);
    Toggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Toggle->setMinimumWidth(90);
    // The button id is its position (0 "Все", 1 without fold, 2 with fold), which fillThumbnails
    // reads through checkedId().
    FKinds->addButton(Toggle, FKinds->buttons().size());
    Toggles->addWidget(Toggle);
  }
  FKinds->button(0)->setChecked(true);
  connect(FKinds, &QButtonGroup::idClicked, this, [this] { fillThumbnails(); });
  Toggles->addStretch();

  FThumbs = new QListWidget(Tab);
  FThumbs->setObjectName(QStringLiteral("WThumbnails"));
  FThumbs->setViewMode(QListView::IconMode);
  FThumbs->setIconSize(kThumbnailSize);
  FThumbs->setResizeMode(QListView::Adjust);
  FThumbs->setMovement(QListView::Static);
  FThumbs->setUniformItemSizes(true);
  FThumbs->setSpacing(6);
  // Selecting another thumbnail only restarts the validation timer; a double click validates at
  // once and advances when Next is enabled.
  connect(FThumbs, &QListWidget::currentRowChanged, FValidator, qOverload<>(&QTimer::start));
  connect(FThumbs, &QListWidget::itemDoubleClicked, this, [this] {
    validate();
    if (FNext->isEnabled()) nextStep();
  });

  auto* Layout = new QHBoxLayout(Tab);
  Layout->addWidget(FGroups);
  Layout->addLayout(Toggles);
  Layout->addWidget(FThumbs, 1);
  return Tab;
}

QWidget* TWWizardCreateProject::buildPhotoTab() {
  auto* Tab = new QWidget;
  FPhotos = new QListWidget(Tab);
  FPhotos->setObjectName(QStringLiteral("WPhotos"));
  FPhotos->setViewMode(QListView::IconMode);
  FPhotos->setIconSize(kThumbnailSize);
  FPhotos->setMovement(QListView::Static);
  FPhotos->setResizeMode(QListView::Adjust);
  FPhotos->setSpacing(6);
  FPhotos->setSelectionMode(QAbstractItemView::SingleSelection);
  FPhotos->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FPhotos, &QListWidget::itemDoubleClicked, this, &TWWizardCreateProject::replacePhoto);
  connect(FPhotos, &QListWidget::customContextMenuRequested, this, &TWWizardCreateProject::photoMenu);
  auto* Layout = new QVBoxLayout(Tab);
  Layout->addWidget(new QLabel(QStringLiteral("Двойной щелчок по фото заменяет его вашим снимком:"), Tab));
  Layout->addWidget(FPhotos);
  return Tab;
}

QWidget* TWWizardCreateProject::buildTextTab() {
  auto* Tab = new QWidget;
  FTextRows = new QWidget(Tab);
  auto* Rows = new QVBoxLayout(FTextRows);
  Rows->setContentsMargins(0, 0, 0, 0);
  // FTexts and kTextRoles are indexed together, so FTexts must not hold more entries than
  // kTextRoles.
  for (std::size_t I = 0; I < FTexts.size(); ++I) {
    const TextRole& Role = kTextRoles[I];
    TextField& Field = FTexts[I];
    Field.Row = new QWidget(FTextRows);
    auto* Row = new QGridLayout(Field.Row);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->addWidget(new QLabel(QString::fromUtf8(Role.Caption), Field.Row), 0, 0, Qt::AlignTop);
    Row->setColumnMinimumWidth(0, 110);
    const int Index = int(I);
    if (Role.MultiLine) {
      Field.Box = new QPlainTextEdit(Field.Row);
      Field.Box->setObjectName(QString::fromLatin1(Role.Name));
      // The lambda looks the box up through FTexts by index when it runs, not through a pointer
      // captured now.
      connect(Field.Box, &QPlainTextEdit::textChanged, this, [this, Index] { textEdited(Index, FTexts[std::size_t(Index)].Box->toPlainText()); });
      Row->addWidget(Field.Box, 0, 1);
      QPushButton* Catalogue = namedButton(QStringLiteral("Каталог поздравлений"), "WCatalogue", Field.Row);
      connect(Catalogue, &QPushButton::clicked, this, [this, Index] {
        // FGreetings may be unset, in which case the catalogue button does nothing; an empty
        // result also leaves the text untouched.
        const QString Greeting = FGreetings ? FGreetings(this) : QString();
        if (!Greeting.isEmpty()) FTexts[std::size_t(Index)].Box->setPlainText(Greeting);
      });
      Row->addWidget(Catalogue, 1, 1, Qt::AlignLeft);
    } else {
      Field.Line = new QLineEdit(Field.Row);
      Field.Line->setObjectName(QString::fromLatin1(Role.Name));
      connect(Field.Line, &QLineEdit::textChanged, this, [this, Index](const QString& Text) { textEdited(Index, Text); });
      Row->addWidget(Field.Line, 0, 1);
    }
    Rows->addWidget(Field.Row);
  }
  auto* Layout = new QVBoxLayout(Tab);
  Layout->addWidget(FTextRows);
  Layout->addStretch();
  return Tab;
}

QWidget* TWWizardCreateProject::buildFormatTab() {
  auto* Tab = new QWidget;
  auto* Grid = new QGridLayout;
  FFormats = new QComboBox(Tab);
  FFormats->setObjectName(QStringLiteral("WFormats"));
  connect(FFormats, &QComboBox::currentIndexChanged, this, &TWWizardCreateProject::formatChosen);
  FWidth = sizeEdit(QStringLiteral("WWidth"), Tab);
  FHeight = sizeEdit(QStringLiteral("WHeight"), Tab);
  // textEdited fires only for user typing, not for setText, so showFormat can fill the sides
  // without switching to the custom format.
  for (QLineEdit* Edit : {FWidth, FHeight}) connect(Edit, &QLineEdit::textEdited, this, &TWWizardCreateProject::sideEdited);
  FUnitList = new QComboBox(Tab);
  FUnitList->setObjectName(QStringLiteral("WUnits"));
  connect(FUnitList, &QComboBox::currentIndexChanged, this, &TWWizardCreateProject::unitsChosen);
  FUnitLabel = new QLabel(Tab);
  FQuality = new QComboBox(Tab);
  FQuality->setObjectName(QStringLiteral("WQuality"));
  connect(FQuality, &QComboBox::currentIndexChanged, this, &TWWizardCreateProject::qualityOrOrientationChosen);
  auto* Orientations = new QButtonGroup(Tab);
  auto* OrientationRow = new QHBoxLayout;
  for (std::size_t I = 0; I < FOrientation.size(); ++I) {
    FOrientation[I] = new QRadioButton(Tab);
    FOrientation[I]->setObjectName(QStringLiteral("WOrientation%1").arg(I));
    Orientations->addButton(FOrientation[I]);
    OrientationRow->addWidget(FOrientation[I]);
    // Only the button being checked reacts, so one change of orientation triggers one update and
    // not two.
    connect(FOrientation[I], &QRadioButton::toggled, this, [this](bool On) {
      if (On) qualityOrOrientationChosen();
    });
  }
  QPushButton* Editor = namedButton(QStringLiteral("Редактор форматов"), "WEditor", Tab);
  connect(Editor, &QPushButton::clicked, this, &TWWizardCreateProject::editFormats);

  int Row = 0;
  Grid->addWidget(new QLabel(QStringLiteral("Формат открытки:"), Tab), Row, 0);
  Grid->addWidget(FFormats, Row++, 1, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Ширина:"), Tab), Row, 0);
  Grid->addWidget(FWidth, Row, 1);
  Grid->addWidget(FUnitLabel, Row++, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Высота:"), Tab), Row, 0);
  Grid->addWidget(FHeight, Row++, 1);
  Grid->addWidget(FUnitList, Row++, 1);
  Grid->addWidget(new QLabel(QStringLiteral("Разрешение:"), Tab), Row, 0);
  Grid->addWidget(FQuality, Row++, 1, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Ориентация:"), Tab), Row, 0);
  Grid->addLayout(OrientationRow, Row++, 1, 1, 2);
  Grid->addWidget(Editor, Row++, 1, 1, 2, Qt::AlignLeft);
  Grid->setRowStretch(Row, 1);

  FPreview = new PagePreview(Tab);
  FPaperHint = new QLabel(Tab);
  FPaperHint->setObjectName(QStringLiteral("WPaperHint"));
  FPaperHint->setWordWrap(true);
  auto* Right = new QVBoxLayout;
  Right->addWidget(FPreview, 1);
  Right->addWidget(FPaperHint);
  auto* Layout = new QHBoxLayout(Tab);
  Layout->addLayout(Grid);
  Layout->addLayout(Right, 1);
  return Tab;
}

QWidget* TWWizardCreateProject::buildButtons() {
  auto* Row = new QWidget(this);
  auto* Layout = new QHBoxLayout(Row);
  Layout->setContentsMargins(0, 0, 0, 0);
  FBack = namedButton(QStringLiteral("Назад"), "WBack", Row);
  FNext = namedButton(QStringLiteral("Далее"), "WNext", Row);
  FDone = namedButton(QStringLiteral("Готово"), "WDone", Row);
  QPushButton* Cancel = namedButton(QStringLiteral("Отмена"), "WCancel", Row);
  connect(FBack, &QPushButton::clicked, this, &TWWizardCreateProject::previousStep);
  connect(FNext, &QPushButton::clicked, this, &TWWizardCreateProject::nextStep);
  connect(FDone, &QPushButton::clicked, this, &TWWizardCreateProject::finish);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Layout->addStretch();
  for (QPushButton* Button : {FBack, FNext, FDone, Cancel}) {
    // Turned off so that pressing Enter in a field does not click one of these buttons.
    Button->setAutoDefault(false);
    Layout->addWidget(Button);
  }
  return Row;
}

// ---- steps

bool TWWizardCreateProject::ExecuteShow(TGR32_CoreProject& Project) {
  restart(Project);
  // Centres the dialog on the parent's geometry before the modal loop starts.
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  return exec() == QDialog::Accepted;
}

void TWWizardCreateProject::begin(TGR32_CoreProject& Project) {
  // Same reset as ExecuteShow, but shown modelessly, with no result returned.
  restart(Project);
  show();
}

void TWWizardCreateProject::restart(TGR32_CoreProject& Project) {
  FMain = &Project;
  FMode = ModeNone;
  // The result is reset so that a dialog closed without finishing reports Rejected.
  setResult(QDialog::Rejected);
  // Showing the kind step hides every later tab, so a previous run's steps cannot be reached.
  showStep(StepKind);
}

void TWWizardCreateProject::chooseMode(int Mode) {
  FMode = Mode;
  // Mode - 1 picks the FLast group: plain 0, folded 1, template 2.
  FLastPageGroup = Mode - 1;
  if (Mode == ModeTemplate) fillGroups();
  nextStep();
}

void TWWizardCreateProject::nextStep() {
  if (FMode == ModeNone) return;
  // Leaving the template step loads the chosen template into FProject, so the photo and text steps
  // see its layers.
  if (FStep == StepTemplate) loadTemplate();
  // Plain and folded cards move four tabs on, from the kind tab straight to the format tab. A
  // template moves one tab at a time.
  int Next = FMode == ModeTemplate ? FStep + 1 : FStep + 4;
  // A template without picture layers skips the photo tab, and one without tagged text skips the
  // text tab. For example, a template with text but no photos goes 1 → 3.
  if (Next == StepPhoto && !fillPhotos()) Next = StepText;
  if (Next == StepText && !fillTexts()) Next = StepFormat;
  // Past the format tab there is no step; Done is the way to finish from there.
  if (Next > StepFormat) return;
  if (Next == StepFormat) fillFormats();
  showStep(Next);
}

void TWWizardCreateProject::previousStep() {
  int Earlier = FStep - 1;
  while (Earlier > StepKind && !FTabs->isTabVisible(Earlier)) --Earlier;
  if (Earlier < StepKind) return;
  FTabs->setTabVisible(FStep, false);
  showStep(Earlier);
}

void TWWizardCreateProject::showStep(int Index) {
  FQuiet = true;
  for (int I = 0; I < FTabs->count(); ++I) {
    // Earlier tabs keep their visibility, so visited steps can still be clicked; every later tab
    // is hidden.
    if (I == Index) FTabs->setTabVisible(I, true);
    else if (I > Index) FTabs->setTabVisible(I, false);
  }
  FTabs->setCurrentIndex(Index);
  FQuiet = false;
  FStep = Index;
  FHint->hideHint();
  validate();
  FValidator->start();
}

void TWWizardCreateProject::stepChosen(int Index) {
  // Ignores signals caused by showStep itself, a cleared tab bar (index -1), and re-selecting the
  // current tab.
  if (FQuiet || Index < 0 || Index == FStep) return;
  showStep(Index);
}

void TWWizardCreateProject::validate() {
  FBack->setEnabled(FStep > StepKind);
  FDone->setEnabled(false);
  QWidget* Failing = nullptr;
  QString Hint;
  bool Ready = true;
  if (FStep == StepKind) {
    // Next needs only a chosen mode here; the kind buttons also advance on their own.
    Ready = FMode != ModeNone;
  } else if (FStep == StepTemplate) {
    if (FGroups->currentRow() < 0) {
      // The first missing choice gets the hint: the group is checked before the thumbnail.
      Failing = FGroups, Hint = QStringLiteral("Выбрать группу");
    } else if (!FThumbs->currentItem()) {
      Failing = FThumbs, Hint = QStringLiteral("Выбрать шаблон");
    }
    Ready = !Failing;
  } else if (FStep == StepFormat) {
    for (QLineEdit* Edit : {FWidth, FHeight}) {
      if (!Failing && !validSide(Edit)) Failing = Edit, Hint = kInvalidValue;
    }
    FDone->setEnabled(!Failing);
    // On the last step Next is always off, and only Done is enabled when both sides are valid.
    Ready = false;
  }
  FNext->setEnabled(Ready);
  // The hint is shown only while the dialog is visible, so validate() during setup never places a
  // floating hint.
  if (Failing && isVisible()) FHint->showAt(Failing, Hint);
  else FHint->hideHint();
}

// ---- templates

void TWWizardCreateProject::fillGroups() {
  // Blocked so that clearing and refilling does not call groupChosen once per row; it is called
  // once explicitly below.
  const QSignalBlocker Quiet(FGroups);
  FGroups->clear();
  FGroups->addItems(templateGroups(FFolders));
  // With no groups, the thumbnails are cleared and validate() will ask for a group.
  if (FGroups->count() == 0) {
    FThumbs->clear();
    return;
  }
  FGroups->setCurrentRow(0);
  groupChosen(0);
}

void TWWizardCreateProject::groupChosen(int Row) {
  // The chosen row becomes the default template folder, which fillThumbnails then reads back as
  // Group.
  if (Row >= 0) FFolders.chooseDefault(kTemplateFolder, Row);
  fillThumbnails();
}

void TWWizardCreateProject::fillThumbnails() {
  FThumbs->clear();
  if (FGroups->currentRow() < 0) return;
  const QString Group = FFolders.GetDefaultFolder(kTemplateFolder);
  const int Kind = FKinds->checkedId();
  QStringList Kinds;
  // Kind 2 (with fold) excludes the two-page folder and kind 1 (without fold) excludes the
  // four-page folder; kind 0 lists both.
  if (Kind != 2) Kinds << cardKindFolder(2);
  if (Kind != 1) Kinds << cardKindFolder(4);
  QStringList Files;
  QStringList Filters;
  // Thumbnails are any image files the installed Qt image plugins can read, listed by name within
  // each kind folder.
  for (const QByteArray& Format : QImageReader::supportedImageFormats()) Filters << "*." + QString::fromLatin1(Format);
  for (const QString& Folder : Kinds) {
    const QDir Dir(Group + Folder);
    for (const QString& Name : Dir.entryList(Filters, QDir::Files, QDir::Name)) Files << Dir.filePath(Name);
  }
  QPixmap Waiting(kThumbnailSize);
  Waiting.fill(QColor(236, 236, 236));
  // Each item starts with a grey placeholder and keeps its image path in UserRole; the loader
  // later replaces the icon by row index.
  for (const QString& File : Files) {
    auto* Item = new QListWidgetItem(QIcon(Waiting), QString(), FThumbs);
    Item->setData(Qt::UserRole, File);
    Item->setToolTip(QFileInfo(File).completeBaseName());
  }
  if (FThumbs->count() > 0) FThumbs->setCurrentRow(0);
  FLoader->load(Files);
  FValidator->start();
}

void TWWizardCreateProject::thumbnailLoaded(int Index, const QImage& Image) {
  // Index is the row in the order Files was passed to the loader; a null image keeps the
  // placeholder.
  if (QListWidgetItem* Item = FThumbs->item(Index); Item && !Image.isNull()) Item->setIcon(iconOf(Image));
}

QString TWWizardCreateProject::chosenTemplate() const {
  const QListWidgetItem* Item = FThumbs->currentItem();
  if (!Item) return {};
  const QString Thumbnail = Item->data(Qt::UserRole).toString();
  // The template path is the thumbnail path without its last extension, e.g. "/g/Rose.png" →
  // "/g/Rose".
  return Thumbnail.left(Thumbnail.lastIndexOf('.'));
}

void TWWizardCreateProject::loadTemplate() {
  const QString File = chosenTemplate();
  // Missing selection, missing target project or failed load all leave FProject and the format
  // values unchanged.
  if (File.isEmpty() || !FMain) return;
  // The temporary project loads with the same load settings as the main project.
  FProject->LoadProperty() = FMain->LoadProperty();
  if (!FProject->Load(File, false)) return;
  const TGR32_CorePage* Page = FProject->ActivePage();
  if (!Page) return;
  const TGR32_PageFormat& Format = Page->PageFormat();
  // Group 2 holds the template's own format, stored as captions so showFormat can select them by
  // text.
  PageFormatShown& Shown = FLast.Group[2];
  Shown.Width = floatText(Format.Width());
  Shown.Height = floatText(Format.Height());
  Shown.Units = captionOf(FPresets.Units(), Format.Units());
  Shown.Quality = captionOf(FPresets.Quality(), Format.Quality());
  Shown.Orientation = captionOf(FPresets.Orientation(), Format.Orientation());
  // Selecting the custom entry makes refreshFormatFields look for a preset matching the template
  // format, and show the template values if none matches.
  selectQuietly(*FFormats, 0);
}

// ---- photos

bool TWWizardCreateProject::fillPhotos() {
  FPhotos->clear();
  FBoundPhotos.clear();
  for (int P = 0; P < FProject->Pages().Count(); ++P) {
    const TGR32_CorePage* Page = FProject->Pages().Items(P);
    for (int L = 0; L < Page->Layers().Count(); ++L) {
      // Only picture layers are collected, page by page and layer by layer; the layer pointers
      // stay valid only while FProject keeps these pages.
      auto* Layer = dynamic_cast<TGR32_PictureLayer*>(Page->Layers().Content(L));
      if (!Layer) continue;
      FBoundPhotos.push_back({Layer, Layer->Picture().Name()});
      auto* Item = new QListWidgetItem(iconOf(photoThumbnail(Layer->Picture().Name())), QString(), FPhotos);
      // The item keeps the index into FBoundPhotos, not the layer pointer.
      Item->setData(Qt::UserRole, int(FBoundPhotos.size() - 1));
    }
  }
  return !FBoundPhotos.empty();
}

void TWWizardCreateProject::replacePhoto(QListWidgetItem* Item) {
  if (!Item) return;
  const QString File = FDialogs.openImageFile(this);
  if (File.isEmpty()) return;
  const QImage Thumbnail = photoThumbnail(File);
  // An unreadable image is refused with a message and the layer keeps its current picture.
  if (Thumbnail.isNull()) {
    FDialogs.message(this, QStringLiteral("Внимание"), QStringLiteral("Не удалось прочитать изображение\n") + File);
    return;
  }
  // Only the picture's file name changes; the original name stays in FBoundPhotos for
  // restorePhoto.
  FBoundPhotos[std::size_t(Item->data(Qt::UserRole).toInt())].Layer->Picture().SetName(File);
  Item->setIcon(iconOf(Thumbnail));
}

void TWWizardCreateProject::restorePhoto(QListWidgetItem* Item) {
  if (!Item) return;
  const BoundPhoto& Bound = FBoundPhotos[std::size_t(Item->data(Qt::UserRole).toInt())];
  // Puts back the file name the layer had when the photo tab was filled.
  Bound.Layer->Picture().SetName(Bound.Original);
  Item->setIcon(iconOf(photoThumbnail(Bound.Original)));
}

void TWWizardCreateProject::photoMenu(const QPoint& Position) {
  QListWidgetItem* Item = FPhotos->itemAt(Position);
  if (!Item) return;
  QMenu Menu(this);
  // Item is captured as a pointer; the menu runs modally, so the list is not refilled while it is
  // open.
  Menu.addAction(QStringLiteral("Заменить"), this, [this, Item] { replacePhoto(Item); });
  Menu.addAction(QStringLiteral("Удалить"), this, [this, Item] { restorePhoto(Item); });
  Menu.exec(FPhotos->viewport()->mapToGlobal(Position));
}

// ---- texts

bool TWWizardCreateProject::fillTexts() {
  auto* Rows = static_cast<QVBoxLayout*>(FTextRows->layout());
  for (TextField& Field : FTexts) {
    Field.Layer = nullptr;
    // Every row is hidden and unbound first; only the roles found in FProject are shown again.
    Field.Row->hide();
  }
  int Shown = 0;
  for (int P = 0; P < FProject->Pages().Count(); ++P) {
    const TGR32_CorePage* Page = FProject->Pages().Items(P);
    for (int L = 0; L < Page->Layers().Count(); ++L) {
      auto* Layer = dynamic_cast<TGR32_TextLayer*>(Page->Layers().Content(L));
      if (!Layer) continue;
      for (std::size_t I = 0; I < FTexts.size(); ++I) {
        // A layer is matched to a role by its exact tag.
        if (kTextRoles[I].Tag != Layer->Tag()) continue;
        TextField& Field = FTexts[I];
        if (!Field.Layer) {
          // Below the field shown before it.
          Rows->removeWidget(Field.Row);
          // Rows are moved into the order in which their roles are first met across pages and
          // layers; Shown counts the rows placed.
          Rows->insertWidget(Shown++, Field.Row);
          Field.Row->show();
        }
        // Unbound while its text is set, so the textChanged handler does not write the same text
        // back into the layer. When several layers share a tag, the last one found stays bound.
        Field.Layer = nullptr;
        if (Field.Line) Field.Line->setText(Layer->Text().Text());
        else Field.Box->setPlainText(Layer->Text().Text());
        Field.Layer = Layer;
      }
    }
  }
  return Shown > 0;
}

void TWWizardCreateProject::textEdited(int Field, const QString& Text) {
  TGR32_TextLayer* Layer = FTexts[std::size_t(Field)].Layer;
  // Skips unbound rows and unchanged text, so refilling a field never touches the layer.
  if (!Layer || Layer->Text().Text() == Text) return;
  // After the text changes, the layer's location is recomputed.
  Layer->Text().SetText(Text);
  Layer->UpdateLocation();
}

// ---- page format

PageFormatShown& TWWizardCreateProject::last() { return FLast.Group.at(std::size_t(FLastPageGroup)); }

const TManagerPagePreset* TWWizardCreateProject::presetAt(int Index) const {
  // Each combo entry stores a position in FPresets.Page(); the custom entry stores -1, and any
  // position outside the list gives nullptr.
  const int Position = Index < 0 ? -1 : FFormats->itemData(Index).toInt();
  return Position < 0 || Position >= int(FPresets.Page().size()) ? nullptr : FPresets.Page()[std::size_t(Position)];
}

void TWWizardCreateProject::fillFormats() {
  // Signals that rebuilding the combos triggers are ignored by the handlers while FQuiet is set.
  FQuiet = true;
  FFormats->clear();
  FFormats->addItem(kCustomFormat, -1);
  const TManagerPagePreset* First = nullptr;
  for (std::size_t I = 0; I < FPresets.Page().size(); ++I) {
    const TManagerPagePreset* Preset = FPresets.Page()[I];
    // Plain and folded cards list only presets of their own group. A template lists every preset,
    // because its group 2 has no presets of its own.
    if (FMode != ModeTemplate && Preset->Group() != FLastPageGroup) continue;
    if (!First) First = Preset;
    FFormats->addItem(Preset->Caption(), int(I));
  }
  fillUnits(*FUnitList, FPresets);
  fillQuality(*FQuality, FPresets);
  for (std::size_t I = 0; I < FOrientation.size(); ++I) {
    // Orientation buttons take their captions from the orientation list by position; a button
    // without an entry gets an empty caption.
    FOrientation[I]->setText(I < FPresets.Orientation().size() ? FPresets.Orientation()[I]->Caption() : QString());
  }
  FQuiet = false;
  // Groups 0 and 1 with incomplete saved values start from the first listed preset. Group 2 is
  // filled by loadTemplate.
  if (!FLast.complete(FLastPageGroup) && FLastPageGroup < 2 && First) FLast.seed(FLastPageGroup, *First);
  refreshFormatFields();
}

int TWWizardCreateProject::matchingFormat() const {
  const PageFormatShown& Shown = FLast.Group.at(std::size_t(FLastPageGroup));
  // Row 0 is the custom entry, so matching starts at 1. The first preset equal in all five values
  // wins; with no match the result is 0, the custom entry.
  for (int I = 1; I < FFormats->count(); ++I) {
    const TManagerPagePreset* Preset = presetAt(I);
    if (sameNumber(Preset->Width(), Shown.Width) && sameNumber(Preset->Height(), Shown.Height) && Preset->Units() == Shown.Units &&
        Preset->Quality() == Shown.Quality && Preset->Orientation() == Shown.Orientation) {
      return I;
    }
  }
  return 0;
}

void TWWizardCreateProject::refreshFormatFields() {
  // With the custom entry current, a preset matching the remembered values is selected instead, if
  // one exists.
  if (FFormats->currentIndex() <= 0) selectQuietly(*FFormats, matchingFormat());
  const TManagerPagePreset* Preset = presetAt(FFormats->currentIndex());
  showFormat(Preset ? PageFormatShown{Preset->Width(), Preset->Height(), Preset->Units(), Preset->Quality(), Preset->Orientation()} : last());
}

void TWWizardCreateProject::showFormat(const PageFormatShown& Shown) {
  // With FQuiet set and the combos changed quietly, filling the fields does not switch the format
  // to custom or overwrite last().
  FQuiet = true;
  FWidth->setText(Shown.Width);
  FHeight->setText(Shown.Height);
  selectQuietly(*FUnitList, FUnitList->findText(Shown.Units));
  selectQuietly(*FQuality, FQuality->findText(Shown.Quality));
  for (QRadioButton* Option : FOrientation) {
    const QSignalBlocker Quiet(Option);
    Option->setChecked(!Shown.Orientation.isEmpty() && Option->text() == Shown.Orientation);
  }
  FQuiet = false;
  // FUnits remembers the units now shown; unitsChosen converts from it when the user picks other
  // units.
  FUnits = unitsAt(*FUnitList, pfuPx);
  FUnitLabel->setText(FUnitList->currentText());
  updatePreview();
  FValidator->start();
}

void TWWizardCreateProject::formatChosen(int Index) {
  if (FQuiet) return;
  // A preset choice overwrites the group's remembered values; picking the custom entry keeps them.
  if (const TManagerPagePreset* Preset = presetAt(Index)) FLast.seed(FLastPageGroup, *Preset);
  refreshFormatFields();
}

void TWWizardCreateProject::sideEdited() {
  // Any typed side makes the format custom, and the typed text is stored as-is, valid or not.
  selectQuietly(*FFormats, 0);
  last().Width = FWidth->text();
  last().Height = FHeight->text();
  updatePreview();
  FValidator->start();
}

void TWWizardCreateProject::qualityOrOrientationChosen() {
  if (FQuiet) return;
  selectQuietly(*FFormats, 0);
  last().Quality = FQuality->currentText();
  for (const QRadioButton* Option : FOrientation) {
    if (Option->isChecked()) last().Orientation = Option->text();
  }
  updatePreview();
  FValidator->start();
}

void TWWizardCreateProject::unitsChosen(int Index) {
  if (FQuiet || Index < 0) return;
  // To falls back to the previous units if the list has no valid current value.
  const TGR32_PageFormatUnits To = unitsAt(*FUnitList, FUnits);
  // The conversion uses the chosen resolution, or 72 dpi when none is readable.
  const float Dpi = dpiAt(*FQuality, 72);
  PageFormatShown Shown = last();
  // A side that cannot be converted keeps its text unchanged.
  Shown.Width = convertSideText(Shown.Width, FUnits, To, Dpi).value_or(Shown.Width);
  Shown.Height = convertSideText(Shown.Height, FUnits, To, Dpi).value_or(Shown.Height);
  Shown.Units = FUnitList->currentText();
  last() = Shown;
  selectQuietly(*FFormats, 0);
  showFormat(Shown);
}

void TWWizardCreateProject::editFormats() {
  editPagePresets(this, FPresets, true, FDialogs);
  // The editor saves into the preset file; reloading it and refilling the combo makes new or
  // changed presets appear.
  FPresets.LoadSon(kPresetFile);
  fillFormats();
}

bool TWWizardCreateProject::validSide(QLineEdit* Edit) const {
  // A side is checked in the units and resolution now shown, with the same fallbacks of pixels and
  // 72 dpi.
  return validPageSide(Edit->text(), unitsAt(*FUnitList, pfuPx), dpiAt(*FQuality, 72));
}

PageFormatChoice TWWizardCreateProject::shownChoice() const {
  PageFormatChoice Choice;
  const TGR32_PageFormatUnits Units = unitsAt(*FUnitList, pfuPx);
  const float Dpi = dpiAt(*FQuality, 72);
  // A side that does not parse becomes 0.
  const auto side = [](QLineEdit* Edit) { return float(parseDecimal(Edit->text()).value_or(0)); };
  Choice.Width = side(FWidth);
  Choice.Height = side(FHeight);
  Choice.Units = Units;
  Choice.Quality = Dpi;
  // Only the second orientation button counts: checked gives orientation value 1, anything else 0.
  Choice.Orientation = orientationValue(&FPresets, FOrientation[1]->isChecked() ? 1 : 0);
  return Choice;
}

void TWWizardCreateProject::updatePreview() {
  FUnitLabel->setText(FUnitList->currentText());
  FPaperHint->setVisible(FMode == ModeFolded);
  // With an invalid side, the preview is blanked and the paper hint cleared.
  if (!validSide(FWidth) || !validSide(FHeight)) {
    FPreview->setPage({}, {});
    FPaperHint->clear();
    return;
  }
  const PageFormatChoice Choice = shownChoice();
  QSizeF Sheet(Choice.Width, Choice.Height);
  QImage Background;
  if (FMode == ModeFolded) {
    const bool WidthDoubled = Choice.Orientation == pfoLandscape;
    // A folded card previews its unfolded sheet, with the width doubled for landscape and the
    // height doubled otherwise.
    Sheet = WidthDoubled ? QSizeF(2 * Sheet.width(), Sheet.height()) : QSizeF(Sheet.width(), 2 * Sheet.height());
    Background = QImage(FFolders.GetDefaultFolder(QStringLiteral("Image")) + QStringLiteral("TwoPage.png"));
    // Sides are turned into pixels, then into millimetres. For example, 1181 px at 300 dpi is 1181
    // × 25.4 / 300 ≈ 100 mm.
    const double PxToMm = 25.4 / Choice.Quality;
    const double W = *sideInPixels(FWidth->text(), Choice.Units, Choice.Quality) * PxToMm;
    const double H = *sideInPixels(FHeight->text(), Choice.Units, Choice.Quality) * PxToMm;
    FPaperHint->setText(paperHint(W, H, !FOrientation[1]->isChecked()));
  }
  FPreview->setPage(Sheet, Background);
}

// ---- finishing

void TWWizardCreateProject::finish() {
  validate();
  // Done can be triggered while its state is stale, so the fields are validated again and nothing
  // is built unless they pass.
  if (!FDone->isEnabled() || !FMain) return;
  if (FProgress) FProgress->Execute(QStringLiteral("Создание нового проекта"), QString());
  try {
    buildCard(*FMain);
  } catch (...) {
    // The progress window is closed before the exception goes on; accept() is reached only after
    // buildCard succeeds.
    if (FProgress) FProgress->Finish();
    throw;
  }
  if (FProgress) FProgress->Finish();
  accept();
}

void TWWizardCreateProject::buildCard(TGR32_CoreProject& Project) {
  const PageFormatChoice Choice = shownChoice();
  Project.BeginUpdate();
  // The history's previous state is saved so it can be restored on both the normal and the
  // exception path.
  const bool History = Project.History().Enable();
  Project.History().SetEnable(false);
  try {
    // The project is cleared first, so pages from the previous project never mix with the new
    // ones.
    Project.Clear(true);
    if (FMode == ModeTemplate) {
      // The main project takes a copy of the template held in FProject, including any replaced
      // photos and edited texts.
      Project.Assign(*FProject);
    } else {
      // The pages register themselves with the collection passed to their constructor: four for a
      // folded card, two for a plain one.
      for (int I = 0; I < (FMode == ModeFolded ? 4 : 2); ++I) new TGR32_CorePage(&Project.Pages());
    }
    // The format shown on the last tab is applied to every kind of card, templates included.
    applyPageFormat(Project, Choice);
    Project.SetPath(untitledProjectName());
    Project.SetActivePage(Project.Pages().Count() > 0 ? Project.Pages().Items(0) : nullptr);
    // The new card starts untitled, marked saved and unmodified.
    Project.SetSaved(true);
    Project.SetModifed(false);
  } catch (...) {
    Project.History().SetEnable(History);
    Project.EndUpdate(false);
    throw;
  }
  Project.History().SetEnable(History);
  Project.EndUpdate(false);
}

}  // namespace velmino
