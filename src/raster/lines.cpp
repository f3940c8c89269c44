#include "raster/lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "raster/blend.h"

namespace {

// A line walked one pixel per step along its major axis. Step k (0 <= k < count) lies at major
// coordinate first + sign * k. Only the steps inside the bitmap are visited: visit j (0 <= j < visits)
// is step kFirst + j, so clipped parts of even very long lines cost nothing.
struct LineWalk {
  bool xMajor = true;
  double majorStart = 0;  // the first point's major coordinate (not rounded)
  double minorStart = 0;
  double gradient = 0;  // minor change per major unit
  int sign = 1;
  double count = 0;
  double kFirst = 0;
  double visibleStart = 0;  // major coordinate of step kFirst
  std::int64_t visits = 0;

  double major(std::int64_t J) const { return visibleStart + double(sign) * double(J); }
  double step(std::int64_t J) const { return kFirst + double(J); }
  double minorAt(double Major) const { return minorStart + gradient * (Major - majorStart); }
  void plot(TColor32* Bits, int Width, int Height, double Major, double Minor, TColor32 C, bool Merge,
            std::uint8_t Alpha = 0xFF) const {
    const double X = xMajor ? Major : Minor;
    const double Y = xMajor ? Minor : Major;
    if (X < 0 || Y < 0 || X >= Width || Y >= Height) return;
    TColor32& P = Bits[std::size_t(Y) * std::size_t(Width) + std::size_t(X)];
    P = Merge ? MergeReg(C, P, Alpha) : C;
  }
};

LineWalk planWalk(const TBitmap32& Bitmap, double X1, double Y1, double X2, double Y2, bool L) {
  LineWalk W;
  if (!std::isfinite(X1) || !std::isfinite(Y1) || !std::isfinite(X2) || !std::isfinite(Y2)) return W;
  W.xMajor = std::fabs(X2 - X1) >= std::fabs(Y2 - Y1);
  const double M1 = W.xMajor ? X1 : Y1, M2 = W.xMajor ? X2 : Y2;
  const double N1 = W.xMajor ? Y1 : X1, N2 = W.xMajor ? Y2 : X2;
  W.majorStart = M1;
  W.minorStart = N1;
  W.gradient = M2 != M1 ? (N2 - N1) / (M2 - M1) : 0.0;
  const double First = std::nearbyint(M1);
  W.sign = M2 < M1 ? -1 : 1;
  W.count = std::fabs(std::nearbyint(M2) - First) + (L ? 1 : 0);
  const double Limit = (W.xMajor ? Bitmap.Width() : Bitmap.Height()) - 1;
  // The visible range is taken from clamped coordinates, which stay exact for far-away ends.
  const double Last = std::nearbyint(M2) - (L ? 0 : W.sign);
  W.visibleStart = W.sign > 0 ? std::max(First, 0.0) : std::min(First, Limit);
  const double VisibleEnd = W.sign > 0 ? std::min(Last, Limit) : std::max(Last, 0.0);
  const double Visits = (VisibleEnd - W.visibleStart) * W.sign + 1;
  if (W.count <= 0 || Visits <= 0) return W;
  W.kFirst = std::fabs(W.visibleStart - First);
  W.visits = std::int64_t(Visits);
  return W;
}

// Keeps the stipple position of a line: colour of step k, and the counter past the last step.
class StippleWalk {
 public:
  explicit StippleWalk(TBitmap32& Bitmap)
      : FBitmap(Bitmap), FStart(Bitmap.StippleCounter()), FStep(Bitmap.StippleStep()),
        FLength(double(Bitmap.Stipple().size())) {}
  bool Empty() const { return FLength == 0; }
  TColor32 colorAt(double K) {
    FBitmap.SetStippleCounter(wrapped(K));
    return FBitmap.GetStippleColor();
  }
  void finish(double Count) { FBitmap.SetStippleCounter(wrapped(Count)); }

 private:
  float wrapped(double K) const {
    double C = std::fmod(FStart + K * FStep, FLength);
    if (C < 0) C += FLength;
    return float(C);
  }
  TBitmap32& FBitmap;
  double FStart;
  double FStep;
  double FLength;
};

void solidLine(TBitmap32& Bitmap, double X1, double Y1, double X2, double Y2, TColor32 Value, bool L,
               bool Merge) {
  const LineWalk W = planWalk(Bitmap, X1, Y1, X2, Y2, L);
  for (std::int64_t J = 0; J < W.visits; ++J) {
    const double M = W.major(J);
    W.plot(Bitmap.Bits(), Bitmap.Width(), Bitmap.Height(), M, std::nearbyint(W.minorAt(M)), Value, Merge);
  }
}

// Antialiased step: the colour goes to the two pixels next to the exact minor coordinate, each
// weighted by its closeness. ColorOf(k) gives the colour of step k. Returns the number of steps.
template <class ColorOf>
double antialiasedLine(TBitmap32& Bitmap, float X1, float Y1, float X2, float Y2, bool L, ColorOf&& colorOf) {
  const LineWalk W = planWalk(Bitmap, X1, Y1, X2, Y2, L);
  for (std::int64_t J = 0; J < W.visits; ++J) {
    const double M = W.major(J);
    const double Minor = W.minorAt(M);
    const double Floor = std::floor(Minor);
    const auto Far = std::uint8_t(std::lrint((Minor - Floor) * 255.0));
    const TColor32 C = colorOf(W.step(J));
    W.plot(Bitmap.Bits(), Bitmap.Width(), Bitmap.Height(), M, Floor, C, true, std::uint8_t(255 - Far));
    if (Far) W.plot(Bitmap.Bits(), Bitmap.Width(), Bitmap.Height(), M, Floor + 1, C, true, Far);
  }
  return W.count;
}

// Stippled straight line with every pixel merged; both ends included.
void stippledLine(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2) {
  StippleWalk S(Bitmap);
  if (S.Empty()) return;
  const LineWalk W = planWalk(Bitmap, X1, Y1, X2, Y2, true);
  for (std::int64_t J = 0; J < W.visits; ++J) {
    const double M = W.major(J);
    W.plot(Bitmap.Bits(), Bitmap.Width(), Bitmap.Height(), M, std::nearbyint(W.minorAt(M)), S.colorAt(W.step(J)),
           true);
  }
  S.finish(W.count);
}

}  // namespace

void HorzLineS(TBitmap32& Bitmap, int X1, int Y, int X2, TColor32 Value) {
  if (Y < 0 || Y >= Bitmap.Height()) return;
  if (X2 < X1) std::swap(X1, X2);
  X1 = std::max(X1, 0);
  X2 = std::min(X2, Bitmap.Width() - 1);
  if (X1 <= X2) std::fill(Bitmap.ScanLine(Y) + X1, Bitmap.ScanLine(Y) + X2 + 1, Value);
}

void VertLineS(TBitmap32& Bitmap, int X, int Y1, int Y2, TColor32 Value) {
  if (X < 0 || X >= Bitmap.Width()) return;
  if (Y2 < Y1) std::swap(Y1, Y2);
  for (int Y = std::max(Y1, 0); Y <= std::min(Y2, Bitmap.Height() - 1); ++Y) Bitmap.PixelPtr(X, Y) = Value;
}

void LineS(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
  solidLine(Bitmap, X1, Y1, X2, Y2, Value, L, false);
}

void LineTS(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
  solidLine(Bitmap, X1, Y1, X2, Y2, Value, L, true);
}

void LineFS(TBitmap32& Bitmap, float X1, float Y1, float X2, float Y2, TColor32 Value, bool L) {
  antialiasedLine(Bitmap, X1, Y1, X2, Y2, L, [Value](double) { return Value; });
}

void FrameRectS(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, TColor32 Value) {
  if (X2 <= X1 || Y2 <= Y1) return;
  HorzLineS(Bitmap, X1, Y1, X2 - 1, Value);
  HorzLineS(Bitmap, X1, Y2 - 1, X2 - 1, Value);
  VertLineS(Bitmap, X1, Y1 + 1, Y2 - 2, Value);
  VertLineS(Bitmap, X2 - 1, Y1 + 1, Y2 - 2, Value);
}

void FrameRectTS(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, TColor32 Value) {
  if (X2 <= X1 || Y2 <= Y1) return;
  // Each pixel of the ring is merged once, also for rectangles one pixel wide or high.
  LineTS(Bitmap, X1, Y1, X2 - 1, Y1, Value, true);
  if (Y2 - 1 > Y1) LineTS(Bitmap, X1, Y2 - 1, X2 - 1, Y2 - 1, Value, true);
  if (Y2 - 2 < Y1 + 1) return;
  LineTS(Bitmap, X1, Y1 + 1, X1, Y2 - 2, Value, true);
  if (X2 - 1 > X1) LineTS(Bitmap, X2 - 1, Y1 + 1, X2 - 1, Y2 - 2, Value, true);
}

void LineFSP(TBitmap32& Bitmap, float X1, float Y1, float X2, float Y2, bool L) {
  StippleWalk S(Bitmap);
  if (S.Empty()) return;
  S.finish(antialiasedLine(Bitmap, X1, Y1, X2, Y2, L, [&S](double K) { return S.colorAt(K); }));
}

void HorzLineTSP(TBitmap32& Bitmap, int X1, int Y, int X2) { stippledLine(Bitmap, X1, Y, X2, Y); }

void VertLineTSP(TBitmap32& Bitmap, int X, int Y1, int Y2) { stippledLine(Bitmap, X, Y1, X, Y2); }

void FrameRectTSP(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2) {
  if (X2 <= X1 || Y2 <= Y1) return;
  const int R = X2 - 1, B = Y2 - 1;
  if (R == X1 || B == Y1) {  // a single row or column: one line
    stippledLine(Bitmap, X1, Y1, R, B);
    return;
  }
  HorzLineTSP(Bitmap, X1, Y1, R - 1);
  VertLineTSP(Bitmap, R, Y1, B - 1);
  HorzLineTSP(Bitmap, R, B, X1 + 1);
  VertLineTSP(Bitmap, X1, B, Y1 + 1);
}
