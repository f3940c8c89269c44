#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>

#include "raster/polygons.h"

namespace {

using Coverage = std::map<std::pair<int, int>, int>;

Coverage coverageOf(const TArrayOfArrayOfFloatPoint& Shape, TPolyFillMode Mode, const QRect& Clip) {
  Coverage Result;
  RasterizePolyPolygon(Shape, Mode, Clip, [&](int X, int Y, int Count, const std::uint8_t* Cov) {
    for (int I = 0; I < Count; ++I) {
      EXPECT_GT(Cov[I], 0);
      EXPECT_TRUE(Result.emplace(std::pair(X + I, Y), Cov[I]).second) << "pixel reported twice";
    }
  });
  return Result;
}

TArrayOfFloatPoint rect(float L, float T, float R, float B) { return {{L, T}, {R, T}, {R, B}, {L, B}}; }

double overlap(double A0, double A1, double B0, double B1) { return std::max(0.0, std::min(A1, B1) - std::max(A0, B0)); }

int alphaAt(const TBitmap32& B, int X, int Y) { return AlphaComponent(B.Pixel(X, Y)); }

}  // namespace

// Every pixel gets its exact covered area in 255ths; pixels outside the rectangle are not reported.
TEST(PolygonFill, RectangleCoverageIsExactArea) {
  struct Case {
    float L, T, R, B;
    bool Reversed;
  };
  const Case Cases[] = {
      {2, 3, 7, 6, false},           {2.25f, 3.5f, 6.75f, 7, false}, {0.5f, 0.5f, 1.5f, 1.25f, true},
      {1.1f, 2.3f, 9.7f, 4.9f, true}, {3.5f, 3.5f, 3.75f, 3.75f, false},
  };
  for (const Case& C : Cases) {
    TArrayOfFloatPoint R = rect(C.L, C.T, C.R, C.B);
    if (C.Reversed) std::reverse(R.begin(), R.end());
    const Coverage Got = coverageOf({R}, pfAlternate, QRect(0, 0, 12, 12));
    for (int Y = 0; Y < 12; ++Y)
      for (int X = 0; X < 12; ++X) {
        // Coordinates snap to 1/256 pixel, so compare with the area of the snapped rectangle.
        const auto snap = [](float V) { return std::nearbyint(double(V) * 256) / 256; };
        const double Area = overlap(X, X + 1, snap(C.L), snap(C.R)) * overlap(Y, Y + 1, snap(C.T), snap(C.B));
        const int Expected = int(std::floor(Area * 255 + 0.5));
        const auto It = Got.find({X, Y});
        EXPECT_EQ(It == Got.end() ? 0 : It->second, Expected) << C.L << "," << C.T << " pixel " << X << "," << Y;
      }
  }
}

TEST(PolygonFill, FixedAndFloatPointsGiveTheSamePixels) {
  TBitmap32 A(16, 16), B(16, 16);
  const TArrayOfFloatPoint Tri = {{1.3f, 0.7f}, {14.2f, 5.5f}, {4.9f, 15.1f}};
  TArrayOfFixedPoint TriX;
  for (const TFloatPoint& P : Tri) TriX.push_back(FixedPoint(P));
  PolygonFS(A, Tri, clBlack32);
  PolygonXS(B, TriX, clBlack32);
  EXPECT_TRUE(std::equal(A.Bits(), A.Bits() + 256, B.Bits()));
  EXPECT_EQ(alphaAt(A, 6, 6), 255);
}

// Colour is merged over the destination: alpha × coverage on transparent pixels, a mix on opaque
// ones; pixels outside the shape keep their value.
TEST(PolygonFill, SolidColourIsMergedOverTheDestination) {
  TBitmap32 B(8, 4);
  B.Clear(clTransparent32);
  B.FillRect(0, 2, 8, 4, clWhite32);
  const TColor32 Red = Color32(255, 0, 0, 128);
  PolygonFS(B, rect(1, 0, 4.5f, 4), Red);
  EXPECT_EQ(B.Pixel(2, 0), Red);                         // transparent below: the colour itself
  EXPECT_EQ(alphaAt(B, 4, 1), 64);                       // half covered: half the alpha
  EXPECT_EQ(RedComponent(B.Pixel(4, 1)), 255);           // and still pure red
  EXPECT_EQ(alphaAt(B, 2, 3), 255);                      // opaque below stays opaque
  EXPECT_NEAR(GreenComponent(B.Pixel(2, 3)), 127, 1);    // white half-covered by red
  EXPECT_EQ(B.Pixel(0, 3), clWhite32);
  EXPECT_EQ(B.Pixel(5, 1), clTransparent32);
}

TEST(PolygonFill, FillRulesOnNestedContoursAndStar) {
  const TArrayOfFloatPoint Outer = rect(0, 0, 20, 20);
  TArrayOfFloatPoint Inner = rect(5, 5, 15, 15), InnerReversed(Inner.rbegin(), Inner.rend());
  // A five-pointed star drawn in one stroke: its centre is wound twice.
  TArrayOfFloatPoint Star;
  for (int I = 0; I < 5; ++I) {
    const double A = -std::numbers::pi / 2 + I * 4 * std::numbers::pi / 5;
    Star.push_back({float(10 + 9 * std::cos(A)), float(10 + 9 * std::sin(A))});
  }
  struct Case {
    TArrayOfArrayOfFloatPoint Shape;
    TPolyFillMode Mode;
    bool CentreFilled;
  };
  const Case Cases[] = {
      {{Outer, Inner}, pfAlternate, false}, {{Outer, Inner}, pfWinding, true},
      {{Outer, InnerReversed}, pfAlternate, false}, {{Outer, InnerReversed}, pfWinding, false},
      {{Star}, pfAlternate, false}, {{Star}, pfWinding, true},
  };
  for (const Case& C : Cases) {
    const Coverage Got = coverageOf(C.Shape, C.Mode, QRect(0, 0, 20, 20));
    EXPECT_EQ(Got.count({10, 10}) ? Got.at({10, 10}) : 0, C.CentreFilled ? 255 : 0) << int(C.Mode);
  }
  // The ring between the squares is filled by either rule.
  EXPECT_EQ(coverageOf({Outer, Inner}, pfAlternate, QRect(0, 0, 20, 20)).at({2, 10}), 255);
  // Star tips are filled by either rule.
  EXPECT_EQ(coverageOf({Star}, pfAlternate, QRect(0, 0, 20, 20)).at({10, 5}), 255);
}

TEST(PolygonFill, FarAndInvalidCoordinatesStayInsideTheBitmap) {
  const float Inf = std::numeric_limits<float>::infinity(), NaN = std::numeric_limits<float>::quiet_NaN();
  TBitmap32 B(10, 10);
  // A triangle far larger than the bitmap covers all of it.
  PolygonFS(B, {{-1e9f, -1e9f}, {3e9f, -1e9f}, {-1e9f, 3e9f}}, clBlack32);
  for (int I = 0; I < 100; ++I) ASSERT_EQ(B.Bits()[I], clBlack32);
  // Shapes reaching past each side, and invalid points: no write outside, no crash.
  B.Clear(clTransparent32);
  PolygonFS(B, {{-5, -5}, {15, -5}, {15, 5}, {-5, 5}}, clWhite32);
  PolygonFS(B, {{NaN, 1}, {Inf, 5}, {3, -Inf}}, clWhite32);
  PolyPolygonFS(B, {{}, {{1, 1}}, {{2, 2}, {8, 8}}}, clWhite32);  // degenerate contours
  for (int Y = 0; Y < 10; ++Y) EXPECT_EQ(alphaAt(B, 3, Y), Y < 5 ? 255 : 0) << Y;
  // An explicit clip rectangle limits the fill further.
  B.Clear(clTransparent32);
  PolygonFS(B, rect(0, 0, 10, 10), clBlack32, pfAlternate, QRect(2, 3, 4, 2));
  int Filled = 0;
  for (int I = 0; I < 100; ++I) Filled += B.Bits()[I] == clBlack32;
  EXPECT_EQ(Filled, 8);
  EXPECT_EQ(B.Pixel(2, 3), clBlack32);
  EXPECT_EQ(B.Pixel(5, 4), clBlack32);
}

TEST(PolygonFill, ColourSourceFillsCoveredPixels) {
  TBitmap32 B(8, 8);
  PolyPolygonFS(B, {rect(1, 1, 7, 7)}, [](int X, int Y) { return Color32(uint8_t(X * 30), uint8_t(Y * 30), 0); });
  EXPECT_EQ(B.Pixel(3, 5), Color32(90, 150, 0));
  EXPECT_EQ(B.Pixel(0, 0), clTransparent32);
}

// A stroke is one shape: overlaps at joins do not add up, so a translucent stroke is even.
TEST(PolygonStroke, TranslucentStrokeIsEvenAcrossJoins) {
  for (TJoinStyle Join : {jsMiter, jsBevel, jsRound}) {
    TBitmap32 B(20, 20);
    const TColor32 C = Color32(0, 0, 255, 100);
    PolylineFS(B, {{4, 4}, {16, 4}, {16, 16}, {4, 16}}, C, true, 2, Join);
    for (int K = 4; K < 16; ++K) {
      // Centres of the ring: rows 3..4 at the top, columns 15..16 on the right, and so on.
      EXPECT_EQ(B.Pixel(K, 3), C) << Join << " top " << K;
      EXPECT_EQ(B.Pixel(16, K), C) << Join << " right " << K;
      EXPECT_EQ(B.Pixel(K, 16), C) << Join << " bottom " << K;
      EXPECT_EQ(B.Pixel(3, K), C) << Join << " left " << K;
    }
    // The closing join at the start point looks like every other corner: no seam.
    EXPECT_EQ(B.Pixel(3, 3), B.Pixel(16, 3)) << Join;
    EXPECT_EQ(B.Pixel(3, 3), B.Pixel(16, 16)) << Join;
    EXPECT_EQ(B.Pixel(3, 3), B.Pixel(3, 16)) << Join;
    // Only a mitre fills the outer corner pixel completely.
    if (Join == jsMiter) EXPECT_EQ(B.Pixel(3, 3), C);
    else EXPECT_LT(alphaAt(B, 3, 3), AlphaComponent(C)) << Join;
    EXPECT_EQ(B.Pixel(10, 10), clTransparent32);
  }
}

// A thin diagonal zigzag covers every pixel centre on its path (the butt ends only half).
TEST(PolygonStroke, ThinDiagonalStrokeHasNoGaps) {
  TBitmap32 B(40, 20);
  const TArrayOfFloatPoint Path = {{0.5f, 0.5f}, {10.5f, 10.5f}, {20.5f, 0.5f}, {30.5f, 10.5f}, {38.5f, 18.5f}};
  PolylineFS(B, Path, clBlack32, false, 1.0f, jsMiter, esButt);
  for (std::size_t S = 0; S + 1 < Path.size(); ++S) {
    const int Steps = int(std::fabs(Path[S + 1].X - Path[S].X));
    for (int K = 0; K <= Steps; ++K) {
      const float T = float(K) / float(Steps);
      const int X = int(Path[S].X + (Path[S + 1].X - Path[S].X) * T);
      const int Y = int(Path[S].Y + (Path[S + 1].Y - Path[S].Y) * T);
      const bool End = (S == 0 && K == 0) || (S + 2 == Path.size() && K == Steps);
      EXPECT_GE(alphaAt(B, X, Y), End ? 100 : 200) << X << "," << Y;
    }
  }
}

TEST(PolygonStroke, CapsExtendOpenEnds) {
  struct Case {
    TEndStyle Ends;
    int AlphaPastEnd;  // at (11, 5): the pixel right after the end at x = 11
  };
  for (const Case& C : {Case{esButt, 0}, Case{esSquare, 255}, Case{esRound, 255}}) {
    TBitmap32 B(16, 10);
    PolylineFS(B, {{3, 5.5f}, {11, 5.5f}}, clBlack32, false, 3, jsMiter, C.Ends);
    EXPECT_EQ(alphaAt(B, 11, 5), C.AlphaPastEnd) << C.Ends;
    EXPECT_EQ(alphaAt(B, 7, 5), 255);
    EXPECT_EQ(alphaAt(B, 14, 5), 0);
  }
}

TEST(PolygonGrow, GrowsOutwardsWhateverTheOrientation) {
  const TArrayOfFloatPoint Square = rect(10, 10, 20, 20);
  const TArrayOfFloatPoint Reversed(Square.rbegin(), Square.rend());
  for (const TArrayOfFloatPoint& S : {Square, Reversed}) {
    TArrayOfFloatPoint G = Grow(S, 2);
    ASSERT_EQ(G.size(), 4u);
    for (const TFloatPoint& P : G) {
      EXPECT_TRUE(P.X == 8 || P.X == 22) << P.X;
      EXPECT_TRUE(P.Y == 8 || P.Y == 22) << P.Y;
    }
    for (const TFloatPoint& P : Grow(S, -2)) EXPECT_TRUE((P.X == 12 || P.X == 18) && (P.Y == 12 || P.Y == 18));
  }
  // Grown outline plus the outline, filled even-odd, is a band of width 2 around the square.
  const Coverage Band = coverageOf({Grow(Square, 2), Square}, pfAlternate, QRect(0, 0, 30, 30));
  EXPECT_EQ(Band.at({9, 15}), 255);
  EXPECT_EQ(Band.at({8, 8}), 255);  // mitred corner
  EXPECT_EQ(Band.count({15, 15}), 0u);
  EXPECT_EQ(Band.count({7, 15}), 0u);
}

TEST(PolygonGrow, RoundJoinsStayAtTheDistance) {
  for (const TFloatPoint& P : Grow(rect(10, 10, 20, 20), 3, jsRound)) {
    const float Dx = std::max({10 - P.X, P.X - 20, 0.0f}), Dy = std::max({10 - P.Y, P.Y - 20, 0.0f});
    EXPECT_NEAR(std::hypot(Dx, Dy), 3, 1e-4) << P.X << "," << P.Y;
  }
}
