// "Свойства" of the layer menus, the button row and a double click opens the property window of the
// active layer's kind. Each kind's window registers how it opens; the command stays disabled while no
// window has been registered at all, and does nothing for a kind without one.
#pragma once

#include <functional>

#include "app/main_window/command_table.h"

namespace velmino {

class TWVelminoMain;

using LayerPropertiesOpener = std::function<void()>;

// Open runs when "Свойства" is chosen while the active layer is of Kind. A second opener for the same
// kind replaces the first.
void setLayerPropertiesOpener(TWVelminoMain& Window, LayerKind Kind, LayerPropertiesOpener Open);

}  // namespace velmino
