// Installs the layer commands into the main window: the handlers of the command table's layer
// entries, the menu "Слой", the layer entries of the project view's context menu (WProjectPopup), the
// layer and group button row, and the keys of the view (arrows nudge the selection by one design
// pixel, with Shift by ten; Esc clears the selection). Check marks, submenus and buttons follow every
// refresh of the window.
#pragma once

class QMenu;

namespace velmino {

class TWVelminoMain;
class UserDialogs;

void installLayerCommands(TWVelminoMain& Window, UserDialogs& Dialogs);

// The menu "Слой" of Window's menu bar; none before installLayerCommands.
QMenu* layerMenu(const TWVelminoMain& Window);

}  // namespace velmino
