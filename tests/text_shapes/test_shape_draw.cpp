/*
 * Renders shapes into a TBitmap32 and checks pixels: fill inside, contour bands on the edge,
 * double and dashed contours, antialiased edges, mirrored and rotated figures, and gradient and
 * texture fills. use installs a builder with distinct fill and line colours, render builds the
 * outline for a rectangle and draws it into a new buffer, and row turns a run of pixels into
 * letters so that a whole band compares at once. Each test calls Build before Draw with the same
 * rectangle.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "text_shapes/builders.h"

namespace {

// Opaque colours with alpha in the top byte, different from each other so that row can tell fill
// from contour.
constexpr TColor32 kFill = 0xFF2040C0u;
constexpr TColor32 kLine = 0xFF101010u;
constexpr TColor32 kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// Channel extractors for colours held as alpha, red, green, blue from the high byte down.
int alpha(TColor32 C) { return int(C >> 24); }
int red(TColor32 C) { return int((C >> 16) & 0xFF); }
int blue(TColor32 C) { return int(C & 0xFF); }

template <class T>
T* use(TGR32_Shape& Shape) {
  auto Builder = std::make_shared<T>(&Shape);
  Shape.SetBuilder(Builder);
  Shape.SetFillSolid(kFill);
  Shape.SetContureColor(kLine);
  return Builder.get();
}

std::unique_ptr<TBitmap32> render(TGR32_Shape& Shape, const TFloatRect& Rect, int W, int H) {
  auto Buffer = std::make_unique<TBitmap32>();
  // The alpha-0 checks outside the figure expect the new buffer to start transparent.
  Buffer->SetSize(W, H);
  Shape.Build(Rect);
  Shape.Draw(*Buffer, Rect);
  return Buffer;
}

// The colours along row Y from X0 to X1 (exclusive), as fill 'f', contour 'c', empty '.' or other '?'.
std::string row(const TBitmap32& B, int Y, int X0, int X1) {
  std::string S;
  for (int X = X0; X < X1; ++X) {
    const TColor32 C = B.Pixel(X, Y);
    // A pixel that is neither fill nor contour but has some alpha shows as '?', so blended pixels
    // make the comparison fail.
    S += C == kFill ? 'f' : C == kLine ? 'c' : alpha(C) == 0 ? '.' : '?';
  }
  return S;
}

TEST(ShapeDraw, FillInsideContourOnTheEdgeNothingOutside) {
  TGR32_Shape Shape;
  use<TGR32_RectangleShape>(Shape);
  Shape.SetContureLength(2);  // (80 + 2 × 60) / 100 × 2: a band of 4 pixels
  const auto B = render(Shape, {10, 10, 90, 70}, 100, 80);
  // The band lies inside the figure: pixels 6 to 9 are empty, 10 to 13 contour, 14 on fill.
  EXPECT_EQ(row(*B, 40, 6, 18), "....ccccffff");
  EXPECT_EQ(row(*B, 40, 82, 94), "ffffcccc....");
  // Row 12 lies in the top band, so it is contour from the left edge on.
  EXPECT_EQ(row(*B, 12, 8, 16), "..cccccc");
  EXPECT_EQ(B->Pixel(50, 40), kFill);
  EXPECT_EQ(alpha(B->Pixel(5, 5)), 0);
  EXPECT_EQ(alpha(B->Pixel(95, 75)), 0);

  Shape.SetContureEnable(false);
  // Without contour the fill reaches the edge at x = 10.
  EXPECT_EQ(row(*render(Shape, {10, 10, 90, 70}, 100, 80), 40, 6, 14), "....ffff");
}

TEST(ShapeDraw, DoubleContourOfNineShowsTwoBandsOfThree) {
  TGR32_Shape Shape;
  use<TGR32_RectangleShape>(Shape);
  Shape.SetContureType(sctDouble);
  Shape.SetContureLength(3);  // (100 + 2 × 100) / 100 × 3 = 9
  const auto B = render(Shape, {0, 0, 100, 100}, 100, 100);
  // The band of 9 splits into thirds: 3 of line, 3 of fill showing through, 3 of line, then the
  // fill.
  EXPECT_EQ(row(*B, 50, 0, 12), "cccfffcccfff");
  EXPECT_EQ(row(*B, 50, 88, 100), "fffcccfffccc");
}

TEST(ShapeDraw, DashedContourAlternatesAlongTheEdge) {
  TGR32_Shape Shape;
  use<TGR32_RectangleShape>(Shape);
  Shape.SetContureType(sctDashed);
  Shape.SetContureLength(10.0f / 3);  // 10 pixels
  const auto B = render(Shape, {0, 0, 100, 100}, 100, 100);
  // Down the left side from the top: dash, gap, dash ... each 10 pixels, on the inside.
  std::string Column;
  // Column x = 5 lies within the 10-pixel band on the inside of the left edge.
  for (int Y = 0; Y < 40; ++Y) Column += B->Pixel(5, Y) == kLine ? 'c' : B->Pixel(5, Y) == kFill ? 'f' : '?';
  EXPECT_EQ(Column, std::string(10, 'c') + std::string(10, 'f') + std::string(10, 'c') + std::string(10, 'f'));
  // x = 15 is past the band, so it is fill.
  EXPECT_EQ(B->Pixel(15, 50), kFill);
}

// Length 0 makes no contour object and lets the fill reach the edge; an empty rectangle draws
// nothing even with a length.
TEST(ShapeDraw, NoContourWithoutLengthOrSize) {
  for (TGR32_ShapeContureType Type : {sctSolid, sctDouble, sctDashed}) {
    TGR32_Shape Shape;
    use<TGR32_OvalShape>(Shape);
    Shape.SetContureType(Type);
    Shape.SetContureLength(0);
    const auto B = render(Shape, {0, 0, 60, 60}, 60, 60);
    EXPECT_EQ(Shape.Conture(), nullptr) << Type;
    EXPECT_EQ(B->Pixel(30, 1), kFill) << Type;

    Shape.SetContureLength(5);
    const auto Empty = render(Shape, {20, 20, 20, 20}, 60, 60);
    EXPECT_EQ(Shape.Conture(), nullptr) << Type;
    // Checks every pixel of the 60 × 60 buffer; ASSERT stops at the first painted one.
    for (int I = 0; I < 60 * 60; ++I) ASSERT_EQ(alpha(Empty->Bits()[I]), 0) << Type;
  }
}

TEST(ShapeDraw, EdgesAreAntialiased) {
  TGR32_Shape Shape;
  use<TGR32_RectangleShape>(Shape);
  Shape.SetContureEnable(false);
  // Sides at 10.5 and 40.5 each cover half of pixels 10 and 40, which should get about half alpha.
  const auto B = render(Shape, {10.5f, 10, 40.5f, 30}, 50, 40);
  EXPECT_EQ(alpha(B->Pixel(9, 20)), 0);
  EXPECT_NEAR(alpha(B->Pixel(10, 20)), 128, 2);
  EXPECT_EQ(B->Pixel(11, 20), kFill);
  EXPECT_NEAR(alpha(B->Pixel(40, 20)), 128, 2);
}

// Mirroring comes from reversed rectangle sides and rotation from SetCoreAngle; each case checks
// one inked and one empty pixel.
TEST(ShapeDraw, MirroredAndRotatedFigures) {
  struct Case {
    const char* What;
    TFloatRect Rect;
    float Angle;
    int InkX, InkY, EmptyX, EmptyY;
  };
  // An arrow pointing right in 100 x 50: its head starts at x = 70 and spans the full height, its
  // shaft runs from y = 10 to 40.
  const Case Cases[] = {
      {"right", {0, 0, 100, 50}, 0, 75, 5, 25, 5},
      {"mirrored to the left", {100, 0, 0, 50}, 0, 25, 5, 75, 5},
      {"mirrored upside down", {0, 50, 100, 0}, 0, 75, 44, 25, 5},
      // A quarter turn counter-clockwise about (50, 25) points the arrow up: the tip at y = -25, the
      // shaft from x = 40 to 60.
      {"turned up", {0, 0, 100, 50}, 90, 50, -10, 10, 25},
  };
  for (const Case& C : Cases) {
    TGR32_Shape Shape;
    use<TGR32_ArrowShape>(Shape);
    Shape.SetContureEnable(false);
    Shape.SetCoreAngle(C.Angle);
    TBitmap32 B;
    B.SetSize(100, 100);
    // Drawn 30 pixels lower so that the turned figure stays in the buffer.
    const TFloatRect Rect{C.Rect.Left, C.Rect.Top + 30, C.Rect.Right, C.Rect.Bottom + 30};
    Shape.Build(Rect);
    Shape.Draw(B, Rect);
    // Case coordinates are for the unshifted rectangle, so the 30 is added back here.
    EXPECT_EQ(B.Pixel(C.InkX, C.InkY + 30), kFill) << C.What;
    EXPECT_EQ(alpha(B.Pixel(C.EmptyX, C.EmptyY + 30)), 0) << C.What;
  }
}

TEST(ShapeDraw, GradientRunsAcrossTheRectangle) {
  struct Case {
    TGR32_GradientStyle Style;
    TFloatRect Rect;
    int X0, Y0, X1, Y1;
  };
  const Case Cases[] = {
      {gsLinearH, {10, 10, 90, 70}, 14, 40, 86, 40},
      {gsLinearV, {10, 10, 90, 70}, 50, 14, 50, 66},
      // Mirrored rectangles paint the gradient over the same area.
      {gsLinearH, {90, 70, 10, 10}, 14, 40, 86, 40},
  };
  for (const Case& C : Cases) {
    TGR32_Shape Shape;
    use<TGR32_RectangleShape>(Shape);
    Shape.SetContureEnable(false);
    Shape.SetFillMode(sfmGradient);
    Shape.FillGradient().SetColors({kRed, kBlue});
    Shape.FillGradient().SetStyle(C.Style);
    const auto B = render(Shape, C.Rect, 100, 80);
    const TColor32 Start = B->Pixel(C.X0, C.Y0), End = B->Pixel(C.X1, C.Y1);
    EXPECT_EQ(alpha(Start), 255);
    // In each case the first pixel is mostly red and the second mostly blue, so the gradient runs
    // from the first colour to the second across the rectangle.
    EXPECT_GT(red(Start), 200) << C.Style;
    EXPECT_LT(blue(Start), 55) << C.Style;
    EXPECT_GT(blue(End), 200) << C.Style;
    EXPECT_LT(red(End), 55) << C.Style;
    // Pixels outside the rectangle stay transparent with a gradient too.
    EXPECT_EQ(alpha(B->Pixel(5, 5)), 0);
  }

  // A gradient without colours paints nothing (not the solid colour).
  TGR32_Shape Shape;
  use<TGR32_RectangleShape>(Shape);
  Shape.SetContureEnable(false);
  Shape.SetFillMode(sfmGradient);
  Shape.FillGradient().SetColors({});
  EXPECT_EQ(alpha(render(Shape, {10, 10, 90, 70}, 100, 80)->Pixel(50, 40)), 0);
}

TEST(ShapeDraw, TextureTilesTheFillAndAMissingFileFallsBackToTheSolidColour) {
  QTemporaryDir Dir;
  QImage Image(8, 8, QImage::Format_ARGB32);
  Image.fill(QColor(Qt::green));
  // Top four rows red, bottom four green: scaled to 30-pixel tiles, rows 0 to 14 of each tile are
  // red and 15 to 29 green, so (35, 35) is row 5 and red, (185, 85) row 25 and green.
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 8; ++X) Image.setPixel(X, Y, 0xFFFF0000u);
  const QString Path = Dir.filePath("stripes.png");
  ASSERT_TRUE(Image.save(Path));

  TGR32_Shape Shape;
  use<TGR32_RectangleShape>(Shape);
  Shape.SetContureEnable(false);
  Shape.SetFillMode(sfmTexture);
  Shape.FillTexture().SetName(Path);
  // 30 % of the shorter side (100): tiles of 30 x 30, red over green, repeated from the origin.
  const auto B = render(Shape, {0, 0, 200, 100}, 200, 100);
  EXPECT_EQ(B->Pixel(5, 5), kRed);
  EXPECT_EQ(B->Pixel(5, 25), kGreen);
  EXPECT_EQ(B->Pixel(35, 35), kRed);
  EXPECT_EQ(B->Pixel(185, 85), kGreen);
  // The pixels are released after drawing; the name stays.
  EXPECT_TRUE(Shape.FillTexture().Empty());
  EXPECT_EQ(Shape.FillTexture().Name(), Path);

  Shape.FillTexture().SetName(Dir.filePath("missing.png"));
  // With the file missing the fill falls back to kFill, the solid colour set by use.
  EXPECT_EQ(render(Shape, {0, 0, 200, 100}, 200, 100)->Pixel(50, 50), kFill);
}

}  // namespace
