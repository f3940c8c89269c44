// Small helpers the picture, filter, frame and crop windows share: colour swatches and placing a
// window over the main window.
#pragma once

#include <QIcon>

#include "raster/color32.h"

class QWidget;

namespace velmino {

// An 18 x 18 picture filled with Colour made opaque: the glyph of a colour button.
QIcon colourSwatch(TColor32 Colour);
// Moves Window back inside its parent's window when it sticks out.
void keepInsideParent(QWidget& Window);
// Centres Window on its parent's window.
void centerOnParent(QWidget& Window);

}  // namespace velmino
