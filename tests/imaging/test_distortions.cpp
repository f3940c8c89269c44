// The distortions' point mappings, the strengths the filters derive from the image size, and the
// filters' effect on pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <typeinfo>
#include <vector>

#include "imaging/distortion_filters.h"
#include "imaging/distortions_p.h"
#include "raster/resamplers.h"

namespace {

// Source rectangle for the mapping tests; its centre is (100, 50) and its half sizes are 100 and
// 50.
const QRectF Rect(0, 0, 200, 100);

// ReverseTransform maps a destination point back to the source point sampled for it; the tolerance
// allows only rounding error.
void expectPoint(const TTransformation& T, QPointF Dst, QPointF Src, const char* What) {
  const QPointF P = T.ReverseTransform(Dst.x(), Dst.y());
  EXPECT_NEAR(P.x(), Src.x(), 1e-9) << What;
  EXPECT_NEAR(P.y(), Src.y(), 1e-9) << What;
}

void fillRandom(TBitmap32& B, unsigned Seed) {
  std::mt19937 Rng(Seed);
  // Fills every pixel, alpha included, with random 32-bit values from a fixed seed.
  for (int I = 0; I < B.Width() * B.Height(); ++I) B.Bits()[I] = TColor32(Rng());
}

std::vector<TColor32> pixels(const TBitmap32& B) {
  return {B.Bits(), B.Bits() + std::size_t(B.Width()) * std::size_t(B.Height())};
}

}  // namespace

TEST(Distortions, MapChosenPoints) {
  TFishEyeTransformation Fish;
  Fish.SetSrcRect(Rect);
  expectPoint(Fish, {100, 50}, {100, 50}, "fish-eye centre");
  // q = 0.5 along x: asin(0.5) * 2 / pi = 1/3 of the half width.
  expectPoint(Fish, {150, 50}, {100 + 100.0 / 3, 50}, "fish-eye half way");
  // (5, 5) lies outside the ellipse inscribed in Rect, where the fish-eye leaves points where they
  // are.
  expectPoint(Fish, {5, 5}, {5, 5}, "fish-eye outside the ellipse");

  TBloatTransformation Bloat;
  Bloat.SetSrcRect(Rect);
  Bloat.SetBloatPower(1);
  expectPoint(Bloat, {100, 75}, {100, 62.5}, "bloat q = 0.5, power 1");
  Bloat.SetBloatPower(-0.5f);
  // A negative power pinches: a point 50 from the centre along x samples from 50·√2 ≈ 70.7 away.
  expectPoint(Bloat, {150, 50}, {100 + 50 * std::sqrt(2.0), 50}, "pinch");

  TDisturbanceTransformation Wave;
  Wave.SetSrcRect(Rect);
  Wave.SetDisturbance(60);  // amplitude 3, wavelength 60
  // The expected points fit an offset of 3·sin(2π·c/60), where c is the other coordinate. Here y =
  // 15 is a quarter wave, so x moves by +3, and x = 15 moves y by +3.
  expectPoint(Wave, {15, 15}, {18, 18}, "wave crest");
  // At y = 45, three quarters of a wave, the sine is -1 and x moves by -3; at x = 30, half a wave,
  // the sine is 0 and y stays.
  expectPoint(Wave, {30, 45}, {27, 45}, "wave trough and node");

  TTwirlTransformation Twirl;
  Twirl.SetSrcRect(Rect);
  Twirl.SetTwirl(float(std::numbers::pi / 20));  // a quarter turn at distance 10
  // Distance 10 from (100, 50) times π/20 gives π/2. Rotating (10, 0) by that angle gives (0, 10),
  // so (110, 50) samples (100, 60), matching the formula checked at the end of this file.
  const QPointF P = Twirl.ReverseTransform(110, 50);
  EXPECT_NEAR(P.x(), 100, 1e-5);
  EXPECT_NEAR(P.y(), 60, 1e-5);
}

TEST(Distortions, ZeroStrengthIsTheIdentity) {
  // The strengths are set before SetSrcRect; the loop then sets the rectangle and checks a corner,
  // fractional points and the centre.
  TBloatTransformation Bloat;
  Bloat.SetBloatPower(0);
  TDisturbanceTransformation Wave;
  Wave.SetDisturbance(0);
  TTwirlTransformation Twirl;
  Twirl.SetTwirl(0);
  for (TTransformation* T : std::initializer_list<TTransformation*>{&Bloat, &Wave, &Twirl}) {
    T->SetSrcRect(Rect);
    for (QPointF Q : {QPointF(0, 0), QPointF(37.5, 81.25), QPointF(150, 50), QPointF(199.5, 99.5)})
      expectPoint(*T, Q, Q, "zero strength");
  }
}

TEST(DistortionFilters, StrengthsFollowTheImageSize) {
  struct Case {
    int w, h;
    float disturbance, twirl;
  };
  // Ten times the width and height give ten times the disturbance and a tenth of the twirl per
  // unit distance.
  const Case Cases[] = {{200, 100, 60, 0.01f / 6}, {2000, 1000, 600, 0.01f / 60}};
  for (const Case& C : Cases) {
    const float K = filterSizeUnit(C.w, C.h);
    TGR32_DisturbanceFilter Wave;
    TGR32_TwirlFilter Twirl;
    TGR32_BloatFilter Bloat;
    // The bloat power comes straight from the scale, whatever K is.
    Bloat.SetScale(0.25f);
    // Casting to a reference throws std::bad_cast if the filter built another type of
    // transformation, which fails the test.
    EXPECT_FLOAT_EQ(dynamic_cast<TDisturbanceTransformation&>(*Wave.CreateTransformation(K)).Disturbance(), C.disturbance);
    EXPECT_FLOAT_EQ(dynamic_cast<TTwirlTransformation&>(*Twirl.CreateTransformation(K)).Twirl(), C.twirl);
    EXPECT_FLOAT_EQ(dynamic_cast<TBloatTransformation&>(*Bloat.CreateTransformation(K)).BloatPower(), 0.25f);
  }
}

TEST(DistortionFilters, StrengthZeroLeavesThePicture) {
  TGR32_BloatFilter Bloat;
  Bloat.SetScale(0);
  TGR32_DisturbanceFilter Wave;
  Wave.SetScale(0);
  TGR32_TwirlFilter Twirl;
  Twirl.SetScale(0);
  for (ScaleFilter* F : std::initializer_list<ScaleFilter*>{&Bloat, &Wave, &Twirl}) {
    // Bilinear sampling interpolates premultiplied colours, which keeps only opaque pixels exact.
    for (const QString& Resampler : {QStringLiteral("TNearestResampler"), QStringLiteral("TLinearResampler")}) {
      // Random alpha is kept for the nearest resampler, which copies source pixels whole.
      const bool Opaque = Resampler == QLatin1String("TLinearResampler");
      TGR32_Bitmap B;
      B.SetSize(23, 17);
      fillRandom(B, 7);
      if (Opaque)
        for (int I = 0; I < 23 * 17; ++I) B.Bits()[I] |= 0xFF000000u;
      B.SetDrawMode(dmBlend);
      B.ApplyResampler(Resampler, pamTransparentEdge);
      const auto Before = pixels(B);
      // With scale zero the mapping is the identity, so every pixel must sample exactly itself.
      F->DoPaint(B);
      EXPECT_EQ(pixels(B), Before) << F->ClassName().toStdString() << " " << Resampler.toStdString();
    }
  }
}

TEST(DistortionFilters, DistortionsMoveTheInsideAndKeepTheCorners) {
  const auto paint = [](ScaleFilter& F) {
    TGR32_Bitmap B;
    B.SetSize(40, 40);
    for (int Y = 0; Y < 40; ++Y)
      for (int X = 0; X < 40; ++X) B.PixelPtr(X, Y) = Color32(std::uint8_t(X * 6), std::uint8_t(Y * 6), 0);
    F.DoPaint(B);
    return B.ToImage();
  };
  TGR32_BloatFilter Bloat;  // 0.5: the centre swells
  const QImage Bloated = paint(Bloat);
  // The corners map onto themselves under the default bloat.
  EXPECT_EQ(Bloated.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(Bloated.pixel(39, 39), qRgb(234, 234, 0));
  // Left in place, (30, 20) would be (180, 120); the swell must sample it from elsewhere.
  EXPECT_NE(Bloated.pixel(30, 20), qRgb(180, 120, 0));

  TGR32_TwirlFilter Twirl;
  Twirl.SetScale(0.5f);
  const QImage Twirled = paint(Twirl);
  EXPECT_NE(Twirled.pixel(35, 20), qRgb(210, 120, 0));
  // The twirled corners take wrapped samples rather than transparent ones, so their alpha stays
  // 255.
  EXPECT_EQ(qAlpha(Twirled.pixel(0, 0)), 255);  // wrapped samples fill every pixel
}

TEST(DistortionFilters, FishEyeScaleIsRecordedButDoesNotChangeThePicture) {
  TGR32_History History;
  History.SetEnable(true);
  // This owner hands the filter the enabled history and counts rebuild requests, so the scale
  // change can be checked as one undo step.
  struct Owner : FilterOwner {
    TGR32_History* H;
    int Rebuilds = 0;
    TGR32_History* filterHistory() override { return H; }
    void rebuildFilters() override { ++Rebuilds; }
    void filterProgress() override {}
    bool paintToMode() const override { return false; }
  } Layer;
  Layer.H = &History;
  TGR32_FilterCollection Collection(&Layer);
  auto* Fish = new TGR32_FishEyeFilter(&Collection);
  TGR32_Bitmap A, B;
  A.SetSize(30, 20);
  fillRandom(A, 3);
  B.Assign(static_cast<const TBitmap32&>(A));
  // A is painted with the default scale 0.5; B is painted after the change and must match it.
  Fish->DoPaint(A);
  const int Rebuilds = Layer.Rebuilds, Steps = History.Count();
  // The scale change adds one history step and asks for a rebuild, even though the fish-eye
  // picture does not depend on it.
  Fish->SetScale(0.9f);
  EXPECT_EQ(History.Count(), Steps + 1);
  EXPECT_GT(Layer.Rebuilds, Rebuilds);
  Fish->DoPaint(B);
  EXPECT_EQ(pixels(A), pixels(B));
  // Undo restores the default scale.
  History.Undo();
  EXPECT_FLOAT_EQ(Fish->Scale(), 0.5f);
}

TEST(DistortionFilters, RedrawnPixelsAreSamplesNotBlendsWithTheOldPicture) {
  TGR32_Bitmap B;
  B.SetSize(31, 25);
  fillRandom(B, 11);  // semi-transparent colours
  B.SetDrawMode(dmBlend);
  B.ApplyResampler(QStringLiteral("TNearestResampler"), pamTransparentEdge);
  const auto Before = pixels(B);
  const std::set<TColor32> Source(Before.begin(), Before.end());
  TGR32_TwirlFilter Twirl;
  Twirl.SetScale(0.3f);
  // Blending samples onto the old semi-transparent picture would produce colours not in Source;
  // instead every output pixel must be an exact source colour.
  Twirl.DoPaint(B);
  EXPECT_NE(pixels(B), Before);
  for (TColor32 P : pixels(B)) EXPECT_TRUE(Source.count(P)) << std::hex << P;
}

// The per-row mappings the draw uses agree with the per-point ones, and the twirl's own sine and
// cosine with the library's, at every quarter of the turn and beyond the polynomial's range.
TEST(Distortions, RowMappingsMatchThePointMappings) {
  TFishEyeTransformation Fish;
  TBloatTransformation Swell, Pinch;
  Swell.SetBloatPower(0.5f);
  Pinch.SetBloatPower(-0.5f);
  TDisturbanceTransformation Wave;
  Wave.SetDisturbance(37);
  TTwirlTransformation Twirl, Wild;
  Twirl.SetTwirl(0.05f);  // up to 5.6 radians at the corners
  Wild.SetTwirl(1e5f);    // angles beyond the polynomial's range
  // Wide begins left of zero, so rows start at a negative x; its centre is (110, 50), the point
  // the closing check rotates about.
  const QRectF Wide(-20, 0, 260, 100);
  for (TTransformation* T : std::initializer_list<TTransformation*>{&Fish, &Swell, &Pinch, &Wave, &Twirl, &Wild}) {
    T->SetSrcRect(Wide);
    for (int Y : {0, 37, 50, 99}) {
      constexpr int X0 = -20, Count = 260;  // longer than the wave's restart interval
      std::vector<double> U(Count), V(Count);
      // The row mapping fills U and V for Count pixels from X0, and must agree with the point
      // mapping at each pixel centre, hence the + 0.5.
      T->ReverseTransformRow(X0, Y, Count, U.data(), V.data());
      for (int I = 0; I < Count; ++I) {
        const QPointF P = T->ReverseTransform(X0 + I + 0.5, Y + 0.5);
        ASSERT_NEAR(U[std::size_t(I)], P.x(), 1e-9) << typeid(*T).name() << " at " << X0 + I << ", " << Y;
        ASSERT_NEAR(V[std::size_t(I)], P.y(), 1e-9) << typeid(*T).name() << " at " << X0 + I << ", " << Y;
      }
    }
  }
  for (TTransformation* T : std::initializer_list<TTransformation*>{&Twirl, &Wild}) {
    const double K = dynamic_cast<TTwirlTransformation&>(*T).Twirl();
    // The 2000 points run along a slanted line from (-20, 0) to about (240, 100), so the distance,
    // and with it the angle, sweeps the full range.
    for (int I = 0; I < 2000; ++I) {
      const double X = -20 + I * 0.13, Y = I * 0.05;
      const double Dx = X - 110, Dy = Y - 50, A = K * std::sqrt(Dx * Dx + Dy * Dy);
      const QPointF P = T->ReverseTransform(X, Y);
      // The expected values rotate (Dx, Dy) by A about (110, 50) using the standard library's cos
      // and sin.
      ASSERT_NEAR(P.x(), 110 + Dx * std::cos(A) - Dy * std::sin(A), 1e-9) << X << ", " << Y;
      ASSERT_NEAR(P.y(), 50 + Dx * std::sin(A) + Dy * std::cos(A), 1e-9) << X << ", " << Y;
    }
  }
}
