// The blur against a direct evaluation of its definition: weights (r - |t|)^2, taps outside the
// rectangle skipped, each pass dividing by the weights that remain.
#include <gtest/gtest.h>

#include <QRect>
#include <random>
#include <vector>

#include "imaging/distortion_filters.h"
#include "imaging/gaussian_blur.h"

namespace {

// One pass of the definition over the rectangle, along X (Horizontal) or Y, on one channel plane.
std::vector<std::int64_t> directPass(const std::vector<std::int64_t>& In, int W, const QRect& R, int Radius,
                                     bool Horizontal) {
  std::vector<std::int64_t> Out = In;
  for (int Y = R.top(); Y <= R.bottom(); ++Y)
    for (int X = R.left(); X <= R.right(); ++X) {
      std::int64_t Sum = 0, Weights = 0;
      for (int T = -Radius; T <= Radius; ++T) {
        const int Sx = Horizontal ? X + T : X, Sy = Horizontal ? Y : Y + T;
        if (!R.contains(Sx, Sy)) continue;
        const std::int64_t K = std::int64_t(Radius - std::abs(T)) * (Radius - std::abs(T));
        Sum += K * In[std::size_t(Sy) * std::size_t(W) + std::size_t(Sx)];
        Weights += K;
      }
      Out[std::size_t(Y) * std::size_t(W) + std::size_t(X)] = Sum / Weights;
    }
  return Out;
}

void directBlur(TBitmap32& B, const QRect& Area, int Radius) {
  const QRect R = Area.intersected(B.BoundsRect());
  const int W = B.Width();
  const std::size_t N = std::size_t(W) * std::size_t(B.Height());
  std::vector<TColor32> Result(B.Bits(), B.Bits() + N);
  for (int Shift : {24, 16, 8, 0}) {
    std::vector<std::int64_t> Plane(N);
    for (std::size_t I = 0; I < N; ++I) Plane[I] = (B.Bits()[I] >> Shift) & 0xFF;
    const auto Blurred = directPass(directPass(Plane, W, R, Radius, true), W, R, Radius, false);
    for (std::size_t I = 0; I < N; ++I)
      Result[I] = (Result[I] & ~(0xFFu << Shift)) | (TColor32(Blurred[I]) << Shift);
  }
  std::copy(Result.begin(), Result.end(), B.Bits());
}

void fillRandom(TBitmap32& B, unsigned Seed) {
  std::mt19937 Rng(Seed);
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) B.PixelPtr(X, Y) = TColor32(Rng());
}

std::vector<TColor32> pixels(const TBitmap32& B) {
  return {B.Bits(), B.Bits() + std::size_t(B.Width()) * std::size_t(B.Height())};
}

}  // namespace

TEST(GausianBlur, EqualsTheDirectDefinitionForManyRadiiAndRectangles) {
  struct Case {
    int w, h, radius;
    QRect area;
  };
  const Case Cases[] = {
      {13, 9, 1, {0, 0, 13, 9}},     // weights 0, 1, 0
      {13, 9, 2, {0, 0, 13, 9}},
      {17, 11, 3, {0, 0, 17, 11}},
      {31, 23, 5, {0, 0, 31, 23}},
      {9, 7, 12, {0, 0, 9, 7}},      // radius beyond both sides: every tap meets an edge
      {40, 30, 7, {5, 4, 20, 15}},   // a rectangle inside the bitmap
      {45, 37, 6, {0, 0, 45, 37}},   // blocks of 16 lines and leftovers both ways
      {20, 20, 4, {-6, 12, 40, 40}}, // a rectangle clipped by the bitmap
      {1, 1, 3, {0, 0, 1, 1}},
      {600, 3, 248, {0, 0, 600, 3}}, // the widest sums, along rows
      {3, 600, 248, {0, 0, 3, 600}}, // and along columns
  };
  unsigned Seed = 1;
  for (const Case& C : Cases) {
    TBitmap32 Fast(C.w, C.h), Direct(C.w, C.h);
    fillRandom(Fast, Seed++);
    Direct.Assign(Fast);
    TGausianBlur Blur(C.radius);
    Blur.Execute(Fast, C.area.x(), C.area.y(), C.area.width(), C.area.height());
    directBlur(Direct, C.area, Blur.Radius());
    EXPECT_EQ(pixels(Fast), pixels(Direct)) << C.w << "x" << C.h << " radius " << C.radius;
  }
}

TEST(GausianBlur, RadiusIsLimitedAndWeightsFormARoundedPeak) {
  TGausianBlur Blur(0);
  EXPECT_EQ(Blur.Radius(), 1);
  EXPECT_EQ(Blur.KernelSize(), 3);
  EXPECT_EQ(Blur.Kernel(), (std::vector<std::int64_t>{0, 1, 0}));
  Blur.SetRadius(3);
  EXPECT_EQ(Blur.Kernel(), (std::vector<std::int64_t>{0, 1, 4, 9, 4, 1, 0}));
  Blur.SetRadius(1000);
  EXPECT_EQ(Blur.Radius(), 248);
  EXPECT_EQ(Blur.KernelSize(), 497);
  Blur.SetRadius(-5);
  EXPECT_EQ(Blur.Radius(), 1);
}

TEST(GausianBlur, RadiusOneKeepsTheImageAndFullWhiteStaysWhite) {
  TBitmap32 B(8, 6);
  fillRandom(B, 42);
  const auto Before = pixels(B);
  TGausianBlur(1).Execute(B, 0, 0, 8, 6);
  EXPECT_EQ(pixels(B), Before);

  // Renormalised edges: no dark or transparent fringe comes in from outside.
  TBitmap32 White(50, 40);
  White.Clear(clWhite32);
  TGausianBlur(20).Execute(White, 0, 0, 50, 40);
  EXPECT_EQ(pixels(White), std::vector<TColor32>(50 * 40, clWhite32));
}

TEST(GausianBlurFilter, SoftensTheAlphaEdgeOfAShape) {
  TGR32_Bitmap B;
  B.SetSize(60, 60);
  B.FillRect(20, 20, 40, 40, clBlack32);
  TGR32_GausianBlurFilter Filter;
  Filter.SetRadius(2.0f);  // k = 2.4: Round(4.8) = 5
  EXPECT_EQ(Filter.PixelRadius(60, 60), 5);
  Filter.DoPaint(B);
  const int RimAlpha = AlphaComponent(B.Pixel(20, 30));
  EXPECT_GT(RimAlpha, 0);
  EXPECT_LT(RimAlpha, 255);
  EXPECT_EQ(AlphaComponent(B.Pixel(30, 30)), 255);
  EXPECT_EQ(AlphaComponent(B.Pixel(2, 2)), 0);
}

TEST(GausianBlurFilter, PixelRadiusFollowsTheImageSize) {
  struct Case {
    float radius;
    int w, h, expected;
  };
  const Case Cases[] = {
      {0.0f, 100, 100, 1},     // rounds to 0: radius 1
      {0.1f, 200, 50, 1},      // 0.1 * 5 = 0.5: halves to even give 0, so 1
      {0.1f, 1000, 1000, 4},   // 0.1 * 40
      {1.0f, 8000, 8000, 248}, // k = 320, limited
      {0.25f, 2480, 3508, 30}, // 0.25 * 119.76 = 29.94
  };
  for (const Case& C : Cases) {
    TGR32_GausianBlurFilter Filter;
    Filter.SetRadius(C.radius);
    EXPECT_EQ(Filter.PixelRadius(C.w, C.h), C.expected) << C.radius << " on " << C.w << "x" << C.h;
  }
}
