// Fitting a size into a box, scale factors, and rectangles relative to a bitmap's size.
#pragma once

#include <QPoint>
#include <cstdint>

#include "raster/fixed.h"

// Scales (SrcW, SrcH) into the box (BoxW, BoxH). Mode 0 fits inside the box; mode 1 scales to the
// box width when the source is taller than wide, else to the box height, with no second pass; any
// other mode, or any input below 1, gives the box itself. Results are rounded, ties to even.
void FitSize(int BoxW, int BoxH, int SrcW, int SrcH, int& OutW, int& OutH, std::uint8_t Mode);
// The same in single precision without rounding; returns the box unless all inputs are above 0.
// Mode 1 compares the box instead of the source.
void FitSizeF(float BoxW, float BoxH, float SrcW, float SrcH, float& OutW, float& OutH, std::uint8_t Mode);

// (Size.x / Base.x, Size.y / Base.y) when all four numbers are above 0, else (1, 1).
TFloatPoint ScaleFactor(QPoint Size, QPoint Base);

// Rectangles in fractions of a bitmap's width and height, and back.
TFloatRect RelativeToAbsolute(const TFloatRect& R, int W, int H);
TFloatRect AbsoluteToRelative(const TFloatRect& R, int W, int H);
