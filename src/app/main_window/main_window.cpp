/*
 * The main window owns the project and the folder, preset, tag and recent-project managers. It
 * builds one action per command table entry, the menus, toolbar, gallery, page buttons, start
 * panel and status bar. Every action goes through runCommand, which looks up the handler map and
 * checks the entry's enable rule, and other installers replace handlers with setCommandHandler.
 * DoRefresh re-applies enable rules, page buttons and status texts, then emits refreshed for the
 * listeners. Project change signals reach it through scheduleRefresh, batched to one call per
 * event-loop turn. Loads and saves run inside a LongOperation and an update bracket.
 */
#include "app/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/appearance/appearance.h"
#include "app/export/export_commands.h"
#include "app/galleries/galleries.h"
#include "app/main_window/about_window.h"
#include "app/main_window/layer_commands.h"
#include "app/main_window/layer_menus.h"
#include "app/main_window/main_texts.h"
#include "app/main_window/property_windows.h"
#include "app/main_window/project_view.h"
#include "app/main_window/recent_link.h"
#include "app/picture_dialogs/picture_dialogs.h"
#include "dialogs/common/app_constants.h"
#include "app/shell/error_report.h"
#include "app/shell/first_run.h"
#include "app/shell/progress_window.h"
#include "dialogs/common/user_dialogs.h"
#include "editing/bootstrap.h"
#include "editing/editing_overlays.h"
#include "editing/transform_group_layer.h"
#include "imaging/bitmap.h"
#include "imaging/image_files.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "library/project_manager.h"
#include "library/tag_manager.h"
#include "model/image_layer_picture.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/registry.h"
#include "storage/object.h"
#include "text_shapes/font_list.h"

namespace velmino {

namespace {

const QString kAttention = QStringLiteral("Внимание");
const QString kCannotLoad = QStringLiteral("Проект не может быть загружен");
const QString kCannotSave = QStringLiteral("Проект не может быть сохранен");

// Galleries: page 0 ("Шаблоны") stays hidden; the bar shows pages 1 to 4.
const std::array<QString, 5> kGalleryCaptions{QStringLiteral("Шаблоны"), QStringLiteral("Фон"),
                                              QStringLiteral("Эффекты и рамки"), QStringLiteral("Украшения"),
                                              QStringLiteral("Поздравления")};

bool isTemplateFile(const QString& Path) {
  // The suffix is lower-cased and given a leading dot before comparison. A path without a suffix
  // yields "." alone, which matches no extension.
  const QString Extension = '.' + QFileInfo(Path).suffix().toLower();
  return Extension == kTemplateExtension || Extension == kCollageExtension;
}

bool isProjectOrTemplate(const QString& Path) {
  const QString Extension = '.' + QFileInfo(Path).suffix().toLower();
  return Extension == kProjectExtension || isTemplateFile(Path);
}

// A blank card of two A6 pages, front and back, until a project wizard is installed.
bool makeBlankCard(TGR32_CoreProject& Project) {
  Project.Clear(true);
  // Pausing the history keeps the page creation out of the undo steps.
  HistoryPause Pause(&Project.History());
  for (int I = 0; I < 2; ++I) {
    auto* Page = new TGR32_CorePage(&Project.Pages());
    Page->PageFormat().SetUnits(pfuMm);
    // Width 148 and height 105 in millimetres give a landscape sheet.
    Page->PageFormat().SetWidth(148);
    Page->PageFormat().SetHeight(105);
    Page->PageFormat().SetQuality(150);
  }
  Project.SetActivePage(Project.Pages().Items(0));
  // The untitled name makes setStateFromPath show the editing area, and it makes DoSaveProject ask
  // for a file name on the first save.
  Project.SetPath(untitledProjectName());
  // Saved and unmodified, so askToSave does not ask about an untouched blank card.
  Project.SetSaved(true);
  Project.SetModifed(false);
  return true;
}

// The page-button picture when the icon set has none: a sheet with its number.
QIcon pageIcon(const QString& File, int Number, bool Book) {
  // An existing icon file wins. The sheet is drawn only when the file is absent.
  if (QFileInfo(File).isFile()) return QIcon(File);
  QPixmap Picture(96, 96);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  // Both sheets are centred in the 96 by 96 picture. Book gives (96-52)/2 = 22 and (96-76)/2 = 10
  // for a portrait sheet, and otherwise (96-72)/2 = 12 and (96-52)/2 = 22 for a landscape one.
  const QRectF Sheet = Book ? QRectF(22, 10, 52, 76) : QRectF(12, 22, 72, 52);
  Painter.setPen(QPen(QColor(90, 90, 90), 2));
  Painter.setBrush(QColor(255, 255, 255));
  Painter.drawRoundedRect(Sheet, 3, 3);
  QFont Font = Painter.font();
  Font.setPixelSize(30);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.setPen(QColor(176, 32, 48));
  Painter.drawText(Sheet, Qt::AlignCenter, QString::number(Number));
  return QIcon(Picture);
}

// The desktop's icon theme first; the style's own pictures where the theme has none.
QIcon commandIcon(const CommandEntry& Entry) {
  static const std::map<Command, QStyle::StandardPixmap> kFallbacks{
      {Command::NewProject, QStyle::SP_FileIcon},          {Command::OpenProject, QStyle::SP_DialogOpenButton},
      {Command::SaveProject, QStyle::SP_DialogSaveButton}, {Command::Undo, QStyle::SP_ArrowBack},
      {Command::Redo, QStyle::SP_ArrowForward},            {Command::Print, QStyle::SP_FileDialogDetailedView},
      {Command::Help, QStyle::SP_DialogHelpButton},        {Command::LayoutPreview, QStyle::SP_FileDialogContentsView}};
  const auto Fallback = kFallbacks.find(Entry.Id);
  // Only the commands listed in kFallbacks get a style picture. Every other command gets a null
  // icon here.
  const QIcon Standard = Fallback == kFallbacks.end() ? QIcon() : QApplication::style()->standardIcon(Fallback->second);
  // An entry without a theme name uses the style picture, or none. With a name, fromTheme falls
  // back to that picture when the theme lacks the icon.
  return Entry.Icon.isEmpty() ? Standard : QIcon::fromTheme(Entry.Icon, Standard);
}

}  // namespace

// The progress window, blocked input and routed render progress around a load or save.
class LongOperation {
 public:
  LongOperation(TWProgressBar& Progress, ProjectView& View, TGR32_CoreProject& Project, const QString& Caption,
                const QString& Text)
      : FProgress(Progress), FView(View), FProject(Project) {
    FProgress.Execute(Caption, Text);
    FView.setInputBlocked(true);
    // While loading or saving, rendering calls this callback, which processes pending events
    // except user input. The progress window can repaint, while clicks and keys stay queued until
    // the operation ends.
    FProject.SetRenderedProgress([](TObject*) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  }
  ~LongOperation() { finish(); }
  // FFinished makes finish idempotent. Callers end the operation early to show a message, the
  // destructor then does nothing, and it still restores everything if the work throws.
  void finish() {
    if (FFinished) return;
    FFinished = true;
    // An empty callback removes the render hook installed by the constructor.
    FProject.SetRenderedProgress({});
    FView.setInputBlocked(false);
    FProgress.Finish();
  }

 private:
  TWProgressBar& FProgress;
  ProjectView& FView;
  TGR32_CoreProject& FProject;
  bool FFinished = false;
};

template <class F>
void TWVelminoMain::withUpdatesSuspended(F Work) {
  FProject->BeginUpdate();
  try {
    Work();
  } catch (...) {
    // EndUpdate runs on both paths, so an exception never leaves an update open. The exception is
    // rethrown unchanged.
    FProject->EndUpdate(true);
    throw;
  }
  FProject->EndUpdate(true);
}

TWVelminoMain::TWVelminoMain(const AppPaths& Paths, UserDialogs& Dialogs, QWidget* Parent)
    : QMainWindow(Parent),
      FPaths(Paths),
      FDialogs(Dialogs),
      FFolders(std::make_unique<TManagerFolder>()),
      FProject(std::make_unique<TGR32_VyxProjectView>()),
      FWizard(makeBlankCard) {
  // The overlays are attached before any code asks editingOverlays for them, including
  // DoSelectAll.
  attachEditingOverlays(*FProject);
  setObjectName(kMainWindowClass);
  setWindowTitle(kProgramTitle);
  setMinimumSize(1024, 768);
  resize(1024, 768);
  setAcceptDrops(true);
  FPresets = std::make_unique<TManagerPreset>(FFolders.get());
  FTags = std::make_unique<TManagerTag>(*FFolders);
  FRecent = std::make_unique<TManagerProject>(*FFolders);

  FProject->SetCompanyName(kCompanyName);
  FProject->SetProgramName(kProgramName);
  FProject->ClearTemp();
  FProject->History().SetEnable(true);
  // Refresh requests from the project are deferred through scheduleRefresh rather than refreshing
  // in the middle of a render.
  FProject->SetOnRefresh([this](TObject*) { scheduleRefresh(); });

  // The progress window must exist before busy() is first called, which happens in
  // applyEnableRules during installLayerCommands.
  FProgress = new TWProgressBar(this);
  // The order of these builders matters. Menus and toolbar read FActions. applyEnableRules needs
  // the recent-projects menu and the save button. The layer commands need the context menu and the
  // layer panel from the central area.
  buildActions();
  buildMenus();
  buildToolBar();
  setCentralWidget(buildCentralArea());
  buildStatusBar();
  // bindDefaultHandlers assigns the whole handler map, so it must run before installLayerCommands,
  // or it would drop the layer handlers.
  bindDefaultHandlers();
  installLayerCommands(*this, FDialogs);
  FView->setProject(FProject.get());

  auto* StatusTimer = new QTimer(this);
  connect(StatusTimer, &QTimer::timeout, this, &TWVelminoMain::updateStatusBar);
  // The status panels are also re-read every 250 ms, between refreshes.
  StatusTimer->start(250);
  // At start-up the path is empty, so the start panel shows.
  setStateFromPath();
  Galleries& GalleryBar = installGalleries(*this);
  // Galleries are installed first so the property windows can attach to them. A skin switch in the
  // appearance settings re-skins the galleries.
  installPropertyWindows(*this, FDialogs).attachGalleries(GalleryBar);
  connect(&installAppearance(*this, FDialogs), &TWAppearance::skinSwitched, &GalleryBar, &Galleries::DoInitSkin);
  installPictureDialogs(*this, FDialogs);
  installExportCommands(*this, FDialogs);
}

TWVelminoMain::~TWVelminoMain() {
  // Members are destroyed before the QWidget base deletes the child view. Detaching first keeps
  // the view from pointing at the destroyed project.
  FView->setProject(nullptr);
  FClipboard.Clear();
}

// ---- building the window

void TWVelminoMain::buildActions() {
  for (const CommandEntry& Entry : commandTable()) {
    auto* Action = new QAction(commandIcon(Entry), Entry.Caption, this);
    if (!Entry.ToolText.isEmpty()) Action->setIconText(Entry.ToolText);
    Action->setShortcut(Entry.Shortcut);
    // Actions call runCommand rather than a handler, so a handler replaced later, and the current
    // enable rule, apply at trigger time.
    connect(Action, &QAction::triggered, this, [this, Id = Entry.Id] { runCommand(Id); });
    FActions[Entry.Id] = Action;
  }
  // Adding every action to the window keeps its shortcut working even when the action sits in no
  // visible menu.
  addActions(actions());
}

void TWVelminoMain::buildMenus() {
  const std::array<std::pair<Menu, QString>, 5> Menus{{{Menu::File, QStringLiteral("Файл")},
                                                       {Menu::Edit, QStringLiteral("Правка")},
                                                       {Menu::Add, QStringLiteral("Добавить")},
                                                       {Menu::Settings, QStringLiteral("Настройки")},
                                                       {Menu::Help, QStringLiteral("Справка")}}};
  for (const auto& [Where, Title] : Menus) {
    QMenu* Bar = menuBar()->addMenu(Title);
    for (const CommandEntry& Entry : commandTable()) {
      // Entries follow the command table's order, filtered by the menu they belong to.
      if (Entry.Where != Where) continue;
      if (Entry.SeparatorBefore) Bar->addSeparator();
      // Recent projects is a submenu, filled by DoRefreshProject, instead of an action.
      if (Entry.Id == Command::RecentProjects) {
        FRecentMenu = Bar->addMenu(commandIcon(Entry), Entry.Caption);
        FRecentMenu->menuAction()->setObjectName(QStringLiteral("RecentProjects"));
        continue;
      }
      Bar->addAction(FActions[Entry.Id]);
    }
  }
  FContextMenu = new QMenu(this);
  FContextMenu->setObjectName(QStringLiteral("WProjectPopup"));
  // The context menu starts with the clipboard commands. installLayerCommands appends the layer
  // entries after them.
  for (Command Id : {Command::Cut, Command::Copy, Command::Paste}) FContextMenu->addAction(FActions[Id]);
}

void TWVelminoMain::buildToolBar() {
  auto* Bar = addToolBar(QStringLiteral("WToolBarPanel"));
  Bar->setObjectName(QStringLiteral("WToolBarPanel"));
  Bar->setMovable(false);
  Bar->setIconSize(QSize(32, 32));
  Bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Bar->addAction(FActions[Command::NewProject]);
  Bar->addAction(FActions[Command::OpenProject]);

  FSaveMenu = new QMenu(this);
  FSaveMenu->setObjectName(QStringLiteral("WProjectSavePopup"));
  for (const SaveMenuEntry& Entry : saveMenuEntries()) {
    QAction* Source = FActions[Entry.Id];
    QAction* Item = FSaveMenu->addAction(Source->icon(), Entry.Caption);
    // Only the save item shows a shortcut. The widget context keeps it from firing as a second
    // window shortcut next to the source action.
    if (Entry.Id == Command::SaveProject) Item->setShortcut(Source->shortcut());
    Item->setShortcutContext(Qt::WidgetShortcut);
    // Each popup item forwards to its source action and follows the source's enabled state
    // whenever it changes.
    connect(Item, &QAction::triggered, Source, &QAction::trigger);
    connect(Source, &QAction::changed, Item, [Item, Source] { Item->setEnabled(Source->isEnabled()); });
  }
  FSaveButton = new QToolButton(Bar);
  FSaveButton->setObjectName(QStringLiteral("WToolBarSave"));
  FSaveButton->setText(QStringLiteral("Сохранить"));
  FSaveButton->setIcon(FActions[Command::SaveProject]->icon());
  FSaveButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  FSaveButton->setMenu(FSaveMenu);
  FSaveButton->setPopupMode(QToolButton::InstantPopup);
  // addWidget returns the action that applyEnableRules uses to hide the save button.
  FSaveButtonAction = Bar->addWidget(FSaveButton);
  Bar->addSeparator();
  Bar->addAction(FActions[Command::Undo]);
  Bar->addAction(FActions[Command::Redo]);
  // The separator goes with "Печать", which hides without a page: no divider is left at the end.
  QAction* Print = FActions[Command::Print];
  QAction* Separator = Bar->addSeparator();
  Bar->addAction(Print);
  connect(Print, &QAction::changed, Separator, [Separator, Print] { Separator->setVisible(Print->isVisible()); });
}

QWidget* TWVelminoMain::buildCentralArea() {
  auto* MainPanel = new QWidget(this);
  MainPanel->setObjectName(QStringLiteral("WMainPanel"));
  auto* Layout = new QVBoxLayout(MainPanel);
  Layout->setContentsMargins(0, 0, 0, 0);

  FSplitter = new QSplitter(Qt::Horizontal, MainPanel);
  FSplitter->setObjectName(QStringLiteral("WGallerySep"));
  FGallery = new QToolBox(FSplitter);
  FGallery->setObjectName(QStringLiteral("WGallery"));
  FGallery->setMinimumWidth(220);
  // Starting at 1 skips the hidden template page, so toolbox page I-1 carries caption I.
  // openGalleryPage does the same subtraction.
  for (std::size_t I = 1; I < kGalleryCaptions.size(); ++I) {
    auto* Page = new QWidget(FGallery);
    Page->setObjectName(QStringLiteral("WGalleryPage%1").arg(I));
    FGallery->addItem(Page, kGalleryCaptions[I]);
  }
  auto* Editing = new QWidget(FSplitter);
  auto* EditingLayout = new QVBoxLayout(Editing);
  EditingLayout->setContentsMargins(0, 0, 0, 0);
  FLayerPanel = new QWidget(Editing);
  FLayerPanel->setObjectName(QStringLiteral("WControlLayerPanel"));
  FLayerPanel->hide();
  FView = new ProjectView(Editing);
  FView->setMinimumSize(200, 200);
  // Every input the view handles schedules a refresh, batched by scheduleRefresh.
  connect(FView, &ProjectView::inputHandled, this, &TWVelminoMain::scheduleRefresh);
  connect(FView, &ProjectView::contextMenuRequested, this, [this](const QPoint& At) { FContextMenu->popup(At); });
  EditingLayout->addWidget(FLayerPanel);
  EditingLayout->addWidget(FView, 1);
  EditingLayout->addWidget(buildPagePanel());
  FSplitter->addWidget(FGallery);
  FSplitter->addWidget(Editing);
  FSplitter->setStretchFactor(1, 1);
  // The editing side takes all the extra width because of the stretch factor.
  FSplitter->setSizes({260, 760});
  Layout->addWidget(FSplitter, 1);
  // The splitter and the start panel share the space. setStateFromPath shows one of them and hides
  // the other.
  Layout->addWidget(buildStartPanel(), 1);
  return MainPanel;
}

QWidget* TWVelminoMain::buildPagePanel() {
  FPagePanel = new QWidget(this);
  FPagePanel->setObjectName(QStringLiteral("WPagePanel"));
  auto* Layout = new QHBoxLayout(FPagePanel);
  Layout->addWidget(new QLabel(QStringLiteral("Страницы"), FPagePanel));
  for (int I = 0; I < 4; ++I) {
    auto* Button = new QToolButton(FPagePanel);
    Button->setObjectName(QStringLiteral("WPageSelect%1").arg(I + 1));
    Button->setCheckable(true);
    // Auto-exclusive buttons form one group, so only the active page's button stays checked.
    Button->setAutoExclusive(true);
    Button->setIconSize(QSize(96, 96));
    Button->setProperty("tag", I);
    connect(Button, &QToolButton::clicked, this, [this, I] {
      // A click on a button past the page count only refreshes, and that refresh re-checks the
      // active page's button.
      if (I < FProject->Pages().Count()) FProject->SetActivePage(FProject->Pages().Items(I));
      DoRefresh();
    });
    FPageButtons[std::size_t(I)] = Button;
    Layout->addWidget(Button);
  }
  Layout->addStretch();
  auto* Preview = new QToolButton(FPagePanel);
  Preview->setObjectName(QStringLiteral("WPreviewShow"));
  Preview->setDefaultAction(FActions[Command::LayoutPreview]);
  Preview->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Preview->setIconSize(QSize(32, 32));
  Layout->addWidget(Preview);
  return FPagePanel;
}

QWidget* TWVelminoMain::buildStartPanel() {
  FActionPanel = new QWidget(this);
  FActionPanel->setObjectName(QStringLiteral("WActionPanel"));
  auto* Outer = new QGridLayout(FActionPanel);
  auto* Box = new QWidget(FActionPanel);
  auto* Layout = new QGridLayout(Box);
  auto* Heading = new QLabel(QStringLiteral("Недавние проекты:"), Box);
  QFont HeadingFont = Heading->font();
  HeadingFont.setPointSizeF(HeadingFont.pointSizeF() * 1.4);
  HeadingFont.setBold(true);
  Heading->setFont(HeadingFont);
  Layout->addWidget(Heading, 0, 0, 1, 2);
  const QIcon ProjectIcon(FPaths.ProgramFolder + kIconsFolder + QStringLiteral("Document.svg"));
  for (int I = 0; I < 4; ++I) {
    auto* Picture = new QLabel(Box);
    Picture->setPixmap(ProjectIcon.pixmap(32, 32));
    auto* Link = new RecentLink(Box);
    // The number is padded to two digits with zeros, giving names ending _01 to _04.
    Link->setObjectName(QStringLiteral("WActionProjectLast_%1").arg(I + 1, 2, 10, QLatin1Char('0')));
    connect(Link, &RecentLink::clicked, this, [this, I] { openRecent(I); });
    FRecentLinks[std::size_t(I)] = Link;
    Layout->addWidget(Picture, I + 1, 0);
    Layout->addWidget(Link, I + 1, 1, Qt::AlignLeft);
  }
  auto* Create = new QPushButton(QIcon::fromTheme(QStringLiteral("document-new")), QStringLiteral("Создать новый проект"), Box);
  Create->setObjectName(QStringLiteral("WActionCreate"));
  auto* Open = new QPushButton(QIcon::fromTheme(QStringLiteral("document-open")), QStringLiteral("Открыть сохраненный проект"), Box);
  Open->setObjectName(QStringLiteral("WActionOpen"));
  for (QPushButton* Button : {Create, Open}) Button->setMinimumHeight(40);
  connect(Create, &QPushButton::clicked, this, [this] {
    FActionPanel->hide();
    DoCreateProject();
  });
  connect(Open, &QPushButton::clicked, this, [this] {
    FActionPanel->hide();
    DoOpenProject();
  });
  // Row 5 stays empty as a 16-pixel gap between the links in rows 1 to 4 and the buttons in rows 6
  // and 7.
  Layout->setRowMinimumHeight(5, 16);
  Layout->addWidget(Create, 6, 0, 1, 2);
  Layout->addWidget(Open, 7, 0, 1, 2);
  // Kept in the middle of the main panel.
  Outer->addWidget(Box, 1, 1);
  // Stretching rows and columns 0 and 2 keeps the box in the centre cell at its natural size.
  Outer->setRowStretch(0, 1);
  Outer->setRowStretch(2, 1);
  Outer->setColumnStretch(0, 1);
  Outer->setColumnStretch(2, 1);
  return FActionPanel;
}

void TWVelminoMain::buildStatusBar() {
  for (std::size_t I = 0; I < FStatusPanels.size(); ++I) {
    FStatusPanels[I] = new QLabel(this);
    // The project panel gets stretch 3, and each of the other three panels gets 1.
    statusBar()->addWidget(FStatusPanels[I], I == 0 ? 3 : 1);
  }
  statusBar()->setObjectName(QStringLiteral("WStatusBar"));
  updateStatusBar();
}

void TWVelminoMain::bindDefaultHandlers() {
  FHandlers = {
      {Command::NewProject, [this] { DoCreateProject(); }},
      {Command::OpenProject, [this] { DoOpenProject(); }},
      {Command::SaveProject, [this] { DoSaveProject(sdtProject); }},
      {Command::SaveProjectAs, [this] { DoSaveProject(sdtAsProject); }},
      {Command::Exit, [this] { close(); }},
      {Command::Undo, [this] { DoUndo(); }},
      {Command::Redo, [this] { DoRedo(); }},
      {Command::Cut, [this] { DoCut(); }},
      {Command::Copy, [this] { DoCopy(); }},
      {Command::Paste, [this] { DoPaste(); }},
      {Command::SelectAll, [this] { DoSelectAll(); }},
      {Command::Delete, [this] { DoDeleteLayer(); }},
      {Command::AddPhoto, [this] { DoAddPhoto(); }},
      {Command::AddFrame, [this] { openGalleryPage(2); }},
      {Command::AddMask, [this] { openGalleryPage(2); }},
      {Command::AddClipart, [this] { openGalleryPage(3); }},
      {Command::AddShape, [this] { openGalleryPage(3); }},
      {Command::AddGreetings, [this] { openGalleryPage(4); }},
      {Command::Help, [this] { showHelp(); }},
      {Command::Support, [this] { showHelp(QStringLiteral("support.html")); }},
      {Command::Site, [this] { showHelp(QStringLiteral("site.html")); }},
      {Command::Samples, [this] { showHelp(QStringLiteral("samples.html")); }},
      {Command::About, [this] { showAbout(); }},
  };
}

void TWVelminoMain::setCommandHandler(Command Id, std::function<void()> Handler) {
  FHandlers[Id] = std::move(Handler);
  // Re-applying the rules enables the action at once, because an action counts as enabled only
  // while it has a handler.
  applyEnableRules();
}

QAction* TWVelminoMain::action(Command Id) const {
  const auto Found = FActions.find(Id);
  // Returns null for an id without an action.
  return Found == FActions.end() ? nullptr : Found->second;
}

void TWVelminoMain::runCommand(Command Id) {
  const auto Found = FHandlers.find(Id);
  // The rule is checked again here, so a shortcut or a programmatic trigger still obeys it when
  // the state changed after the last refresh.
  if (Found != FHandlers.end() && commandEnabled(commandEntry(Id).Rule, commandState())) Found->second();
}

// ---- start-up and shutdown

bool TWVelminoMain::DoInstalation() {
  return installContent(FPaths.contentArchive(), FPaths.WorkFolder, *FProgress, FDialogs);
}

bool TWVelminoMain::DoInitialization() {
  // The start panel and page panel are set up before the content installation, which may take
  // long.
  setStateFromPath();
  DoRefreshPage();
  // The work folder is set before installing content and loading the state files, which resolve
  // paths through the folder manager.
  FFolders->SetWorkFolder(FPaths.WorkFolder);
  if (!DoInstalation()) {
    showMessage(kAttention, QStringLiteral("Внимание ресурсы программы не найденны. Программа будет закрыта."));
    // False reports failed start-up. initialized is emitted only on success.
    return false;
  }
  // Fonts and content folders are read from the folder manager, so they follow loadStateFiles.
  loadStateFiles();
  applyPrivateFonts();
  applyContentFolders();
  DoRefreshProject();
  DoRefresh();
  Q_EMIT initialized();
  return true;
}

void TWVelminoMain::loadStateFiles() {
  // A missing or damaged state file leaves its defaults; start-up goes on without a message. None of
  // these loads throws on a malformed value.
  // Reading "Folder.son" again (after the settings dialog) replaces the tree instead of adding to it.
  FFolders->Root()->clearItems();
  FFolders->LoadSon(kFolderFile);
  FPresets->LoadSon(kPresetFile);
  FTags->Clear();
  FTags->LoadSon(kTagFile);
  FRecent->LoadSon(kProjectsFile);
  FProject->LoadEnvSon(FPaths.WorkFolder + kEnvFile);
}

void TWVelminoMain::applyPrivateFonts() {
  // The earlier background font load is awaited before its folder is removed. Calling this again
  // never adds a folder's fonts twice.
  waitForPrivateFonts();
  if (!FFontFolder.isEmpty()) removePrivateFonts(FFontFolder);
  FFontFolder.clear();
  // Without a "Font" kind the folder manager answers with the whole work folder: nothing to add then.
  if (!FFolders->GetItem(QStringLiteral("Font"))) return;
  FFontFolder = FFolders->GetDefaultFolder(QStringLiteral("Font"));
  // Fonts are added on a worker thread. Creating, opening and cleanup wait for that thread before
  // going on.
  FFontsAdded = QtConcurrent::run([Folder = FFontFolder] { addPrivateFonts(Folder); });
}

void TWVelminoMain::waitForPrivateFonts() { FFontsAdded.waitForFinished(); }

TWExceptionHook& TWVelminoMain::ExceptionHook() {
  // Created once, on first use.
  if (!FExceptionHook) FExceptionHook = new TWExceptionHook(FPaths.helpFile(), this);
  return *FExceptionHook;
}

void TWVelminoMain::applyContentFolders() {
  const QString Data = FFolders->GetDefaultFolder(QStringLiteral("Data"));
  const QString Image = FFolders->GetDefaultFolder(QStringLiteral("Image"));
  // The save and load properties receive the same folder and blank-image names.
  auto Fill = [&](auto& Props) {
    Props.DataFolder = Data;
    Props.BlankImageName = Image + QStringLiteral("Blank.png");
    Props.DrawBlankImageName = Image + QStringLiteral("DrawBlank.png");
  };
  Fill(FProject->SaveProperty());
  Fill(FProject->LoadProperty());
}

void TWVelminoMain::DoCleanup() {
  // The font thread must finish before its fonts are removed.
  waitForPrivateFonts();
  FClipboard.Clear();
  FProject->History().SetEnable(false);
  setAcceptDrops(false);
  if (!FFontFolder.isEmpty()) removePrivateFonts(FFontFolder);
  FFontFolder.clear();
}

void TWVelminoMain::receiveDocument(const QString& Path) {
  // Clears only the minimized flag and keeps others such as maximized, then brings the window to
  // the front before opening.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
  DoOpenProject(Path);
}

void TWVelminoMain::closeEvent(QCloseEvent* Event) {
  if (!askToSave()) {
    // Ignoring the event keeps the window open when the user cancels or a save fails.
    Event->ignore();
    return;
  }
  DoCleanup();
  Event->accept();
  Q_EMIT closedNormally();
}

// ---- states and refresh

bool TWVelminoMain::busy() const { return FProgress->Showing(); }

bool TWVelminoMain::editingState() const { return FActionPanel->isHidden(); }

void TWVelminoMain::setStateFromPath() {
  // Any path, the untitled name included, means editing. Only an empty path shows the start panel.
  const bool Editing = !FProject->Path().isEmpty();
  FActionPanel->setHidden(Editing);
  FSplitter->setVisible(Editing);
}

void TWVelminoMain::scheduleRefresh() {
  // FRefreshPending merges many change signals within one event-loop turn into a single DoRefresh.
  if (FRefreshPending) return;
  FRefreshPending = true;
  // The project signals during its render; the window catches up once the paint is over.
  QTimer::singleShot(0, this, [this] {
    FRefreshPending = false;
    DoRefresh();
  });
}

CommandState TWVelminoMain::commandState() const {
  const TGR32_CorePage* Page = FProject->ActivePage();
  return {.Busy = busy(),
          .ActivePage = Page != nullptr,
          .ActiveLayer = Page && Page->ActiveLayer(),
          .ClipboardLayer = !FClipboard.Empty(),
          .CanUndo = FProject->History().UndoEnable(),
          .CanRedo = FProject->History().RedoEnable(),
          .RecentProjects = !FRecent->List().isEmpty(),
          .Layer = describeLayerSelection(*FProject)};
}

void TWVelminoMain::applyEnableRules() {
  const CommandState State = commandState();
  for (const CommandEntry& Entry : commandTable()) {
    QAction* Action = FActions[Entry.Id];
    // An action is enabled only when it has a handler and its rule holds. Visibility uses the rule
    // alone, so an entry hidden when disabled can be visible yet disabled while it has no handler.
    const bool Enabled = FHandlers.count(Entry.Id) > 0 && commandEnabled(Entry.Rule, State);
    Action->setEnabled(Enabled);
    if (hiddenWhenDisabled(Entry.Rule)) Action->setVisible(commandEnabled(Entry.Rule, State));
  }
  FRecentMenu->setEnabled(commandEnabled(EnableRule::RecentProjects, State));
  // The save button and its toolbar slot follow the active page alone.
  FSaveButton->setEnabled(State.ActivePage);
  FSaveButtonAction->setVisible(State.ActivePage);
}

void TWVelminoMain::DoRefresh() {
  // refreshing goes out before the window's own updates and refreshed after them, so refreshed
  // listeners see the final enable state.
  Q_EMIT refreshing();
  DoRefreshPage();
  DoRefreshClipboard();
  DoRefreshHistory();
  DoRefreshPageProperty();
  updateStatusBar();
  // Missing files are reported once each time the pending flag is set, and the flag is cleared
  // first.
  reportMissingFiles();
  Q_EMIT refreshed();
}

void TWVelminoMain::DoRefreshPage() {
  const int Count = FProject->Pages().Count();
  // Four pages make a book. The page panel shows only for two or four pages.
  const bool Book = Count == 4;
  FPagePanel->setVisible(Count == 2 || Count == 4);
  const QString Icons = FFolders->GetDefaultFolder(QStringLiteral("Icon")) + QStringLiteral("PageType/");
  // The active page's index decides which button is checked. -1 without an active page matches no
  // button.
  const int Active = FProject->ActivePage() ? FProject->ActivePage()->Index() : -1;
  for (int I = 0; I < 4; ++I) {
    QAbstractButton* Button = FPageButtons[std::size_t(I)];
    // isVisibleTo tests the panel against the window, so the result is right even before the
    // window is shown.
    Button->setVisible(I < Count && FPagePanel->isVisibleTo(this));
    const QString File = Icons + (Book ? QStringLiteral("Book_%1.png") : QStringLiteral("Page_%1.png")).arg(I + 1);
    Button->setIcon(pageIcon(File, I + 1, Book));
    Button->setChecked(I == Active);
  }
}

void TWVelminoMain::DoRefreshProject() {
  setWindowTitle(windowCaption(FProject->Path()));
  const QStringList& List = FRecent->List();
  // clear deletes the old entries the menu owns, together with their connections.
  FRecentMenu->clear();
  for (int I = 0; I < List.size(); ++I) {
    QAction* Entry = FRecentMenu->addAction(shortenPath(List[I]));
    Entry->setData(I);
    // Only the first entry can carry a check, and it is checked only when it is the project now
    // open.
    Entry->setCheckable(I == 0);
    Entry->setChecked(I == 0 && List[I] == FProject->Path());
    connect(Entry, &QAction::triggered, this, [this, I] { openRecent(I); });
  }
  FRecentMenu->setEnabled(!List.isEmpty());
  for (int I = 0; I < 4; ++I) {
    RecentLink* Link = FRecentLinks[std::size_t(I)];
    const bool Present = I < List.size();
    // Unused link slots show a placeholder and are disabled.
    Link->setText(Present ? shortenPath(List[I]) : QStringLiteral("Пусто"));
    Link->setToolTip(Present ? List[I] : QString());
    Link->setEnabled(Present);
  }
}

// All three refreshers re-apply the same enable rules.
void TWVelminoMain::DoRefreshClipboard() { applyEnableRules(); }
void TWVelminoMain::DoRefreshHistory() { applyEnableRules(); }
void TWVelminoMain::DoRefreshPageProperty() { applyEnableRules(); }

void TWVelminoMain::updateStatusBar() {
  const std::array<QString, 4> Texts = statusTexts(*FProject);
  for (std::size_t I = 0; I < Texts.size(); ++I) FStatusPanels[I]->setText(Texts[I]);
}

void TWVelminoMain::reportMissingFiles() {
  if (!missingFilesPending()) return;
  clearMissingFilesPending();
  showMessage(QStringLiteral("Внимение"), QStringLiteral("Файлы не найденны: \n") + missingFileList().join('\n'));
}

void TWVelminoMain::showMessage(const QString& Caption, const QString& Text) { FDialogs.message(this, Caption, Text); }

// ---- files

bool TWVelminoMain::askToSave() {
  // An already saved project never asks.
  if (FProject->Saved()) return true;
  switch (FDialogs.askSaveChanges(this)) {
    case SaveAnswer::Yes:
      // A save that is cancelled or fails stops the command: the unsaved project stays open.
      return DoSaveProject(sdtProject);
    case SaveAnswer::No: return true;
    case SaveAnswer::Cancel: return false;
  }
  // Reached only for an answer outside the three listed.
  return false;
}

void TWVelminoMain::DoCreateProject() {
  if (busy() || !askToSave()) return;
  waitForPrivateFonts();
  FClipboard.Clear();
  // The wizard builds the new project. Only on success does the gallery open index 1, "Фон", shown
  // as toolbox page 0.
  if (FWizard && FWizard(*FProject)) openGalleryPage(1);
  setStateFromPath();
  DoRefreshPage();
  DoRefreshProject();
  DoRefresh();
  activateWindow();
}

bool TWVelminoMain::DoOpenProject(const QString& Name) {
  if (busy() || !askToSave()) return false;
  waitForPrivateFonts();
  FClipboard.Clear();
  // An empty Name asks with a dialog. Cancelling it leaves File empty, and only the panel state is
  // refreshed.
  const QString File = Name.isEmpty() ? FDialogs.openProjectFile(this) : Name;
  bool Opened = false;
  if (!File.isEmpty()) {
    Opened = loadProjectFile(File);
    // Templates are not added to the recent list. The template callback runs for them instead.
    if (Opened && !isTemplateFile(File)) {
      rememberRecent(File);
    } else if (Opened && FTemplateOpened) {
      FTemplateOpened();
    }
    DoRefresh();
    DoRefreshProject();
  }
  setStateFromPath();
  DoRefreshPage();
  return Opened;
}

bool TWVelminoMain::loadProjectFile(const QString& File) {
  bool Opened = false;
  LongOperation Operation(*FProgress, *FView, *FProject, QStringLiteral("Загрузка проекта"), File);
  withUpdatesSuspended([&] {
    // The second argument is false for templates and collages.
    Opened = FProject->Load(File, !isTemplateFile(File));
    // A collage template of one page gets a copy of it, so that the card has a front and a back.
    if (Opened && File.endsWith(kCollageExtension, Qt::CaseInsensitive) && FProject->Pages().Count() == 1) {
      HistoryPause Pause(&FProject->History());
      (new TGR32_CorePage(&FProject->Pages()))->Assign(*FProject->Pages().Items(0));
    }
  });
  // The operation ends before the message, so the progress window is gone and input is unblocked
  // while the message shows.
  Operation.finish();
  if (!Opened) showMessage(kAttention, kCannotLoad + '\n' + File);
  return Opened;
}

bool TWVelminoMain::openRecoveredProject(const QString& Copy, const QString& Source) {
  waitForPrivateFonts();
  FClipboard.Clear();
  const bool Opened = loadProjectFile(Copy);
  if (Opened) {
    // The edits are back, still unsaved: a save goes to the project's own file, never to the copy.
    FProject->SetPath(Source.isEmpty() ? untitledProjectName() : Source);
    FProject->SetSaved(false);
    FProject->SetModifed(true);
  }
  DoRefresh();
  DoRefreshProject();
  setStateFromPath();
  DoRefreshPage();
  return Opened;
}

bool TWVelminoMain::DoSaveProject(TSaveDialogType Type) {
  // While busy or without pages nothing is written. The current saved flag is returned.
  if (busy() || FProject->Pages().Count() == 0) return FProject->Saved();
  bool Result = false;
  try {
    switch (Type) {
      case sdtProject:
        if (FProject->Path().isEmpty() || FProject->Path() == untitledProjectName()) {
          const QString File = FDialogs.saveProjectFile(this);
          Result = !File.isEmpty() && saveProjectTo(File);
        } else {
          // A project with its own path that is already saved counts as success without writing
          // again.
          Result = FProject->Saved() || saveProjectTo(FProject->Path());
        }
        break;
      case sdtAsProject: {
        const QString File = FDialogs.saveProjectFile(this);
        Result = !File.isEmpty() && saveProjectTo(File);
        break;
      }
      default: break;
    }
  } catch (const std::exception& Error) {
    showMessage(kAttention, kCannotSave + '\n' + QString::fromUtf8(Error.what()));
    Result = false;
  }
  // The caption, recent list, panels and enable rules are refreshed whatever the outcome.
  DoRefreshProject();
  setStateFromPath();
  DoRefreshPage();
  DoRefresh();
  return Result;
}

bool TWVelminoMain::saveProjectTo(const QString& File) {
  LongOperation Operation(*FProgress, *FView, *FProject, QStringLiteral("Сохранение проекта"), File);
  const bool Saved = FProject->Save(File, true);
  Operation.finish();
  if (Saved) {
    // The file goes into the recent list, which is written to its state file at once.
    rememberRecent(File);
  } else {
    showMessage(kAttention, kCannotSave + '\n' + File);
  }
  return Saved;
}

void TWVelminoMain::rememberRecent(const QString& Path) {
  FRecent->AddProject(Path);
  FRecent->SaveSon(kProjectsFile);
}

void TWVelminoMain::openRecent(int Index) {
  // Out-of-range indices are ignored, so a stale link or menu entry does nothing.
  if (Index < 0 || Index >= FRecent->List().size()) return;
  const QString Path = FRecent->List()[Index];
  FActionPanel->hide();
  DoOpenProject(Path);
}

void TWVelminoMain::openGalleryPage(int Index) {
  // Indices count kGalleryCaptions, whose page 0 has no toolbox page. For example, AddClipart
  // passes 3, which selects "Украшения" at toolbox index 2.
  if (Index >= 1 && Index < int(kGalleryCaptions.size())) FGallery->setCurrentIndex(Index - 1);
}

// ---- editing

void TWVelminoMain::DoUndo() { stepHistory(true); }
void TWVelminoMain::DoRedo() { stepHistory(false); }

void TWVelminoMain::stepHistory(bool Back) {
  TGR32_History& History = FProject->History();
  // Nothing happens while busy or when there is no step in that direction.
  if (busy() || !(Back ? History.UndoEnable() : History.RedoEnable())) return;
  withUpdatesSuspended([&History, Back] { Back ? History.Undo() : History.Redo(); });
  // The document no longer matches its file: closing must ask again.
  FProject->SetSaved(false);
  FProject->SetModifed(true);
  DoRefresh();
}

void TWVelminoMain::DoCopy() {
  // Each clipboard operation runs inside the update bracket and is followed by a full refresh.
  withUpdatesSuspended([this] { FClipboard.Copy(*FProject); });
  DoRefresh();
}

void TWVelminoMain::DoCut() {
  withUpdatesSuspended([this] { FClipboard.Cut(*FProject); });
  DoRefresh();
}

void TWVelminoMain::DoPaste() {
  withUpdatesSuspended([this] { FClipboard.Paste(*FProject); });
  DoRefresh();
}

void TWVelminoMain::DoSelectAll() {
  TGR32_CorePage* Page = FProject->ActivePage();
  TGR32_EditingOverlays* Overlays = editingOverlays(FProject.get());
  if (!Page || !Overlays) return;
  withUpdatesSuspended([&] {
    // The active layer is cleared and the group rebuilt from all visible, undeleted layers, then
    // the project rebuilds its rendering.
    Page->SetActiveLayer(nullptr);
    Overlays->ClearGroup();
    for (int I = 0; I < Page->Layers().Count(); ++I) {
      auto* Layer = dynamic_cast<TGR32_CoreLayer*>(Page->Layers().Content(I));
      if (Layer && Layer->Visible() && !Layer->Deleted()) Overlays->TransformGroupLayer().AddLayer(Layer);
    }
    FProject->RefreshEvent().Rebuild();
  });
  DoRefresh();
}

void TWVelminoMain::DoDeleteLayer() {
  TGR32_CorePage* Page = FProject->ActivePage();
  auto* Layer = Page ? dynamic_cast<TGR32_CoreLayer*>(Page->ActiveLayer()) : nullptr;
  if (!Layer) return;
  // Only the active layer is deleted, and only when it is a core layer.
  withUpdatesSuspended([Layer] { Layer->Delete(); });
  DoRefresh();
}

bool TWVelminoMain::DoAddPhoto(const QString& File, QPoint* PagePoint) {
  TGR32_CorePage* Page = FProject->ActivePage();
  if (!Page) return false;
  const QString Path = File.isEmpty() ? FDialogs.openImageFile(this) : File;
  if (Path.isEmpty()) return false;
  // The same readability test as the layer menus: an empty size read from the file refuses the
  // photo.
  if (readImageFileSize(Path, imageFormatForExtension(imageFileExtension(Path))).isEmpty()) {
    showMessage(kAttention, QStringLiteral("Изображение не может быть открыто\n") + Path);
    return false;
  }
  withUpdatesSuspended([&] {
    // The change is committed after the layer is placed and activated, so adding the photo forms
    // one undo step.
    HistoryChange Change(&FProject->History(), nullptr);
    auto* Layer = Page->Layers().Add<TGR32_PictureLayer>();
    Layer->Picture().SetName(Path);
    if (PagePoint) {
      // A drop places the layer at the given page point, and otherwise at its default location.
      Layer->LocationDefault(PagePoint->rx(), PagePoint->ry());
    } else {
      Layer->LocationDefault();
    }
    Page->SetActiveLayer(Layer);
    FProject->RefreshEvent().Rebuild();
    Change.commit();
  });
  DoRefresh();
  return true;
}

// ---- drops

void TWVelminoMain::dragEnterEvent(QDragEnterEvent* Event) {
  // Only drags that carry URLs are accepted.
  if (Event->mimeData()->hasUrls()) Event->acceptProposedAction();
}

void TWVelminoMain::dropEvent(QDropEvent* Event) {
  // The drop position is in window coordinates and is mapped into the view's coordinates.
  const QPoint ViewPoint = FView->mapFrom(this, Event->position().toPoint());
  openDropped(Event->mimeData()->urls(), ViewPoint);
  Event->acceptProposedAction();
}

void TWVelminoMain::openDropped(const QList<QUrl>& Urls, QPoint ViewPoint) {
  for (const QUrl& Url : Urls) {
    const QString Path = Url.toLocalFile();
    if (Path.isEmpty()) continue;
    // The first project or template among the dropped files is opened, and the drop ends there. No
    // other files are added as photos.
    if (isProjectOrTemplate(Path)) {
      DoOpenProject(Path);
      return;
    }
  }
  const TGR32_CorePage* Page = FProject->ActivePage();
  const QRect Rect = FProject->GetPageRect(-1);
  // Without an active page or with an empty page rectangle, image drops are ignored.
  if (!Page || Rect.isEmpty()) return;
  const QPoint At = FView->toControl(ViewPoint);
  // Integer scaling, multiply before divide. Example: rectangle left 100, width 500, page width
  // 2000 and At.x 350 give (350-100)*2000/500 = 1000. The result is clamped to 0 to Width, and the
  // same applies vertically.
  QPoint PagePoint(std::clamp((At.x() - Rect.left()) * Page->Width() / Rect.width(), 0, Page->Width()),
                   std::clamp((At.y() - Rect.top()) * Page->Height() / Rect.height(), 0, Page->Height()));
  for (const QUrl& Url : Urls) {
    // Every local file is added at the same page point. DoAddPhoto checks each file's readability.
    if (!Url.toLocalFile().isEmpty()) DoAddPhoto(Url.toLocalFile(), &PagePoint);
  }
}

// ---- help

void TWVelminoMain::showAbout() {
  // A modal dialog. Its help links call back into showHelp.
  TWAbout About([this](const QString& Page) { showHelp(Page); }, this);
  About.exec();
}

void TWVelminoMain::showHelp(const QString& Page) {
  // Help pages are opened as local files in the program folder's help directory.
  FDialogs.openUrl(QUrl::fromLocalFile(FPaths.ProgramFolder + QStringLiteral("help/") + Page));
}

}  // namespace velmino
