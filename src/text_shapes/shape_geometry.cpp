/*
 * Fits a builder's outline into a layer rectangle and builds the polygons of its contour band.
 * fitShapeOutline runs three steps on a copy: scaleInto maps the bounding box onto a box of Rect's
 * signed size at the origin, unmirror moves a mirrored result back to the origin and restores its
 * turning, and rotateInto turns it about its own centre and shifts it to Rect's top-left corner.
 * buildShapeConture grows the outline for the solid and double bands, while the dashed band cuts
 * the outline with Dasher and widens each dash with widenShapeDash. Points go from 16.16 to float
 * for these float steps and back.
 */
#include "text_shapes/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "raster/polygons.h"

namespace {

// A bounding box in pixels; Width and Height are never negative, since boundingBox subtracts the
// minimum from the maximum.
struct Box {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

// Bounding box in pixels.
Box boundingBox(const TArrayOfFixedPoint& Points) {
  // An empty list gives the zero box, which scaleInto treats as a flat figure and leaves alone.
  if (Points.empty()) return {};
  auto [MinX, MaxX] = std::minmax_element(Points.begin(), Points.end(),
                                          [](const TFixedPoint& A, const TFixedPoint& B) { return A.X < B.X; });
  auto [MinY, MaxY] = std::minmax_element(Points.begin(), Points.end(),
                                          [](const TFixedPoint& A, const TFixedPoint& B) { return A.Y < B.Y; });
  return {MinX->X / 65536.0, MinY->Y / 65536.0, (double(MaxX->X) - MinX->X) / 65536.0,
          (double(MaxY->Y) - MinY->Y) / 65536.0};
}

// Scales each axis so that the box spans Rect's width and height and its top-left moves to (0, 0);
// a reversed Rect gives a negative factor, which flips that axis into negative coordinates. For a
// box 2 × 1 and Rect from x 30 to x 10, Sx is -20 / 2 = -10, so x 2 goes to -20 and x 0 stays 0.
void scaleInto(TArrayOfFixedPoint& Points, const TFloatRect& Rect) {
  const Box B = boundingBox(Points);
  // A figure flat on either axis (a line or a single point) would divide by zero; it is left where
  // it is.
  if (B.Width <= 0 || B.Height <= 0) return;
  const double Sx = (double(Rect.Right) - Rect.Left) / B.Width;
  const double Sy = (double(Rect.Bottom) - Rect.Top) / B.Height;
  for (TFixedPoint& P : Points) P = {Fixed((P.X / 65536.0 - B.Left) * Sx), Fixed((P.Y / 65536.0 - B.Top) * Sy)};
}

// Shifts a mirrored axis back so that the box starts at 0 again: in the example above the box left
// is -20, so -20 becomes 0 and 0 becomes 20.
void unmirror(TArrayOfFixedPoint& Points, bool MirrorX, bool MirrorY) {
  const Box B = boundingBox(Points);
  const TFixed Dx = MirrorX ? Fixed(B.Left) : 0;
  const TFixed Dy = MirrorY ? Fixed(B.Top) : 0;
  for (TFixedPoint& P : Points) P = {P.X - Dx, P.Y - Dy};
  // One mirrored axis turns the figure over; reversing it keeps its orientation.
  if (MirrorX != MirrorY && Points.size() > 2) std::reverse(Points.begin() + 1, Points.end());
}

// Turns each point by Angle degrees about the centre of its own box, then adds OriginX and
// OriginY; as the box starts at (0, 0) after the earlier steps, its centre lands on the centre of
// Rect. With Angle 90, a point one pixel right of the centre goes to one pixel above it on a
// y-down screen.
void rotateInto(TArrayOfFixedPoint& Points, double OriginX, double OriginY, float Angle) {
  const Box B = boundingBox(Points);
  const double A = B.Width / 2, Bh = B.Height / 2;
  const double T = double(Angle) * std::numbers::pi / 180.0;
  const double C = std::cos(T), S = std::sin(T);
  for (TFixedPoint& P : Points) {
    const double X = P.X / 65536.0 - A, Y = P.Y / 65536.0 - Bh;
    P = {Fixed(X * C + Y * S + OriginX + A), Fixed(-X * S + Y * C + OriginY + Bh)};
  }
}

TArrayOfFloatPoint toFloat(const TArrayOfFixedPoint& Points) {
  TArrayOfFloatPoint Result;
  Result.reserve(Points.size());
  for (const TFixedPoint& P : Points) Result.push_back(FloatPoint(P));
  return Result;
}

TArrayOfFixedPoint toFixed(const TArrayOfFloatPoint& Points) {
  TArrayOfFixedPoint Result;
  Result.reserve(Points.size());
  for (const TFloatPoint& P : Points) Result.push_back(FixedPoint(P));
  return Result;
}

// Twice the signed area; negative when the figure turns counter-clockwise on a y-down screen, which
// puts the normals (dy, -dx) of its edges inside.
double signedArea(const TArrayOfFloatPoint& Points) {
  double Sum = 0;
  for (std::size_t I = 0; I < Points.size(); ++I) {
    const TFloatPoint& P = Points[I];
    // The modulo closes the figure: the last point pairs with the first, so the list need not
    // repeat it.
    const TFloatPoint& Q = Points[(I + 1) % Points.size()];
    Sum += double(P.X) * Q.Y - double(Q.X) * P.Y;
  }
  return Sum;
}

TFloatPoint along(const TFloatPoint& P, const TFloatPoint& Q, double Distance, double Length) {
  const double K = Distance / Length;
  return {float(P.X + (Q.X - P.X) * K), float(P.Y + (Q.Y - P.Y) * K)};
}

// Walks the figures and cuts them into dashes; consecutive equal points are kept once, so that every
// turn inside a dash gets a proper join when it is widened.
class Dasher {
 public:
  explicit Dasher(double Dash) : FDash(Dash) {}

  // Each figure is walked as closed, its last point joined to its first, and begins a new run that
  // is on with a whole dash left; a figure of fewer than two points adds nothing.
  void figure(const TArrayOfFloatPoint& Figure) {
    if (Figure.size() < 2) return;
    FLines.emplace_back();
    append(Figure.front());
    FOn = true;
    FLeft = FDash;
    for (std::size_t I = 0; I < Figure.size(); ++I) segment(Figure[I], Figure[(I + 1) % Figure.size()]);
  }

  TArrayOfArrayOfFloatPoint take() { return std::move(FLines); }

 private:
  // Three cases by the segment length D against FLeft, what remains of the current run: shorter,
  // the run goes on; equal, the run ends at Q; longer, it is cut every FDash from a first cut at
  // FLeft. With Dash 10, FLeft 10 and D 25 while on: a dash ends at 10, the next begins at 20, Q
  // is added to it and FLeft becomes 5.
  void segment(const TFloatPoint& P, const TFloatPoint& Q) {
    const double D = std::hypot(double(Q.X) - P.X, double(Q.Y) - P.Y);
    if (D < FLeft) {
      if (FOn) appendBoth(P, Q);
      FLeft -= D;
    } else if (D == FLeft) {
      if (FOn) {
        appendBoth(P, Q);
        FLines.emplace_back();
      }
      FOn = !FOn;
      FLeft = FDash;
    } else {
      double Pos = FLeft;
      cut(along(P, Q, Pos, D));
      // Strictly greater: a cut that would fall exactly on Q is not made here; FLeft becomes 0 and
      // the next segment cuts at its first point.
      while (D - Pos > FDash) {
        Pos += FDash;
        cut(along(P, Q, Pos, D));
      }
      FLeft = FDash - (D - Pos);
      if (FOn) append(Q);
    }
  }

  // A run ends at Point: it closes the dash that was on, or starts the next one.
  void cut(const TFloatPoint& Point) {
    append(Point);
    if (FOn) FLines.emplace_back();
    FOn = !FOn;
  }

  void appendBoth(const TFloatPoint& P, const TFloatPoint& Q) {
    append(P);
    append(Q);
  }

  // Drops a point equal to the last one, so that segments joined end to start do not repeat their
  // shared point.
  void append(const TFloatPoint& Point) {
    TArrayOfFloatPoint& Line = FLines.back();
    if (Line.empty() || !(Line.back() == Point)) Line.push_back(Point);
  }

  // The length of each dash and of each gap.
  double FDash;
  // Whether the current run is a dash (true) or a gap.
  bool FOn = true;
  // The length still left in the current run.
  double FLeft = 0;
  // The dashes cut so far plus the one being built; a gap leaves an empty line behind, so callers
  // skip lines with fewer than two points.
  TArrayOfArrayOfFloatPoint FLines;
};

struct Normal {
  double X = 0, Y = 0;
};

// The unit normal (dy, -dx) of the edge; an edge of zero length gets (0, 0), which appendOffset
// then skips.
Normal segmentNormal(const TFloatPoint& P, const TFloatPoint& Q) {
  const double Dx = double(Q.X) - P.X, Dy = double(Q.Y) - P.Y;
  const double L = std::hypot(Dx, Dy);
  if (L == 0) return {};
  return {Dy / L, -Dx / L};
}

void appendOffset(TArrayOfFloatPoint& Band, const TFloatPoint& P, double Dx, double Dy) {
  if (Dx == 0 && Dy == 0) return;
  Band.push_back({float(P.X + Dx), float(P.Y + Dy)});
}

}  // namespace

// A 200 × 100 rectangle gives K = (200 + 200) / 100 = 4, so Length 0.3 makes a band of 1.2 pixels;
// fabs gives a mirrored rectangle the same width.
float shapeContureWidth(const TFloatRect& Rect, float Length) {
  const float K = (std::fabs(Rect.Right - Rect.Left) + 2 * std::fabs(Rect.Bottom - Rect.Top)) / 100;
  return Length * K;
}

TArrayOfFixedPoint fitShapeOutline(const TArrayOfFixedPoint& Figure, const TFloatRect& Rect, float Angle) {
  const bool MirrorX = Rect.Right < Rect.Left;
  const bool MirrorY = Rect.Bottom < Rect.Top;
  TArrayOfFixedPoint Points = Figure;
  scaleInto(Points, Rect);
  unmirror(Points, MirrorX, MirrorY);
  // The smaller coordinates are the top-left corner whether or not Rect is reversed.
  rotateInto(Points, std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom), Angle);
  return Points;
}

TArrayOfArrayOfFixedPoint buildShapeConture(const TArrayOfFixedPoint& Outline, TGR32_ShapeContureType Type,
                                            float Width) {
  // Written as !(Width > 0) so that a NaN width also gives no contour.
  if (!(Width > 0) || Outline.size() < 2) return {};
  const TArrayOfFloatPoint Points = toFloat(Outline);
  // Dashes are as long as the band is wide, and each is widened by the same Width.
  if (Type == sctDashed) {
    TArrayOfArrayOfFixedPoint Result;
    for (const TArrayOfFloatPoint& Line : dashShapeOutline({Points}, Width)) {
      if (Line.size() >= 2) Result.push_back(toFixed(widenShapeDash(Line, Width)));
    }
    return Result;
  }
  // Grow works outwards whatever the orientation: the sign puts the band on the normals' side.
  const float Side = signedArea(Points) < 0 ? -1.0f : 1.0f;
  auto grown = [&](float Delta) { return toFixed(Grow(Points, Side * Delta, jsMiter)); };
  // Filled even-odd, the four nested rings give two stripes a third of Width wide with a gap of a
  // third between them: the ring between Outline and the W/3 line lies inside one polygon, the
  // next inside two (empty), the outermost inside three.
  if (Type == sctDouble) return {grown(Width), grown(Width / 3), grown(2 * Width / 3), Outline};
  // The solid band is the ring between Outline and the line grown by Width.
  return {grown(Width), Outline};
}

TArrayOfArrayOfFloatPoint dashShapeOutline(const TArrayOfArrayOfFloatPoint& Figures, float Dash) {
  Dasher Walker(Dash);
  for (const TArrayOfFloatPoint& Figure : Figures) Walker.figure(Figure);
  return Walker.take();
}

// Below two points Line comes back unchanged. For the turn (0,0)→(10,0)→(10,10) the normals are
// (0,-1) and (1,0), C is 1 and the corner offset is W·(1,-1), the mitre point (10+W, -W).
TArrayOfFloatPoint widenShapeDash(const TArrayOfFloatPoint& Line, float Width) {
  const std::size_t N = Line.size();
  if (N < 2) return Line;
  std::vector<Normal> Normals(N - 1);
  for (std::size_t I = 0; I + 1 < N; ++I) Normals[I] = segmentNormal(Line[I], Line[I + 1]);
  TArrayOfFloatPoint Band = Line;
  const double W = Width;
  appendOffset(Band, Line[N - 1], W * Normals[N - 2].X, W * Normals[N - 2].Y);
  for (std::size_t I = N - 2; I >= 1; --I) {
    const Normal& N1 = Normals[I - 1];
    const Normal& N2 = Normals[I];
    const double C = 1 + N1.X * N2.X + N1.Y * N2.Y;
    // C is 1 + cos of the angle between the normals; the mitre length W·|N1+N2|/C equals W /
    // cos(half that angle) and grows without bound as the line folds back, so below 0.01 the
    // corner is bevelled with the two plain offsets.
    if (C > 0.01) {
      appendOffset(Band, Line[I], W * (N1.X + N2.X) / C, W * (N1.Y + N2.Y) / C);
    } else {
      // Walking back, the later edge's offset comes first so that the bevel does not cross itself.
      appendOffset(Band, Line[I], W * N2.X, W * N2.Y);
      appendOffset(Band, Line[I], W * N1.X, W * N1.Y);
    }
  }
  appendOffset(Band, Line[0], W * Normals[0].X, W * Normals[0].Y);
  return Band;
}
