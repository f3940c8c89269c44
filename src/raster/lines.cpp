#include "raster/lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "raster/blend.h"

namespace {

// A line walked one pixel per step along its major axis. Position k (0 <= k < count) lies at
// major coordinate start + sign * k; only the steps kFirst..kLast can fall inside the bitmap, so
// clipped parts of even very long lines cost nothing.
struct LineWalk {
  bool xMajor = true;
  double majorStart = 0;  // the first point's major coordinate (not rounded)
  double minorStart = 0;
  double gradient = 0;  // minor change per major unit
  double first = 0;     // rounded major coordinate of step 0
  int sign = 1;
  std::int64_t count = 0;
  std::int64_t kFirst = 0;
  std::int64_t kLast = -1;

  double major(std::int64_t K) const { return first + double(sign) * double(K); }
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
  W.first = std::nearbyint(M1);
  const double Steps = std::fabs(std::nearbyint(M2) - W.first);
  W.sign = M2 < M1 ? -1 : 1;
  // Far-away coordinates stay within the range of the step counter.
  constexpr double Huge = 1e15;
  W.count = std::int64_t(std::min(Steps, Huge)) + (L ? 1 : 0);
  const double Limit = (W.xMajor ? Bitmap.Width() : Bitmap.Height()) - 1;
  const double KFirst = W.sign > 0 ? -W.first : W.first - Limit;
  const double KLast = W.sign > 0 ? Limit - W.first : W.first;
  W.kFirst = std::int64_t(std::clamp(KFirst, 0.0, Huge));
  W.kLast = std::int64_t(std::clamp(std::min(double(W.count - 1), KLast), -1.0, Huge));
  return W;
}

// Keeps the stipple position of a line: colour of step k, and the counter past the last step.
class StippleWalk {
 public:
  explicit StippleWalk(TBitmap32& Bitmap)
      : FBitmap(Bitmap), FStart(Bitmap.StippleCounter()), FStep(Bitmap.StippleStep()),
        FLength(double(Bitmap.Stipple().size())) {}
  bool Empty() const { return FLength == 0; }
  TColor32 colorAt(std::int64_t K) {
    FBitmap.SetStippleCounter(wrapped(K));
    return FBitmap.GetStippleColor();
  }
  void finish(std::int64_t Count) { FBitmap.SetStippleCounter(wrapped(Count)); }

 private:
  float wrapped(std::int64_t K) const {
    double C = std::fmod(FStart + double(K) * FStep, FLength);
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
  for (std::int64_t K = W.kFirst; K <= W.kLast; ++K) {
    const double M = W.major(K);
    W.plot(Bitmap.Bits(), Bitmap.Width(), Bitmap.Height(), M, std::nearbyint(W.minorAt(M)), Value, Merge);
  }
}

// Antialiased step: the colour goes to the two pixels next to the exact minor coordinate, each
// weighted by its closeness. ColorOf(k) gives the colour of step k.
template <class ColorOf>
std::int64_t antialiasedLine(TBitmap32& Bitmap, float X1, float Y1, float X2, float Y2, bool L, ColorOf&& colorOf) {
  const LineWalk W = planWalk(Bitmap, X1, Y1, X2, Y2, L);
  for (std::int64_t K = W.kFirst; K <= W.kLast; ++K) {
    const double M = W.major(K);
    const double Minor = W.minorAt(M);
    const double Floor = std::floor(Minor);
    const auto Far = std::uint8_t(std::lrint((Minor - Floor) * 255.0));
    const TColor32 C = colorOf(K);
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
  for (std::int64_t K = W.kFirst; K <= W.kLast; ++K) {
    const double M = W.major(K);
    W.plot(Bitmap.Bits(), Bitmap.Width(), Bitmap.Height(), M, std::nearbyint(W.minorAt(M)), S.colorAt(K), true);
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
  antialiasedLine(Bitmap, X1, Y1, X2, Y2, L, [Value](std::int64_t) { return Value; });
}

void LineAS(TBitmap32& Bitmap, int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
  LineFS(Bitmap, float(X1), float(Y1), float(X2), float(Y2), Value, L);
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
  S.finish(antialiasedLine(Bitmap, X1, Y1, X2, Y2, L, [&S](std::int64_t K) { return S.colorAt(K); }));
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
