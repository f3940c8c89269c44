/*
 * Builds the layer-command interface of the main window. modelCommands maps each layer command to
 * a call into the layer-command functions, and LayerCommandsUi registers each one as a window
 * command handler followed by DoRefresh. menuLayout describes the "Слой" menu and the context-menu
 * entries as sections of blocks. addLayout turns these into the window's shared actions and into
 * submenus, and keeps each submenu so it can be enabled later. Every refreshed signal of the
 * window runs refresh, which sets check marks, submenu enabling and the button row from the
 * project. ViewKeys filters the view's key presses to nudge or clear the selection.
 */
#include "app/main_window/layer_menus.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "app/main_window/layer_buttons.h"
#include "app/main_window/layer_commands.h"
#include "app/main_window/main_window.h"
#include "app/main_window/project_view.h"
#include "app/shell/progress_window.h"
#include "dialogs/common/user_dialogs.h"
#include "imaging/image_files.h"
#include "model/image_layer_picture.h"
#include "model/project.h"

namespace velmino {

namespace {

// The object name under which layerMenu finds the menu with findChild; buildLayerMenu assigns it.
const QString kLayerMenuName = QStringLiteral("LayerMenu");

// Entries of a menu: straight into it (no Submenu) or into a submenu of that caption.
struct MenuBlock {
  // An empty caption puts the entries straight into the menu, because addLayout tests isEmpty.
  QString Submenu;
  std::vector<Command> Entries;
};
// Sections of blocks, divided by separators.
using MenuLayout = std::vector<std::vector<MenuBlock>>;

using C = Command;
const std::vector<Command> kRotations{C::Rotate90Cw, C::Rotate90Ccw, C::Rotate180Cw, C::Rotate180Ccw, C::ResetRotation};
const std::vector<Command> kFlips{C::FlipHorizontal, C::FlipVertical};
const std::vector<Command> kCentring{C::CentreHorizontal, C::CentreVertical, C::CentreOnPage};
const std::vector<Command> kAlignment{C::AlignLeft, C::AlignRight, C::AlignTop, C::AlignBottom};
const std::vector<Command> kSizes{C::SizeMinWidth, C::SizeMaxWidth, C::SizeMinHeight, C::SizeMaxHeight};
const std::vector<Command> kOrder{C::LayerUp, C::LayerDown, C::LayerToFront, C::LayerToBack};
const std::vector<Command> kDecorations{C::ShowContour, C::ShowShadow, C::UseMask, C::UseFrame};
// modelCommands also walks this list and dereferences tagOfCommand for each entry, so every
// command here must have a tag.
const std::vector<Command> kTags{C::TagTo, C::TagHoliday, C::TagContent, C::TagFrom, C::TagDate, C::TagReset};
const std::vector<Command> kDeleteAndProperties{C::DeleteSelection, C::LayerProperties};

// "Слой" and, below its clipboard entries, the context menu: the same but for the crop (a button of
// its own), the spelling of "Выравнить", the drag-mode setting and the tags.
MenuLayout menuLayout(bool Context) {
  const std::vector<Command> Photo = Context ? std::vector<Command>{C::ReplacePhoto} : std::vector<Command>{C::CropImage, C::ReplacePhoto};
  // Only the context menu gets the drag-mode entry and the tag submenu. The menu bar's page
  // section holds the background command alone.
  const std::vector<MenuBlock> Page =
      Context ? std::vector<MenuBlock>{{{}, {C::MakePageBackground, C::KeepProportions}}, {QStringLiteral("Установить тэг"), kTags}}
              : std::vector<MenuBlock>{{{}, {C::MakePageBackground}}};
  // Seven sections. addLayout puts a separator before every section but the first, so each menu
  // gains six separators.
  return {
      {{{}, Photo}},
      {{{}, kRotations}, {QStringLiteral("Отразить"), kFlips}},
      {{QStringLiteral("Центрировать"), kCentring},
       {Context ? QStringLiteral("Выравнить") : QStringLiteral("Выровнить"), kAlignment},
       {QStringLiteral("Изменить размер"), kSizes}},
      {{{}, kOrder}},
      {{{}, kDecorations}},
      Page,
      {{{}, kDeleteAndProperties}},
  };
}

// The commands that only change the model: each runs on the project, then the window refreshes.
std::map<Command, std::function<void(TGR32_CoreProject&)>> modelCommands() {
  using P = TGR32_CoreProject;
  // Clockwise entries pass negative degrees because rotateActiveLayer counts counter-clockwise as
  // positive: Rotate90Cw adds -90 to the angle. The plain centring entries go through
  // centreSelection, which covers the layer and the group. The Layer and Group variants each
  // target one of them. UseMask, UseFrame and ReplacePhoto are absent because bindHandlers binds
  // them with a dialog or gallery fallback.
  std::map<Command, std::function<void(P&)>> Commands{
      {C::Rotate90Cw, [](P& Project) { rotateActiveLayer(Project, -90); }},
      {C::Rotate90Ccw, [](P& Project) { rotateActiveLayer(Project, 90); }},
      {C::Rotate180Cw, [](P& Project) { rotateActiveLayer(Project, -180); }},
      {C::Rotate180Ccw, [](P& Project) { rotateActiveLayer(Project, 180); }},
      {C::ResetRotation, resetActiveLayerRotation},
      {C::FlipHorizontal, [](P& Project) { flipActiveLayer(Project, true); }},
      {C::FlipVertical, [](P& Project) { flipActiveLayer(Project, false); }},
      {C::CentreHorizontal, [](P& Project) { centreSelection(Project, Centring::Horizontal); }},
      {C::CentreVertical, [](P& Project) { centreSelection(Project, Centring::Vertical); }},
      {C::CentreOnPage, [](P& Project) { centreSelection(Project, Centring::OnPage); }},
      {C::LayerCentreHorizontal, [](P& Project) { centreActiveLayer(Project, Centring::Horizontal); }},
      {C::LayerCentreVertical, [](P& Project) { centreActiveLayer(Project, Centring::Vertical); }},
      {C::LayerCentreOnPage, [](P& Project) { centreActiveLayer(Project, Centring::OnPage); }},
      {C::GroupCentreHorizontal, [](P& Project) { centreGroup(Project, Centring::Horizontal); }},
      {C::GroupCentreVertical, [](P& Project) { centreGroup(Project, Centring::Vertical); }},
      {C::GroupCentreOnPage, [](P& Project) { centreGroup(Project, Centring::OnPage); }},
      {C::AlignLeft, [](P& Project) { alignGroup(Project, tglamLeft); }},
      {C::AlignRight, [](P& Project) { alignGroup(Project, tglamRight); }},
      {C::AlignTop, [](P& Project) { alignGroup(Project, tglamTop); }},
      {C::AlignBottom, [](P& Project) { alignGroup(Project, tglamBottom); }},
      {C::SizeMinWidth, [](P& Project) { alignGroup(Project, tglamMinWidth); }},
      {C::SizeMaxWidth, [](P& Project) { alignGroup(Project, tglamMaxWidth); }},
      {C::SizeMinHeight, [](P& Project) { alignGroup(Project, tglamMinHeight); }},
      {C::SizeMaxHeight, [](P& Project) { alignGroup(Project, tglamMaxHeight); }},
      {C::LayerUp, [](P& Project) { moveActiveLayer(Project, LayerOrder::Up); }},
      {C::LayerDown, [](P& Project) { moveActiveLayer(Project, LayerOrder::Down); }},
      {C::LayerToFront, [](P& Project) { moveActiveLayer(Project, LayerOrder::ToFront); }},
      {C::LayerToBack, [](P& Project) { moveActiveLayer(Project, LayerOrder::ToBack); }},
      {C::ShowContour, toggleContour},
      {C::ShowShadow, toggleShadow},
      {C::MakePageBackground, makePageBackground},
      {C::KeepProportions, swapKeepProportions},
      {C::DeleteSelection, deleteSelection},
      {C::RemoveGroupLayers, deleteGroup},
  };
  for (Command Id : kTags) {
    // The tag is read once, when the map is built, and captured by value, so each handler writes
    // its own fixed tag.
    Commands[Id] = [Tag = *tagOfCommand(Id)](P& Project) { setTextTag(Project, Tag); };
  }
  return Commands;
}

bool readableImage(const QString& Path) {
  // The size is read with the format chosen from the file's extension. An empty size counts as
  // unreadable.
  return !readImageFileSize(Path, imageFormatForExtension(imageFileExtension(Path))).isEmpty();
}

// Arrows move the selection by one design pixel (ten with Shift); Esc clears it.
class ViewKeys : public QObject {
 public:
  // The window is the parent, so it deletes this filter. The LayerCommandsUi constructor installs
  // it on the view.
  explicit ViewKeys(TWVelminoMain& Window) : QObject(&Window), FWindow(Window) {}

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // Non-key events pass through, and so does every key while the progress window shows, so a
    // nudge cannot edit the project during a load or save.
    if (Event->type() != QEvent::KeyPress || FWindow.Progress().Showing()) return QObject::eventFilter(Watched, Event);
    const auto* Key = static_cast<QKeyEvent*>(Event);
    // The keypad flag is masked out so number-pad arrows count like the plain ones.
    const Qt::KeyboardModifiers Modifiers = Key->modifiers() & ~Qt::KeypadModifier;
    // Ctrl, Alt and other combinations are left to the view and the shortcuts.
    if (Modifiers != Qt::NoModifier && Modifiers != Qt::ShiftModifier) return QObject::eventFilter(Watched, Event);
    const float Step = Modifiers == Qt::ShiftModifier ? 10 : 1;
    TGR32_CoreProject& Project = FWindow.Project();
    switch (Key->key()) {
      case Qt::Key_Left: nudgeSelection(Project, -Step, 0); break;
      case Qt::Key_Right: nudgeSelection(Project, Step, 0); break;
      case Qt::Key_Up: nudgeSelection(Project, 0, -Step); break;
      case Qt::Key_Down: nudgeSelection(Project, 0, Step); break;
      case Qt::Key_Escape: clearSelection(Project); break;
      // Keys other than the four arrows and Esc are not consumed.
      default: return QObject::eventFilter(Watched, Event);
    }
    FWindow.DoRefresh();
    // True consumes the key, so the view does not also handle it after the refresh.
    return true;
  }

 private:
  TWVelminoMain& FWindow;
};

// The menus, submenus and buttons of the layer commands, kept in step with the window's refreshes.
class LayerCommandsUi : public QObject {
 public:
  LayerCommandsUi(TWVelminoMain& Window, UserDialogs& Dialogs) : QObject(&Window), FWindow(Window), FDialogs(Dialogs) {
    // Handlers are bound first. Each setCommandHandler call re-runs the window's enable rules, so
    // these actions are enabled before the menus show them.
    bindHandlers();
    for (const CommandEntry& Entry : commandTable()) {
      // Only the presence of a value matters here, because it marks commands that carry a check
      // mark. refresh sets the actual state. The QAction is shared, so the menu, the context menu
      // and the buttons all show the mark.
      if (commandChecked(Entry.Id, Window.Project())) Window.action(Entry.Id)->setCheckable(true);
    }
    buildLayerMenu();
    // The context menu already holds Cut, Copy and Paste. This separator divides them from the
    // layer entries.
    Window.contextMenu()->addSeparator();
    addLayout(*Window.contextMenu(), menuLayout(true));
    // The row is placed in the layer panel, looked up by the object name that buildCentralArea
    // gives it.
    FButtons = new LayerButtonRow(Window, *Window.findChild<QWidget*>(QStringLiteral("WControlLayerPanel")));
    Window.View().installEventFilter(new ViewKeys(Window));
    // A double click on a template's placeholder asks for the photo; on anything else it opens the
    // layer's properties.
    connect(&Window.View(), &ProjectView::propertiesRequested, this, [&Window] {
      // trigger goes through the window's runCommand, so the enable rule and the handler in place
      // at that moment apply.
      Window.action(showsBlankPhoto(Window.Project()) ? C::ReplacePhoto : C::LayerProperties)->trigger();
    });
    connect(&Window, &TWVelminoMain::refreshed, this, &LayerCommandsUi::refresh);
    // The right press that opens the context menu may have changed the selection an instant before.
    connect(Window.contextMenu(), &QMenu::aboutToShow, &Window, &TWVelminoMain::DoRefresh);
    // The first refresh makes check marks and buttons match the project before the window
    // refreshes for the first time.
    refresh();
  }

 private:
  void bindHandlers() {
    // modelCommands returns a temporary map. Each Run is copied into its handler, so no handler
    // refers to the map.
    for (auto& [Id, Run] : modelCommands()) {
      FWindow.setCommandHandler(Id, [this, Run = Run] {
        Run(FWindow.Project());
        FWindow.DoRefresh();
      });
    }
    FWindow.setCommandHandler(C::UseMask, [this] { toggleOrOffer(toggleMask, C::AddMask); });
    FWindow.setCommandHandler(C::UseFrame, [this] { toggleOrOffer(toggleFrame, C::AddFrame); });
    FWindow.setCommandHandler(C::ReplacePhoto, [this] { askForPhoto(); });
  }

  // Toggles the decoration when the layer has its file; otherwise opens the gallery tab of them.
  void toggleOrOffer(bool (*Toggle)(TGR32_CoreProject&), Command Gallery) {
    // The gallery command is triggered through the window, so its own handler opens the gallery
    // page.
    if (!Toggle(FWindow.Project())) FWindow.action(Gallery)->trigger();
    // Also when nothing changed: the entry's own click flipped its check mark.
    FWindow.DoRefresh();
  }

  void askForPhoto() {
    // A missing active layer, or one that is not a picture, leaves the command without effect.
    const auto* Picture = dynamic_cast<const TGR32_PictureLayer*>(activeLayer(FWindow.Project()));
    if (!Picture) return;
    // The file dialog starts from the layer's current photo.
    const QString File = FDialogs.openImageFileFrom(&FWindow, Picture->Picture().Name());
    // A cancelled dialog returns an empty name, and the photo stays as it is.
    if (File.isEmpty()) return;
    // The check runs before replacePhoto, so an unreadable file only shows a message and leaves
    // the layer untouched.
    if (!readableImage(File)) {
      FDialogs.message(&FWindow, QStringLiteral("Внимание"), QStringLiteral("Изображение не может быть открыто\n") + File);
      return;
    }
    replacePhoto(FWindow.Project(), File);
    FWindow.DoRefresh();
  }

  void buildLayerMenu() {
    QMenuBar* Bar = FWindow.menuBar();
    const QList<QAction*> Menus = Bar->actions();
    // After "Добавить", before "Настройки".
    const auto Settings = std::find_if(Menus.begin(), Menus.end(), [](const QAction* A) { return A->text() == QStringLiteral("Настройки"); });
    auto* Menu = new QMenu(QStringLiteral("Слой"), Bar);
    Menu->setObjectName(kLayerMenuName);
    // A null position appends the menu at the end of the bar when "Настройки" is missing.
    Bar->insertMenu(Settings == Menus.end() ? nullptr : *Settings, Menu);
    addLayout(*Menu, menuLayout(false));
  }

  void addLayout(QMenu& Menu, const MenuLayout& Layout) {
    for (std::size_t Section = 0; Section < Layout.size(); ++Section) {
      if (Section > 0) Menu.addSeparator();
      for (const MenuBlock& Block : Layout[Section]) {
        QMenu* Target = &Menu;
        if (!Block.Submenu.isEmpty()) {
          Target = Menu.addMenu(Block.Submenu);
          // Submenus of the menu bar and of the context menu both land here, so refresh enables
          // all of them.
          FSubmenus.push_back(Target);
        }
        for (Command Id : Block.Entries) Target->addAction(FWindow.action(Id));
      }
    }
  }

  void refresh() {
    const TGR32_CoreProject& Project = FWindow.Project();
    for (const CommandEntry& Entry : commandTable()) {
      // Commands without a check mark are skipped. For the others the model's value overrides
      // whatever the click itself set.
      if (const std::optional<bool> Checked = commandChecked(Entry.Id, Project)) FWindow.action(Entry.Id)->setChecked(*Checked);
    }
    // A submenu is enabled while any of its entries is.
    for (QMenu* Submenu : FSubmenus) {
      const QList<QAction*> Entries = Submenu->actions();
      Submenu->menuAction()->setEnabled(std::any_of(Entries.begin(), Entries.end(), [](const QAction* A) { return A->isEnabled(); }));
    }
    // The buttons get whether a page is active, plus the description of the selection.
    FButtons->refresh(Project.ActivePage() != nullptr, describeLayerSelection(Project));
  }

  TWVelminoMain& FWindow;
  UserDialogs& FDialogs;
  std::vector<QMenu*> FSubmenus;
  LayerButtonRow* FButtons = nullptr;
};

}  // namespace

// The instance is not kept. Its parent, the window, owns it and deletes it.
void installLayerCommands(TWVelminoMain& Window, UserDialogs& Dialogs) { new LayerCommandsUi(Window, Dialogs); }

// Searches all descendants of the window by object name, so it returns null before
// installLayerCommands has run.
QMenu* layerMenu(const TWVelminoMain& Window) { return Window.findChild<QMenu*>(kLayerMenuName); }

}  // namespace velmino
