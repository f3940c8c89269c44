#include "raster/transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "raster/blend.h"
#include "raster/parallel.h"
#include "raster/resamplers.h"
#include "raster/resamplers_p.h"

// ---- TTransformation ----

QPointF TTransformation::Transform(double X, double Y) const {
  // Solve ReverseTransform(P) = (X, Y) with Newton steps and a finite-difference Jacobian.
  constexpr double H = 1e-3;
  QPointF P(X, Y);
  for (int Step = 0; Step < 30; ++Step) {
    const QPointF F = ReverseTransform(P.x(), P.y()) - QPointF(X, Y);
    if (std::abs(F.x()) < 1e-7 && std::abs(F.y()) < 1e-7) break;
    const QPointF Dx = (ReverseTransform(P.x() + H, P.y()) - ReverseTransform(P.x() - H, P.y())) / (2 * H);
    const QPointF Dy = (ReverseTransform(P.x(), P.y() + H) - ReverseTransform(P.x(), P.y() - H)) / (2 * H);
    const double Det = Dx.x() * Dy.y() - Dy.x() * Dx.y();
    if (std::abs(Det) < 1e-12) break;
    P -= QPointF((Dy.y() * F.x() - Dy.x() * F.y()) / Det, (Dx.x() * F.y() - Dx.y() * F.x()) / Det);
  }
  return P;
}

void TTransformation::ReverseTransformRow(int X0, int Y, int Count, double* U, double* V) const {
  for (int I = 0; I < Count; ++I) {
    const QPointF P = ReverseTransform(X0 + I + 0.5, Y + 0.5);
    U[I] = P.x();
    V[I] = P.y();
  }
}

// ---- TAffineTransformation ----

void TAffineTransformation::Clear() {
  const TMatrix Identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  SetMatrix(Identity);
}

void TAffineTransformation::SetMatrix(const TMatrix& Value) { std::memcpy(FMatrix, Value, sizeof(TMatrix)); }

void TAffineTransformation::multiplyBy(const TMatrix& Op) {
  TMatrix R;
  for (int I = 0; I < 3; ++I)
    for (int J = 0; J < 3; ++J) R[I][J] = Op[I][0] * FMatrix[0][J] + Op[I][1] * FMatrix[1][J] + Op[I][2] * FMatrix[2][J];
  SetMatrix(R);
}

void TAffineTransformation::Translate(double Dx, double Dy) {
  const TMatrix Op = {{1, 0, Dx}, {0, 1, Dy}, {0, 0, 1}};
  multiplyBy(Op);
}

void TAffineTransformation::Scale(double Sx, double Sy) {
  const TMatrix Op = {{Sx, 0, 0}, {0, Sy, 0}, {0, 0, 1}};
  multiplyBy(Op);
}

void TAffineTransformation::Rotate(double Cx, double Cy, double Alpha) {
  const double A = Alpha * std::numbers::pi / 180.0;
  const double C = std::cos(A), S = std::sin(A);
  // With y down, a visually counter-clockwise turn sends (1, 0) to (cos, -sin).
  Translate(-Cx, -Cy);
  const TMatrix Op = {{C, S, 0}, {-S, C, 0}, {0, 0, 1}};
  multiplyBy(Op);
  Translate(Cx, Cy);
}

void TAffineTransformation::Skew(double Fx, double Fy) {
  const TMatrix Op = {{1, Fx, 0}, {Fy, 1, 0}, {0, 0, 1}};
  multiplyBy(Op);
}

bool TAffineTransformation::Invertible() const {
  const double Det = FMatrix[0][0] * FMatrix[1][1] - FMatrix[0][1] * FMatrix[1][0];
  return std::isfinite(Det) && std::abs(Det) > 1e-12;
}

void TAffineTransformation::InverseMatrix(TMatrix& Out) const {
  if (!Invertible()) {  // everything maps far away from any source
    const TMatrix Far = {{0, 0, -1e9}, {0, 0, -1e9}, {0, 0, 1}};
    std::memcpy(Out, Far, sizeof(TMatrix));
    return;
  }
  const auto& M = FMatrix;
  const double Det = M[0][0] * M[1][1] - M[0][1] * M[1][0];
  const double A = M[1][1] / Det, B = -M[0][1] / Det, C = -M[1][0] / Det, D = M[0][0] / Det;
  const TMatrix Inverse = {{A, B, -(A * M[0][2] + B * M[1][2])}, {C, D, -(C * M[0][2] + D * M[1][2])}, {0, 0, 1}};
  std::memcpy(Out, Inverse, sizeof(TMatrix));
}

QPointF TAffineTransformation::Transform(double X, double Y) const {
  return {FMatrix[0][0] * X + FMatrix[0][1] * Y + FMatrix[0][2], FMatrix[1][0] * X + FMatrix[1][1] * Y + FMatrix[1][2]};
}

QPointF TAffineTransformation::ReverseTransform(double X, double Y) const {
  TMatrix I;
  InverseMatrix(I);
  return {I[0][0] * X + I[0][1] * Y + I[0][2], I[1][0] * X + I[1][1] * Y + I[1][2]};
}

QRectF TAffineTransformation::GetTransformedBounds(const QRectF& ASrcRect) const {
  const QPointF Corners[4] = {Transform(ASrcRect.left(), ASrcRect.top()), Transform(ASrcRect.right(), ASrcRect.top()),
                              Transform(ASrcRect.right(), ASrcRect.bottom()),
                              Transform(ASrcRect.left(), ASrcRect.bottom())};
  double L = Corners[0].x(), R = L, T = Corners[0].y(), B = T;
  for (const QPointF& P : Corners) {
    L = std::min(L, P.x());
    R = std::max(R, P.x());
    T = std::min(T, P.y());
    B = std::max(B, P.y());
  }
  return QRectF(QPointF(L, T), QPointF(R, B));
}

// ---- Transform ----

namespace {

// The region of source positions (area coordinates) whose samples are drawn.
struct SourceRegion {
  double left, top, right, bottom;
  bool all;  // pamWrap: every position
  bool contains(double U, double V) const { return all || (U >= left && U < right && V >= top && V < bottom); }
};

SourceRegion regionFor(const QRectF& R, TPixelAccessMode Mode) {
  const double Grow = Mode == pamTransparentEdge ? 0.5 : 0.0;
  return {R.left() - Grow, R.top() - Grow, R.right() + Grow, R.bottom() + Grow, Mode == pamWrap};
}

// Whole pixels touched by R; coordinates are limited so that huge bounds cannot overflow (they are
// clipped to the destination afterwards), and non-finite bounds cover nothing.
QRect pixelBounds(const QRectF& R) {
  if (!std::isfinite(R.left()) || !std::isfinite(R.top()) || !std::isfinite(R.right()) || !std::isfinite(R.bottom()))
    return {};
  const auto limit = [](double V) { return std::clamp(V, -1e9, 1e9); };
  const int L = int(std::floor(limit(R.left()))), T = int(std::floor(limit(R.top())));
  const int Ri = int(std::ceil(limit(R.right()))), B = int(std::ceil(limit(R.bottom())));
  return QRect(QPoint(L, T), QPoint(Ri - 1, B - 1));
}

// sampleLinearFixed with its common case inlined: four neighbours inside the bitmap with one alpha
// (every opaque picture) are mixed channel by channel here; everything else goes to the library.
inline TColor32 sampleLinearInline(const TBitmap32& Src, std::int32_t X, std::int32_t Y, TPixelAccessMode Mode) {
  const int X0 = (X + 0x80) >> 16, Y0 = (Y + 0x80) >> 16;
  if (X0 >= 0 && Y0 >= 0 && X0 + 1 < Src.Width() && Y0 + 1 < Src.Height()) {
    const TColor32* P = Src.ScanLine(Y0) + X0;
    const TColor32* Q = P + Src.Width();
    const TColor32 C00 = P[0], C10 = P[1], C01 = Q[0], C11 = Q[1];
    if (((C00 ^ C10) | (C00 ^ C01) | (C00 ^ C11)) >> 24 == 0) {
      const std::uint32_t Fx = std::uint32_t(((X + 0x80) >> 8) & 0xFF), Fy = std::uint32_t(((Y + 0x80) >> 8) & 0xFF);
      return lerpPacked(lerpPacked(C00, C10, Fx), lerpPacked(C01, C11, Fx), Fy);
    }
  }
  return sampleLinearFixed(Src, X, Y, Mode);
}

// Reads the sample at a pixel-centre position the way the resampler's GetSampleFloat does, for the
// registered resamplers, without a virtual call per pixel: positions are brought into range (wrapped
// or clamped Margin pixels beyond the edges, where every tap reads the same edge pixel) and sampled
// in 16.16 fixed point.
template <class FixedSample>
class PointSampler {
 public:
  PointSampler(const TBitmap32& Src, TPixelAccessMode Mode, double Margin, FixedSample Sample)
      : FSrc(Src), FMode(Mode), FMargin(Margin), FSample(Sample) {}

  TColor32 operator()(double X, double Y) const {
    if (!normalise(X, FSrc.Width()) || !normalise(Y, FSrc.Height())) return clTransparent32;
    return FSample(FSrc, X, Y, FMode);
  }

  // Mapped positions cross source rows in a pattern the hardware does not predict: asks for the two
  // rows of a pixel-centre position that is sampled a few pixels later.
  void prefetch(double X, double Y) const {
    if (!(X >= 0 && Y >= 0 && X < FSrc.Width() && Y + 1 < FSrc.Height())) return;
    const TColor32* P = FSrc.ScanLine(int(Y)) + int(X);
    __builtin_prefetch(P);
    __builtin_prefetch(P + FSrc.Width());
  }

 private:
  bool normalise(double& V, int Extent) const {
    if (V >= 0 && V < Extent) return true;  // the common case: nothing to wrap or clamp
    if (!std::isfinite(V)) return false;
    V = FMode == pamWrap ? std::fmod(V, double(Extent)) : std::clamp(V, -FMargin, Extent - 1 + FMargin);
    return true;
  }

  const TBitmap32& FSrc;
  TPixelAccessMode FMode;
  double FMargin;
  FixedSample FSample;
};

// Non-affine path: each destination row is mapped back in one call, the covered pixels are sampled
// into a run buffer and every run of adjacent covered pixels is combined in one go. Sample(X, Y)
// reads a pixel-centre position. As in the affine path, the destination is walked in vertical strips:
// a mapped row wanders over many source rows, and a strip keeps the rows it reads in the cache.
constexpr int PrefetchAhead = 32;  // pixels

template <class Sample>
void transformMapped(TBitmap32& Dst, const TTransformation& T, const QRect& Area, const SourceRegion& Region,
                     const DrawState& State, const Sample& Sampler) {
  constexpr int StripWidth = 64;
  const std::size_t Size = std::size_t(std::min(StripWidth, Area.width()));
  std::vector<double> U(Size, 0.0), V(Size, 0.0);
  std::vector<TColor32> Run(Size);
  for (int X0 = Area.left(); X0 <= Area.right(); X0 += StripWidth) {
    const int Width = std::min(StripWidth, Area.right() + 1 - X0);
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
      T.ReverseTransformRow(X0, Y, Width, U.data(), V.data());
      TColor32* Line = Dst.ScanLine(Y) + X0;
      int First = 0;  // start of the current run of covered pixels
      for (int I = 0; I <= Width; ++I) {
        const std::size_t K = std::size_t(I);
        if (I < Width && Region.contains(U[K], V[K])) {
          if (I + PrefetchAhead < Width) Sampler.prefetch(U[K + PrefetchAhead] - 0.5, V[K + PrefetchAhead] - 0.5);
          Run[K] = Sampler(U[K] - 0.5, V[K] - 0.5);
          continue;
        }
        if (I > First) State.combineLine(Run.data() + First, Line + First, I - First);
        First = I + 1;
      }
    }
  }
}

// Draws T through Sampler, with a fixed-point sampler of the source for the registered resamplers.
void transformGeneric(TBitmap32& Dst, const TBitmap32& Src, const TCustomResampler& Sampler, const TTransformation& T,
                      const QRect& Area, const SourceRegion& Region, const DrawState& State) {
  const TPixelAccessMode Mode = Sampler.PixelAccessMode();
  const auto run = [&](double Margin, auto Fixed) {
    transformMapped(Dst, T, Area, Region, State, PointSampler(Src, Mode, Margin, Fixed));
  };
  const bool Small = &Src == Sampler.Bitmap() && Src.Width() < 30000 && Src.Height() < 30000;  // 16.16 range
  if (Small && dynamic_cast<const TNearestResampler*>(&Sampler)) {
    run(2, [](const TBitmap32& B, double X, double Y, TPixelAccessMode M) {
      return pixelAt(B, int(std::floor(X + 0.5)), int(std::floor(Y + 0.5)), M);
    });
  } else if (Small && (dynamic_cast<const TLinearResampler*>(&Sampler) || dynamic_cast<const TDraftResampler*>(&Sampler))) {
    run(2, [](const TBitmap32& B, double X, double Y, TPixelAccessMode M) {
      return sampleLinearInline(B, fixedPosition(X), fixedPosition(Y), M);
    });
  } else if (const auto* Kernel = Small ? dynamic_cast<const TKernelResampler*>(&Sampler) : nullptr) {
    const KernelSampler& Table = Kernel->Sampler();
    run(Kernel->Kernel()->Width() + 1, [&Table](const TBitmap32& B, double X, double Y, TPixelAccessMode M) {
      return Table.sample(B, toFixed(X), toFixed(Y), M);
    });
  } else {
    struct Resampled {
      const TCustomResampler& sampler;
      TColor32 operator()(double X, double Y) const { return sampler.GetSampleFloat(X, Y); }
      void prefetch(double, double) const {}
    };
    transformMapped(Dst, T, Area, Region, State, Resampled{Sampler});
  }
}

// Affine path for the registered resamplers: source positions advance by a constant step along a
// row (32.32 fixed point), samples are read in 16.16 fixed point, and each row's run of covered
// pixels is combined in one go. The destination is walked in vertical strips so that a rotated walk
// through a large source touches few of its rows at a time (cache and TLB locality).
template <class Sample>
class AffineWalker {
 public:
  AffineWalker(TBitmap32& Dst, const TBitmap32& Src, TPixelAccessMode Mode, const TAffineTransformation& T,
               const SourceRegion& Region, const DrawState& State, Sample Sampler)
      : FDst(Dst), FSrc(Src), FMode(Mode), FRegion(Region), FState(State), FSample(Sampler) {
    T.InverseMatrix(FM);
    FLeft = fixed(Region.left);
    FTop = fixed(Region.top);
    FRight = fixed(Region.right);
    FBottom = fixed(Region.bottom);
    FDu = fixed(FM[0][0]);
    FDv = fixed(FM[1][0]);
  }

  void run(const QRect& Area) {
    constexpr int StripWidth = 128;
    FRun.resize(std::size_t(std::min(StripWidth, Area.width())));
    for (int X = Area.left(); X <= Area.right(); X += StripWidth) {
      const int Width = std::min(StripWidth, Area.right() + 1 - X);
      for (int Y = Area.top(); Y <= Area.bottom(); ++Y) row(X, Y, Width);
    }
  }

 private:
  // Positions are clamped far outside any bitmap so that they cannot overflow.
  static std::int64_t fixed(double V) {
    constexpr double One = 4294967296.0;  // 2^32
    return std::int64_t(std::llrint(std::clamp(V, -1e6, 1e6) * One));
  }

  // Rotated walks cross source rows in a pattern the hardware does not predict: ask for the two
  // rows of a sample a few pixels ahead.
  static constexpr int PrefetchDistance = 32;
  void prefetch(std::int64_t U, std::int64_t V) const {
    const std::int64_t X = U >> 32, Y = V >> 32;
    if (X < 0 || Y < 0 || X >= FSrc.Width() || Y + 1 >= FSrc.Height()) return;
    const TColor32* P = FSrc.ScanLine(int(Y)) + X;
    __builtin_prefetch(P);
    __builtin_prefetch(P + FSrc.Width());
  }

  void row(int X0, int Y, int Width) {
    const double Cx = X0 + 0.5, Cy = Y + 0.5;
    std::int64_t U = fixed(FM[0][0] * Cx + FM[0][1] * Cy + FM[0][2]);
    std::int64_t V = fixed(FM[1][0] * Cx + FM[1][1] * Cy + FM[1][2]);
    constexpr std::int64_t Half = std::int64_t(1) << 31;
    int First = -1, Last = -1;
    for (int I = 0; I < Width; ++I, U += FDu, V += FDv) {
      if (!FRegion.all && (U < FLeft || U >= FRight || V < FTop || V >= FBottom)) {
        if (First >= 0) break;  // the covered run of a row is contiguous
        continue;
      }
      if (First < 0) First = I;
      Last = I;
      // Pixel-centre coordinates in 16.16; wrapped positions are brought near the bitmap first.
      std::int64_t Su = (U - Half) >> 16, Sv = (V - Half) >> 16;
      if (FRegion.all) {
        Su %= std::int64_t(FSrc.Width()) << 16;
        Sv %= std::int64_t(FSrc.Height()) << 16;
      }
      const auto X16 = std::int32_t(Su), Y16 = std::int32_t(Sv);
      prefetch(U + FDu * PrefetchDistance, V + FDv * PrefetchDistance);
      FRun[std::size_t(I)] = FSample(FSrc, X16, Y16, FMode);
    }
    if (First >= 0) FState.combineLine(FRun.data() + First, FDst.ScanLine(Y) + X0 + First, Last - First + 1);
  }

  TBitmap32& FDst;
  const TBitmap32& FSrc;
  TPixelAccessMode FMode;
  SourceRegion FRegion;
  DrawState FState;
  Sample FSample;
  TAffineTransformation::TMatrix FM;
  std::int64_t FLeft, FTop, FRight, FBottom, FDu, FDv;
  std::vector<TColor32> FRun;
};

// Affine draws without rotation or skew through a kernel: the source column of a destination pixel
// depends on its x alone and the source row on its y alone, so positions and coverage are worked
// out once per column, and every row is sampled in one go (KernelRowSampler). Positions are those
// of AffineWalker, strip by strip, so both paths sample the same places.
class AxisAlignedKernelWalker {
 public:
  AxisAlignedKernelWalker(const TBitmap32& Src, TPixelAccessMode Mode, const TAffineTransformation::TMatrix& Inverse,
                          const SourceRegion& Region)
      : FSrc(Src), FMode(Mode), FM(Inverse), FRegion(Region) {}

  static bool applies(const TAffineTransformation::TMatrix& Inverse, const SourceRegion& Region) {
    return Inverse[0][1] == 0 && Inverse[1][0] == 0 && !Region.all;
  }

  void run(TBitmap32& Dst, const QRect& Area, const DrawState& State, const KernelSampler& Kernel) {
    std::vector<std::int32_t> Columns;
    std::vector<int> Targets;  // destination x of each sampled column
    coveredColumns(Area, Columns, Targets);
    if (Columns.empty()) return;
    KernelRowSampler Rows(Kernel, Columns);
    std::vector<TColor32> Samples(Columns.size());
    const std::int64_t Top = fixed(FRegion.top), Bottom = fixed(FRegion.bottom);
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
      const std::int64_t V = fixed(FM[1][1] * (Y + 0.5) + FM[1][2]);
      if (V < Top || V >= Bottom) continue;
      Rows.row(FSrc, std::int32_t((V - Half) >> 16), FMode, Samples.data());
      combineRuns(Samples, Targets, Dst.ScanLine(Y), State);
    }
  }

 private:
  static constexpr int StripWidth = 128;  // as AffineWalker
  static constexpr std::int64_t Half = std::int64_t(1) << 31;

  static std::int64_t fixed(double V) {
    constexpr double One = 4294967296.0;  // 2^32
    return std::int64_t(std::llrint(std::clamp(V, -1e6, 1e6) * One));
  }

  // The covered columns of the area in 16.16 pixel-centre positions: per strip, the first run of
  // columns whose position lies inside the source region.
  void coveredColumns(const QRect& Area, std::vector<std::int32_t>& Columns, std::vector<int>& Targets) const {
    const std::int64_t Left = fixed(FRegion.left), Right = fixed(FRegion.right), Du = fixed(FM[0][0]);
    for (int X0 = Area.left(); X0 <= Area.right(); X0 += StripWidth) {
      const int Width = std::min(StripWidth, Area.right() + 1 - X0);
      std::int64_t U = fixed(FM[0][0] * (X0 + 0.5) + FM[0][2]);
      bool Started = false;
      for (int I = 0; I < Width; ++I, U += Du) {
        if (U < Left || U >= Right) {
          if (Started) break;
          continue;
        }
        Started = true;
        Columns.push_back(std::int32_t((U - Half) >> 16));
        Targets.push_back(X0 + I);
      }
    }
  }

  // Combines the samples into the row, one call per run of adjacent destination pixels.
  static void combineRuns(const std::vector<TColor32>& Samples, const std::vector<int>& Targets, TColor32* Line,
                          const DrawState& State) {
    std::size_t Begin = 0;
    for (std::size_t I = 1; I <= Targets.size(); ++I) {
      if (I < Targets.size() && Targets[I] == Targets[I - 1] + 1) continue;
      State.combineLine(Samples.data() + Begin, Line + Targets[Begin], int(I - Begin));
      Begin = I;
    }
  }

  const TBitmap32& FSrc;
  TPixelAccessMode FMode;
  const TAffineTransformation::TMatrix& FM;
  SourceRegion FRegion;
};

}  // namespace

namespace {

// Draws SrcRect of Source through T into Area of Dst, sampling with Source's resampler.
void drawThroughBand(TBitmap32& Dst, const TBitmap32& Source, const TTransformation& T, const QRectF& SrcRect,
                     const QRect& Area, const DrawState& State) {
  const TCustomResampler& Sampler = *Source.Resampler();
  const TPixelAccessMode Mode = Sampler.PixelAccessMode();
  const SourceRegion Region = regionFor(SrcRect, Mode);
  const auto* Affine = dynamic_cast<const TAffineTransformation*>(&T);
  if (!Affine || Source.Width() >= 30000 || Source.Height() >= 30000) {  // beyond 16.16 fixed point
    transformGeneric(Dst, Source, Sampler, T, Area, Region, State);
    return;
  }
  const auto walk = [&](auto Sample) { AffineWalker(Dst, Source, Mode, *Affine, Region, State, Sample).run(Area); };
  if (const auto* Kernel = dynamic_cast<const TKernelResampler*>(&Sampler)) {
    const KernelSampler& Table = Kernel->Sampler();
    TAffineTransformation::TMatrix Inverse;
    Affine->InverseMatrix(Inverse);
    if (AxisAlignedKernelWalker::applies(Inverse, Region)) {
      AxisAlignedKernelWalker(Source, Mode, Inverse, Region).run(Dst, Area, State, Table);
      return;
    }
    walk([&Table](const TBitmap32& Src, std::int32_t X, std::int32_t Y, TPixelAccessMode M) {
      return Table.sample(Src, X, Y, M);
    });
  } else if (dynamic_cast<const TNearestResampler*>(&Sampler)) {
    walk([](const auto&... Args) { return sampleNearestFixed(Args...); });
  } else if (dynamic_cast<const TLinearResampler*>(&Sampler) || dynamic_cast<const TDraftResampler*>(&Sampler)) {
    walk([](const auto&... Args) { return sampleLinearFixed(Args...); });
  } else {
    transformGeneric(Dst, Source, Sampler, T, Area, Region, State);
  }
}

// drawThroughBand over bands of rows. Every walker computes a row from its position alone (strips
// run across the whole width of each band), so the bands give the pixels of one pass.
void drawThrough(TBitmap32& Dst, const TBitmap32& Source, const TTransformation& T, const QRectF& SrcRect,
                 const QRect& Area, const DrawState& State) {
  parallelRows(Area.height(), Area.width(), [&](int Begin, int End) {
    drawThroughBand(Dst, Source, T, SrcRect, QRect(Area.left(), Area.top() + Begin, Area.width(), End - Begin), State);
  });
}

// A source shrunk ahead of an affine draw, and what is left of the transformation.
struct ShrunkSource {
  TBitmap32 bitmap;
  TAffineTransformation rest;
  QRectF srcRect;
};

// Point samples alias when an affine draw shrinks its source, so a filtering resampler first
// stretches the source down to the scale the transformation gives each source axis (through its
// anti-aliased separable resampling); the rest of the transformation (rotation, flips, skew) then
// runs at about one source pixel per destination pixel. False when no axis shrinks.
bool shrinkSource(const TBitmap32& Src, const TAffineTransformation& T, const QRectF& SrcRect, ShrunkSource& Out) {
  if (Src.Resampler()->ClassName() == QLatin1String(TNearestResampler::Name)) return false;
  const auto& M = T.Matrix();
  const double Kx = std::min(std::hypot(M[0][0], M[1][0]), 1.0), Ky = std::min(std::hypot(M[0][1], M[1][1]), 1.0);
  if (!(Kx < 0.99 || Ky < 0.99)) return false;  // also refuses non-finite factors
  const int W = std::max(1, int(std::lrint(Src.Width() * Kx))), H = std::max(1, int(std::lrint(Src.Height() * Ky)));
  const double Ax = double(W) / Src.Width(), Ay = double(H) / Src.Height();
  Out.bitmap.SetSize(W, H);
  Out.bitmap.SetResampler(Src.Resampler()->Clone());
  Src.Resampler()->Resample(Out.bitmap, Out.bitmap.BoundsRect(), Out.bitmap.BoundsRect(), Src, Src.BoundsRect(),
                            DrawState{});
  const TAffineTransformation::TMatrix Rest = {
      {M[0][0] / Ax, M[0][1] / Ay, M[0][2]}, {M[1][0] / Ax, M[1][1] / Ay, M[1][2]}, {0, 0, 1}};
  Out.rest.SetMatrix(Rest);
  Out.srcRect = QRectF(SrcRect.left() * Ax, SrcRect.top() * Ay, SrcRect.width() * Ax, SrcRect.height() * Ay);
  return true;
}

}  // namespace

void Transform(TBitmap32& Dst, const TBitmap32& Src, TTransformation& T) {
  if (Src.Empty() || Dst.Empty()) return;
  QRectF SrcRect = T.SrcRect();
  if (SrcRect.isEmpty()) SrcRect = QRectF(Src.BoundsRect());
  SrcRect = SrcRect.intersected(QRectF(Src.BoundsRect()));
  if (SrcRect.isEmpty()) return;
  const QRect Area = pixelBounds(T.GetTransformedBounds(SrcRect)).intersected(Dst.BoundsRect());
  if (Area.isEmpty()) return;
  const DrawState State = DrawState::of(Src);

  if (const auto* Affine = dynamic_cast<const TAffineTransformation*>(&T)) {
    ShrunkSource Shrunk;
    if (shrinkSource(Src, *Affine, SrcRect, Shrunk)) {
      drawThrough(Dst, Shrunk.bitmap, Shrunk.rest, Shrunk.srcRect, Area, State);
      return;
    }
  }
  if (&Src == &Dst) {  // reading from the bitmap being written would feed results back into the samples
    TBitmap32 Copy;
    Copy.Assign(Src);
    drawThrough(Dst, Copy, T, SrcRect, Area, State);
    return;
  }
  drawThrough(Dst, Src, T, SrcRect, Area, State);
}
