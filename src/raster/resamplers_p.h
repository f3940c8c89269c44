// Sampling helpers of the raster library, shared by the resamplers and the transformations: pixel
// reads through an access mode, 16.16 fixed-point positions, premultiplied four-channel sums and the
// tabulated kernel samplers. Internal: included by the raster sources and their tests only.
//
// Where a helper has a vector-instruction form, its portable form sits beside it under the same
// name with "Scalar" appended, so that tests can compare the two in any build.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/resamplers.h"

// Pixel (X, Y) of a non-empty bitmap read through an access mode (see resamplers.h).
inline TColor32 pixelAt(const TBitmap32& Src, int X, int Y, TPixelAccessMode Mode) {
  const int W = Src.Width(), H = Src.Height();
  if (X >= 0 && Y >= 0 && X < W && Y < H) return Src.Pixel(X, Y);
  if (Mode == pamWrap) {
    X %= W;
    Y %= H;
    return Src.Pixel(X < 0 ? X + W : X, Y < 0 ? Y + H : Y);
  }
  const TColor32 Edge = Src.Pixel(std::clamp(X, 0, W - 1), std::clamp(Y, 0, H - 1));
  return Mode == pamTransparentEdge ? Edge & 0x00FFFFFFu : Edge;
}

// Nearest pixel at a 16.16 fixed-point position in pixel-centre coordinates.
inline TColor32 sampleNearestFixed(const TBitmap32& Src, std::int32_t X, std::int32_t Y, TPixelAccessMode Mode) {
  return pixelAt(Src, (X + 0x8000) >> 16, (Y + 0x8000) >> 16, Mode);
}

// Mix of two pixels, all four channels, weight W (0..256) for B, rounded; two channels per multiply.
inline TColor32 lerpPacked(TColor32 A, TColor32 B, std::uint32_t W) {
  const std::uint32_t V = 256 - W;
  const std::uint32_t RB = (((A & 0x00FF00FFu) * V + (B & 0x00FF00FFu) * W + 0x00800080u) >> 8) & 0x00FF00FFu;
  const std::uint32_t AG = (((A >> 8) & 0x00FF00FFu) * V + ((B >> 8) & 0x00FF00FFu) * W + 0x00800080u) & 0xFF00FF00u;
  return AG | RB;
}

// Bilinear sample at a 16.16 fixed-point position in pixel-centre coordinates. Neighbours of equal
// alpha are mixed channel by channel; otherwise colours are weighted by their alpha, so transparent
// neighbours do not darken the result.
TColor32 sampleLinearFixed(const TBitmap32& Src, std::int32_t X, std::int32_t Y, TPixelAccessMode Mode);

// 16.16 fixed point of a real coordinate, saturated to a range that cannot overflow the arithmetic.
inline std::int32_t toFixed(double V) {
  return std::int32_t(std::lrint(std::clamp(V, -30000.0, 30000.0) * 65536.0));
}

// toFixed of a position already within the bitmap's margins (|V| <= 30000), converted in the current
// rounding mode (to nearest, ties to even) without a library call.
inline std::int32_t fixedPositionScalar(double V) { return toFixed(V); }
inline std::int32_t fixedPosition(double V) {
#if defined(__SSE2__)
  return _mm_cvtsd_si32(_mm_set_sd(V * 65536.0));
#else
  return fixedPositionScalar(V);
#endif
}

// Four premultiplied channels (alpha, red, green, blue: colours scaled by alpha / 255) processed
// together, and the conversions.
using Pixel4 = float __attribute__((vector_size(16)));

inline Pixel4 premultiplied(TColor32 C) {
  const Pixel4 Colour = {255.0f, float((C >> 16) & 0xFF), float((C >> 8) & 0xFF), float(C & 0xFF)};
  return Colour * (float(C >> 24) * (1.0f / 255));
}

// The straight channels of a premultiplied sum whose alpha is at least half a level, unrounded.
inline Pixel4 straightened(Pixel4 P) {
  const float K = 255.0f / P[0];
  return P * Pixel4{1.0f, K, K, K};
}

// A premultiplied sum back to a straight colour: channels 0..255, rounded to nearest with ties to
// even (the default rounding mode); nothing below half a level of alpha.
inline TColor32 packPremulScalar(Pixel4 P) {
  if (P[0] < 0.5f) return 0;
  const Pixel4 Straight = straightened(P);
  const auto byte = [](float V) { return std::uint32_t(std::nearbyint(std::clamp(V, 0.0f, 255.0f))); };
  return (byte(Straight[0]) << 24) | (byte(Straight[1]) << 16) | (byte(Straight[2]) << 8) | byte(Straight[3]);
}

inline TColor32 packPremul(Pixel4 P) {
#if defined(__SSE2__)
  if (P[0] < 0.5f) return 0;
  const Pixel4 Straight = straightened(P);
  // Lanes reversed to blue, green, red, alpha (the bytes of a TColor32), rounded, then narrowed with
  // saturation, which clamps to 0..255.
  const __m128 Bgra = _mm_shuffle_ps(Straight, Straight, _MM_SHUFFLE(0, 1, 2, 3));
  const __m128i Words = _mm_packs_epi32(_mm_cvtps_epi32(Bgra), _mm_setzero_si128());
  return TColor32(_mm_cvtsi128_si32(_mm_packus_epi16(Words, Words)));
#else
  return packPremulScalar(P);
#endif
}

// A kernel's weights tabulated at 256 sub-pixel phases, for point samples at 16.16 fixed-point
// positions (pixel-centre coordinates): no kernel evaluation per sample.
class KernelSampler {
 public:
  explicit KernelSampler(const TCustomKernel& Kernel);
  // Kernel-weighted, alpha-weighted mix of the taps around (X, Y), read through the access mode.
  TColor32 sample(const TBitmap32& Src, std::int32_t X, std::int32_t Y, TPixelAccessMode Mode) const;

  int Radius() const { return FRadius; }
  // The 2 * Radius() tap weights of a phase (0 to 255, in 1/256 of a pixel).
  const float* Weights(int Phase) const { return &FWeights[std::size_t(Phase * 2 * FRadius)]; }

 private:
  int FRadius;                  // taps run from -FRadius + 1 to FRadius around the pixel below
  std::vector<float> FWeights;  // 256 phases x 2 * FRadius taps, each phase summing to 1
};

// Rows of kernel samples where every row samples the same source columns (axis-aligned draws): each
// source row is filtered along x once, for every column, and kept while the next destination rows
// need it; a destination row then only mixes its few filtered rows. The sums are formed in the
// order KernelSampler::sample forms them, so the samples are the same.
class KernelRowSampler {
 public:
  // Columns: 16.16 fixed-point x positions (pixel-centre coordinates), one per sample of a row.
  KernelRowSampler(const KernelSampler& Kernel, const std::vector<std::int32_t>& Columns);
  // The samples of one row at the 16.16 position Y into Out (one per column), read through Mode.
  void row(const TBitmap32& Src, std::int32_t Y, TPixelAccessMode Mode, TColor32* Out);

 private:
  using Mix = Pixel4;
  const Mix* filteredRow(const TBitmap32& Src, int Y, TPixelAccessMode Mode);

  const KernelSampler& FKernel;
  int FTaps;
  std::vector<int> FFirst;     // first source column of each sample's taps
  std::vector<int> FPhase;     // horizontal phase of each sample
  int FLo = 0;                 // first source column any tap reads
  std::vector<Mix> FSource;    // one source row, premultiplied, from column FLo on
  std::vector<Mix> FRing;      // FTaps filtered rows of one value per column
  std::vector<int> FRingRow;   // the source row each slot holds
  std::vector<const Mix*> FTapRows;  // the rows and weights of the row being sampled
  std::vector<float> FTapWeights;
};
