// One-pixel lines on a TBitmap32: opaque (…S), blended (…TS), antialiased (LineFS) and
// stippled (…SP/…TSP, colours from the bitmap's stipple). Every function clips to the bitmap.
//
// End points: a line from (X1, Y1) to (X2, Y2) draws its last pixel only when L is true, so that
// joined segments do not draw their shared corner twice. HorzLine/VertLine include both ends;
// FrameRect rectangles exclude Right and Bottom, like FillRect.
#pragma once

#include "raster/bitmap32.h"
#include "raster/color32.h"

void HorzLineS(TBitmap32& Bitmap, int X1, int Y, int X2, TColor32 Value);
void VertLineS(TBitmap32& Bitmap, int X, int Y1, int Y2, TColor32 Value);

void LineS(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
void LineTS(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);

// Antialiased: each pixel is merged with the colour at the alpha of its share of the line.
void LineFS(TBitmap32& Bitmap, float X1, float Y1, float X2, float Y2, TColor32 Value, bool L = false);

void FrameRectS(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, TColor32 Value);
void FrameRectTS(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, TColor32 Value);

// Stippled lines: pixel k of the line takes GetStippleColor() at StippleCounter + k * StippleStep and
// is merged with the pixel below. The counter ends one step past the last position of the line, also
// when part of the line is clipped, so the pattern runs on continuously from one line to the next.
// Lines are walked from the first point to the second.
void LineFSP(TBitmap32& Bitmap, float X1, float Y1, float X2, float Y2, bool L = false);
void HorzLineTSP(TBitmap32& Bitmap, int X1, int Y, int X2);
void VertLineTSP(TBitmap32& Bitmap, int X, int Y1, int Y2);
// Clockwise from the top-left corner: top, right, bottom and left side.
void FrameRectTSP(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2);
