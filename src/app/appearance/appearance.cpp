/*
 * Ties the window's look to the folder manager's Skin, Icon, Marker and Cursor items, whose
 * default folders supply skins, icons, markers and cursors. installAppearance creates the object,
 * then runs the skin, icon and marker set-up once the window signals initialized. It also lends
 * the markers to the project again on each refresh, and routes the Skins and Markers commands to
 * pop-up menus. Those menus list each item's entries as checkable actions. Picking an entry that
 * is not the default makes it the default, saves the folder file and reruns that item's set-up.
 */
#include "app/appearance/appearance.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QToolBox>
#include <QToolButton>

#include "app/appearance/program_commands.h"
#include "app/appearance/skin.h"
#include "app/main_window/main_window.h"
#include "dialogs/common/app_constants.h"
#include "dialogs/common/user_dialogs.h"
#include "library/folder_manager.h"
#include "model/project.h"

namespace velmino {

namespace {

// With no Skin or Icon item, that set-up is skipped; with no Cursor item, the markers get an empty
// cursor folder.
const QString kSkinKind = QStringLiteral("Skin");
const QString kIconKind = QStringLiteral("Icon");
const QString kMarkerKind = QStringLiteral("Marker");
const QString kCursorKind = QStringLiteral("Cursor");

// The picture of each command: its index in the shared part of the 24 and 32 pixel lists, or in a
// list of its own.
struct CommandPicture {
  Command Id;
  IconList List;
  int Index;
};

// An entry whose picture is null in the loaded lists leaves that command's icon unchanged;
// PageProperties alone takes index 0 of the Page24 list.
const CommandPicture kCommandPictures[] = {
    {Command::NewProject, IconList::Common24, ciCreate},   {Command::OpenProject, IconList::Common24, ciOpen},
    {Command::SaveProject, IconList::Common24, ciSave},    {Command::SaveProjectAs, IconList::Common24, ciSaveAs},
    {Command::Print, IconList::Common24, ciPrint},         {Command::Wallpaper, IconList::Common24, ciDesktop},
    {Command::Exit, IconList::Common24, ciExit},           {Command::Undo, IconList::Common24, ciUndo},
    {Command::Redo, IconList::Common24, ciRedo},           {Command::Cut, IconList::Common24, ciCut},
    {Command::Copy, IconList::Common24, ciCopy},           {Command::Paste, IconList::Common24, ciPaste},
    {Command::Delete, IconList::Common24, ciDelete},       {Command::Settings, IconList::Common24, ciSettings},
    {Command::Help, IconList::Common24, ciHelp},           {Command::About, IconList::Common24, ciInfo},
    {Command::Support, IconList::Common24, ciSupport},     {Command::Site, IconList::Common24, ciWeb},
    {Command::AddPhoto, IconList::Common24, ciImageAdd},   {Command::AddGreetings, IconList::Common24, ciGalleryText},
    {Command::PageProperties, IconList::Page24, 0},
};

// The gallery pages of the window's bar ("Фон" to "Поздравления") and their pictures.
constexpr int kFirstGalleryPicture = 1;

}  // namespace

// Both menus have the window as parent, so the window deletes them; the Skins and Markers actions
// take them as submenus titled with the action's own text.
TWAppearance::TWAppearance(TWVelminoMain& Window, UserDialogs& Dialogs)
    : QObject(&Window), FWindow(Window), FDialogs(Dialogs), FSkinMenu(new QMenu(&Window)), FMarkerMenu(new QMenu(&Window)) {
  setObjectName(QStringLiteral("TWAppearance"));
  FSkinMenu->setObjectName(QStringLiteral("WMenuViewSkin"));
  FMarkerMenu->setObjectName(QStringLiteral("WMenuViewMarker"));
  for (auto [Id, Menu] : {std::pair{Command::Skins, FSkinMenu}, std::pair{Command::Markers, FMarkerMenu}}) {
    QAction* Entry = Window.action(Id);
    Menu->setTitle(Entry->text());
    Entry->setMenu(Menu);
  }
}

// ---- skins

void TWAppearance::DoInitSkin() {
  syncChoiceMenu(FSkinMenu, kSkinKind, &TWAppearance::WMenuViewSkinClick);
  if (!FWindow.Folders().GetItem(kSkinKind)) return;
  // When readSkin yields nothing, the current skin stays, but the background is still loaded
  // below.
  if (const std::optional<SkinLook> Skin = readSkin(FWindow.Folders().GetDefaultFolder(kSkinKind))) {
    applySkin(*qApp, *Skin, FSkinPictures.path() + '/');
  }
  loadBackground();
}

void TWAppearance::loadBackground() {
  // Background.jpg comes from the default Skin folder; a missing or unreadable file leaves the
  // project background untouched.
  const QImage Picture(FWindow.Folders().GetDefaultFolder(kSkinKind) + QStringLiteral("Background.jpg"));
  if (Picture.isNull()) return;
  TGR32_CoreProject& Project = FWindow.Project();
  // Pause is destroyed at the end of the function, after EndUpdate(true) below has run.
  HistoryPause Pause(&Project.History());
  Project.BeginUpdate();
  Project.Background().AssignImage(Picture);
  Project.EndUpdate(true);
}

void TWAppearance::WMenuViewSkinClick(int Position) {
  // choose refuses the entry that is already the default, so clicking the checked skin does
  // nothing.
  if (choose(kSkinKind, Position)) DoInitSkin();
}

// ---- markers

void TWAppearance::DoInitMarker() {
  syncChoiceMenu(FMarkerMenu, kMarkerKind, &TWAppearance::WMenuViewMarkerClick);
  if (FWindow.Folders().GetItem(kMarkerKind)) {
    const QString Cursors = FWindow.Folders().GetItem(kCursorKind) ? FWindow.Folders().GetDefaultFolder(kCursorKind) : QString();
    FMarkers.load(FWindow.Folders().GetDefaultFolder(kMarkerKind), Cursors, FWindow.devicePixelRatioF());
  }
  // The markers are lent even when there is no Marker item, so the project gets whatever FMarkers
  // already holds.
  DoApplyMarker();
}

void TWAppearance::DoApplyMarker() { FMarkers.lendTo(FWindow.Project()); }

void TWAppearance::WMenuViewMarkerClick(int Position) {
  TGR32_CoreProject& Project = FWindow.Project();
  Project.BeginUpdate();
  // The catch ends the update before rethrowing, so a failing reload does not leave the project
  // inside BeginUpdate.
  try {
    if (choose(kMarkerKind, Position)) DoInitMarker();
  } catch (...) {
    Project.EndUpdate(true);
    throw;
  }
  Project.EndUpdate(true);
}

// ---- icons

void TWAppearance::DoInitIcon() {
  if (!FWindow.Folders().GetItem(kIconKind)) return;
  // Command icons are set only when Common24 was empty before this fill, which means on the first
  // fill.
  const bool Empty = FIcons.list(IconList::Common24).empty();
  FIcons.fill(FWindow.Folders().GetDefaultFolder(kIconKind));
  if (Empty) applyCommandIcons();
}

void TWAppearance::applyCommandIcons() {
  for (const CommandPicture& Entry : kCommandPictures) {
    QIcon Icon(FIcons.picture(Entry.List, Entry.Index));
    if (Icon.isNull()) continue;
    // The tool bar shows the 32 pixel picture where both lists hold the file.
    if (Entry.List == IconList::Common24 && Entry.Index < ciUpgrade) Icon.addPixmap(FIcons.picture(IconList::Common32, Entry.Index));
    FWindow.action(Entry.Id)->setIcon(Icon);
  }
  // When the WToolBarSave button exists, it gets the icon just given to the SaveProject action.
  if (auto* Save = FWindow.findChild<QToolButton*>(QStringLiteral("WToolBarSave"))) Save->setIcon(FWindow.action(Command::SaveProject)->icon());
  QToolBox* Gallery = FWindow.gallery();
  for (int Page = 0; Page < Gallery->count(); ++Page) {
    // Gallery page 0 takes picture 1 of Gallery24, page 1 takes picture 2, and so on.
    const QPixmap Picture = FIcons.picture(IconList::Gallery24, Page + kFirstGalleryPicture);
    if (!Picture.isNull()) Gallery->setItemIcon(Page, QIcon(Picture));
  }
}

// ---- choice menus

void TWAppearance::syncChoiceMenu(QMenu* Menu, const QString& Kind, void (TWAppearance::*Handler)(int)) {
  const TManagerFolderItem* Item = FWindow.Folders().GetItem(Kind);
  if (!Item) return;
  // The entries are built only while the menu is empty, so later calls only move the check marks
  // and the captions stay those of the first build.
  if (Menu->isEmpty()) {
    // A new QActionGroup is exclusive by default, so at most one entry is checked.
    auto* Group = new QActionGroup(Menu);
    for (int Position = 0; Position < int(Item->List().size()); ++Position) {
      QAction* Entry = Menu->addAction(Item->Items(Position)->Caption());
      Entry->setCheckable(true);
      Group->addAction(Entry);
      // Position is captured by value, so each entry reports its own index to Handler.
      connect(Entry, &QAction::triggered, this, [this, Handler, Position] { (this->*Handler)(Position); });
    }
  }
  const QList<QAction*> Entries = Menu->actions();
  for (int Position = 0; Position < int(Entries.size()); ++Position) {
    // Actions beyond the item's current list are unchecked; for example, with 3 actions and a
    // 2-entry list, the third is cleared.
    const bool Chosen = Position < int(Item->List().size()) && Item->Items(Position)->Default();
    Entries[Position]->setChecked(Chosen);
  }
}

bool TWAppearance::choose(const QString& Kind, int Position) {
  const TManagerFolderItem* Item = FWindow.Folders().GetItem(Kind);
  // Refused when there is no item, the position is out of range, or the entry is already the
  // default; for example, position 2 in a 2-entry list returns false.
  if (!Item || Position < 0 || Position >= int(Item->List().size()) || Item->Items(Position)->Default()) return false;
  FWindow.Folders().chooseDefault(Kind, Position);
  // When saving fails, the new choice stays in memory, the message shows the full path, and the
  // function still returns true, so the caller reapplies the choice.
  if (!FWindow.Folders().SaveSon(kFolderFile)) {
    FDialogs.message(&FWindow, QStringLiteral("Внимание"),
                     QStringLiteral("Выбор не может быть сохранен\n") + FWindow.Folders().WorkFolder() + kFolderFile);
  }
  return true;
}

TWAppearance& installAppearance(TWVelminoMain& Window, UserDialogs& Dialogs) {
  auto* Appearance = new TWAppearance(Window, Dialogs);
  // Skin, icons, then markers, in this order, each time initialized is emitted.
  QObject::connect(&Window, &TWVelminoMain::initialized, Appearance, [Appearance] {
    Appearance->DoInitSkin();
    Appearance->DoInitIcon();
    Appearance->DoInitMarker();
  });
  QObject::connect(&Window, &TWVelminoMain::refreshed, Appearance, &TWAppearance::DoApplyMarker);
  Window.setCommandHandler(Command::Skins, [Appearance] { Appearance->skinMenu()->popup(QCursor::pos()); });
  Window.setCommandHandler(Command::Markers, [Appearance] { Appearance->markerMenu()->popup(QCursor::pos()); });
  // Window and Dialogs are captured by reference, so Dialogs must outlive the window's command
  // handlers.
  Window.setCommandHandler(Command::Settings, [&Window, &Dialogs] { runProgramSettings(Window, Dialogs); });
  Window.setCommandHandler(Command::PageProperties, [&Window, &Dialogs] { runPageProperties(Window, Dialogs); });
  return *Appearance;
}

}  // namespace velmino
