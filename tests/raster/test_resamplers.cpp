/*
 * Checks the resampler and kernel registries and what each resampler returns when a TBitmap32 is
 * drawn or sampled through it. Each test picks the source bitmap's resampler by class name and
 * then either draws the source with DrawTo or Draw or calls GetSampleFloat directly. A kernel
 * resampler's kernel is set afterwards through a cast to TKernelResampler. The cases cover name
 * fallback, grey results when shrinking a checkerboard, linear ramps, clipping and blending,
 * alpha-weighted colour, the four pixel access modes at the edge, and NaN or huge positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "raster/bitmap32.h"
#include "raster/kernels.h"
#include "raster/resamplers.h"

namespace {

// Opaque black and white one-pixel checkerboard.
void fillChecker(TBitmap32& B) {
  // Pixels with odd X + Y are white, so (0, 0) is black and every 2x2 block holds two of each.
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) B.PixelPtr(X, Y) = (X + Y) % 2 ? clWhite32 : clBlack32;
}

// Returns the largest distance of any colour channel from 128 over the whole bitmap, and fails the
// test for any pixel that is not fully opaque. Exact grey gives 0, a black channel gives 128 and a
// white one gives 127.
int maxGreyDeviation(const TBitmap32& B) {
  int Worst = 0;
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) {
      const TColor32 C = B.Pixel(X, Y);
      EXPECT_EQ(AlphaComponent(C), 255);
      for (int V : {RedComponent(C), GreenComponent(C), BlueComponent(C)}) Worst = std::max(Worst, std::abs(V - 128));
    }
  return Worst;
}

TEST(Resamplers, RegistryKnowsEveryClassName) {
  // The list must hold exactly these four names in this order. Each created resampler reports its
  // own name, starts in pamSafe and clones to the same class.
  EXPECT_EQ(resamplerClassNames(),
            QStringList({"TNearestResampler", "TLinearResampler", "TDraftResampler", "TKernelResampler"}));
  for (const QString& Name : resamplerClassNames()) {
    auto R = createResampler(Name);
    ASSERT_TRUE(R) << Name.toStdString();
    EXPECT_EQ(R->ClassName(), Name);
    EXPECT_EQ(R->PixelAccessMode(), pamSafe);
    EXPECT_EQ(R->Clone()->ClassName(), Name);
  }
  for (const QString& Name : kernelClassNames()) {
    auto K = createKernel(Name);
    ASSERT_TRUE(K) << Name.toStdString();
    EXPECT_EQ(K->ClassName(), Name);
    // Every kernel must peak above 0.5 at 0 and be exactly zero just past its Width, so Width
    // bounds its support.
    EXPECT_GT(K->Filter(0), 0.5) << Name.toStdString();
    EXPECT_EQ(K->Filter(K->Width() + 0.01), 0.0) << Name.toStdString();
  }
  // These kernels must all be registered; the registry may hold others as well.
  for (const char* Name : {"TCubicKernel", "TMitchellKernel", "THermiteKernel", "TLanczosKernel", "TGaussianKernel",
                           "TSplineKernel", "TCosineKernel", "TSinshKernel", "TAlbrechtKernel", "TBoxKernel",
                           "TLinearKernel"})
    EXPECT_TRUE(kernelClassNames().contains(Name)) << Name;
  // Unknown or empty names give a null pointer, not some default object.
  EXPECT_FALSE(createResampler("TBogusResampler"));
  EXPECT_FALSE(createResampler(""));
  EXPECT_FALSE(createKernel("TBogusKernel"));
}

TEST(Resamplers, UnknownNamesKeepTheCurrentSetting) {
  TBitmap32 B;
  // A new bitmap samples with the nearest resampler, and a rejected name leaves that setting in
  // place.
  EXPECT_EQ(B.Resampler()->ClassName(), "TNearestResampler");
  EXPECT_FALSE(B.SetResamplerClassName("TNoSuchResampler"));
  EXPECT_EQ(B.Resampler()->ClassName(), "TNearestResampler");
  ASSERT_TRUE(B.SetResamplerClassName("TKernelResampler"));
  auto* K = dynamic_cast<TKernelResampler*>(B.Resampler());
  ASSERT_TRUE(K);
  // The created resampler points back at its bitmap, and a fresh kernel resampler starts with the
  // box kernel.
  EXPECT_EQ(K->Bitmap(), &B);
  EXPECT_EQ(K->KernelClassName(), "TBoxKernel");
  EXPECT_TRUE(K->SetKernelClassName("TMitchellKernel"));
  // A rejected kernel name keeps the Mitchell kernel that was set just before.
  EXPECT_FALSE(K->SetKernelClassName("TNoSuchKernel"));
  EXPECT_EQ(K->KernelClassName(), "TMitchellKernel");
  // Setting no resampler puts nearest sampling back rather than leaving the bitmap without one.
  B.SetResampler(nullptr);
  EXPECT_EQ(B.Resampler()->ClassName(), "TNearestResampler");
}

// A 4x shrink of a one-pixel checkerboard must average to grey with every filtering resampler.
TEST(Resamplers, ShrinkingDoesNotAlias) {
  TBitmap32 Src(64, 64);
  fillChecker(Src);
  // Each call shrinks the whole 64x64 source into a fresh 16x16 bitmap with the source's current
  // resampler. The bound of 2 leaves room for rounding only.
  const auto shrink = [&] {
    TBitmap32 Dst(16, 16);
    Src.DrawTo(Dst, Dst.BoundsRect());
    return maxGreyDeviation(Dst);
  };
  for (const char* Resampler : {"TLinearResampler", "TDraftResampler"}) {
    ASSERT_TRUE(Src.SetResamplerClassName(Resampler));
    EXPECT_LE(shrink(), 2) << Resampler;
  }
  ASSERT_TRUE(Src.SetResamplerClassName("TKernelResampler"));
  for (const QString& Kernel : kernelClassNames()) {
    // The kernel resampler is tried with every registered kernel in turn.
    static_cast<TKernelResampler*>(Src.Resampler())->SetKernelClassName(Kernel);
    EXPECT_LE(shrink(), 2) << Kernel.toStdString();
  }
  ASSERT_TRUE(Src.SetResamplerClassName("TNearestResampler"));
  // Nearest sampling copies one source pixel per destination pixel, so black pixels survive and
  // the deviation reaches 128.
  EXPECT_EQ(shrink(), 128) << "nearest picks single pixels";
}

TEST(Resamplers, LinearUpscaleOfTwoPixelsIsARamp) {
  TBitmap32 Src(2, 1);
  Src.PixelPtr(0, 0) = clBlack32;
  Src.PixelPtr(1, 0) = clWhite32;
  for (const char* Name : {"TLinearResampler", "TDraftResampler"}) {
    ASSERT_TRUE(Src.SetResamplerClassName(Name));
    TBitmap32 Dst(8, 1);
    Src.DrawTo(Dst, Dst.BoundsRect());
    // Centres of destination pixels fall at -0.375, -0.125, 0.125 … 1.375 source pixels.
    const int Expected[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    // The expected value is 255 times the position clamped to [0, 1]. For example, x = 3 sits at
    // 0.375, and 0.375 * 255 = 95.6 rounds to 96. Positions outside [0, 1] keep the edge pixel's
    // value.
    for (int X = 0; X < 8; ++X) {
      EXPECT_NEAR(RedComponent(Dst.Pixel(X, 0)), Expected[X], 1) << Name << " x=" << X;
      EXPECT_EQ(AlphaComponent(Dst.Pixel(X, 0)), 255);
    }
  }
}

TEST(Resamplers, StretchedDrawIsClippedAndBlended) {
  TBitmap32 Src(2, 2);
  Src.Clear(0xFFFF0000);
  Src.SetDrawMode(dmBlend);
  Src.SetMasterAlpha(128);
  ASSERT_TRUE(Src.SetResamplerClassName("TKernelResampler"));
  TBitmap32 Dst(4, 4);
  Dst.Clear(0xFF0000FF);
  Dst.Draw(QRect(-2, 2, 4, 4), Src.BoundsRect(), Src);  // covers x -2..1, y 2..5
  // In the covered part, red at master alpha 128 over opaque blue gives red 0x80, blue 0x7F and
  // full alpha. Columns -2 and -1 and rows 4 and 5 fall off the destination, and every other pixel
  // keeps the blue fill.
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X)
      EXPECT_EQ(Dst.Pixel(X, Y), X <= 1 && Y >= 2 ? 0xFF80007Fu : 0xFF0000FFu) << X << "," << Y;
}

TEST(Resamplers, TransparentPixelsDoNotDarkenNeighbours) {
  TBitmap32 Src(2, 1);
  Src.PixelPtr(0, 0) = 0xFFFFFFFF;
  Src.PixelPtr(1, 0) = 0x00000000;
  ASSERT_TRUE(Src.SetResamplerClassName("TKernelResampler"));
  static_cast<TKernelResampler*>(Src.Resampler())->SetKernelClassName("TCubicKernel");
  TBitmap32 Dst(1, 1);
  Src.DrawTo(Dst, Dst.BoundsRect());
  // Colour is weighted by alpha, so the transparent black pixel lowers only alpha. A plain average
  // would give mid grey instead of white.
  EXPECT_NEAR(AlphaComponent(Dst.Pixel(0, 0)), 128, 2);
  EXPECT_EQ(Dst.Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  ASSERT_TRUE(Src.SetResamplerClassName("TLinearResampler"));
  // Half way between the two pixel centres, the linear resampler gives the same result: white at
  // half alpha.
  const TColor32 Mid = Src.Resampler()->GetSampleFloat(0.5, 0);
  EXPECT_EQ(Mid & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NEAR(AlphaComponent(Mid), 128, 1);
}

// One GetSampleFloat call at (x, 0) with the named resampler and access mode. Each channel must
// come within 1 of expected.
struct AccessCase {
  const char* resampler;
  TPixelAccessMode mode;
  double x;
  TColor32 expected;
};

// A red and a blue opaque pixel, sampled beyond the left edge.
TEST(Resamplers, PixelAccessModesAtTheEdge) {
  TBitmap32 Src(2, 1);
  Src.PixelPtr(0, 0) = 0xFFFF0000;
  Src.PixelPtr(1, 0) = 0xFF0000FF;
  // With wrap, x = -1 reads pixel 1 and x = -2 reads pixel 0. With linear weights, x = -0.5 mixes
  // pixel 0 half and half with what lies at -1: pixel 0 again when clamping, blue when wrapping
  // (0x80 red, 0x80 blue), and transparent with pamTransparentEdge (red at alpha 0x80). At 1.75
  // the blue pixel keeps weight 0.25, giving alpha 0x40.
  const AccessCase Cases[] = {
      {"TNearestResampler", pamSafe, -3, 0xFFFF0000},
      {"TNearestResampler", pamUnsafe, -3, 0xFFFF0000},  // never reads outside the pixels
      {"TNearestResampler", pamWrap, -1, 0xFF0000FF},
      {"TNearestResampler", pamWrap, -2, 0xFFFF0000},
      {"TNearestResampler", pamTransparentEdge, -1, 0x00FF0000},
      {"TLinearResampler", pamSafe, -0.5, 0xFFFF0000},
      {"TLinearResampler", pamUnsafe, -0.5, 0xFFFF0000},
      {"TLinearResampler", pamWrap, -0.5, 0xFF800080},
      {"TLinearResampler", pamTransparentEdge, -0.5, 0x80FF0000},
      {"TLinearResampler", pamTransparentEdge, 1.75, 0x400000FF},
      {"TDraftResampler", pamTransparentEdge, -0.5, 0x80FF0000},
      {"TKernelResampler", pamSafe, -0.5, 0xFFFF0000},
      {"TKernelResampler", pamWrap, -0.5, 0xFF800080},
      {"TKernelResampler", pamTransparentEdge, -0.5, 0x80FF0000},
  };
  for (const auto& C : Cases) {
    ASSERT_TRUE(Src.SetResamplerClassName(C.resampler));
    // The kernel resampler gets the linear kernel, so its expected colours match the linear
    // resampler's.
    if (auto* K = dynamic_cast<TKernelResampler*>(Src.Resampler())) K->SetKernelClassName("TLinearKernel");
    Src.Resampler()->SetPixelAccessMode(C.mode);
    const TColor32 Got = Src.Resampler()->GetSampleFloat(C.x, 0);
    for (int Shift : {24, 16, 8, 0})
      EXPECT_NEAR(int((Got >> Shift) & 0xFF), int((C.expected >> Shift) & 0xFF), 1)
          << C.resampler << " mode " << C.mode << " x " << C.x << " got " << std::hex << Got;
  }
}

// Positions from distortion formulas can be huge or not numbers at all.
TEST(Resamplers, ExtremePositionsAreSafe) {
  TBitmap32 Src(2, 1);
  Src.PixelPtr(0, 0) = 0xFFFF0000;
  Src.PixelPtr(1, 0) = 0xFF0000FF;
  for (const QString& Name : resamplerClassNames())
    for (TPixelAccessMode Mode : {pamUnsafe, pamSafe, pamWrap, pamTransparentEdge}) {
      ASSERT_TRUE(Src.SetResamplerClassName(Name));
      Src.Resampler()->SetPixelAccessMode(Mode);
      const std::string Label = Name.toStdString() + " mode " + std::to_string(Mode);
      // A NaN or infinite coordinate gives fully transparent in every resampler and mode.
      EXPECT_EQ(Src.Resampler()->GetSampleFloat(std::nan(""), 0), clTransparent32) << Label;
      EXPECT_EQ(Src.Resampler()->GetSampleFloat(0, HUGE_VAL), clTransparent32) << Label;
      const TColor32 Far = Src.Resampler()->GetSampleFloat(1e300, 0);
      const TColor32 FarLeft = Src.Resampler()->GetSampleFloat(-1e12, 0);
      // Far finite positions clamp to the nearest edge pixel in pamUnsafe and pamSafe (1e300 to
      // blue, -1e12 to red), stay opaque with wrap, and come out transparent with
      // pamTransparentEdge.
      switch (Mode) {
        case pamUnsafe:
        case pamSafe:
          EXPECT_EQ(Far, 0xFF0000FFu) << Label;
          EXPECT_EQ(FarLeft, 0xFFFF0000u) << Label;
          break;
        case pamWrap:
          EXPECT_EQ(AlphaComponent(Far), 255) << Label;
          EXPECT_EQ(AlphaComponent(FarLeft), 255) << Label;
          break;
        case pamTransparentEdge:
          EXPECT_EQ(AlphaComponent(Far), 0) << Label;
          EXPECT_EQ(AlphaComponent(FarLeft), 0) << Label;
          break;
      }
    }
}

TEST(Resamplers, SourceRectangleBeyondTheSourceIsClipped) {
  TBitmap32 Src(2, 1);
  Src.PixelPtr(0, 0) = 0xFFFF0000;
  Src.PixelPtr(1, 0) = 0xFF00FF00;
  TBitmap32 Dst(8, 1);
  Dst.Clear(0xFF0000FF);
  Dst.Draw(Dst.BoundsRect(), QRect(-2, 0, 4, 1), Src);  // two pixels per source pixel
  // Source columns -2 and -1 lie outside the bitmap, so their four destination pixels keep the
  // blue fill. Columns 0 and 1 each fill two pixels with their own colour under the default
  // nearest sampling.
  const TColor32 Expected[8] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF,
                                0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00};
  for (int X = 0; X < 8; ++X) EXPECT_EQ(Dst.Pixel(X, 0), Expected[X]) << X;
}

TEST(Resamplers, InterpolatingKernelsReturnPixelsAtTheirCentres) {
  TBitmap32 Src(5, 5);
  // Every pixel gets its own colour (red rising 10 per index, green falling from 250), so a sample
  // that mixed in neighbours would differ.
  for (int I = 0; I < 25; ++I) Src.Bits()[I] = Color32(std::uint8_t(I * 10), std::uint8_t(250 - I * 10), 7);
  ASSERT_TRUE(Src.SetResamplerClassName("TKernelResampler"));
  for (const char* Kernel : {"TCubicKernel", "TLanczosKernel", "TLinearKernel", "THermiteKernel"}) {
    static_cast<TKernelResampler*>(Src.Resampler())->SetKernelClassName(Kernel);
    // Whole coordinates land on a pixel centre, and these kernels must then return pixel (2, 3)
    // unchanged.
    EXPECT_EQ(Src.Resampler()->GetSampleFloat(2, 3), Src.Pixel(2, 3)) << Kernel;
  }
  // A default bitmap has no pixels, and sampling it gives transparent.
  EXPECT_EQ(TBitmap32().Resampler()->GetSampleFloat(0, 0), clTransparent32) << "empty bitmap";
}

}  // namespace
