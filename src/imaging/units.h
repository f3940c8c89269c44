// Units of length for page formats and conversion between them at a resolution.
#pragma once

enum TGR32_PageFormatUnits { pfuPx = 0, pfuMm = 1, pfuCm = 2, pfuInch = 3 };

// Converts Value from unit From at resolution SrcDpi to unit To at resolution DstDpi (dots per inch).
// Through inches in double precision; pixels are rounded to the nearest integer, ties to even.
// The factors are the decimal constants stored files were made with (0.0393700787 mm→inch).
float ConvertUnits(TGR32_PageFormatUnits From, TGR32_PageFormatUnits To, float Value, float SrcDpi, float DstDpi);
inline float ConvertUnits(TGR32_PageFormatUnits From, TGR32_PageFormatUnits To, float Value, float Dpi) {
  return ConvertUnits(From, To, Value, Dpi, Dpi);
}
