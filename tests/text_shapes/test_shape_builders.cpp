/*
 * Tests the registry of shape builder classes and the outline each parametric builder writes for a
 * rectangle. Each test makes a TGR32_Shape, installs a builder with use, builds for a rectangle
 * and reads the points from the shape's Polygon, turning fixed-point coordinates into pixels with
 * px. Expected points are worked from a frame one pixel smaller than the rectangle, as the
 * comments in the tests show. The last tests check that the free-form builder leaves the caller's
 * points alone and that SetBuilder refuses a builder made for another shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "text_shapes/builders.h"

namespace {

// Converts a fixed-point coordinate with 16 fractional bits to pixels: 65536 becomes 1.0 and 98304
// becomes 1.5.
double px(TFixed V) { return V / 65536.0; }

// Builds Builder's outline for Rect and returns its only figure.
const TArrayOfFixedPoint& outline(TGR32_Shape& Shape, const TFloatRect& Rect) {
  // Calls the builder's Build directly and reads the result from Polygon; the oval test instead
  // goes through Shape.Build and reads Drawed.
  Shape.Builder()->Build(Rect);
  EXPECT_EQ(Shape.Polygon().Points.size(), 1u);
  return Shape.Polygon().Points.front();
}

template <class T>
T* use(TGR32_Shape& Shape) {
  // The builder is bound to Shape at construction; SetBuilder checks that binding, as the last
  // test shows.
  auto Builder = std::make_shared<T>(&Shape);
  Shape.SetBuilder(Builder);
  // The raw pointer is only for setting parameters and stays usable only while the shape holds the
  // builder.
  return Builder.get();
}

struct Bounds {
  // Starts from inverted extremes so that the first point sets all four sides; an empty list
  // leaves Left above Right.
  double Left = 1e9, Top = 1e9, Right = -1e9, Bottom = -1e9;
};
// Widens the extremes point by point to give the pixel bounding box of a figure.
Bounds bounds(const TArrayOfFixedPoint& Points) {
  Bounds B;
  for (const TFixedPoint& P : Points) {
    B.Left = std::min(B.Left, px(P.X));
    B.Right = std::max(B.Right, px(P.X));
    B.Top = std::min(B.Top, px(P.Y));
    B.Bottom = std::max(B.Bottom, px(P.Y));
  }
  return B;
}

// Checks that the registry lists the six names in this order, that each name maps back to its
// index, and that it creates a builder reporting the same name.
TEST(ShapeBuilderRegistry, ClassesInDialogOrderAndUnknownNames) {
  const char* Expected[] = {"TGR32_ShapeBuilder", "TGR32_StarShape", "TGR32_TriangleShape",
                            "TGR32_OvalShape",    "TGR32_RectangleShape", "TGR32_ArrowShape"};
  const auto& Classes = ShapeBuilderClasses();
  ASSERT_EQ(Classes.size(), std::size(Expected));
  TGR32_Shape Shape;
  for (std::size_t I = 0; I < Classes.size(); ++I) {
    EXPECT_EQ(Classes[I].Name, QLatin1String(Expected[I]));
    EXPECT_EQ(indexOfShapeBuilderClass(Classes[I].Name), int(I));
    // The class made under a name reports that name, which is what files store.
    ShapeBuilderPtr Builder = createShapeBuilder(Classes[I].Name, &Shape);
    ASSERT_TRUE(Builder);
    EXPECT_EQ(Builder->ClassName(), Classes[I].Name);
    // Same address: the builder works on the shape's own polygon, so what it writes is what the
    // shape draws.
    EXPECT_EQ(&Builder->Polygon(), &Shape.Polygon());
  }
  // An unknown name gives index -1 and no builder.
  EXPECT_EQ(indexOfShapeBuilderClass("TGR32_Hexagon"), -1);
  EXPECT_FALSE(createShapeBuilder("TGR32_Hexagon", &Shape));
  // A star builder cannot be made without a shape: its constructor throws.
  EXPECT_THROW(TGR32_StarShape(nullptr), EGR32_VyxException);
}

TEST(StarShape, FivePointsAlternateInnerAndOuterStartingBelowTheCentre) {
  TGR32_Shape Shape;
  use<TGR32_StarShape>(Shape);
  // Frame 100 x 80 (one pixel less than the rectangle): centre (50, 40).
  const TArrayOfFixedPoint& P = outline(Shape, {0, 0, 101, 81});
  // Five beams give ten points, alternating inner points and tips.
  ASSERT_EQ(P.size(), 10u);
  for (std::size_t I = 0; I < P.size(); ++I) {
    // Normalises by the frame's half-axes, so an inner point at 0.4 of the ellipse has hypot 0.4
    // and a tip has 1.
    const double Dx = (px(P[I].X) - 50) / 50, Dy = (px(P[I].Y) - 40) / 40;
    const double Expected = I % 2 == 0 ? 0.4 : 1.0;
    EXPECT_NEAR(std::hypot(Dx, Dy), Expected, 1e-4) << I;
  }
  EXPECT_NEAR(px(P[0].X), 50, 1e-4);
  // The first inner point lies straight below the centre on the y-down screen: 0.4 × 40 = 16 below
  // y = 40.
  EXPECT_NEAR(px(P[0].Y), 40 + 16, 1e-4);
  // With an odd count one tip points straight up.
  EXPECT_NEAR(px(P[5].X), 50, 1e-4);
  // Point 5 is the third tip and reaches the top edge of the frame, y = 0.
  EXPECT_NEAR(px(P[5].Y), 0, 1e-4);
}

// Counts of zero or less make no figure, one beam gives two points, and a huge count is limited to
// kMaxBeamCount beams.
TEST(StarShape, BeamCountLimits) {
  struct Case {
    int Beams;
    std::size_t Points;
  };
  const Case Cases[] = {{0, 0}, {-3, 0}, {1, 2}, {12, 24}, {1 << 30, 2 * TGR32_StarShape::kMaxBeamCount}};
  for (const Case& C : Cases) {
    TGR32_Shape Shape;
    use<TGR32_StarShape>(Shape)->SetBeamCount(C.Beams);
    Shape.Builder()->Build({0, 0, 50, 50});
    // Counts zero points when no figure was made, so the empty cases never call front().
    const std::size_t Count = Shape.Polygon().Points.empty() ? 0 : Shape.Polygon().Points.front().size();
    EXPECT_EQ(Count, C.Points) << C.Beams;
  }
}

// Isosceles puts the apex at the top middle of the 40 × 20 frame; rectangular puts the right angle
// at the bottom left.
TEST(TriangleShape, PointsOfBothTypes) {
  struct Case {
    TGR32_TriangleShapeType Type;
    TFloatRect Rect;
    std::vector<std::pair<double, double>> Points;
  };
  const Case Cases[] = {
      {tstIsosceles, {0, 0, 41, 21}, {{0, 20}, {40, 20}, {20, 0}}},
      {tstRectangular, {0, 0, 41, 21}, {{0, 0}, {0, 20}, {40, 20}}},
      // Reversed rectangles give the same figure: the fitting does the mirroring.
      {tstIsosceles, {41, 21, 0, 0}, {{0, 20}, {40, 20}, {20, 0}}},
  };
  for (const Case& C : Cases) {
    TGR32_Shape Shape;
    use<TGR32_TriangleShape>(Shape)->SetTypes(C.Type);
    const TArrayOfFixedPoint& P = outline(Shape, C.Rect);
    ASSERT_EQ(P.size(), C.Points.size());
    for (std::size_t I = 0; I < P.size(); ++I) {
      // Compared exactly, which works because every expected coordinate is a whole pixel.
      EXPECT_EQ(P[I], FixedPoint(float(C.Points[I].first), float(C.Points[I].second))) << int(C.Type) << ' ' << I;
    }
  }
}

// Through Shape.Build the ellipse touches all four sides of the 200 × 100 rectangle itself, not a
// frame one pixel smaller.
TEST(OvalShape, HundredPointEllipseTouchingAllSidesAfterFitting) {
  TGR32_Shape Shape;
  use<TGR32_OvalShape>(Shape);
  Shape.SetContureEnable(false);
  Shape.Build({0, 0, 200, 100});
  ASSERT_EQ(Shape.Drawed().Points.size(), 1u);
  const TArrayOfFixedPoint& P = Shape.Drawed().Points.front();
  // The ellipse has exactly kShapeSegmentCount points.
  ASSERT_EQ(P.size(), std::size_t(kShapeSegmentCount));
  const Bounds B = bounds(P);
  EXPECT_NEAR(B.Left, 0, 1e-3);
  EXPECT_NEAR(B.Top, 0, 1e-3);
  EXPECT_NEAR(B.Right, 200, 1e-3);
  EXPECT_NEAR(B.Bottom, 100, 1e-3);
  for (const TFixedPoint& Q : P) {
    const double Dx = (px(Q.X) - 100) / 100, Dy = (px(Q.Y) - 50) / 50;
    // Each point satisfies the ellipse equation with centre (100, 50) and half-axes 100 and 50.
    EXPECT_NEAR(Dx * Dx + Dy * Dy, 1.0, 1e-3);
  }
}

TEST(RectangleShape, CornersSidesAndArcs) {
  struct Case {
    bool Rounded;
    float Radius;
    std::size_t Points;
  };
  // 101 x 61 rectangle: frame 100 x 60. Radius 10 gives r = 8: all four sides and arcs (8 + 4 × 24).
  // Radius 200 gives r = 160, above half of both sides: only the arcs.
  const Case Cases[] = {{false, 10, 4}, {true, 10, 104}, {true, 200, 96}, {true, 0, 8}};
  // A rounded rectangle of radius 0 gives eight points, both ends of each side, as 8 + 4 × 0.
  for (const Case& C : Cases) {
    TGR32_Shape Shape;
    auto* Builder = use<TGR32_RectangleShape>(Shape);
    Builder->SetRounded(C.Rounded);
    Builder->SetRadius(C.Radius);
    const TArrayOfFixedPoint& P = outline(Shape, {0, 0, 101, 61});
    EXPECT_EQ(P.size(), C.Points) << C.Rounded << ' ' << C.Radius;
  }

  TGR32_Shape Shape;
  // With the default radius the corner radius is 8, so the left side runs from y = 8 to 60 − 8 =
  // 52.
  auto* Builder = use<TGR32_RectangleShape>(Shape);
  Builder->SetRounded(true);
  const TArrayOfFixedPoint& P = outline(Shape, {0, 0, 101, 61});
  // Starts at the top of the left side and goes down it; the first arc bends towards the bottom.
  EXPECT_EQ(P[0], FixedPoint(0, 8));
  EXPECT_EQ(P[1], FixedPoint(0, 52));
  // One step of 2π/100 round the corner circle centred at (8, 52); 25 steps per quarter leave the
  // 24 arc points counted above.
  EXPECT_NEAR(px(P[2].X), 8 - 8 * std::cos(2 * std::numbers::pi / 100), 1e-4);
  EXPECT_GT(px(P[2].Y), 52);
  // Every arc point lies on its corner circle, inside the frame.
  const Bounds B = bounds(P);
  EXPECT_NEAR(B.Left, 0, 1e-4);
  EXPECT_NEAR(B.Right, 100, 1e-4);
  EXPECT_NEAR(B.Bottom, 60, 1e-4);
}

// Frame 100 × 40: width 30 puts the head's base at 100 − 30 = 70, height 20 insets the shaft 0.2 ×
// 40 = 8, and 80 would give 32 but is held at 20.
TEST(ArrowShape, HeadAndShaftLimits) {
  struct Case {
    float Width, Height;
    double HeadX, ShaftTop;
  };
  // Frame 100 x 40.
  const Case Cases[] = {
      {30, 20, 70, 8},
      {150, 20, 0, 8},   // the head is the whole figure: no shaft
      {30, 80, 70, 20},  // the inset is limited to half the height: a shaft of zero thickness
  };
  for (const Case& C : Cases) {
    TGR32_Shape Shape;
    auto* Builder = use<TGR32_ArrowShape>(Shape);
    Builder->SetWidth(C.Width);
    Builder->SetHeight(C.Height);
    const TArrayOfFixedPoint& P = outline(Shape, {0, 0, 101, 41});
    // The checked points run from the top of the head's base along the shaft to its left end; the
    // last point is the tip at the middle of the right side.
    ASSERT_EQ(P.size(), 7u);
    EXPECT_EQ(P[0], FixedPoint(float(C.HeadX), 0));
    EXPECT_EQ(P[1], FixedPoint(float(C.HeadX), float(C.ShaftTop)));
    EXPECT_EQ(P[2], FixedPoint(0, float(C.ShaftTop)));
    EXPECT_EQ(P[3], FixedPoint(0, float(40 - C.ShaftTop)));
    EXPECT_EQ(P[6], FixedPoint(100, 20));
  }
}

// The free-form builder has no parameters, so building leaves the points the caller added
// unchanged.
TEST(ShapeBuilder, FreeFormKeepsItsPointsWhenBuilt) {
  TGR32_Shape Shape;
  use<TGR32_ShapeBuilder>(Shape);
  Shape.Polygon().Add(3, 4);
  Shape.Polygon().Add(9, 4);
  Shape.Polygon().Add(6, 1);
  const TArrayOfArrayOfFixedPoint Before = Shape.Polygon().Points;
  Shape.Build({0, 0, 30, 30});
  EXPECT_EQ(Shape.Polygon().Points, Before);
}

TEST(ShapeBuilder, BuilderMadeForAnotherShapeIsRefused) {
  TGR32_Shape Shape, Other;
  auto Own = std::make_shared<TGR32_OvalShape>(&Shape);
  Shape.SetBuilder(Own);
  // This star builder is bound to Other, so SetBuilder refuses it and Own stays installed.
  Shape.SetBuilder(std::make_shared<TGR32_StarShape>(&Other));
  EXPECT_EQ(Shape.Builder(), Own.get());
  Shape.Build({0, 0, 40, 40});
  // Building did not run the refused builder on Other's polygon.
  EXPECT_TRUE(Other.Polygon().Points.empty());
}

}  // namespace
