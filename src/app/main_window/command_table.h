// Every command of the main window's menus, tool bar and context menu, declared once: caption, tool
// bar text, shortcut, icon, menu and the rule that enables it. The window builds its actions from this
// table and enables them from one CommandState.
#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

namespace velmino {

enum class Command {
  NewProject, OpenProject, RecentProjects, SaveProject, SaveProjectAs, SaveAsTemplate, SaveAsImage, SaveJpeg,
  Print, Wallpaper, Exit,
  Undo, Redo, Cut, Copy, Paste, PageProperties, SelectAll, Delete,
  AddPhoto, AddFrame, AddMask, AddClipart, AddShape, AddGreetings,
  Skins, Markers, Settings,
  Help, Support, Site, Samples, About,
  LayoutPreview,
};

enum class Menu { File, Edit, Add, Settings, Help, None };

// What the enable rules look at.
struct CommandState {
  bool Busy = false;          // the progress window is showing
  bool ActivePage = false;
  bool ActiveLayer = false;
  bool ClipboardLayer = false;
  bool CanUndo = false;
  bool CanRedo = false;
  bool RecentProjects = false;  // the recent list is not empty
};

enum class EnableRule { Always, NotBusy, ActivePage, PageOutput, ActiveLayer, ClipboardLayer, CanUndo, CanRedo, RecentProjects };

struct CommandEntry {
  Command Id;
  QString Caption;
  QString ToolText;  // tool bar text; empty when the command has no tool bar button
  QKeySequence Shortcut;
  QString Icon;  // freedesktop icon name
  Menu Where;
  EnableRule Rule;
  bool SeparatorBefore = false;
};

const std::vector<CommandEntry>& commandTable();
const CommandEntry& commandEntry(Command Id);
bool commandEnabled(EnableRule Rule, const CommandState& State);
// The page-output commands (save, export, print) are hidden, not only disabled, without an active page.
inline bool hiddenWhenDisabled(EnableRule Rule) { return Rule == EnableRule::PageOutput; }

// The save drop-down of the tool bar: each entry runs the command with its own caption.
struct SaveMenuEntry {
  Command Id;
  QString Caption;
};
const std::vector<SaveMenuEntry>& saveMenuEntries();

}  // namespace velmino
