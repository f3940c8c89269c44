/*
 * Converts between page units through inches, each side at its own resolution: 600 px at 300 dpi
 * is 2 inches, which is 50.8 mm.
 */
#include "imaging/units.h"

#include <cmath>

namespace {

double toInches(TGR32_PageFormatUnits Unit, double Value, double Dpi) {
  switch (Unit) {
    case pfuPx: return Value / Dpi;
    case pfuMm: return Value * 0.0393700787;
    case pfuCm: return Value * 0.393700787;
    case pfuInch: return Value;
  }
  return Value;
}

double fromInches(TGR32_PageFormatUnits Unit, double Inches, double Dpi) {
  switch (Unit) {
    case pfuPx: return std::nearbyint(Inches * Dpi);
    case pfuMm: return Inches * 25.4;
    case pfuCm: return Inches * 2.54;
    case pfuInch: return Inches;
  }
  return Inches;
}

}  // namespace

float ConvertUnits(TGR32_PageFormatUnits From, TGR32_PageFormatUnits To, float Value, float SrcDpi, float DstDpi) {
  // Computed in double and narrowed to float only once, at the end.
  return float(fromInches(To, toInches(From, Value, SrcDpi), DstDpi));
}
