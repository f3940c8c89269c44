// Whole-bitmap copies that the frame and layer code need: quarter turns, mirrors and pixel copies
// that replace the destination (alpha included).
#pragma once

#include "raster/bitmap32.h"

// Dst becomes Src turned a quarter turn counter-clockwise (as seen on a y-down screen): the top edge
// becomes the left edge. Dst may not be Src.
void RotateCounterClockwise(const TBitmap32& Src, TBitmap32& Dst);
// A quarter turn clockwise: the top edge becomes the right edge.
void RotateClockwise(const TBitmap32& Src, TBitmap32& Dst);
// Mirrors in place: top to bottom, or left to right.
void FlipVertical(TBitmap32& Bitmap);
void FlipHorizontal(TBitmap32& Bitmap);
// Copies Src with its top-left at (X, Y), replacing Dst's pixels; clipped to Dst.
void CopyReplace(TBitmap32& Dst, const TBitmap32& Src, int X, int Y);
// Stretches Src over DstRect through Src's resampler, replacing Dst's pixels (Src's draw mode is
// ignored, so transparent parts of Src stay transparent in Dst).
void StretchReplace(TBitmap32& Dst, const QRect& DstRect, const TBitmap32& Src);
