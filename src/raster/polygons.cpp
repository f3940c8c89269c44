#include "raster/polygons.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <numbers>
#include <vector>

#include "raster/blend.h"

namespace {

// Sub-pixel precision of the rasteriser: 8 bits (256 steps per pixel).
constexpr int SubShift = 8;
constexpr int SubOne = 1 << SubShift;
constexpr int SubMask = SubOne - 1;
// Cover × 2 × SubOne minus the doubled cell area of a fully covered pixel.
constexpr std::int64_t FullArea = std::int64_t(SubOne) * SubOne * 2;

struct Point2 {
  double x;
  double y;
};

// One pixel's contribution: cover is the signed height of the edges crossing it, area their doubled
// signed area to the left inside the pixel (classic cell accumulation).
struct Cell {
  int x;
  int y;
  int cover;
  int area;
};

// Turns clipped edges into cells, then sweeps each row. Edge coordinates are in sub-pixels.
class CellRasterizer {
 public:
  CellRasterizer(const QRect& Clip) : FClip(Clip) {}

  // Adds one closed contour; points are pixels (any values, NaN and infinities included).
  void addContour(const std::vector<Point2>& Points) {
    const std::size_t N = Points.size();
    if (N < 2) return;
    for (std::size_t I = 0; I < N; ++I) addEdge(Points[I], Points[(I + 1) % N]);
  }

  template <class Sink>
  void sweep(TPolyFillMode FillMode, Sink& sink) {
    flushCell();
    const int Top = FClip.top(), Rows = FClip.height();
    // Counting sort of the cells by row.
    std::vector<int> Start(std::size_t(Rows) + 1, 0);
    for (const Cell& C : FCells)
      if (C.y >= Top && C.y < Top + Rows) ++Start[std::size_t(C.y - Top) + 1];
    for (int R = 0; R < Rows; ++R) Start[std::size_t(R) + 1] += Start[std::size_t(R)];
    std::vector<Cell> Sorted(static_cast<std::size_t>(Start.back()));
    std::vector<int> Next(Start.begin(), Start.end() - 1);
    for (const Cell& C : FCells)
      if (C.y >= Top && C.y < Top + Rows) Sorted[std::size_t(Next[std::size_t(C.y - Top)]++)] = C;
    FCells.clear();
    for (int R = 0; R < Rows; ++R) {
      const auto First = Sorted.begin() + Start[std::size_t(R)], Last = Sorted.begin() + Start[std::size_t(R) + 1];
      std::sort(First, Last, [](const Cell& A, const Cell& B) { return A.x < B.x; });
      sweepRow(Top + R, First, Last, FillMode, sink);
    }
  }

 private:
  static std::uint8_t alphaOf(std::int64_t Area, TPolyFillMode FillMode) {
    std::int64_t V = Area < 0 ? -Area : Area;
    if (FillMode == pfAlternate) {
      V &= 2 * FullArea - 1;
      if (V > FullArea) V = 2 * FullArea - V;
    } else if (V > FullArea) {
      V = FullArea;
    }
    return std::uint8_t((V * 255 + FullArea / 2) / FullArea);
  }

  template <class Iter, class Sink>
  void sweepRow(int Y, Iter First, Iter Last, TPolyFillMode FillMode, Sink& sink) const {
    const int Right = FClip.left() + FClip.width();
    std::int64_t Cover = 0;
    while (First != Last) {
      const int X = First->x;
      if (X >= Right) break;
      std::int64_t Area = 0;
      for (; First != Last && First->x == X; ++First) {
        Cover += First->cover;
        Area += First->area;
      }
      if (const std::uint8_t A = alphaOf(Cover * 2 * SubOne - Area, FillMode)) sink.run(X, Y, 1, A);
      const int NextX = First != Last ? std::min(First->x, Right) : Right;
      if (NextX > X + 1)
        if (const std::uint8_t A = alphaOf(Cover * 2 * SubOne, FillMode)) sink.run(X + 1, Y, NextX - X - 1, A);
    }
    sink.endRow();
  }

  // Clips an edge to the rows of the clip rectangle, and clamps what lies left or right of it onto
  // its left or right border (vertical there, so the cover that reaches the inside is unchanged).
  void addEdge(Point2 A, Point2 B) {
    if (!std::isfinite(A.x) || !std::isfinite(A.y) || !std::isfinite(B.x) || !std::isfinite(B.y)) return;
    const double Top = FClip.top(), Bottom = FClip.top() + FClip.height();
    if (A.y == B.y || (A.y <= Top && B.y <= Top) || (A.y >= Bottom && B.y >= Bottom)) return;
    const auto atY = [&](double Y) {
      const double T = (Y - A.y) / (B.y - A.y);
      return Point2{A.x + (B.x - A.x) * T, Y};
    };
    const Point2 P = A.y < Top ? atY(Top) : A.y > Bottom ? atY(Bottom) : A;
    const Point2 Q = B.y < Top ? atY(Top) : B.y > Bottom ? atY(Bottom) : B;
    const double Left = FClip.left(), Right = FClip.left() + FClip.width();
    // Split where the edge crosses the left and right borders, in order from P to Q.
    Point2 Cuts[4] = {P};
    int N = 1;
    double Ts[2];
    int NT = 0;
    for (const double X : {Left, Right})
      if ((P.x - X) * (Q.x - X) < 0) Ts[NT++] = (X - P.x) / (Q.x - P.x);
    if (NT == 2 && Ts[0] > Ts[1]) std::swap(Ts[0], Ts[1]);
    for (int I = 0; I < NT; ++I) Cuts[N++] = Point2{P.x + (Q.x - P.x) * Ts[I], P.y + (Q.y - P.y) * Ts[I]};
    Cuts[N++] = Q;
    for (int I = 0; I + 1 < N; ++I) {
      const auto sub = [&](const Point2& C) {
        return std::array<int, 2>{int(std::lrint(std::clamp(C.x, Left, Right) * SubOne)),
                                  int(std::lrint(C.y * SubOne))};
      };
      const auto S = sub(Cuts[I]), E = sub(Cuts[I + 1]);
      renderLine(S[0], S[1], E[0], E[1]);
    }
  }

  void setCell(int X, int Y) {
    if (X == FCell.x && Y == FCell.y) return;
    flushCell();
    FCell = Cell{X, Y, 0, 0};
  }
  void flushCell() {
    if (FCell.cover | FCell.area) FCells.push_back(FCell);
    FCell.cover = FCell.area = 0;
  }

  static std::int64_t floorDiv(std::int64_t P, std::int64_t D, std::int64_t& Mod) {
    std::int64_t Q = P / D;
    Mod = P % D;
    if (Mod < 0) {
      --Q;
      Mod += D;
    }
    return Q;
  }

  // Part of an edge inside row EY, from (X1, FY1) to (X2, FY2) with FY in sub-pixels of the row.
  void renderRowSpan(int EY, int X1, int FY1, int X2, int FY2) {
    const int EX1 = X1 >> SubShift, EX2 = X2 >> SubShift;
    const int FX1 = X1 & SubMask, FX2 = X2 & SubMask;
    if (FY1 == FY2) {
      setCell(EX2, EY);
      return;
    }
    if (EX1 == EX2) {
      const int Delta = FY2 - FY1;
      FCell.cover += Delta;
      FCell.area += (FX1 + FX2) * Delta;
      return;
    }
    // The span crosses cells: walk them from EX1 to EX2.
    std::int64_t Dx = std::int64_t(X2) - X1;
    std::int64_t P = std::int64_t(SubOne - FX1) * (FY2 - FY1);
    int First = SubOne, Incr = 1;
    if (Dx < 0) {
      P = std::int64_t(FX1) * (FY2 - FY1);
      First = 0;
      Incr = -1;
      Dx = -Dx;
    }
    std::int64_t Mod;
    int Delta = int(floorDiv(P, Dx, Mod));
    FCell.cover += Delta;
    FCell.area += (FX1 + First) * Delta;
    int Ex = EX1 + Incr;
    setCell(Ex, EY);
    int Y1 = FY1 + Delta;
    if (Ex != EX2) {
      std::int64_t Rem;
      const int Lift = int(floorDiv(std::int64_t(SubOne) * (FY2 - Y1 + Delta), Dx, Rem));
      Mod -= Dx;
      while (Ex != EX2) {
        Delta = Lift;
        Mod += Rem;
        if (Mod >= 0) {
          Mod -= Dx;
          ++Delta;
        }
        FCell.cover += Delta;
        FCell.area += SubOne * Delta;
        Y1 += Delta;
        Ex += Incr;
        setCell(Ex, EY);
      }
    }
    Delta = FY2 - Y1;
    FCell.cover += Delta;
    FCell.area += (FX2 + SubOne - First) * Delta;
  }

  void renderLine(int X1, int Y1, int X2, int Y2) {
    const int EY1 = Y1 >> SubShift, EY2 = Y2 >> SubShift;
    const int FY1 = Y1 & SubMask, FY2 = Y2 & SubMask;
    setCell(X1 >> SubShift, EY1);
    if (EY1 == EY2) {
      renderRowSpan(EY1, X1, FY1, X2, FY2);
      return;
    }
    std::int64_t Dy = std::int64_t(Y2) - Y1;
    const std::int64_t Dx = std::int64_t(X2) - X1;
    int First = SubOne, Incr = 1;
    std::int64_t P = std::int64_t(SubOne - FY1) * Dx;
    if (Dy < 0) {
      P = std::int64_t(FY1) * Dx;
      First = 0;
      Incr = -1;
      Dy = -Dy;
    }
    std::int64_t Mod;
    int XFrom = X1 + int(floorDiv(P, Dy, Mod));
    renderRowSpan(EY1, X1, FY1, XFrom, First);
    int Ey = EY1 + Incr;
    setCell(XFrom >> SubShift, Ey);
    if (Ey != EY2) {
      std::int64_t Rem;
      const std::int64_t Lift = floorDiv(std::int64_t(SubOne) * Dx, Dy, Rem);
      Mod -= Dy;
      while (Ey != EY2) {
        std::int64_t Delta = Lift;
        Mod += Rem;
        if (Mod >= 0) {
          Mod -= Dy;
          ++Delta;
        }
        const int XTo = XFrom + int(Delta);
        renderRowSpan(Ey, XFrom, SubOne - First, XTo, First);
        XFrom = XTo;
        Ey += Incr;
        setCell(XFrom >> SubShift, Ey);
      }
    }
    renderRowSpan(Ey, XFrom, SubOne - First, X2, FY2);
  }

  QRect FClip;
  Cell FCell{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), 0, 0};
  std::vector<Cell> FCells;
};

std::vector<Point2> toPoints(const TArrayOfFloatPoint& Contour) {
  std::vector<Point2> R(Contour.size());
  std::transform(Contour.begin(), Contour.end(), R.begin(), [](const TFloatPoint& P) { return Point2{P.X, P.Y}; });
  return R;
}

std::vector<Point2> toPoints(const TArrayOfFixedPoint& Contour) {
  std::vector<Point2> R(Contour.size());
  std::transform(Contour.begin(), Contour.end(), R.begin(),
                 [](const TFixedPoint& P) { return Point2{P.X / 65536.0, P.Y / 65536.0}; });
  return R;
}

template <class Contours, class Sink>
void rasterize(const Contours& Points, TPolyFillMode FillMode, const QRect& Clip, Sink& sink) {
  // Sub-pixel coordinates must fit in an int: the clip is kept within ±2^22 pixels.
  constexpr int Limit = 1 << 22;
  const QRect Safe = Clip.intersected(QRect(-Limit, -Limit, 2 * Limit, 2 * Limit));
  if (!Safe.isValid()) return;
  CellRasterizer R(Safe);
  for (const auto& Contour : Points) R.addContour(toPoints(Contour));
  R.sweep(FillMode, sink);
}

// Collects the runs of one row into contiguous spans of coverage for a TSpanFiller.
class SpanCollector {
 public:
  explicit SpanCollector(const TSpanFiller& Filler) : FFiller(Filler) {}
  void run(int X, int Y, int Count, std::uint8_t Alpha) {
    if (!FCoverage.empty() && X != FX + int(FCoverage.size())) flush();
    if (FCoverage.empty()) {
      FX = X;
      FY = Y;
    }
    FCoverage.insert(FCoverage.end(), std::size_t(Count), Alpha);
  }
  void endRow() { flush(); }

 private:
  void flush() {
    if (!FCoverage.empty()) FFiller(FX, FY, int(FCoverage.size()), FCoverage.data());
    FCoverage.clear();
  }
  const TSpanFiller& FFiller;
  std::vector<std::uint8_t> FCoverage;
  int FX = 0;
  int FY = 0;
};

// Solid colour merged at the coverage; fully covered runs of an opaque colour are plain fills.
class SolidSink {
 public:
  SolidSink(TBitmap32& Bitmap, TColor32 Color) : FBitmap(Bitmap), FColor(Color) {}
  void run(int X, int Y, int Count, std::uint8_t Alpha) {
    TColor32* P = FBitmap.ScanLine(Y) + X;
    if (Alpha == 255 && AlphaComponent(FColor) == 255) {
      std::fill(P, P + Count, FColor);
      return;
    }
    // Runs often cross a uniform background: reuse the last result while the pixel repeats.
    TColor32 Below = P[0], Merged = MergeReg(FColor, Below, Alpha);
    for (int I = 0; I < Count; ++I) {
      if (P[I] != Below) {
        Below = P[I];
        Merged = MergeReg(FColor, Below, Alpha);
      }
      P[I] = Merged;
    }
  }
  void endRow() {}

 private:
  TBitmap32& FBitmap;
  TColor32 FColor;
};

class SourceSink {
 public:
  SourceSink(TBitmap32& Bitmap, const TColorSource& Source) : FBitmap(Bitmap), FSource(Source) {}
  void run(int X, int Y, int Count, std::uint8_t Alpha) {
    TColor32* P = FBitmap.ScanLine(Y) + X;
    for (int I = 0; I < Count; ++I) P[I] = MergeReg(FSource(X + I, Y), P[I], Alpha);
  }
  void endRow() {}

 private:
  TBitmap32& FBitmap;
  const TColorSource& FSource;
};

QRect fillClip(const TBitmap32& Bitmap, const QRect& ClipRect) {
  return ClipRect.isNull() ? Bitmap.BoundsRect() : ClipRect.intersected(Bitmap.BoundsRect());
}

template <class Contours, class Paint>
void fillBitmap(TBitmap32& Bitmap, const Contours& Points, TPolyFillMode FillMode, const QRect& ClipRect,
                Paint Sink) {
  rasterize(Points, FillMode, fillClip(Bitmap, ClipRect), Sink);
}

}  // namespace

void RasterizePolyPolygon(const TArrayOfArrayOfFloatPoint& Points, TPolyFillMode FillMode, const QRect& ClipRect,
                          const TSpanFiller& Filler) {
  SpanCollector Sink(Filler);
  rasterize(Points, FillMode, ClipRect, Sink);
}

void RasterizePolyPolygon(const TArrayOfArrayOfFixedPoint& Points, TPolyFillMode FillMode, const QRect& ClipRect,
                          const TSpanFiller& Filler) {
  SpanCollector Sink(Filler);
  rasterize(Points, FillMode, ClipRect, Sink);
}

void PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 Color, TPolyFillMode FillMode,
               const QRect& ClipRect) {
  PolyPolygonFS(Bitmap, TArrayOfArrayOfFloatPoint{Points}, Color, FillMode, ClipRect);
}

void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TColor32 Color,
                   TPolyFillMode FillMode, const QRect& ClipRect) {
  fillBitmap(Bitmap, Points, FillMode, ClipRect, SolidSink(Bitmap, Color));
}

void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, const TColorSource& Source,
                   TPolyFillMode FillMode, const QRect& ClipRect) {
  fillBitmap(Bitmap, Points, FillMode, ClipRect, SourceSink(Bitmap, Source));
}

void PolygonXS(TBitmap32& Bitmap, const TArrayOfFixedPoint& Points, TColor32 Color, TPolyFillMode FillMode,
               const QRect& ClipRect) {
  PolyPolygonXS(Bitmap, TArrayOfArrayOfFixedPoint{Points}, Color, FillMode, ClipRect);
}

void PolyPolygonXS(TBitmap32& Bitmap, const TArrayOfArrayOfFixedPoint& Points, TColor32 Color,
                   TPolyFillMode FillMode, const QRect& ClipRect) {
  fillBitmap(Bitmap, Points, FillMode, ClipRect, SolidSink(Bitmap, Color));
}

void PolyPolygonXS(TBitmap32& Bitmap, const TArrayOfArrayOfFixedPoint& Points, const TColorSource& Source,
                   TPolyFillMode FillMode, const QRect& ClipRect) {
  fillBitmap(Bitmap, Points, FillMode, ClipRect, SourceSink(Bitmap, Source));
}

namespace {

TFloatPoint operator+(TFloatPoint A, TFloatPoint B) { return {A.X + B.X, A.Y + B.Y}; }
TFloatPoint operator-(TFloatPoint A, TFloatPoint B) { return {A.X - B.X, A.Y - B.Y}; }
TFloatPoint operator*(TFloatPoint A, float F) { return {A.X * F, A.Y * F}; }
float dot(TFloatPoint A, TFloatPoint B) { return A.X * B.X + A.Y * B.Y; }
float cross(TFloatPoint A, TFloatPoint B) { return A.X * B.Y - A.Y * B.X; }

// Unit normal (dy, -dx) / length of the direction A→B.
TFloatPoint normalOf(TFloatPoint A, TFloatPoint B) {
  const TFloatPoint D = B - A;
  const float Length = std::hypot(D.X, D.Y);
  return Length > 0 ? TFloatPoint{D.Y / Length, -D.X / Length} : TFloatPoint{};
}

double signedArea(const TArrayOfFloatPoint& Points) {
  double A = 0;
  for (std::size_t I = 0, N = Points.size(); I < N; ++I) {
    const TFloatPoint& P = Points[I];
    const TFloatPoint& Q = Points[(I + 1) % N];
    A += double(P.X) * Q.Y - double(Q.X) * P.Y;
  }
  return A / 2;
}

// The points without consecutive repeats (and, for closed lines, without a last point equal to the
// first); non-finite points are dropped.
TArrayOfFloatPoint distinctPoints(const TArrayOfFloatPoint& Points, bool Closed) {
  TArrayOfFloatPoint R;
  for (const TFloatPoint& P : Points)
    if (std::isfinite(P.X) && std::isfinite(P.Y) && (R.empty() || !(R.back() == P))) R.push_back(P);
  while (Closed && R.size() > 1 && R.back() == R.front()) R.pop_back();
  return R;
}

// Points of an arc of radius R about C from angle A0 over Sweep radians, ends included; the step
// keeps the chords within a tenth of a pixel of the circle.
void appendArc(TArrayOfFloatPoint& Out, TFloatPoint C, float R, double A0, double Sweep) {
  const double Step = R > 0.1f ? 2 * std::acos(1 - 0.1 / R) : std::numbers::pi / 4;
  // A multiple of 4 keeps full circles symmetric about both axes.
  const int N = (std::clamp(int(std::ceil(std::fabs(Sweep) / Step)), 1, 1024) + 3) / 4 * 4;
  for (int I = 0; I <= N; ++I) {
    const double A = A0 + Sweep * I / N;
    Out.push_back({C.X + float(R * std::cos(A)), C.Y + float(R * std::sin(A))});
  }
}

TArrayOfFloatPoint circle(TFloatPoint C, float R) {
  TArrayOfFloatPoint Out;
  appendArc(Out, C, R, 0, 2 * std::numbers::pi);
  Out.pop_back();
  return Out;
}

// Corner where the offset edges with unit normals Na and Nb (offset by H) meet, when the mitre is
// no longer than Limit × |H|.
bool miterPoint(TFloatPoint V, TFloatPoint Na, TFloatPoint Nb, float H, float Limit, TFloatPoint& M) {
  const float C = 1 + dot(Na, Nb);
  if (C <= 0 || 2 / C > Limit * Limit) return false;
  M = V + (Na + Nb) * (H / C);
  return true;
}

// Corner of a grown contour at V between edges with normals Na and Nb, offset by H.
void appendGrowCorner(TArrayOfFloatPoint& Out, TFloatPoint V, TFloatPoint Na, TFloatPoint Nb, float H, bool Outer,
                      TJoinStyle JoinStyle, float MiterLimit) {
  TFloatPoint M;
  const TFloatPoint A = V + Na * H, B = V + Nb * H;
  if (!Outer) {
    // Inner corner: where the two offset edges cross.
    if (miterPoint(V, Na, Nb, H, MiterLimit, M)) Out.push_back(M);
    else Out.insert(Out.end(), {A, B});
  } else if (JoinStyle == jsRound) {
    const double A0 = std::atan2(Na.Y * H, Na.X * H);
    double Sweep = std::atan2(Nb.Y * H, Nb.X * H) - A0;
    while (Sweep > std::numbers::pi) Sweep -= 2 * std::numbers::pi;
    while (Sweep < -std::numbers::pi) Sweep += 2 * std::numbers::pi;
    appendArc(Out, V, std::fabs(H), A0, Sweep);
  } else if (JoinStyle == jsMiter && miterPoint(V, Na, Nb, H, MiterLimit, M)) {
    Out.push_back(M);
  } else {
    Out.insert(Out.end(), {A, B});
  }
}

// Makes a convex piece of a stroke turn positively, so that all pieces add up under non-zero fill.
void addPiece(TArrayOfArrayOfFloatPoint& Out, TArrayOfFloatPoint Piece) {
  const double A = signedArea(Piece);
  if (A == 0) return;
  if (A < 0) std::reverse(Piece.begin(), Piece.end());
  Out.push_back(std::move(Piece));
}

struct StrokePen {
  float half;
  TJoinStyle join;
  TEndStyle ends;
  float miterLimit;
};

void addJoin(TArrayOfArrayOfFloatPoint& Out, TFloatPoint P, TFloatPoint V, TFloatPoint Q, const StrokePen& Pen) {
  if (Pen.join == jsRound) {
    addPiece(Out, circle(V, Pen.half));
    return;
  }
  const TFloatPoint Na = normalOf(P, V), Nb = normalOf(V, Q);
  const float Turn = cross(V - P, Q - V);
  if (Turn == 0) return;  // straight on, or a full U-turn that a bevel cannot fill
  const float H = Turn > 0 ? Pen.half : -Pen.half;
  const TFloatPoint A = V + Na * H, B = V + Nb * H;
  TFloatPoint M;
  if (Pen.join == jsMiter && miterPoint(V, Na, Nb, H, Pen.miterLimit, M)) addPiece(Out, {V, A, M, B});
  else addPiece(Out, {V, A, B});
}

void addCap(TArrayOfArrayOfFloatPoint& Out, TFloatPoint End, const StrokePen& Pen) {
  if (Pen.ends == esRound) addPiece(Out, circle(End, Pen.half));
}

void strokeLine(TArrayOfArrayOfFloatPoint& Out, const TArrayOfFloatPoint& Line, bool Closed, const StrokePen& Pen) {
  const TArrayOfFloatPoint Pts = distinctPoints(Line, Closed);
  const std::size_t N = Pts.size();
  if (N == 1) {
    const float H = Pen.half;
    if (Pen.ends == esSquare)
      addPiece(Out, {Pts[0] + TFloatPoint{-H, -H}, Pts[0] + TFloatPoint{H, -H}, Pts[0] + TFloatPoint{H, H},
                     Pts[0] + TFloatPoint{-H, H}});
    addCap(Out, Pts[0], Pen);
    return;
  }
  if (N == 0) return;
  const bool Loop = Closed && N > 2;
  const std::size_t Segments = Loop ? N : N - 1;
  for (std::size_t I = 0; I < Segments; ++I) {
    TFloatPoint P = Pts[I], Q = Pts[(I + 1) % N];
    const TFloatPoint Nrm = normalOf(P, Q) * Pen.half;
    if (!Loop && Pen.ends == esSquare) {
      const TFloatPoint Along{-Nrm.Y, Nrm.X};  // direction P→Q, length half the width
      if (I == 0) P = P - Along;
      if (I + 1 == Segments) Q = Q + Along;
    }
    addPiece(Out, {P + Nrm, Q + Nrm, Q - Nrm, P - Nrm});
  }
  for (std::size_t I = Loop ? 0 : 1; I < (Loop ? N : N - 1); ++I)
    addJoin(Out, Pts[(I + N - 1) % N], Pts[I], Pts[(I + 1) % N], Pen);
  if (!Loop) {
    addCap(Out, Pts.front(), Pen);
    addCap(Out, Pts.back(), Pen);
  }
}

}  // namespace

TArrayOfFloatPoint Grow(const TArrayOfFloatPoint& Points, float Delta, TJoinStyle JoinStyle, float MiterLimit) {
  const TArrayOfFloatPoint Pts = distinctPoints(Points, true);
  const std::size_t N = Pts.size();
  const double Area = signedArea(Pts);
  if (N < 3 || Area == 0 || Delta == 0) return Pts;
  // Normals (dy, -dx) point outwards of a contour with positive area.
  const float H = Area > 0 ? Delta : -Delta;
  TArrayOfFloatPoint Out;
  for (std::size_t I = 0; I < N; ++I) {
    const TFloatPoint &P = Pts[(I + N - 1) % N], &V = Pts[I], &Q = Pts[(I + 1) % N];
    const bool Outer = cross(V - P, Q - V) * (Area > 0 ? 1 : -1) * Delta > 0;
    appendGrowCorner(Out, V, normalOf(P, V), normalOf(V, Q), H, Outer, JoinStyle, MiterLimit);
  }
  return Out;
}

TArrayOfArrayOfFloatPoint BuildPolyPolylineOutline(const TArrayOfArrayOfFloatPoint& Lines, bool Closed,
                                                   float StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle,
                                                   float MiterLimit) {
  TArrayOfArrayOfFloatPoint Out;
  if (!(StrokeWidth > 0) || !std::isfinite(StrokeWidth)) return Out;
  const StrokePen Pen{StrokeWidth / 2, JoinStyle, EndStyle, MiterLimit};
  for (const TArrayOfFloatPoint& Line : Lines) strokeLine(Out, Line, Closed, Pen);
  return Out;
}

void PolylineFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 Color, bool Closed, float StrokeWidth,
                TJoinStyle JoinStyle, TEndStyle EndStyle, float MiterLimit) {
  PolyPolylineFS(Bitmap, TArrayOfArrayOfFloatPoint{Points}, Color, Closed, StrokeWidth, JoinStyle, EndStyle,
                 MiterLimit);
}

void PolyPolylineFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Lines, TColor32 Color, bool Closed,
                    float StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle, float MiterLimit) {
  PolyPolygonFS(Bitmap, BuildPolyPolylineOutline(Lines, Closed, StrokeWidth, JoinStyle, EndStyle, MiterLimit),
                Color, pfWinding);
}
