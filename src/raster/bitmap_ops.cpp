/*
 * Copies whole bitmaps by quarter turns, mirrors and clipped or stretched copies, all of which
 * replace destination pixels, alpha included. Rotations resize Dst to the swapped size before
 * writing, mirrors work in place, and StretchReplace uses CopyReplace when no scaling is needed.
 */
#include "raster/bitmap_ops.h"

#include <algorithm>
#include <cstring>

#include "raster/blend.h"
#include "raster/resamplers.h"

void RotateCounterClockwise(const TBitmap32& Src, TBitmap32& Dst) {
  const int W = Src.Width(), H = Src.Height();
  Dst.SetSize(H, W);
  for (int Y = 0; Y < H; ++Y) {
    const TColor32* Row = Src.ScanLine(Y);
    // Source (X, Y) lands at column Y, row W-1-X: with W = 3 the top-left source pixel goes to row
    // 2, the bottom-left of Dst.
    for (int X = 0; X < W; ++X) Dst.PixelPtr(Y, W - 1 - X) = Row[X];
  }
}

void RotateClockwise(const TBitmap32& Src, TBitmap32& Dst) {
  const int W = Src.Width(), H = Src.Height();
  Dst.SetSize(H, W);
  for (int Y = 0; Y < H; ++Y) {
    const TColor32* Row = Src.ScanLine(Y);
    // Source (X, Y) lands at column H-1-Y, row X: with H = 2 the top-left source pixel goes to
    // column 1 of row 0, the top-right.
    for (int X = 0; X < W; ++X) Dst.PixelPtr(H - 1 - Y, X) = Row[X];
  }
}

void FlipVertical(TBitmap32& Bitmap) {
  // The two rows meet in the middle; an odd height leaves the centre row where it is.
  for (int Top = 0, Bottom = Bitmap.Height() - 1; Top < Bottom; ++Top, --Bottom) {
    std::swap_ranges(Bitmap.ScanLine(Top), Bitmap.ScanLine(Top) + Bitmap.Width(), Bitmap.ScanLine(Bottom));
  }
}

void FlipHorizontal(TBitmap32& Bitmap) {
  for (int Y = 0; Y < Bitmap.Height(); ++Y) std::reverse(Bitmap.ScanLine(Y), Bitmap.ScanLine(Y) + Bitmap.Width());
}

void CopyReplace(TBitmap32& Dst, const TBitmap32& Src, int X, int Y) {
  const QRect Area = Dst.BoundsRect().intersected(QRect(X, Y, Src.Width(), Src.Height()));
  if (Area.isEmpty()) return;
  // QRect bottom() is inclusive, hence <=; Dst row Row reads Src row Row - Y, and X = -2 starts
  // reading at source column 2.
  for (int Row = Area.top(); Row <= Area.bottom(); ++Row) {
    std::memcpy(Dst.ScanLine(Row) + Area.left(), Src.ScanLine(Row - Y) + (Area.left() - X),
                std::size_t(Area.width()) * sizeof(TColor32));
  }
}

void StretchReplace(TBitmap32& Dst, const QRect& DstRect, const TBitmap32& Src) {
  if (DstRect.isEmpty() || Src.Empty()) return;
  // The same size means no scaling, so the resampler is skipped.
  if (DstRect.size() == Src.BoundsRect().size()) {
    CopyReplace(Dst, Src, DstRect.left(), DstRect.top());
    return;
  }
  const QRect Clip = DstRect.intersected(Dst.BoundsRect());
  if (Clip.isEmpty()) return;
  // DstRect keeps the mapping while Clip limits the writes; the default DrawState is dmOpaque, so
  // samples replace Dst pixels.
  Src.Resampler()->Resample(Dst, DstRect, Clip, Src, Src.BoundsRect(), DrawState{});
}
