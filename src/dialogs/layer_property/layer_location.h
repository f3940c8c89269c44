// The location fields of the layer property windows: a layer's location as the page's release size
// shows it, in the page's units, and the location that typing into one field gives.
#pragma once

#include <QString>
#include <optional>

#include "imaging/units.h"
#include "raster/fixed.h"

class TGR32_CoreLayer;

namespace velmino {

// Width and height typed in beyond this many release pixels are refused.
constexpr float kMaxLocationSide = 10000;

enum class LocationField { Left, Top, Width, Height };

// How a layer's location maps to the release size of its page: release = location × Scale; Dpi is
// the page's resolution (96 without a page). Scale is 1 unless the project is in design mode.
struct LocationScale {
  float X = 1;
  float Y = 1;
  float Dpi = 96;
};

LocationScale locationScale(const TGR32_CoreLayer& Layer);
TFloatRect toRelease(const TFloatRect& R, const LocationScale& Scale);
TFloatRect toDesign(const TFloatRect& R, const LocationScale& Scale);

// The text of Field for a release rectangle: converted to Units, two decimals after a comma.
QString locationText(const TFloatRect& Release, LocationField Field, TGR32_PageFormatUnits Units, float Dpi);

// Release rectangle after Text was typed into Field: left and top move the rectangle keeping its
// size, width and height move the right or bottom edge. None when Text is not a number or a width or
// height exceeds kMaxLocationSide pixels.
std::optional<TFloatRect> editedLocation(const TFloatRect& Release, LocationField Field, const QString& Text,
                                         TGR32_PageFormatUnits Units, float Dpi);

}  // namespace velmino
