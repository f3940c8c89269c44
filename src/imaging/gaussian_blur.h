// TGausianBlur: a separable blur whose tap at distance t from the centre weighs (r - |t|)^2 (a rounded
// peak that reaches 0 at distance r). Each pass divides the weighted sum of the taps that fall inside
// the rectangle by the sum of their weights, so nothing dark or transparent comes in from outside.
//
// The weights are a piecewise quadratic, so their third difference has a handful of non-zero entries:
// a pass takes triple running sums of a line and combines a handful of them per pixel. The cost does
// not depend on the radius, and the result equals the direct weighted sum exactly: every weighted sum
// is below 255 * 10168744 < 2^32 (radius 248), so arithmetic modulo 2^32 gives it exactly even though
// the running sums themselves wrap.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/bitmap32.h"
#include "storage/object.h"

class TGausianBlur : public TObject {
 public:
  static constexpr int MaxRadius = 248;

  // A radius below 1 gives radius 1.
  explicit TGausianBlur(int Radius = 0);

  int Radius() const { return FRadius; }
  int KernelSize() const { return FKernelSize; }
  // The 2r + 1 tap weights; kernel[r] = r^2 and the two end taps are 0.
  const std::vector<std::int64_t>& Kernel() const { return FKernel; }
  // Limited to 1..248.
  void SetRadius(int Radius);

  // Blurs every channel (alpha included) of the W x H rectangle at (X, Y), clipped to the bitmap;
  // pixels outside it are neither read nor changed.
  void Execute(TBitmap32& Bitmap, int X, int Y, int W, int H) const;

 private:
  // The weight sums of the taps inside a line of Length at each position.
  std::vector<std::int64_t> WeightSums(int Length) const;
  // Blurs Lanes interleaved byte lines of Length positions in place; position m of lane l is the byte
  // Data[m * Stride + l].
  template <int Lanes>
  void BlurLanes(std::uint8_t* Data, std::ptrdiff_t Stride, int Length, const std::vector<std::int64_t>& WeightSum,
                 std::vector<std::uint32_t>& Ring) const;

  int FRadius = 0;
  int FKernelSize = 0;
  std::vector<std::int64_t> FKernel;
  std::vector<std::int64_t> FCumulative;  // FCumulative[i] = sum of FKernel[0 .. i - 1]
  // The taps: the third difference of the weights at s, read from the running sums at x - s.
  std::vector<int> FAddedTaps;       // s where it is 1
  std::vector<int> FSubtractedTaps;  // s where it is -1
  int FPairOffset = 0;               // s where it is -w (and w at s + 1)
  std::int32_t FPairWeight = 0;      // w
};
