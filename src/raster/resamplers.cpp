#include "raster/resamplers.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "raster/parallel.h"
#include "raster/resamplers_p.h"

// ---- point sampling ----

namespace {

struct Unpacked {
  std::uint32_t a, r, g, b;
};
inline Unpacked unpack(TColor32 C) { return {C >> 24, (C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF}; }

// Bilinear mix of four pixels with 8-bit weights Fx, Fy (0..256).
TColor32 mixFour(TColor32 C00, TColor32 C10, TColor32 C01, TColor32 C11, std::uint32_t Fx, std::uint32_t Fy) {
  const std::uint32_t A00 = C00 >> 24;
  if (A00 == C10 >> 24 && A00 == C01 >> 24 && A00 == C11 >> 24)
    return lerpPacked(lerpPacked(C00, C10, Fx), lerpPacked(C01, C11, Fx), Fy);
  const std::uint32_t W[4] = {(256 - Fx) * (256 - Fy), Fx * (256 - Fy), (256 - Fx) * Fy, Fx * Fy};
  const Unpacked P[4] = {unpack(C00), unpack(C10), unpack(C01), unpack(C11)};
  std::uint64_t A = 0, R = 0, G = 0, B = 0;
  for (int I = 0; I < 4; ++I) {
    const std::uint64_t Wa = std::uint64_t(W[I]) * P[I].a;
    A += Wa;
    R += Wa * P[I].r;
    G += Wa * P[I].g;
    B += Wa * P[I].b;
  }
  if (A == 0) return 0;
  const std::uint64_t Half = A / 2;
  return std::uint32_t(((A + 0x8000) >> 16) << 24) | std::uint32_t(((R + Half) / A) << 16) |
         std::uint32_t(((G + Half) / A) << 8) | std::uint32_t((B + Half) / A);
}

}  // namespace

TColor32 sampleLinearFixed(const TBitmap32& Src, std::int32_t X, std::int32_t Y, TPixelAccessMode Mode) {
  // Weights in 1/256 steps, rounded to nearest (a position a hair below a pixel centre is that centre).
  X += 0x80;
  Y += 0x80;
  const int X0 = X >> 16, Y0 = Y >> 16;
  const std::uint32_t Fx = std::uint32_t((X >> 8) & 0xFF), Fy = std::uint32_t((Y >> 8) & 0xFF);
  if (X0 >= 0 && Y0 >= 0 && X0 + 1 < Src.Width() && Y0 + 1 < Src.Height()) {
    const TColor32* P = Src.ScanLine(Y0) + X0;
    const TColor32* Q = P + Src.Width();
    return mixFour(P[0], P[1], Q[0], Q[1], Fx, Fy);
  }
  return mixFour(pixelAt(Src, X0, Y0, Mode), pixelAt(Src, X0 + 1, Y0, Mode), pixelAt(Src, X0, Y0 + 1, Mode),
                 pixelAt(Src, X0 + 1, Y0 + 1, Mode), Fx, Fy);
}

namespace {

bool hasPixels(const TBitmap32* Bitmap) { return Bitmap && !Bitmap->Empty(); }

// Brings a sample position into a range where the access mode reads the same pixels as at the
// original position and the arithmetic cannot overflow: wrapped positions are reduced modulo the
// extent, others are clamped to Margin pixels beyond the edges (further out every tap reads the
// same edge pixel). False for a non-finite position.
bool normalisePosition(double& V, int Extent, TPixelAccessMode Mode, double Margin) {
  if (!std::isfinite(V)) return false;
  V = Mode == pamWrap ? std::fmod(V, double(Extent)) : std::clamp(V, -Margin, Extent - 1 + Margin);
  return true;
}

// The attached bitmap when it has pixels and (X, Y) is usable, else nullptr.
const TBitmap32* sampleSource(const TCustomResampler& R, double& X, double& Y, double Margin) {
  const TBitmap32* B = R.Bitmap();
  if (!hasPixels(B)) return nullptr;
  if (!normalisePosition(X, B->Width(), R.PixelAccessMode(), Margin) ||
      !normalisePosition(Y, B->Height(), R.PixelAccessMode(), Margin))
    return nullptr;
  return B;
}

TColor32 sampleBilinear(const TCustomResampler& R, double X, double Y) {
  const TBitmap32* B = sampleSource(R, X, Y, 2);
  return B ? sampleLinearFixed(*B, toFixed(X), toFixed(Y), R.PixelAccessMode()) : clTransparent32;
}

}  // namespace

TColor32 TNearestResampler::GetSampleFloat(double X, double Y) const {
  const TBitmap32* B = sampleSource(*this, X, Y, 2);
  if (!B) return clTransparent32;
  return pixelAt(*B, int(std::floor(X + 0.5)), int(std::floor(Y + 0.5)), PixelAccessMode());
}

TColor32 TLinearResampler::GetSampleFloat(double X, double Y) const { return sampleBilinear(*this, X, Y); }

TColor32 TDraftResampler::GetSampleFloat(double X, double Y) const { return sampleBilinear(*this, X, Y); }

KernelSampler::KernelSampler(const TCustomKernel& Kernel)
    : FRadius(std::max(1, int(std::ceil(Kernel.Width())))), FWeights(std::size_t(256 * 2 * FRadius)) {
  const int Taps = 2 * FRadius;
  for (int Phase = 0; Phase < 256; ++Phase) {
    float* Row = &FWeights[std::size_t(Phase * Taps)];
    const double F = Phase / 256.0;
    double Sum = 0;
    for (int T = 0; T < Taps; ++T) Sum += Row[T] = float(Kernel.Filter(T - FRadius + 1 - F));
    if (!(std::abs(Sum) > 1e-6)) {  // nothing under the kernel: the nearest pixel
      std::fill(Row, Row + Taps, 0.0f);
      Row[FRadius - 1 + (Phase >= 128 ? 1 : 0)] = 1.0f;
      continue;
    }
    for (int T = 0; T < Taps; ++T) Row[T] = float(Row[T] / Sum);
  }
}

TColor32 KernelSampler::sample(const TBitmap32& Src, std::int32_t X, std::int32_t Y, TPixelAccessMode Mode) const {
  X += 0x80;  // phases rounded to the nearest 1/256
  Y += 0x80;
  const int Taps = 2 * FRadius;
  const int X0 = (X >> 16) - FRadius + 1, Y0 = (Y >> 16) - FRadius + 1;
  const float* Wx = &FWeights[std::size_t(((X >> 8) & 0xFF) * Taps)];
  const float* Wy = &FWeights[std::size_t(((Y >> 8) & 0xFF) * Taps)];
  const bool Inside = X0 >= 0 && Y0 >= 0 && X0 + Taps <= Src.Width() && Y0 + Taps <= Src.Height();
  Pixel4 Sum{};
  for (int J = 0; J < Taps; ++J) {
    if (Wy[J] == 0) continue;
    Pixel4 Row{};
    const TColor32* Line = Inside ? Src.ScanLine(Y0 + J) + X0 : nullptr;
    for (int I = 0; I < Taps; ++I) Row += Wx[I] * premultiplied(Line ? Line[I] : pixelAt(Src, X0 + I, Y0 + J, Mode));
    Sum += Wy[J] * Row;
  }
  return packPremul(Sum);
}

KernelRowSampler::KernelRowSampler(const KernelSampler& Kernel, const std::vector<std::int32_t>& Columns)
    : FKernel(Kernel), FTaps(2 * Kernel.Radius()), FFirst(Columns.size()), FPhase(Columns.size()) {
  int Lo = 0, Hi = -1;
  for (std::size_t I = 0; I < Columns.size(); ++I) {
    const std::int32_t X = Columns[I] + 0x80;  // phases rounded to the nearest 1/256, as sample() does
    FFirst[I] = (X >> 16) - Kernel.Radius() + 1;
    FPhase[I] = (X >> 8) & 0xFF;
    Lo = I == 0 ? FFirst[I] : std::min(Lo, FFirst[I]);
    Hi = I == 0 ? FFirst[I] : std::max(Hi, FFirst[I]);
  }
  FLo = Lo;
  FSource.resize(Columns.empty() ? 0 : std::size_t(Hi - Lo + FTaps));
  FRing.resize(std::size_t(FTaps) * Columns.size());
  FRingRow.assign(std::size_t(FTaps), std::numeric_limits<int>::min());
  FTapRows.resize(std::size_t(FTaps));
  FTapWeights.resize(std::size_t(FTaps));
}

const KernelRowSampler::Mix* KernelRowSampler::filteredRow(const TBitmap32& Src, int Y, TPixelAccessMode Mode) {
  const std::size_t Slot = std::size_t(((Y % FTaps) + FTaps) % FTaps);
  Mix* Filtered = &FRing[Slot * FFirst.size()];
  if (FRingRow[Slot] == Y) return Filtered;
  FRingRow[Slot] = Y;
  const bool RowInside = Y >= 0 && Y < Src.Height();
  const TColor32* Line = RowInside ? Src.ScanLine(Y) : nullptr;
  for (std::size_t I = 0; I < FSource.size(); ++I) {
    const int X = FLo + int(I);
    FSource[I] = premultiplied(RowInside && X >= 0 && X < Src.Width() ? Line[X] : pixelAt(Src, X, Y, Mode));
  }
  for (std::size_t K = 0; K < FFirst.size(); ++K) {
    const float* Wx = FKernel.Weights(FPhase[K]);
    const Mix* Taps = &FSource[std::size_t(FFirst[K] - FLo)];
    Mix Row{};
    for (int I = 0; I < FTaps; ++I) Row += Wx[I] * Taps[I];
    Filtered[K] = Row;
  }
  return Filtered;
}

void KernelRowSampler::row(const TBitmap32& Src, std::int32_t Y, TPixelAccessMode Mode, TColor32* Out) {
  if (FFirst.empty()) return;
  Y += 0x80;
  const int Top = (Y >> 16) - FKernel.Radius() + 1;
  const float* Wy = FKernel.Weights((Y >> 8) & 0xFF);
  std::size_t Used = 0;  // rows under a zero weight are skipped, as sample() skips them
  for (int J = 0; J < FTaps; ++J) {
    if (Wy[J] == 0) continue;
    FTapRows[Used] = filteredRow(Src, Top + J, Mode);
    FTapWeights[Used++] = Wy[J];
  }
  for (std::size_t K = 0; K < FFirst.size(); ++K) {
    Mix Sum{};
    for (std::size_t J = 0; J < Used; ++J) Sum += FTapWeights[J] * FTapRows[J][K];
    Out[K] = packPremul(Sum);
  }
}

TKernelResampler::TKernelResampler()
    : FKernel(std::make_unique<TBoxKernel>()), FSampler(std::make_unique<KernelSampler>(*FKernel)) {}

TKernelResampler::TKernelResampler(const TKernelResampler& Other)
    : TCustomResampler(Other),
      FKernel(Other.FKernel->Clone()),
      FSampler(std::make_unique<KernelSampler>(*Other.FSampler)) {}

TKernelResampler::~TKernelResampler() = default;

void TKernelResampler::SetKernel(std::unique_ptr<TCustomKernel> Value) {
  if (!Value) return;
  FKernel = std::move(Value);
  FSampler = std::make_unique<KernelSampler>(*FKernel);
}

bool TKernelResampler::SetKernelClassName(const QString& ClassName) {
  auto Kernel = createKernel(ClassName);
  if (!Kernel) return false;
  SetKernel(std::move(Kernel));
  return true;
}

TColor32 TKernelResampler::GetSampleFloat(double X, double Y) const {
  const TBitmap32* B = sampleSource(*this, X, Y, FKernel->Width() + 1);
  return B ? FSampler->sample(*B, toFixed(X), toFixed(Y), PixelAccessMode()) : clTransparent32;
}

// ---- stretched draws ----

namespace {

// Source index (within [SrcStart, SrcStart + SrcLen)) of the pixel whose centre is nearest to the
// centre of destination pixel D.
inline int nearestIndex(int D, int DstLen, int SrcStart, int SrcLen) {
  return SrcStart + int((std::int64_t(2 * D + 1) * SrcLen) / (std::int64_t(2) * DstLen));
}

// Weights of one axis: for each destination pixel of the clipped span, the source taps inside the
// source span and their weights, normalised over those taps (so edges neither darken nor repeat).
struct AxisWeights {
  std::vector<int> first;  // offset into index/weight of each destination pixel; size = count + 1
  std::vector<int> index;
  std::vector<float> weight;
};

// DstStart/DstLen: the whole destination span; ClipStart/ClipEnd: the part to compute.
AxisWeights buildWeights(const TCustomKernel& Kernel, int DstStart, int DstLen, int ClipStart, int ClipEnd,
                         int SrcStart, int SrcLen) {
  AxisWeights A;
  const double Scale = double(SrcLen) / DstLen;
  const double Widen = std::max(Scale, 1.0);  // widen the kernel when shrinking
  const double Radius = Kernel.Width() * Widen;
  A.first.push_back(0);
  for (int D = ClipStart; D < ClipEnd; ++D) {
    const double Centre = SrcStart + (D - DstStart + 0.5) * Scale - 0.5;
    const int Lo = int(std::ceil(Centre - Radius)), Hi = int(std::floor(Centre + Radius));
    const std::size_t Begin = A.weight.size();
    double Sum = 0;
    for (int J = std::max(Lo, SrcStart); J <= std::min(Hi, SrcStart + SrcLen - 1); ++J) {
      const double W = Kernel.Filter((J - Centre) / Widen);
      if (W == 0) continue;
      A.index.push_back(J);
      A.weight.push_back(float(W));
      Sum += W;
    }
    if (!(Sum > 1e-6)) {  // no usable taps (a kernel narrower than their spacing): take the nearest pixel
      A.index.resize(Begin);
      A.weight.resize(Begin);
      A.index.push_back(nearestIndex(D - DstStart, DstLen, SrcStart, SrcLen));
      A.weight.push_back(1.0f);
    } else {
      for (std::size_t I = Begin; I < A.weight.size(); ++I) A.weight[I] = float(A.weight[I] / Sum);
    }
    A.first.push_back(int(A.weight.size()));
  }
  return A;
}

// Two-pass separable resampling: every source row that is needed is filtered horizontally once
// (kept in a small ring of rows), then each destination row is the weighted sum of its rows.
// Colours are accumulated premultiplied so that transparent pixels do not darken their neighbours.
class SeparableResampler {
 public:
  SeparableResampler(const TBitmap32& Src, const QRect& SrcRect, const AxisWeights& Horz, const AxisWeights& Vert,
                     int Width)
      : FSrc(Src), FSrcRect(SrcRect), FHorz(Horz), FVert(Vert), FWidth(Width) {
    int MaxSpan = 1;
    for (std::size_t D = 0; D + 1 < FVert.first.size(); ++D) {
      const auto Begin = FVert.index.begin() + FVert.first[D], End = FVert.index.begin() + FVert.first[D + 1];
      MaxSpan = std::max(MaxSpan, *std::max_element(Begin, End) - *std::min_element(Begin, End) + 1);
    }
    FRing.assign(std::size_t(MaxSpan) * FWidth, Pixel4{});
    FRingRow.assign(std::size_t(MaxSpan), -1);
    FSrcRow.resize(std::size_t(SrcRect.width()));
    FTapRows.resize(std::size_t(MaxSpan));
  }

  // Destination row D (relative to the clipped span) as colours.
  void row(int D, TColor32* Out) {
    // The taps of one row are consecutive source rows, fewer than the ring holds: all stay cached
    // while the row is summed, one pixel at a time.
    const int First = FVert.first[D], Taps = FVert.first[D + 1] - First;
    for (int T = 0; T < Taps; ++T) FTapRows[std::size_t(T)] = horizontalRow(FVert.index[First + T]);
    const float* Weight = &FVert.weight[First];
    for (int X = 0; X < FWidth; ++X) {
      Pixel4 Sum = Weight[0] * FTapRows[0][X];  // every destination pixel has at least one tap
      for (int T = 1; T < Taps; ++T) Sum += Weight[T] * FTapRows[std::size_t(T)][X];
      Out[X] = packPremul(Sum);
    }
  }

 private:
  const Pixel4* horizontalRow(int SrcY) {
    const std::size_t Slot = std::size_t(SrcY) % FRingRow.size();
    Pixel4* Out = &FRing[Slot * FWidth];
    if (FRingRow[Slot] == SrcY) return Out;
    FRingRow[Slot] = SrcY;
    loadSourceRow(SrcY);
    const Pixel4* Src = FSrcRow.data() - FSrcRect.left();
    const float* Weight = FHorz.weight.data();
    const int* Index = FHorz.index.data();
    for (int X = 0; X < FWidth; ++X) {
      // Two partial sums halve the chain of dependent additions.
      Pixel4 Even{}, Odd{};
      int T = FHorz.first[X];
      const int End = FHorz.first[X + 1];
      for (; T + 1 < End; T += 2) {
        Even += Weight[T] * Src[Index[T]];
        Odd += Weight[T + 1] * Src[Index[T + 1]];
      }
      if (T < End) Even += Weight[T] * Src[Index[T]];
      Out[X] = Even + Odd;
    }
    return Out;
  }

  void loadSourceRow(int SrcY) {
    const TColor32* Line = FSrc.ScanLine(SrcY) + FSrcRect.left();
    for (int X = 0, N = FSrcRect.width(); X < N; ++X) {
      FSrcRow[std::size_t(X)] = premultiplied(Line[X]);
    }
  }

  const TBitmap32& FSrc;
  QRect FSrcRect;
  const AxisWeights& FHorz;
  const AxisWeights& FVert;
  int FWidth;
  std::vector<Pixel4> FRing;
  std::vector<int> FRingRow;
  std::vector<Pixel4> FSrcRow;
  std::vector<const Pixel4*> FTapRows;
};

void resampleSeparable(const TCustomKernel& KernelX, const TCustomKernel& KernelY, TBitmap32& Dst,
                       const QRect& DstRect, const QRect& DstClip, const TBitmap32& Src, const QRect& SrcRect,
                       const DrawState& State) {
  const AxisWeights Horz = buildWeights(KernelX, DstRect.left(), DstRect.width(), DstClip.left(),
                                        DstClip.right() + 1, SrcRect.left(), SrcRect.width());
  const AxisWeights Vert = buildWeights(KernelY, DstRect.top(), DstRect.height(), DstClip.top(),
                                        DstClip.bottom() + 1, SrcRect.top(), SrcRect.height());
  // Each band of rows has its own ring of filtered rows; a row's value does not depend on what the
  // ring held before, so bands give the same pixels as one pass.
  parallelRows(DstClip.height(), DstClip.width(), [&](int Begin, int End) {
    SeparableResampler Engine(Src, SrcRect, Horz, Vert, DstClip.width());
    std::vector<TColor32> Line(std::size_t(DstClip.width()));
    for (int D = Begin; D < End; ++D) {
      Engine.row(D, Line.data());
      State.combineLine(Line.data(), Dst.ScanLine(DstClip.top() + D) + DstClip.left(), DstClip.width());
    }
  });
}

}  // namespace

void TNearestResampler::Resample(TBitmap32& Dst, const QRect& DstRect, const QRect& DstClip, const TBitmap32& Src,
                                 const QRect& SrcRect, const DrawState& State) const {
  std::vector<int> Columns(std::size_t(DstClip.width()));
  for (int X = DstClip.left(); X <= DstClip.right(); ++X)
    Columns[std::size_t(X - DstClip.left())] = nearestIndex(X - DstRect.left(), DstRect.width(), SrcRect.left(), SrcRect.width());
  parallelRows(DstClip.height(), DstClip.width(), [&](int Begin, int End) {
    std::vector<TColor32> Line(Columns.size());
    for (int Y = DstClip.top() + Begin; Y < DstClip.top() + End; ++Y) {
      const TColor32* SrcLine =
          Src.ScanLine(nearestIndex(Y - DstRect.top(), DstRect.height(), SrcRect.top(), SrcRect.height()));
      for (std::size_t I = 0; I < Columns.size(); ++I) Line[I] = SrcLine[Columns[I]];
      State.combineLine(Line.data(), Dst.ScanLine(Y) + DstClip.left(), DstClip.width());
    }
  });
}

void TLinearResampler::Resample(TBitmap32& Dst, const QRect& DstRect, const QRect& DstClip, const TBitmap32& Src,
                                const QRect& SrcRect, const DrawState& State) const {
  const TLinearKernel Kernel;
  resampleSeparable(Kernel, Kernel, Dst, DstRect, DstClip, Src, SrcRect, State);
}

void TDraftResampler::Resample(TBitmap32& Dst, const QRect& DstRect, const QRect& DstClip, const TBitmap32& Src,
                               const QRect& SrcRect, const DrawState& State) const {
  const TBoxKernel Box;
  const TLinearKernel Linear;
  const auto pick = [&](int SrcLen, int DstLen) -> const TCustomKernel& {
    return SrcLen > DstLen ? static_cast<const TCustomKernel&>(Box) : Linear;
  };
  resampleSeparable(pick(SrcRect.width(), DstRect.width()), pick(SrcRect.height(), DstRect.height()), Dst, DstRect,
                    DstClip, Src, SrcRect, State);
}

void TKernelResampler::Resample(TBitmap32& Dst, const QRect& DstRect, const QRect& DstClip, const TBitmap32& Src,
                                const QRect& SrcRect, const DrawState& State) const {
  resampleSeparable(*FKernel, *FKernel, Dst, DstRect, DstClip, Src, SrcRect, State);
}

// ---- registry ----

namespace {

using ResamplerFactory = std::function<std::unique_ptr<TCustomResampler>()>;

template <class R>
std::pair<QString, ResamplerFactory> entry() {
  return {QString::fromLatin1(R::Name), [] { return std::make_unique<R>(); }};
}

const std::vector<std::pair<QString, ResamplerFactory>>& registry() {
  static const std::vector<std::pair<QString, ResamplerFactory>> Resamplers = {
      entry<TNearestResampler>(), entry<TLinearResampler>(), entry<TDraftResampler>(), entry<TKernelResampler>()};
  return Resamplers;
}

}  // namespace

std::unique_ptr<TCustomResampler> createResampler(const QString& ClassName) {
  for (const auto& [Name, Factory] : registry())
    if (Name == ClassName) return Factory();
  return nullptr;
}

QStringList resamplerClassNames() {
  QStringList Names;
  for (const auto& Entry : registry()) Names << Entry.first;
  return Names;
}
