// TWVelminoMain: the program's one window. It hosts the project view, the galleries, the start panel
// with the recent projects, the menus, tool bar, page buttons and status bar, and runs the file and
// edit commands: start-up initialisation, open and save with the save prompt, undo and redo, the
// private layer clipboard. Questions and file dialogs go through UserDialogs.
#pragma once

#include <QFuture>
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "app/main_window/command_table.h"
#include "app/main_window/layer_clipboard.h"
#include "app/shell/app_paths.h"

class QAbstractButton;
class QLabel;
class QMenu;
class QSplitter;
class QToolBox;
class QToolButton;
class TGR32_CoreProject;
class TGR32_VyxProjectView;
class TManagerFolder;
class TManagerPreset;
class TManagerProject;
class TManagerTag;

namespace velmino {

class ProjectView;
class RecentLink;
class TWExceptionHook;
class TWProgressBar;
class UserDialogs;

enum TSaveDialogType { sdtProject, sdtAsImage, sdtAsJPEGImage, sdtAsWallpaper, sdtAsProject, sdtAsLayout, sdtAsTemplate };

class TWVelminoMain : public QMainWindow {
  Q_OBJECT

 public:
  // Makes a new blank project when "Новый проект" is given; true when one was made.
  using ProjectWizard = std::function<bool(TGR32_CoreProject& Project)>;

  // The process-wide set-up must have run. Dialogs must outlive the window.
  TWVelminoMain(const AppPaths& Paths, UserDialogs& Dialogs, QWidget* Parent = nullptr);
  ~TWVelminoMain() override;

  // Start-up: the work folder (unpacked on first run), the state files, private fonts, Env.son and
  // the load and save records. False when the program cannot run. Safe to run again.
  bool DoInitialization();
  bool DoInstalation();
  // Shutdown: the clipboard, the history, the private fonts.
  void DoCleanup();
  // A document handed over by a second start: the window comes to the front and opens it.
  void receiveDocument(const QString& Path);

  void DoCreateProject();
  // Opens a project or template; an empty Name asks for a file. False when nothing was opened.
  bool DoOpenProject(const QString& Name = {});
  // Opens Copy, the recovery copy of unsaved work on Source (empty: an untitled project), as that
  // project with its edits unsaved. False when the copy cannot be read (reported).
  bool openRecoveredProject(const QString& Copy, const QString& Source);
  // True when the project is saved afterwards (also when nothing needed writing); false when the save
  // was cancelled or failed (the failure is reported).
  bool DoSaveProject(TSaveDialogType Type);
  void DoUndo();
  void DoRedo();
  void DoCut();
  void DoCopy();
  void DoPaste();
  void DoSelectAll();
  void DoDeleteLayer();
  // "Фотографию": File (empty asks for one) becomes a photo layer of the active page at its default
  // place, or centred on *PagePoint when given (a drop); *PagePoint then moves on to where the next
  // photo of the same drop goes, a tenth of the page further down and right.
  bool DoAddPhoto(const QString& File = {}, QPoint* PagePoint = nullptr);
  void DoRefresh();
  void DoRefreshPage();
  void DoRefreshProject();
  void DoRefreshClipboard();
  void DoRefreshHistory();
  void DoRefreshPageProperty();
  void updateStatusBar();
  void showAbout();
  void showHelp(const QString& Page = QStringLiteral("index.html"));
  // Opens the files of a drop: a project or template opens; images become photo layers of the active
  // page, the first centred at ViewPoint (widget pixels of the project view; a point beside the page
  // counts as the nearest point of its edge), the others cascading from it.
  void openDropped(const QList<QUrl>& Urls, QPoint ViewPoint);

  void setProjectWizard(ProjectWizard Wizard) { FWizard = std::move(Wizard); }
  // Runs after a template (".vtf", ".ctf") was opened, before the window refreshes.
  void setTemplateOpenedHandler(std::function<void()> Handler) { FTemplateOpened = std::move(Handler); }
  // Commands that other parts of the program run (export, print, settings, dialogs); a command
  // without a handler stays disabled.
  void setCommandHandler(Command Id, std::function<void()> Handler);

  TGR32_VyxProjectView& Project() const { return *FProject; }
  ProjectView& View() const { return *FView; }
  TManagerFolder& Folders() const { return *FFolders; }
  TManagerPreset& Presets() const { return *FPresets; }
  TManagerTag& Tags() const { return *FTags; }
  TManagerProject& RecentProjects() const { return *FRecent; }
  LayerClipboard& Clipboard() { return FClipboard; }
  TWProgressBar& Progress() const { return *FProgress; }
  // The error report window, made when the first unhandled exception is reported.
  TWExceptionHook& ExceptionHook();
  QAction* action(Command Id) const;
  QMenu* recentMenu() const { return FRecentMenu; }
  QMenu* saveMenu() const { return FSaveMenu; }
  QMenu* contextMenu() const { return FContextMenu; }
  QToolBox* gallery() const { return FGallery; }
  QWidget* startPanel() const { return FActionPanel; }
  QWidget* pagePanel() const { return FPagePanel; }
  bool editingState() const;
  const std::array<RecentLink*, 4>& recentLinks() const { return FRecentLinks; }
  const std::array<QAbstractButton*, 4>& pageButtons() const { return FPageButtons; }
  const std::array<QLabel*, 4>& statusPanels() const { return FStatusPanels; }
  const AppPaths& Paths() const { return FPaths; }
  UserDialogs& Dialogs() const { return FDialogs; }

 Q_SIGNALS:
  // The start of every refresh: the galleries follow the project.
  void refreshing();

 Q_SIGNALS:
  // DoInitialization ran through; the skin, icons and markers follow it.
  void initialized();
  // The window closed the ordinary way: its project was saved or its changes discarded.
  void closedNormally();
  // The end of every DoRefresh: the commands' states follow the selection again, the markers are lent
  // to the layers of the active page.
  void refreshed();

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  void buildActions();
  void buildMenus();
  void buildToolBar();
  QWidget* buildCentralArea();
  QWidget* buildStartPanel();
  QWidget* buildPagePanel();
  void buildStatusBar();
  void runCommand(Command Id);
  void bindDefaultHandlers();
  CommandState commandState() const;
  void applyEnableRules();

  bool busy() const;
  bool askToSave();
  bool saveProjectTo(const QString& File);
  // Loads a project or template file into the window's project; a failure is reported.
  bool loadProjectFile(const QString& File);
  void setStateFromPath();
  void loadStateFiles();
  // The content library's fonts are registered on a worker thread from start-up on (the start panel
  // needs none of them); anything that opens or makes a document waits for them first.
  void applyPrivateFonts();
  void waitForPrivateFonts();
  void applyContentFolders();
  void rememberRecent(const QString& Path);
  void openRecent(int Index);
  void openGalleryPage(int Index);
  // One undo (Back) or redo step.
  void stepHistory(bool Back);
  void reportMissingFiles();
  void showMessage(const QString& Caption, const QString& Text);
  void scheduleRefresh();
  // Runs Work with the view's updates suspended, then repaints.
  template <class F>
  void withUpdatesSuspended(F Work);

  AppPaths FPaths;
  UserDialogs& FDialogs;
  std::unique_ptr<TManagerFolder> FFolders;
  std::unique_ptr<TManagerPreset> FPresets;
  std::unique_ptr<TManagerTag> FTags;
  std::unique_ptr<TManagerProject> FRecent;
  std::unique_ptr<TGR32_VyxProjectView> FProject;
  LayerClipboard FClipboard;
  ProjectWizard FWizard;
  std::function<void()> FTemplateOpened;
  QString FFontFolder;
  QFuture<void> FFontsAdded;
  bool FRefreshPending = false;

  std::map<Command, QAction*> FActions;
  std::map<Command, std::function<void()>> FHandlers;
  QMenu* FRecentMenu = nullptr;
  QMenu* FSaveMenu = nullptr;
  QMenu* FContextMenu = nullptr;
  QToolButton* FSaveButton = nullptr;
  // The tool bar shows or hides the save button through this action only.
  QAction* FSaveButtonAction = nullptr;
  ProjectView* FView = nullptr;
  QSplitter* FSplitter = nullptr;
  QToolBox* FGallery = nullptr;
  QWidget* FLayerPanel = nullptr;
  QWidget* FPagePanel = nullptr;
  QWidget* FActionPanel = nullptr;
  std::array<RecentLink*, 4> FRecentLinks{};
  std::array<QAbstractButton*, 4> FPageButtons{};
  std::array<QLabel*, 4> FStatusPanels{};
  TWProgressBar* FProgress = nullptr;
  TWExceptionHook* FExceptionHook = nullptr;
};

}  // namespace velmino
