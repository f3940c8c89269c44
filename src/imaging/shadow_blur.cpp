#include "imaging/shadow_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kPasses = 3;
// Columns blurred together by the vertical passes: a strip of the plane that stays in cache.
constexpr int kStrip = 64;

float passWeight(const BoxBlurPass& P) { return 1.0f / (2.0f * float(P.L) + 1.0f + 2.0f * P.Alpha); }

// One pass along a line. Src and Dst are readable and zero from index -(reach) to N - 1 + reach.
void boxPassLine(const float* Src, float* Dst, int N, const BoxBlurPass& P, float Inv) {
  const int L = P.L;
  float S = 0;
  for (int J = -L; J <= L; ++J) S += Src[J];
  for (int I = 0; I < N; ++I) {
    Dst[I] = (S + P.Alpha * (Src[I - L - 1] + Src[I + L + 1])) * Inv;
    S += Src[I + L + 1] - Src[I - L];
  }
}

// One pass down K interleaved columns: Src and Dst hold rows of K values, zero rows from -(reach) to
// N - 1 + reach. Sums of all K columns advance together (the inner loops vectorise).
void boxPassColumns(const float* Src, float* Dst, int N, int K, const BoxBlurPass& P, float Inv) {
  const int L = P.L;
  float S[kStrip] = {};
  for (int J = -L; J <= L; ++J)
    for (int C = 0; C < K; ++C) S[C] += Src[J * K + C];
  for (int I = 0; I < N; ++I) {
    const float* Before = Src + (I - L - 1) * K;
    const float* After = Src + (I + L + 1) * K;
    const float* Leaving = Src + (I - L) * K;
    float* Out = Dst + I * K;
    for (int C = 0; C < K; ++C) {
      Out[C] = (S[C] + P.Alpha * (Before[C] + After[C])) * Inv;
      S[C] += After[C] - Leaving[C];
    }
  }
}

void blurRows(std::vector<float>& Plane, int Width, int Height, const BoxBlurPass& P, float Inv) {
  const int Pad = P.L + 1;
  std::vector<float> A(std::size_t(Width + 2 * Pad)), B(A.size());
  for (int Y = 0; Y < Height; ++Y) {
    float* Row = Plane.data() + std::size_t(Y) * std::size_t(Width);
    std::memcpy(A.data() + Pad, Row, std::size_t(Width) * sizeof(float));
    float* Src = A.data() + Pad;
    float* Dst = B.data() + Pad;
    for (int Pass = 0; Pass < kPasses; ++Pass) {
      boxPassLine(Src, Dst, Width, P, Inv);
      std::swap(Src, Dst);
    }
    std::memcpy(Row, Src, std::size_t(Width) * sizeof(float));
  }
}

void blurColumns(std::vector<float>& Plane, int Width, int Height, const BoxBlurPass& P, float Inv) {
  const int Pad = P.L + 1;
  std::vector<float> A(std::size_t(Height + 2 * Pad) * kStrip), B(A.size());
  for (int X0 = 0; X0 < Width; X0 += kStrip) {
    const int K = std::min(kStrip, Width - X0);
    float* Src = A.data() + Pad * K;
    float* Dst = B.data() + Pad * K;
    // The padding rows of both buffers must be zero for this strip width.
    std::fill(A.begin(), A.end(), 0.0f);
    std::fill(B.begin(), B.end(), 0.0f);
    for (int Y = 0; Y < Height; ++Y)
      std::memcpy(Src + Y * K, Plane.data() + std::size_t(Y) * Width + X0, std::size_t(K) * sizeof(float));
    for (int Pass = 0; Pass < kPasses; ++Pass) {
      boxPassColumns(Src, Dst, Height, K, P, Inv);
      std::swap(Src, Dst);
    }
    for (int Y = 0; Y < Height; ++Y)
      std::memcpy(Plane.data() + std::size_t(Y) * Width + X0, Src + Y * K, std::size_t(K) * sizeof(float));
  }
}

}  // namespace

BoxBlurPass boxBlurPassFor(float Sigma) {
  BoxBlurPass P;
  if (!(Sigma > 0)) return P;
  // Variance of one pass; an integer box of radius L has L(L+1)/3, the end weights add the rest.
  const double V = double(Sigma) * Sigma / kPasses;
  P.L = int(std::floor((std::sqrt(1.0 + 12.0 * V) - 1.0) / 2.0));
  const double L = P.L;
  const double Alpha = (2 * L + 1) * (L * (L + 1) / 3.0 - V) / (2.0 * (V - (L + 1) * (L + 1)));
  P.Alpha = float(std::clamp(Alpha, 0.0, 0.999999));
  return P;
}

int blurReach(float Sigma) { return Sigma > 0 ? kPasses * boxBlurPassFor(Sigma).reach() : 0; }

void blurPlane(std::vector<float>& Plane, int Width, int Height, float Sigma) {
  if (!(Sigma > 0) || Width <= 0 || Height <= 0) return;
  const BoxBlurPass P = boxBlurPassFor(Sigma);
  const float Inv = passWeight(P);
  blurRows(Plane, Width, Height, P, Inv);
  blurColumns(Plane, Width, Height, P, Inv);
}
