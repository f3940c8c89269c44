/*
 * Tests the geometry helpers behind drawing: fitShapeOutline places a figure in a rectangle with
 * mirroring and rotation, shapeContureWidth turns a contour length into pixels, dashShapeOutline
 * cuts a closed outline into dashes, widenShapeDash turns a dash into a band, and
 * buildShapeConture assembles the contour figures of each type. Figures are written as lists of
 * pixel pairs, converted to fixed or float points, and compared point by point within 1e-3 pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text_shapes/shape_geometry.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

TArrayOfFixedPoint fixedFigure(const Points& List) {
  TArrayOfFixedPoint Result;
  for (const auto& [X, Y] : List) Result.push_back(FixedPoint(float(X), float(Y)));
  return Result;
}

TArrayOfFloatPoint floatFigure(const Points& List) {
  TArrayOfFloatPoint Result;
  for (const auto& [X, Y] : List) Result.push_back({float(X), float(Y)});
  return Result;
}

void expectPoints(const TArrayOfFixedPoint& Actual, const Points& Expected, const char* What) {
  ASSERT_EQ(Actual.size(), Expected.size()) << What;
  for (std::size_t I = 0; I < Actual.size(); ++I) {
    EXPECT_NEAR(Actual[I].X / 65536.0, Expected[I].first, 1e-3) << What << " point " << I;
    EXPECT_NEAR(Actual[I].Y / 65536.0, Expected[I].second, 1e-3) << What << " point " << I;
  }
}

// Float results go through fixedFigure so that both overloads compare with the same tolerance.
void expectPoints(const TArrayOfFloatPoint& Actual, const Points& Expected, const char* What) {
  expectPoints(fixedFigure([&] {
                 Points List;
                 for (const TFloatPoint& P : Actual) List.emplace_back(P.X, P.Y);
                 return List;
               }()),
               Expected, What);
}

// Length of a polyline, the sum of distances between consecutive points; 0 for fewer than two
// points.
double length(const TArrayOfFloatPoint& Line) {
  double Sum = 0;
  for (std::size_t I = 1; I < Line.size(); ++I)
    Sum += std::hypot(Line[I].X - Line[I - 1].X, Line[I].Y - Line[I - 1].Y);
  return Sum;
}

struct Box {
  double Left, Top, Right, Bottom;
};
Box box(const TArrayOfFixedPoint& P) {
  // Inverted extremes so that the first point sets all four sides.
  Box B{1e9, 1e9, -1e9, -1e9};
  for (const TFixedPoint& Q : P) {
    B.Left = std::min(B.Left, Q.X / 65536.0);
    B.Right = std::max(B.Right, Q.X / 65536.0);
    B.Top = std::min(B.Top, Q.Y / 65536.0);
    B.Bottom = std::max(B.Bottom, Q.Y / 65536.0);
  }
  return B;
}

// Counter-clockwise on a y-down screen, as the builders make their figures.
const Points kSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};

TEST(ShapeFitting, ScalesMirrorsAndRotatesIntoTheRectangle) {
  struct Case {
    const char* What;
    Points Figure;
    TFloatRect Rect;
    float Angle;
    Points Expected;
  };
  // The 10 × 10 square is stretched by 10 in x and 5 in y for a 100 × 50 rectangle: (0, 10)
  // becomes (10, 70).
  const Case Cases[] = {
      {"plain", kSquare, {10, 20, 110, 70}, 0, {{10, 20}, {10, 70}, {110, 70}, {110, 20}}},
      // One mirrored axis: the points after the first are reversed so that the turning is kept.
      {"mirror x", kSquare, {110, 20, 10, 70}, 0, {{110, 20}, {10, 20}, {10, 70}, {110, 70}}},
      {"mirror y", kSquare, {10, 70, 110, 20}, 0, {{10, 70}, {110, 70}, {110, 20}, {10, 20}}},
      {"mirror both", kSquare, {110, 70, 10, 20}, 0, {{110, 70}, {110, 20}, {10, 20}, {10, 70}}},
      // Counter-clockwise on screen about the centre (50, 25): the top-left corner goes down-left.
      {"rotated", kSquare, {0, 0, 100, 50}, 90, {{25, 75}, {75, 75}, {75, -25}, {25, -25}}},
      // A figure without area is not scaled, only moved to the rectangle's origin.
      {"degenerate", {{2, 3}, {6, 3}}, {10, 10, 50, 50}, 0, {{12, 13}, {16, 13}}},
  };
  for (const Case& C : Cases) expectPoints(fitShapeOutline(fixedFigure(C.Figure), C.Rect, C.Angle), C.Expected, C.What);
}

TEST(ShapeFitting, ContourWidthUsesTheSidesOfTheRectangleWhateverTheirDirection) {
  // 0.3 × (100 + 2 × 50) / 100 = 0.6; a reversed rectangle gives the same and an empty one 0.
  EXPECT_FLOAT_EQ(shapeContureWidth({0, 0, 100, 50}, 0.3f), 0.6f);
  EXPECT_FLOAT_EQ(shapeContureWidth({100, 50, 0, 0}, 0.3f), 0.6f);
  EXPECT_FLOAT_EQ(shapeContureWidth({5, 5, 5, 5}, 0.3f), 0.0f);
}

TEST(ShapeDashes, EqualDashesAndGapsAlongTheClosedOutline) {
  const TArrayOfArrayOfFloatPoint Lines =
      dashShapeOutline({floatFigure({{0, 0}, {0, 40}, {40, 40}, {40, 0}})}, 10);
  std::vector<TArrayOfFloatPoint> Dashes;
  // Keeps only entries of two points or more; the result may also hold shorter ones.
  for (const auto& L : Lines)
    if (L.size() >= 2) Dashes.push_back(L);
  // Perimeter 160: eight dashes of 10 with gaps of 10, the first from the first point.
  ASSERT_EQ(Dashes.size(), 8u);
  for (const auto& D : Dashes) EXPECT_NEAR(length(D), 10, 1e-4);
  expectPoints(Dashes[0], {{0, 0}, {0, 10}}, "first dash");
  expectPoints(Dashes[1], {{0, 20}, {0, 30}}, "second dash");
  expectPoints(Dashes[2], {{0, 40}, {10, 40}}, "third dash");
}

TEST(ShapeDashes, DashRoundACornerKeepsTheCorner) {
  const TArrayOfArrayOfFloatPoint Lines =
      dashShapeOutline({floatFigure({{0, 0}, {0, 45}, {45, 45}, {45, 0}})}, 10);
  ASSERT_GE(Lines.size(), 3u);
  // The third dash covers perimeter 40 to 50 and so crosses the corner at (0, 45), which it keeps
  // between its ends.
  expectPoints(Lines[2], {{0, 40}, {0, 45}, {5, 45}}, "corner dash");
  // Figures with fewer than two points give no dashes.
  for (const auto& L : dashShapeOutline({floatFigure({{3, 3}}), {}}, 10)) EXPECT_LT(L.size(), 2u);
}

TEST(ShapeDashes, WideningMakesABandOnTheNormalSide) {
  struct Case {
    const char* What;
    Points Line;
    Points Band;
  };
  const Case Cases[] = {
      {"straight", {{0, 0}, {10, 0}}, {{0, 0}, {10, 0}, {10, -2}, {0, -2}}},
      {"mitre", {{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}, {12, 10}, {12, -2}, {0, -2}}},
      // Turning back on itself: a bevel of the two offsets, the later edge's first.
      {"bevel", {{0, 0}, {10, 0}, {0, 0}}, {{0, 0}, {10, 0}, {0, 0}, {0, 2}, {10, 2}, {10, -2}, {0, -2}}},
      // A segment of length 0 has no normal: its offsets add nothing.
      {"zero length", {{5, 5}, {5, 5}}, {{5, 5}, {5, 5}}},
  };
  // For a segment running in +x the offset lies at y = −2; the band is the line followed by its
  // offset in reverse, with a mitre point (12, −2) at the corner.
  for (const Case& C : Cases) expectPoints(widenShapeDash(floatFigure(C.Line), 2), C.Band, C.What);
}

TEST(ShapeConture, BandsLieOnTheSideOfTheEdgeNormals) {
  const TArrayOfFixedPoint Ccw = fixedFigure({{0, 0}, {0, 40}, {40, 40}, {40, 0}});
  const TArrayOfFixedPoint Cw = fixedFigure({{0, 0}, {40, 0}, {40, 40}, {0, 40}});

  // For the counter-clockwise square a solid contour is an inner offset of 4 plus the outline
  // itself.
  const TArrayOfArrayOfFixedPoint Solid = buildShapeConture(Ccw, sctSolid, 4);
  ASSERT_EQ(Solid.size(), 2u);
  EXPECT_EQ(Solid[1], Ccw);
  const Box Inner = box(Solid[0]);
  EXPECT_NEAR(Inner.Left, 4, 1e-3);
  EXPECT_NEAR(Inner.Right, 36, 1e-3);

  // The same square clockwise puts the band outside, out to −4 and 44.
  const TArrayOfArrayOfFixedPoint Outer = buildShapeConture(Cw, sctSolid, 4);
  ASSERT_EQ(Outer.size(), 2u);
  EXPECT_NEAR(box(Outer[0]).Left, -4, 1e-3);
  EXPECT_NEAR(box(Outer[0]).Bottom, 44, 1e-3);

  // Three offsets at 9, 3 and 6 plus the outline, giving the 3-pixel lines seen in the draw tests.
  const TArrayOfArrayOfFixedPoint Double = buildShapeConture(Ccw, sctDouble, 9);
  ASSERT_EQ(Double.size(), 4u);
  EXPECT_NEAR(box(Double[0]).Left, 9, 1e-3);
  EXPECT_NEAR(box(Double[1]).Left, 3, 1e-3);
  EXPECT_NEAR(box(Double[2]).Left, 6, 1e-3);
  EXPECT_EQ(Double[3], Ccw);

  // Dashes of 10 along a perimeter of 160, each widened inside the square.
  const TArrayOfArrayOfFixedPoint Dashed = buildShapeConture(Ccw, sctDashed, 10);
  ASSERT_EQ(Dashed.size(), 8u);
  for (const auto& Band : Dashed) {
    const Box B = box(Band);
    EXPECT_GE(B.Left, -1e-3);
    EXPECT_LE(B.Right, 40 + 1e-3);
    EXPECT_GE(B.Top, -1e-3);
    EXPECT_LE(B.Bottom, 40 + 1e-3);
  }
}

// Zero, negative and NaN widths, and a one-point outline, give no contour figures for every type.
TEST(ShapeConture, NoContourWithoutWidthOrOutline) {
  const TArrayOfFixedPoint Square = fixedFigure({{0, 0}, {0, 40}, {40, 40}, {40, 0}});
  for (TGR32_ShapeContureType Type : {sctSolid, sctDouble, sctDashed}) {
    EXPECT_TRUE(buildShapeConture(Square, Type, 0).empty());
    EXPECT_TRUE(buildShapeConture(Square, Type, -3).empty());
    EXPECT_TRUE(buildShapeConture(Square, Type, std::numeric_limits<float>::quiet_NaN()).empty());
    EXPECT_TRUE(buildShapeConture(fixedFigure({{1, 1}}), Type, 5).empty());
  }
}

}  // namespace
