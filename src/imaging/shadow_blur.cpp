#include "imaging/shadow_blur_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "raster/parallel.h"

namespace {

constexpr int kPasses = 3;
// Rows blurred together by the horizontal passes (a band, transposed so that they advance together).
constexpr int kBand = 64;

float passWeight(const BoxBlurPass& P) { return 1.0f / (2.0f * float(P.L) + 1.0f + 2.0f * P.Alpha); }

// One horizontal pass over K interleaved rows: Src and Dst hold N steps of K values (one per row),
// with zero steps from -(reach) to N - 1 + reach. The sums of all K rows advance together, so the
// inner loops vectorise and no step waits for the one before.
void boxPassInterleaved(const float* __restrict Src, float* __restrict Dst, int N, int K, const BoxBlurPass& P,
                        float Inv) {
  const int L = P.L;
  const float Alpha = P.Alpha;
  float S[kBand] = {};
  for (int J = -L; J <= L; ++J)
    for (int C = 0; C < K; ++C) S[C] += Src[J * K + C];
  for (int I = 0; I < N; ++I) {
    const float* Before = Src + (I - L - 1) * K;
    const float* After = Src + (I + L + 1) * K;
    const float* Leaving = Src + (I - L) * K;
    float* Out = Dst + I * K;
    for (int C = 0; C < K; ++C) {
      Out[C] = (S[C] + Alpha * (Before[C] + After[C])) * Inv;
      S[C] += After[C] - Leaving[C];
    }
  }
}

// Moves K rows of Width values (row after row) into Width steps of K values, or back. Tiles of
// kTile columns keep both sides in cache.
void transposeTiles(float* Rows, float* Steps, int Width, int K, bool ToSteps) {
  constexpr int kTile = 16;
  for (int X0 = 0; X0 < Width; X0 += kTile) {
    const int X1 = std::min(Width, X0 + kTile);
    for (int R = 0; R < K; ++R) {
      float* Row = Rows + std::size_t(R) * Width;
      for (int X = X0; X < X1; ++X) {
        if (ToSteps)
          Steps[X * K + R] = Row[X];
        else
          Row[X] = Steps[X * K + R];
      }
    }
  }
}

// The three horizontal passes over a band of up to kBand rows.
class HorizontalBand {
 public:
  HorizontalBand(int Width, const BoxBlurPass& P, float Inv)
      : FWidth(Width), FPad(P.L + 1), FPass(P), FInv(Inv), FA(std::size_t(Width + 2 * FPad) * kBand), FB(FA.size()) {}

  // Blurs K rows of Width values in place.
  void blur(float* Rows, int K) {
    // Only the padding must be zero; the inside is overwritten by the transposition and every pass.
    for (std::vector<float>* V : {&FA, &FB}) {
      std::fill_n(V->begin(), FPad * K, 0.0f);
      std::fill_n(V->begin() + std::ptrdiff_t(FPad + FWidth) * K, FPad * K, 0.0f);
    }
    float* Src = FA.data() + FPad * K;
    float* Dst = FB.data() + FPad * K;
    transposeTiles(Rows, Src, FWidth, K, true);
    for (int Pass = 0; Pass < kPasses; ++Pass) {
      boxPassInterleaved(Src, Dst, FWidth, K, FPass, FInv);
      std::swap(Src, Dst);
    }
    transposeTiles(Rows, Src, FWidth, K, false);
  }

 private:
  int FWidth, FPad;
  BoxBlurPass FPass;
  float FInv;
  std::vector<float> FA, FB;
};

// One vertical pass that takes rows one at a time. Output row y needs input rows y - L - 1 to
// y + L + 1, so it is ready when input row y + L + 1 arrives; the last 2L + 3 input rows are kept.
class VerticalPass {
 public:
  VerticalPass(int Width, const BoxBlurPass& P, float Inv)
      : FWidth(Width), FPass(P), FInv(Inv), FRing(std::size_t(2 * P.L + 3) * Width, 0.0f), FSum(Width, 0.0f),
        FOut(Width) {}

  // Takes input row J (rows arrive 0, 1, 2, ...); returns the output row J - L - 1 when there is one.
  const float* push(const float* In) {
    const int L = FPass.L, Size = 2 * L + 3;
    const int J = FCount++;
    float* __restrict Slot = row(J % Size);
    std::memcpy(Slot, In, std::size_t(FWidth) * sizeof(float));
    // Rows J - 2L - 2 and J - 2L - 1 share their slots with rows J + 1 and J + 2. Before row 0 they
    // are zero, and so are those slots: nothing has been written there yet.
    const float* __restrict Before = row((J + 1) % Size);
    const float* __restrict Leaving = row((J + 2) % Size);
    float* __restrict Sum = FSum.data();
    float* __restrict Out = FOut.data();
    const float Alpha = FPass.Alpha, Inv = FInv;
    const bool Ready = J >= L + 1;
    // Sum holds the 2L + 1 rows before J: the full window of output row J - L - 1.
    if (Ready)
      for (int X = 0; X < FWidth; ++X) Out[X] = (Sum[X] + Alpha * (Before[X] + Slot[X])) * Inv;
    for (int X = 0; X < FWidth; ++X) Sum[X] += Slot[X] - Leaving[X];
    return Ready ? Out : nullptr;
  }

 private:
  float* row(int I) { return FRing.data() + std::size_t(I) * FWidth; }

  int FWidth;
  BoxBlurPass FPass;
  float FInv;
  std::vector<float> FRing, FSum, FOut;
  int FCount = 0;
};

// Three vertical passes in a row: each output feeds the next pass; rows beyond Height are dropped.
class VerticalCascade {
 public:
  VerticalCascade(int Width, int Height, const BoxBlurPass& P, float Inv, const BlurRowSink& Sink)
      : FHeight(Height), FReady(P.L + 1), FZero(std::size_t(Width), 0.0f), FSink(Sink) {
    for (int I = 0; I < kPasses; ++I) FPasses.emplace_back(Width, P, Inv);
    FDone.assign(kPasses, 0);
  }

  void push(const float* Row) { feed(0, Row); }
  // Rows handed to the sink so far.
  int emitted() const { return FDone.back(); }
  // Pushes the zero rows below the plane through every pass so that all rows come out.
  void finish() {
    for (int Pass = 0; Pass < kPasses; ++Pass)
      for (int I = 0; I < FReady; ++I) feed(Pass, FZero.data());
  }

 private:
  void feed(int Pass, const float* Row) {
    const float* Out = FPasses[std::size_t(Pass)].push(Row);
    if (!Out || FDone[std::size_t(Pass)] >= FHeight) return;
    const int Y = FDone[std::size_t(Pass)]++;
    if (Pass + 1 < kPasses)
      feed(Pass + 1, Out);
    else
      FSink(Y, Out);
  }

  int FHeight, FReady;
  std::vector<float> FZero;
  std::vector<VerticalPass> FPasses;
  std::vector<int> FDone;
  const BlurRowSink& FSink;
};

// The vertical passes in strips of columns side by side: every column is blurred on its own, so
// the strips run in parallel and give the pixels of one cascade over the whole width.
class StripedCascade {
 public:
  StripedCascade(int Width, int Height, const BoxBlurPass& P, float Inv) : FWidth(Width), FHeight(Height) {
    const int Strips = (Width + kStripWidth - 1) / kStripWidth;
    FSinks.reserve(std::size_t(Strips));  // each cascade keeps a reference to its sink
    FStrips.reserve(std::size_t(Strips));
    for (int X0 = 0; X0 < Width; X0 += kStripWidth) {
      const int W = std::min(kStripWidth, Width - X0);
      FSinks.emplace_back([this, X0, W](int Y, const float* Row) {
        std::memcpy(FOut.data() + std::size_t(Y - FFirst) * FWidth + X0, Row, std::size_t(W) * sizeof(float));
      });
      FStrips.emplace_back(W, Height, P, Inv, FSinks.back());
    }
  }

  // Pushes K rows of Width values (row after row) and hands the rows that come out to Sink.
  void push(const float* Rows, int K, const BlurRowSink& Sink) {
    step(K, Sink, [&](VerticalCascade& Strip, int X0) {
      for (int R = 0; R < K; ++R) Strip.push(Rows + std::size_t(R) * FWidth + X0);
    });
  }
  // Hands the remaining rows to Sink.
  void finish(const BlurRowSink& Sink) {
    step(FHeight - FFirst, Sink, [](VerticalCascade& Strip, int) { Strip.finish(); });
  }

 private:
  static constexpr int kStripWidth = 256;

  // Feeds every strip (at most MaxRows rows come out of each), then hands the complete rows on.
  template <class Feed>
  void step(int MaxRows, const BlurRowSink& Sink, const Feed& feed) {
    FOut.resize(std::size_t(std::max(MaxRows, 0)) * FWidth);
    parallelFor(int(FStrips.size()), 1, std::int64_t(MaxRows) * FWidth, [&](int Begin, int End) {
      for (int S = Begin; S < End; ++S) feed(FStrips[std::size_t(S)], S * kStripWidth);
    });
    const int Done = FStrips.front().emitted();
    for (int Y = FFirst; Y < Done; ++Y) Sink(Y, FOut.data() + std::size_t(Y - FFirst) * FWidth);
    FFirst = Done;
  }

  int FWidth, FHeight;
  int FFirst = 0;  // the row at the top of FOut
  std::vector<float> FOut;
  std::vector<BlurRowSink> FSinks;
  std::vector<VerticalCascade> FStrips;
};

// Blurs from this deviation on run at half resolution.
constexpr float kHalfResolutionSigma = 4;
// Variance (in full-resolution pixels squared) that the 2 x 2 average and the bilinear interpolation
// add: a 2-pixel box (1/4) and a tent of half-width 2 (4/6).
constexpr double kResampleVariance = 0.25 + 4.0 / 6.0;

float halfSigma(float Sigma) {
  return float(std::sqrt(std::max(0.0, double(Sigma) * Sigma - kResampleVariance)) / 2.0);
}

// Full-resolution row from a half-resolution one: pixel 2m sits a quarter cell before cell m's centre,
// pixel 2m + 1 a quarter cell after it; cells outside the row are zero.
void upsampleRow(const std::vector<float>& Half, float* Full, int Width) {
  const int N = int(Half.size());
  const float* H = Half.data();
  for (int M = 0; M < N; ++M) {
    const float Before = M > 0 ? H[M - 1] : 0.0f, After = M + 1 < N ? H[M + 1] : 0.0f;
    Full[2 * M] = 0.75f * H[M] + 0.25f * Before;
    if (2 * M + 1 < Width) Full[2 * M + 1] = 0.75f * H[M] + 0.25f * After;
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

void blurRows(int Width, int Height, float Sigma, const BlurRowSource& Source, const BlurRowSink& Sink) {
  if (Width <= 0 || Height <= 0) return;
  if (!(Sigma > 0)) {
    std::vector<float> Row(static_cast<std::size_t>(Width));
    for (int Y = 0; Y < Height; ++Y) {
      Source(Y, Row.data());
      Sink(Y, Row.data());
    }
    return;
  }
  const BoxBlurPass P = boxBlurPassFor(Sigma);
  const float Inv = passWeight(P);
  // A step takes a few bands: their horizontal passes run side by side, then the rows go down the
  // vertical passes strip by strip.
  constexpr int kStepBands = 4;
  std::vector<HorizontalBand> Horizontal(kStepBands, HorizontalBand(Width, P, Inv));
  std::vector<float> Rows(std::size_t(kStepBands) * kBand * std::size_t(Width));
  StripedCascade Vertical(Width, Height, P, Inv);
  for (int Y0 = 0; Y0 < Height; Y0 += kStepBands * kBand) {
    const int K = std::min(kStepBands * kBand, Height - Y0);
    for (int R = 0; R < K; ++R) Source(Y0 + R, Rows.data() + std::size_t(R) * Width);
    parallelFor((K + kBand - 1) / kBand, 1, std::int64_t(K) * Width, [&](int Begin, int End) {
      for (int B = Begin; B < End; ++B)
        Horizontal[std::size_t(B)].blur(Rows.data() + std::size_t(B) * kBand * Width, std::min(kBand, K - B * kBand));
    });
    Vertical.push(Rows.data(), K, Sink);
  }
  Vertical.finish(Sink);
}

void blurPlane(std::vector<float>& Plane, int Width, int Height, float Sigma) {
  const auto Row = [&](int Y) { return Plane.data() + std::size_t(Y) * std::size_t(Width); };
  blurRows(
      Width, Height, Sigma, [&](int Y, float* Out) { std::memcpy(Out, Row(Y), std::size_t(Width) * sizeof(float)); },
      [&](int Y, const float* In) { std::memcpy(Row(Y), In, std::size_t(Width) * sizeof(float)); });
}

int softBlurReach(float Sigma) {
  if (!(Sigma >= kHalfResolutionSigma)) return blurReach(Sigma);
  return 2 * blurReach(halfSigma(Sigma)) + 3;
}

void softBlurRows(int Width, int Height, float Sigma, const BlurRowSource& Source, const BlurRowSink& Sink) {
  if (!(Sigma >= kHalfResolutionSigma)) return blurRows(Width, Height, Sigma, Source, Sink);
  const int HalfW = (Width + 1) / 2, HalfH = (Height + 1) / 2;
  std::vector<float> Upper(std::size_t(Width) + 1, 0.0f), Lower(Upper.size(), 0.0f);
  std::vector<float> Previous(std::size_t(HalfW), 0.0f), Mixed(Previous.size()), Full(std::size_t(Width), 0.0f);
  // Full row Y from half rows Near (weight 3/4) and Far (1/4).
  const auto emit = [&](int Y, const std::vector<float>& Near, const float* Far) {
    for (int M = 0; M < HalfW; ++M) Mixed[std::size_t(M)] = 0.75f * Near[std::size_t(M)] + 0.25f * Far[M];
    upsampleRow(Mixed, Full.data(), Width);
    Sink(Y, Full.data());
  };
  const auto down = [&](int Y, float* Row) {
    Source(2 * Y, Upper.data());
    if (2 * Y + 1 < Height)
      Source(2 * Y + 1, Lower.data());
    else
      std::fill(Lower.begin(), Lower.end(), 0.0f);
    // The spare last entry stays zero and stands for the column past an odd width.
    Upper[std::size_t(Width)] = Lower[std::size_t(Width)] = 0.0f;
    for (int M = 0; M < HalfW; ++M)
      Row[M] = 0.25f * (Upper[2 * std::size_t(M)] + Upper[2 * std::size_t(M) + 1] + Lower[2 * std::size_t(M)] +
                        Lower[2 * std::size_t(M) + 1]);
  };
  std::vector<float> Current(Previous.size());
  const auto up = [&](int K, const float* Row) {
    Current.assign(Row, Row + HalfW);
    if (K >= 1) emit(2 * K - 1, Previous, Row);
    if (2 * K < Height) emit(2 * K, Current, Previous.data());
    Previous.swap(Current);
  };
  blurRows(HalfW, HalfH, halfSigma(Sigma), down, up);
  if (2 * HalfH - 1 < Height) {
    std::fill(Current.begin(), Current.end(), 0.0f);
    emit(2 * HalfH - 1, Previous, Current.data());
  }
}
