// Controls the property windows are made of: sliders, colour buttons with a swatch, and the colour
// choice that applies a chosen colour through the deferred apply.
#pragma once

#include <QString>
#include <functional>

#include "raster/color32.h"

class QPushButton;
class QSlider;
class QWidget;

namespace velmino {

class DeferredApply;
class UserDialogs;

// A colour with alpha 255.
inline TColor32 opaque(TColor32 Colour) { return Colour | 0xFF000000u; }

// A horizontal slider of Min … Max.
QSlider* makeSlider(const QString& Name, int Min, int Max, QWidget* Parent);
// A button "Выбрать" that shows a colour swatch.
QPushButton* makeSwatchButton(const QString& Name, QWidget* Parent);
// Sets Button's glyph to an 18 × 18 swatch of Colour made opaque.
void setSwatch(QPushButton& Button, TColor32 Colour);

// The colour dialog at Current (after what waits in Deferred is applied); a chosen colour, made
// opaque, goes to Apply and onto Swatch, as one action of Deferred.
void chooseColourInto(DeferredApply& Deferred, UserDialogs& Dialogs, QWidget* Parent, QPushButton* Swatch,
                      TColor32 Current, std::function<void(TColor32)> Apply);

}  // namespace velmino
