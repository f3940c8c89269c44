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
  PersonalCards,
  Undo, Redo, Cut, Copy, Paste, PageProperties, SelectAll, Delete,
  AddPhoto, AddFrame, AddMask, AddClipart, AddShape, AddGreetings,
  Skins, Markers, Settings,
  Help, Support, Site, Samples, About,
  LayoutPreview,
  PreflightCheck,
  // "Слой", the project view's context menu and the layer and group button rows.
  CropImage, ReplacePhoto, Rotate90Cw, Rotate90Ccw, Rotate180Cw, Rotate180Ccw, ResetRotation,
  FlipHorizontal, FlipVertical, CentreHorizontal, CentreVertical, CentreOnPage,
  AlignLeft, AlignRight, AlignTop, AlignBottom, SizeMinWidth, SizeMaxWidth, SizeMinHeight, SizeMaxHeight,
  LayerUp, LayerDown, LayerToFront, LayerToBack, ShowContour, ShowShadow, UseMask, UseFrame,
  MakePageBackground, KeepProportions, TagTo, TagHoliday, TagContent, TagFrom, TagDate, TagReset,
  DeleteSelection, LayerProperties, LayerCentreHorizontal, LayerCentreVertical, LayerCentreOnPage,
  GroupCentreHorizontal, GroupCentreVertical, GroupCentreOnPage, RemoveGroupLayers,
};

enum class Menu { File, Edit, Add, Settings, Help, None, Layer };

// The kind of the active layer, as far as the layer commands tell kinds apart.
enum class LayerKind { None, Plain, Image, Picture, Clipart, Text, Shape };

// What the layer commands' enable rules see of the selection.
struct LayerSelection {
  LayerKind Kind = LayerKind::None;  // of the active layer; None without one
  bool Group = false;                // no active layer, the group transform layer holds layers
  bool Rotated = false;              // the active layer is turned (neither 0 nor a full turn)
  bool CanUp = false, CanDown = false, CanToFront = false, CanToBack = false;
};

// What the enable rules look at.
struct CommandState {
  bool Busy = false;          // the progress window is showing
  bool ActivePage = false;
  bool ActiveLayer = false;
  bool ClipboardLayer = false;
  bool CanUndo = false;
  bool CanRedo = false;
  bool RecentProjects = false;  // the recent list is not empty
  LayerSelection Layer{};
};

enum class EnableRule {
  Always, NotBusy, ActivePage, PageOutput, ActiveLayer, ClipboardLayer, CanUndo, CanRedo, RecentProjects,
  // Layer commands: the active layer's kind, its angle and place among the page's layers; the group.
  PictureLayer, ImageLayer, MaskedLayer, OutlinedLayer, TextLayer, RotatedLayer, LayerCanUp, LayerCanDown,
  LayerCanGoToFront, LayerCanGoToBack, LayerOrGroup, Group,
};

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
