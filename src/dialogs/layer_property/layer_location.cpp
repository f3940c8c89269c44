/*
 * Converts a layer's stored location to the release-pixel rectangle the fields show and back
 * again. It also converts between those pixels and text in the page's units.
 */
#include "dialogs/layer_property/layer_location.h"

#include <cmath>

#include "dialogs/common/number_field.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/project.h"

namespace velmino {

LocationScale locationScale(const TGR32_CoreLayer& Layer) {
  LocationScale Scale;
  const TGR32_CorePage* Page = Layer.Page();
  // Without a page, the defaults stay: scale 1 and 96 dpi.
  if (!Page) return Scale;
  const TGR32_PageFormat& Format = Page->PageFormat();
  Scale.Dpi = Format.Quality();
  const TGR32_CoreProject* Project = Layer.Project();
  // Without a project, or when the project is not in design mode, the scale stays 1 and only the
  // page's Dpi is taken.
  if (!Project || !Project->Designed()) return Scale;
  int DesignW = 0, DesignH = 0, ReleaseW = 0, ReleaseH = 0;
  Format.DisignSize(DesignW, DesignH, Project->DesignQuality());
  Format.OriginalSize(ReleaseW, ReleaseH);
  // Scale is the release size over the design size. For example, a release width of 2000 and a
  // design width of 500 give X = 4, so a location left of 10 shows as 40. A zero design size keeps
  // the scale at 1 instead of dividing by zero.
  if (DesignW > 0 && DesignH > 0) {
    Scale.X = float(ReleaseW) / float(DesignW);
    Scale.Y = float(ReleaseH) / float(DesignH);
  }
  return Scale;
}

TFloatRect toRelease(const TFloatRect& R, const LocationScale& Scale) {
  return {R.Left * Scale.X, R.Top * Scale.Y, R.Right * Scale.X, R.Bottom * Scale.Y};
}

TFloatRect toDesign(const TFloatRect& R, const LocationScale& Scale) {
  return {R.Left / Scale.X, R.Top / Scale.Y, R.Right / Scale.X, R.Bottom / Scale.Y};
}

namespace {

float fieldPixels(const TFloatRect& R, LocationField Field) {
  switch (Field) {
    case LocationField::Left: return R.Left;
    case LocationField::Top: return R.Top;
    case LocationField::Width: return R.Width();
    case LocationField::Height: return R.Height();
  }
  return 0;
}

}  // namespace

QString locationText(const TFloatRect& Release, LocationField Field, TGR32_PageFormatUnits Units, float Dpi) {
  return formatDecimal(ConvertUnits(pfuPx, Units, fieldPixels(Release, Field), Dpi), 2);
}

std::optional<TFloatRect> editedLocation(const TFloatRect& Release, LocationField Field, const QString& Text,
                                         TGR32_PageFormatUnits Units, float Dpi) {
  const std::optional<double> Typed = parseDecimal(Text);
  if (!Typed) return std::nullopt;
  const float Pixels = ConvertUnits(Units, pfuPx, float(*Typed), Dpi);
  // A conversion that overflows, such as a huge typed number, is refused the same way as text that
  // is not a number.
  if (!std::isfinite(Pixels)) return std::nullopt;
  const bool Side = Field == LocationField::Width || Field == LocationField::Height;
  if (Side && std::abs(Pixels) > kMaxLocationSide) return std::nullopt;
  TFloatRect R = Release;
  switch (Field) {
    // Moving left to 50 on {10, 0, 110, 20} gives {50, 0, 150, 20}, which keeps the width of 100.
    // Left and top have no upper limit.
    case LocationField::Left: R = {Pixels, R.Top, Pixels + Release.Width(), R.Bottom}; break;
    case LocationField::Top: R = {R.Left, Pixels, R.Right, Pixels + Release.Height()}; break;
    // A negative width or height within the limit is accepted and puts the right or bottom edge
    // before the left or top one.
    case LocationField::Width: R.Right = R.Left + Pixels; break;
    case LocationField::Height: R.Bottom = R.Top + Pixels; break;
  }
  return R;
}

}  // namespace velmino
