/*
 * Checks Transform, which draws a source bitmap into a destination through a TTransformation.
 * Destination pixel centres are mapped back with ReverseTransform, sampled by the source's
 * resampler and combined according to the source's draw state. The tests compare the fixed-point
 * affine paths with the general per-pixel path by hiding an affine mapping behind ReverseOnly.
 * They also check rotation direction, bounds and inversion of affine operations, grey results when
 * shrinking, clipping to the destination and to reported bounds, access modes at the source edge,
 * and the per-row path of a transformation without a row mapping. Destinations are usually cleared
 * to Sentinel so that unwritten pixels can be told apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "raster/bitmap32.h"
#include "raster/blend.h"
#include "raster/resamplers.h"
#include "raster/transforms.h"

namespace {

// Any destination pixel still equal to this colour after Transform was not written.
constexpr TColor32 Sentinel = 0xFF123456;

// The same mapping as an affine transformation, but not one: Transform takes its general path.
class ReverseOnly : public TTransformation {
 public:
  // Only a reference is kept, so the wrapped affine transformation must outlive this object.
  explicit ReverseOnly(const TAffineTransformation& A) : FAffine(A) {}
  QPointF ReverseTransform(double X, double Y) const override { return FAffine.ReverseTransform(X, Y); }
  QRectF GetTransformedBounds(const QRectF& R) const override { return FAffine.GetTransformedBounds(R); }

 private:
  const TAffineTransformation& FAffine;
};

// Reads the source shifted left by Dx pixels (a non-linear transformation in form only).
class ShiftReverse : public TTransformation {
 public:
  explicit ShiftReverse(double Dx) : FDx(Dx) {}
  // Destination x reads source x - Dx, so the image moves Dx pixels to the right.
  QPointF ReverseTransform(double X, double Y) const override { return {X - FDx, Y}; }

 private:
  double FDx;
};

// Random colours with alpha forced to 255; the same seed always gives the same bitmap.
void fillNoise(TBitmap32& B, unsigned Seed) {
  std::mt19937 Rng(Seed);
  for (int I = 0; I < B.Width() * B.Height(); ++I) B.Bits()[I] = Rng() | 0xFF000000u;
}

// Largest absolute difference over the four 8-bit channels of two colours.
int maxChannelDifference(TColor32 A, TColor32 B) {
  int Worst = 0;
  for (int Shift : {24, 16, 8, 0}) Worst = std::max(Worst, std::abs(int((A >> Shift) & 0xFF) - int((B >> Shift) & 0xFF)));
  return Worst;
}

TEST(Transforms, RotationByNinetyDegreesIsCounterClockwise) {
  TBitmap32 Src(4, 4);
  Src.Clear(clWhite32);
  Src.PixelPtr(3, 1) = clBlack32;  // right of the centre, slightly above
  for (const char* Resampler : {"TNearestResampler", "TLinearResampler", "TKernelResampler"}) {
    ASSERT_TRUE(Src.SetResamplerClassName(Resampler));
    TAffineTransformation T;
    T.Rotate(2, 2, 90);
    TBitmap32 Dst(4, 4);
    Dst.Clear(Sentinel);
    // The black pixel's centre (3.5, 1.5) lies at (1.5, -0.5) from (2, 2), and turning it to (y,
    // -x) gives (-0.5, -1.5), the centre of pixel (1, 0). With y pointing down this is
    // counter-clockwise on screen. A 90 degree turn maps centres onto centres, so every resampler
    // must reproduce the pixels exactly and cover the whole destination.
    Transform(Dst, Src, T);
    for (int Y = 0; Y < 4; ++Y)
      for (int X = 0; X < 4; ++X)
        EXPECT_EQ(Dst.Pixel(X, Y), X == 1 && Y == 0 ? clBlack32 : clWhite32) << Resampler << " " << X << "," << Y;
  }
}

TEST(Transforms, AffineOperationsAndBounds) {
  struct Case {
    const char* name;
    void (*setup)(TAffineTransformation&);
    QRectF src, bounds;
  };
  // Worked example for "scale then translate": (1, 1, 4, 2) scaled by (2, 3) becomes (2, 3, 8, 6),
  // and moving it by (10, -4) gives (12, -1, 8, 6). A skew of 0.5 shifts x by half of y, so the
  // width grows from 10 to 15.
  const Case Cases[] = {
      {"rotate 90 about centre", [](TAffineTransformation& T) { T.Rotate(50, 25, 90); }, QRectF(0, 0, 100, 50),
       QRectF(25, -25, 50, 100)},
      {"rotate 45 square", [](TAffineTransformation& T) { T.Rotate(5, 5, 45); }, QRectF(0, 0, 10, 10),
       QRectF(5 - 5 * std::sqrt(2.0), 5 - 5 * std::sqrt(2.0), 10 * std::sqrt(2.0), 10 * std::sqrt(2.0))},
      {"scale then translate", [](TAffineTransformation& T) { T.Scale(2, 3); T.Translate(10, -4); },
       QRectF(1, 1, 4, 2), QRectF(12, -1, 8, 6)},
      {"skew", [](TAffineTransformation& T) { T.Skew(0.5, 0); }, QRectF(0, 0, 10, 10), QRectF(0, 0, 15, 10)},
  };
  for (const auto& C : Cases) {
    TAffineTransformation T;
    C.setup(T);
    T.SetSrcRect(C.src);
    const QRectF B = T.TransformedBounds();
    EXPECT_NEAR(B.left(), C.bounds.left(), 1e-9) << C.name;
    EXPECT_NEAR(B.top(), C.bounds.top(), 1e-9) << C.name;
    EXPECT_NEAR(B.width(), C.bounds.width(), 1e-9) << C.name;
    EXPECT_NEAR(B.height(), C.bounds.height(), 1e-9) << C.name;
    // Mapping a point forward and back must return it, so ReverseTransform undoes Transform in
    // each case.
    const QPointF P = T.ReverseTransform(T.Transform(3.25, 7.5).x(), T.Transform(3.25, 7.5).y());
    EXPECT_NEAR(P.x(), 3.25, 1e-9) << C.name;
    EXPECT_NEAR(P.y(), 7.5, 1e-9) << C.name;
  }
  TAffineTransformation T;
  T.Scale(2, 2);
  // Clear resets to the identity, undoing the earlier scale.
  T.Clear();
  EXPECT_EQ(T.Transform(3, 4), QPointF(3, 4));
  // A zero scale collapses x to a line, leaving no inverse.
  T.Scale(0, 1);
  EXPECT_FALSE(T.Invertible());
}

TEST(Transforms, ForwardMappingOfAReverseOnlyTransformation) {
  ShiftReverse T(2.5);
  // Forward mapping still works when only ReverseTransform is defined: source x 1 shifted by 2.5
  // lands at 3.5, checked within 1e-6.
  const QPointF P = T.Transform(1, 7);
  EXPECT_NEAR(P.x(), 3.5, 1e-6);
  EXPECT_NEAR(P.y(), 7, 1e-6);
}

// The fixed-point affine paths (rotated walks, and rows of axis-aligned ones) must agree with
// sampling every pixel through the resampler. No axis shrinks: both paths point-sample the source.
// The offsets keep nearest samples off exact ties between two pixels, which either path may break.
TEST(Transforms, FastAffinePathsMatchTheGeneralPath) {
  struct Case {
    const char* name;
    void (*setup)(TAffineTransformation&);
  };
  const Case Cases[] = {
      {"rotated", [](TAffineTransformation& T) { T.Rotate(18.5, 11.5, 17); T.Scale(1.3, 1.1); T.Translate(3, 5); }},
      {"scaled", [](TAffineTransformation& T) { T.Scale(1.3, 1.1); T.Translate(3.37, 5.71); }},
      {"mirrored", [](TAffineTransformation& T) { T.Scale(-1.2, 1.05); T.Translate(50.4, 2.23); }},
      {"nearly one to one", [](TAffineTransformation& T) { T.Scale(1.0003, 1); T.Translate(10.37, 0.61); }},
  };
  TBitmap32 Src(37, 23);
  fillNoise(Src, 7);
  Src.SetDrawMode(dmBlend);
  // Blend with merge makes both paths also combine with the translucent destination, not just copy
  // samples.
  Src.SetCombineMode(cmMerge);
  for (const Case& C : Cases) {
    for (const char* Resampler : {"TNearestResampler", "TLinearResampler", "TKernelResampler"})
      for (TPixelAccessMode Mode : {pamSafe, pamTransparentEdge, pamWrap}) {
        ASSERT_TRUE(Src.SetResamplerClassName(Resampler));
        // Lanczos has negative lobes, which test clamping of overshoot in both paths.
        if (auto* K = dynamic_cast<TKernelResampler*>(Src.Resampler())) K->SetKernelClassName("TLanczosKernel");
        Src.Resampler()->SetPixelAccessMode(Mode);
        TAffineTransformation T;
        C.setup(T);
        TBitmap32 Fast(60, 45), Slow(60, 45);
        // Both destinations start translucent blue so that the merge result is compared as well.
        Fast.Clear(0x400000FF);
        Slow.Clear(0x400000FF);
        Transform(Fast, Src, T);
        // Wrapping T hides that it is affine, so Slow is drawn by the general path and Fast by the
        // affine one.
        ReverseOnly General(T);
        Transform(Slow, Src, General);
        int Worst = 0, Mismatches = 0;
        for (int I = 0; I < 60 * 45; ++I) {
          const int D = maxChannelDifference(Fast.Bits()[I], Slow.Bits()[I]);
          Worst = std::max(Worst, D);
          // Counts pixels that differ at all; Worst keeps the largest channel difference.
          Mismatches += D > 0;
        }
        // Only a few weights rounded the other way (one level) are allowed.
        EXPECT_LE(Mismatches, 10) << C.name << " " << Resampler << " mode " << Mode;
        EXPECT_LE(Worst, 1) << C.name << " " << Resampler << " mode " << Mode;
      }
  }
}

// A transformed draw that shrinks a one-pixel checkerboard 4x (and turns it) must come out grey with
// every filtering resampler, not in stripes or moire.
TEST(Transforms, ShrinkingRotationDoesNotAlias) {
  TBitmap32 Src(128, 128);
  for (int Y = 0; Y < 128; ++Y)
    for (int X = 0; X < 128; ++X) Src.PixelPtr(X, Y) = (X + Y) % 2 ? clWhite32 : clBlack32;
  // Shrinks by 4, turns by 30 degrees about the middle of the 32x32 result, and measures green's
  // distance from 128 over the 8x8 centre block. That block stays well inside the turned image,
  // away from the fading edges.
  const auto worstInterior = [&](const char* Resampler) {
    EXPECT_TRUE(Src.SetResamplerClassName(Resampler));
    if (auto* K = dynamic_cast<TKernelResampler*>(Src.Resampler())) K->SetKernelClassName("TCubicKernel");
    TAffineTransformation T;
    T.Scale(0.25, 0.25);
    T.Rotate(16, 16, 30);
    TBitmap32 Dst(32, 32);
    Transform(Dst, Src, T);
    int Worst = 0;
    for (int Y = 12; Y < 20; ++Y)
      for (int X = 12; X < 20; ++X) Worst = std::max(Worst, std::abs(int(GreenComponent(Dst.Pixel(X, Y))) - 128));
    return Worst;
  };
  for (const char* Resampler : {"TLinearResampler", "TDraftResampler", "TKernelResampler"})
    EXPECT_LE(worstInterior(Resampler), 3) << Resampler;
  // Nearest sampling keeps single source pixels, so the centre stays close to black or white.
  EXPECT_GT(worstInterior("TNearestResampler"), 100);
}

TEST(Transforms, ClippedDestinationIsWrittenOnlyWhereCovered) {
  TBitmap32 Src(20, 20);
  Src.Clear(clBlack32);
  for (const char* Resampler : {"TNearestResampler", "TLinearResampler", "TKernelResampler"}) {
    ASSERT_TRUE(Src.SetResamplerClassName(Resampler));
    TAffineTransformation T;
    T.Translate(-5, -5);  // source covers destination x, y in [-5, 15)
    TBitmap32 Dst(10, 12);
    Dst.Clear(Sentinel);
    // The source's 20x20 extends past the 10x12 destination on every side, so every destination
    // pixel must be black.
    Transform(Dst, Src, T);
    for (int Y = 0; Y < 12; ++Y)
      for (int X = 0; X < 10; ++X) EXPECT_EQ(Dst.Pixel(X, Y), clBlack32) << Resampler;

    TAffineTransformation Away;
    Away.Translate(8, 9);  // only the top-left corner of the source reaches the destination
    Dst.Clear(Sentinel);
    Transform(Dst, Src, Away);
    // The source now starts at (8, 9), so only columns 8 and 9 of rows 9 to 11 are covered and
    // everything else keeps the sentinel.
    for (int Y = 0; Y < 12; ++Y)
      for (int X = 0; X < 10; ++X)
        EXPECT_EQ(Dst.Pixel(X, Y), X >= 8 && Y >= 9 ? clBlack32 : Sentinel) << Resampler << " " << X << "," << Y;
  }
}

// Bounds reported by a transformation are only clipped to the destination, however wild they are.
TEST(Transforms, ExtremeBoundsAreClippedToTheDestination) {
  // Maps every point to itself but reports whatever bounds it was given, so those bounds alone
  // decide the area Transform visits.
  class Identity : public TTransformation {
   public:
    explicit Identity(QRectF Bounds) : FBounds(Bounds) {}
    QPointF ReverseTransform(double X, double Y) const override { return {X, Y}; }
    QRectF GetTransformedBounds(const QRectF&) const override { return FBounds; }

   private:
    QRectF FBounds;
  };
  TBitmap32 Src(3, 3);
  Src.Clear(clBlack32);
  const struct {
    QRectF bounds;
    bool drawn;
  } Cases[] = {{QRectF(QPointF(-1e300, -1e300), QPointF(1e300, 1e300)), true},
               {QRectF(QPointF(-3e9, -3e9), QPointF(3e9, 3e9)), true},
               {QRectF(QPointF(0, 0), QPointF(HUGE_VAL, 2)), false},
               {QRectF(QPointF(std::nan(""), 0), QPointF(4, 4)), false}};
  // Huge finite bounds are clipped to the 5x5 destination, and the 3x3 source is drawn in place.
  // Bounds with an infinite or NaN coordinate draw nothing at all.
  for (const auto& C : Cases) {
    Identity T(C.bounds);
    TBitmap32 Dst(5, 5);
    Dst.Clear(Sentinel);
    Transform(Dst, Src, T);
    for (int Y = 0; Y < 5; ++Y)
      for (int X = 0; X < 5; ++X)
        EXPECT_EQ(Dst.Pixel(X, Y), C.drawn && X < 3 && Y < 3 ? clBlack32 : Sentinel) << C.bounds.left() << " " << X << "," << Y;
  }
}

TEST(Transforms, AccessModeDecidesWhatLiesBeyondTheSource) {
  TBitmap32 Src(4, 1);
  for (int X = 0; X < 4; ++X) Src.PixelPtr(X, 0) = Color32(std::uint8_t(10 * (X + 1)), 0, 0);
  ShiftReverse T(1);  // destination x reads source x - 1
  struct Case {
    TPixelAccessMode mode;
    TColor32 first;
  };
  // pamTransparentEdge draws the fading half pixel beyond the edge: with nearest sampling it is the
  // edge pixel made transparent.
  for (const Case& C : {Case{pamWrap, Color32(40, 0, 0)}, Case{pamSafe, Sentinel}, Case{pamTransparentEdge, 0x000A0000}}) {
    // The source keeps its default nearest resampler; only the access mode changes between cases.
    Src.Resampler()->SetPixelAccessMode(C.mode);
    TBitmap32 Dst(4, 1);
    Dst.Clear(Sentinel);
    Transform(Dst, Src, T);
    // Pixel 0 reads source x = -1. Wrap gives pixel 3 (red 40), pamSafe leaves the pixel
    // unwritten, and transparent edge gives pixel 0's red 10 at alpha 0. Pixels 1 to 3 copy source
    // pixels 0 to 2 in every mode.
    EXPECT_EQ(Dst.Pixel(0, 0), C.first) << "mode " << C.mode;
    for (int X = 1; X < 4; ++X) EXPECT_EQ(Dst.Pixel(X, 0), Src.Pixel(X - 1, 0)) << "mode " << C.mode;
  }
}

TEST(Transforms, RespectsTheSourceDrawState) {
  TBitmap32 Src(2, 2);
  Src.Clear(0xFFFF0000);
  Src.SetDrawMode(dmBlend);
  Src.SetMasterAlpha(128);
  TBitmap32 Dst(2, 2);
  Dst.Clear(0xFF0000FF);
  TAffineTransformation T;
  Transform(Dst, Src, T);
  // With the identity, red at master alpha 128 blended over blue gives red 0x80 and blue 0x7F, as
  // in a plain draw.
  EXPECT_EQ(Dst.Pixel(1, 1), 0xFF80007Fu);
  // Transforming a bitmap onto itself with the identity must leave every pixel as it was.
  Transform(Dst, Dst, T);  // self-transform reads a copy
  EXPECT_EQ(Dst.Pixel(0, 0), 0xFF80007Fu);
}

TEST(Transforms, LinearRotationFadesEdgesWithTransparentEdgeMode) {
  TBitmap32 Src(10, 10);
  Src.Clear(clWhite32);
  ASSERT_TRUE(Src.SetResamplerClassName("TLinearResampler"));
  Src.Resampler()->SetPixelAccessMode(pamTransparentEdge);
  TAffineTransformation T;
  T.Rotate(5, 5, 30);
  const QRectF B = T.GetTransformedBounds(QRectF(0, 0, 10, 10));
  // The turned square's bounds start at negative coordinates. Moving them to the origin puts the
  // whole image inside a destination sized to the bounds.
  T.Translate(-B.left(), -B.top());
  TBitmap32 Dst(int(std::ceil(B.width())), int(std::ceil(B.height())));
  Transform(Dst, Src, T);
  int Partial = 0;
  for (int I = 0; I < Dst.Width() * Dst.Height(); ++I) {
    const TColor32 C = Dst.Bits()[I];
    if (AlphaComponent(C) > 0) {
      // Colour is kept apart from alpha, so the rim fades in alpha only and never darkens.
      EXPECT_EQ(C & 0xFFFFFF, 0xFFFFFFu);  // colour stays white at the fading rim
    }
    Partial += AlphaComponent(C) > 0 && AlphaComponent(C) < 255;
  }
  // More than 20 partly transparent pixels show that the edges fade rather than cut off hard.
  EXPECT_GT(Partial, 20);
  EXPECT_EQ(Dst.Pixel(Dst.Width() / 2, Dst.Height() / 2), clWhite32);
  // The corner of the bounds lies outside the turned square and is left transparent.
  EXPECT_EQ(Dst.Pixel(0, 0), clTransparent32);
}

}  // namespace

// A ripple that reads up to 9 pixels beyond the source edges: a transformation without a row mapping
// of its own, drawn through the per-row path.
class Ripple : public TTransformation {
 public:
  // X moves by 9 sin(0.37 Y) - 4, between 13 left and 5 right, and Y moves by 9 sin(0.21 X), up to
  // 9 either way. Many centres therefore land outside the source.
  QPointF ReverseTransform(double X, double Y) const override {
    return {X + 9 * std::sin(Y * 0.37) - 4, Y + 9 * std::sin(X * 0.21)};
  }
};

TEST(Transforms, MappedDrawSamplesExactlyLikeTheResampler) {
  TBitmap32 Src(300, 31);  // wider than a strip of the walk
  std::mt19937 Rng(3);
  for (int I = 0; I < Src.Width() * Src.Height(); ++I) {
    // A third of the pixels are opaque, a quarter of the rest are fully transparent, and the
    // others get random alpha, so both extremes of alpha weighting are exercised.
    const std::uint32_t Alpha = (Rng() % 3 == 0) ? 0xFF : (Rng() % 4 == 0) ? 0 : Rng() & 0xFF;
    Src.Bits()[I] = (Alpha << 24) | (Rng() & 0xFFFFFF);
  }
  Src.SetDrawMode(dmBlend);
  Ripple T;
  for (const char* Resampler : {"TNearestResampler", "TLinearResampler", "TKernelResampler"})
    for (TPixelAccessMode Mode : {pamSafe, pamTransparentEdge, pamWrap}) {
      ASSERT_TRUE(Src.SetResamplerClassName(Resampler));
      Src.Resampler()->SetPixelAccessMode(Mode);
      // Both destinations are larger than the source, and Expected is computed only over the
      // source's 300x31 area. Drawn must leave the rest at the sentinel as well.
      TBitmap32 Drawn(310, 35), Expected(310, 35);
      Drawn.Clear(Sentinel);
      Expected.Clear(Sentinel);
      Transform(Drawn, Src, T);
      // Every covered pixel is the resampler's own sample, blended as the source says.
      const double Grow = Mode == pamTransparentEdge ? 0.5 : 0;
      const DrawState State = DrawState::of(Src);
      for (int Y = 0; Y < Src.Height(); ++Y)
        for (int X = 0; X < Src.Width(); ++X) {
          // The pixel centre X + 0.5 is mapped back, and 0.5 is taken off again because
          // GetSampleFloat puts pixel centres at whole coordinates.
          const QPointF P = T.ReverseTransform(X + 0.5, Y + 0.5);
          const bool Covered = Mode == pamWrap || (P.x() >= -Grow && P.x() < Src.Width() + Grow && P.y() >= -Grow &&
                                                   P.y() < Src.Height() + Grow);
          if (Covered)
            Expected.PixelPtr(X, Y) =
                State.combine(Src.Resampler()->GetSampleFloat(P.x() - 0.5, P.y() - 0.5), Expected.Pixel(X, Y));
        }
      int Mismatches = 0;
      // A single differing pixel fails: the per-row path must match per-pixel sampling to the bit.
      for (int I = 0; I < Drawn.Width() * Drawn.Height(); ++I) Mismatches += Drawn.Bits()[I] != Expected.Bits()[I];
      EXPECT_EQ(Mismatches, 0) << Resampler << " mode " << Mode;
    }
}
