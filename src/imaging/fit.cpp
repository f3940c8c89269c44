/*
 * Fits sizes into a box, computes scale factors between two sizes, and converts rectangles between
 * fractions of a bitmap and pixels. FitSize and FitSizeF share the same mode logic: the first
 * rounds each scaled side through the helpers below, and the second keeps floats. The rectangle
 * conversions multiply or divide each side by the bitmap's width or height.
 */
#include "imaging/fit.h"

#include <cmath>

namespace {

// Uses the current rounding mode, which by default rounds ties to even: 2.5 gives 2 and 3.5 gives
// 4.
int roundToInt(float Value) { return int(std::nearbyint(Value)); }

// Scales (W, H) by Factor in single precision and rounds both sides.
void scaleRounded(int W, int H, float Factor, int& OutW, int& OutH) {
  OutW = roundToInt(float(W) * Factor);
  OutH = roundToInt(float(H) * Factor);
}

}  // namespace

void FitSize(int BoxW, int BoxH, int SrcW, int SrcH, int& OutW, int& OutH, std::uint8_t Mode) {
  OutW = BoxW;
  OutH = BoxH;
  // The outputs already hold the box, so a degenerate box or source returns the box unchanged.
  if (BoxW < 1 || BoxH < 1 || SrcW < 1 || SrcH < 1) return;
  const float Sx = float(BoxW) / float(SrcW);
  const float Sy = float(BoxH) / float(SrcH);
  if (Mode == 0) {
    if (SrcW > SrcH) {
      scaleRounded(SrcW, SrcH, Sx, OutW, OutH);
      // A wide source is first fitted to the box width. If that makes it too tall, it is rescaled
      // from the rounded result. Example: box 100x50 and source 400x300 give 100x75, then the
      // factor 50/75 gives 67x50.
      if (OutH > BoxH) scaleRounded(OutW, OutH, float(BoxH) / float(OutH), OutW, OutH);
    } else {
      scaleRounded(SrcW, SrcH, Sy, OutW, OutH);
      if (OutW > BoxW) scaleRounded(OutW, OutH, float(BoxW) / float(OutW), OutW, OutH);
    }
  } else if (Mode == 1) {
    // There is only one pass, so a side may exceed the box. Example: box 100x100 and source
    // 200x400 scale by Sx = 0.5 to 100x200.
    scaleRounded(SrcW, SrcH, SrcW < SrcH ? Sx : Sy, OutW, OutH);
  }
}

void FitSizeF(float BoxW, float BoxH, float SrcW, float SrcH, float& OutW, float& OutH, std::uint8_t Mode) {
  OutW = BoxW;
  OutH = BoxH;
  if (!(BoxW > 0 && BoxH > 0 && SrcW > 0 && SrcH > 0)) return;
  const float Sx = BoxW / SrcW;
  const float Sy = BoxH / SrcH;
  auto scale = [&](float W, float H, float Factor) {
    OutW = W * Factor;
    OutH = H * Factor;
  };
  if (Mode == 0) {
    if (SrcW > SrcH) {
      scale(SrcW, SrcH, Sx);
      if (OutH > BoxH) scale(OutW, OutH, BoxH / OutH);
    } else {
      scale(SrcW, SrcH, Sy);
      if (OutW > BoxW) scale(OutW, OutH, BoxW / OutW);
    }
  } else if (Mode == 1) {
    scale(SrcW, SrcH, BoxW > BoxH ? Sx : Sy);
  }
}

TFloatPoint ScaleFactor(QPoint Size, QPoint Base) {
  if (Size.x() > 0 && Size.y() > 0 && Base.x() > 0 && Base.y() > 0) {
    return {float(Size.x()) / float(Base.x()), float(Size.y()) / float(Base.y())};
  }
  return {1, 1};
}

TFloatRect RelativeToAbsolute(const TFloatRect& R, int W, int H) {
  return {R.Left * float(W), R.Top * float(H), R.Right * float(W), R.Bottom * float(H)};
}

TFloatRect AbsoluteToRelative(const TFloatRect& R, int W, int H) {
  return {R.Left / float(W), R.Top / float(H), R.Right / float(W), R.Bottom / float(H)};
}
