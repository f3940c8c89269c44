// The vector-instruction helpers of the sampling code against their portable forms, on random
// inputs: every result must be the same to the bit, so that a build without the instructions draws
// the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "raster/resamplers_p.h"

namespace {

std::uint32_t channel(TColor32 C, int Shift) { return (C >> Shift) & 0xFF; }

TEST(SimdFallbacks, PackingPremultipliedSumsMatchesThePortableForm) {
  std::mt19937 Random(2024);
  std::uniform_real_distribution<float> Alpha(0.0f, 300.0f);   // kernels with lobes overshoot 255
  std::uniform_real_distribution<float> Colour(-60.0f, 320.0f);  // and undershoot 0
  for (int I = 0; I < 200000; ++I) {
    const float A = Alpha(Random);
    const Pixel4 P{A, A / 255 * Colour(Random), A / 255 * Colour(Random), A / 255 * Colour(Random)};
    ASSERT_EQ(packPremul(P), packPremulScalar(P)) << P[0] << ' ' << P[1] << ' ' << P[2] << ' ' << P[3];
  }
  // Ties round to even, alpha below half a level gives nothing, the edges of the byte range clamp.
  const Pixel4 Cases[] = {{255, 0.5f, 1.5f, 254.5f},   {255, 2.5f, 3.5f, 127.5f}, {0.49f, 0.4f, 0.3f, 0.2f},
                          {0.5f, 0.5f, 0.25f, 0.0f},   {255, -0.5f, 255.5f, 256}, {400, 800, -1, 399},
                          {1, 1000, 0.001f, 0.00001f}, {0, 0, 0, 0}};
  for (const Pixel4& P : Cases)
    EXPECT_EQ(packPremul(P), packPremulScalar(P)) << P[0] << ' ' << P[1] << ' ' << P[2] << ' ' << P[3];
  EXPECT_EQ(packPremulScalar(Pixel4{255, 0.5f, 1.5f, 254.5f}), 0xFF0002FEu);
}

TEST(SimdFallbacks, PremultipliedColoursComeBackUnchanged) {
  std::mt19937 Random(7);
  for (std::uint32_t A = 1; A <= 255; ++A)
    for (int I = 0; I < 200; ++I) {
      const TColor32 C = (A << 24) | (Random() & 0xFFFFFF);
      ASSERT_EQ(packPremul(premultiplied(C)), C);
      ASSERT_EQ(packPremulScalar(premultiplied(C)), C);
    }
}

TEST(SimdFallbacks, FixedPositionsMatchThePortableForm) {
  std::mt19937 Random(99);
  std::uniform_real_distribution<double> Position(-30000.0, 30000.0);
  std::uniform_int_distribution<std::int64_t> HalfStep(-30000LL * 131072, 30000LL * 131072);
  for (int I = 0; I < 200000; ++I) {
    const double V = Position(Random);
    ASSERT_EQ(fixedPosition(V), fixedPositionScalar(V)) << V;
    const double Tie = double(HalfStep(Random) | 1) / 131072.0;  // exactly half-way between two steps
    ASSERT_EQ(fixedPosition(Tie), fixedPositionScalar(Tie)) << Tie;
  }
  for (double V : {0.0, -0.0, 0.5 / 65536, 1.5 / 65536, -0.5 / 65536, 30000.0, -30000.0})
    EXPECT_EQ(fixedPosition(V), fixedPositionScalar(V)) << V;
  EXPECT_EQ(fixedPositionScalar(2.5 / 65536), 2);
}

// lerpPacked mixes two channels per multiplication; each channel must come out as if mixed alone.
TEST(SimdFallbacks, PackedMixEqualsTheMixOfEachChannel) {
  std::mt19937 Random(5);
  for (int I = 0; I < 2000; ++I) {
    const TColor32 A = Random(), B = Random();
    for (std::uint32_t W = 0; W <= 256; ++W) {
      const TColor32 Mixed = lerpPacked(A, B, W);
      for (int Shift : {0, 8, 16, 24})
        ASSERT_EQ(channel(Mixed, Shift), (channel(A, Shift) * (256 - W) + channel(B, Shift) * W + 128) >> 8)
            << std::hex << A << ' ' << B << std::dec << " weight " << W << " shift " << Shift;
    }
  }
}

}  // namespace
