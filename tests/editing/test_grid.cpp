// The alignment grid: whole cells over the page, edges pulled onto grid lines while moving and
// resizing, the painted lines, and a grid that is off or never takes the mouse.
#include <gtest/gtest.h>

#include "editing/grid.h"
#include "editing_test_support.h"
#include "raster/color32.h"

namespace {

TEST(GridCells, WholeCellsFillThePageAndAreAtLeastTheNominalSize) {
  struct Case {
    double W, H;
    float Size;
    double CellW, CellH;
  };
  for (const Case& C : {
           Case{1000, 800, 10, 1000.0 / 11, 100},
           Case{800, 600, 10, 800.0 / 11, 75},
           Case{1001, 800, 10, 1001.0 / 11, 100},  // W + H rounded, then halved as a whole number
           Case{50, 2000, 10, 50, 2000.0 / 19},    // a side shorter than a cell keeps one cell
           Case{300, 200, 0, 300, 200},            // no nominal size: one cell
           Case{0, 0, 10, 0, 0},
       }) {
    const TGR32_GridCells Cells = gridCells(C.W, C.H, C.Size);
    EXPECT_NEAR(Cells.Width, C.CellW, 1e-9) << C.W << " x " << C.H;
    EXPECT_NEAR(Cells.Height, C.CellH, 1e-9) << C.W << " x " << C.H;
  }
}

class GridTest : public EditingTest {
 protected:
  GridTest() : Grid(Project->Layers().Add<TGR32_TransformGrid>(Project.get())) {}

  TGR32_TransformGrid* Grid;
};

TEST_F(GridTest, EdgesNearGridLinesSnapWhileMovingAndResizing) {
  Grid->SetEnabled(true);
  constexpr float Cw = 1000.0f / 11;
  struct Case {
    const char* Name;
    TFloatRect Rect;
    bool Moving;
    TFloatRect Expected;
  };
  for (const Case& C : {
           Case{"left edge 4.09 from a line: moved on, width kept", {95, 330, 145, 370}, true,
                {Cw, 330, Cw + 50, 370}},
           Case{"left edge 5.09 from a line: stays", {96, 330, 146, 370}, true, {96, 330, 146, 370}},
           Case{"both edges near lines: the right edge decides", {95, 330, 186, 370}, true,
                {2 * Cw - 91, 330, 2 * Cw, 370}},
           Case{"top and bottom rows of 100", {400, 103, 440, 197}, true, {400, 106, 440, 200}},
           Case{"resizing: each near edge on its own", {95, 330, 186, 396}, false, {Cw, 330, 2 * Cw, 400}},
           Case{"resizing: an edge 4 px away snaps, a far one stays", {50, 50, 2 * Cw + 4, 150}, false,
                {50, 50, 2 * Cw, 150}},
       }) {
    SCOPED_TRACE(C.Name);
    expectBox(Grid->Align(C.Rect, C.Moving), C.Expected, 1e-3f);
  }
}

TEST_F(GridTest, AGridThatIsOffOrHasNoPageLeavesBoxesAndTheViewAlone) {
  const TFloatRect Near{95, 103, 186, 197};
  expectBox(Grid->Align(Near, true), Near, 0);
  TBitmap32 Buffer(1100, 900);
  Buffer.Clear(0xFFFFFFFFu);
  Grid->Paint(Buffer);
  for (int I = 0; I < Buffer.Width() * Buffer.Height(); ++I) ASSERT_EQ(Buffer.Bits()[I], 0xFFFFFFFFu);

  Grid->SetEnabled(true);
  Project->SetActivePage(nullptr);
  expectBox(Grid->Align(Near, true), Near, 0);
}

TEST_F(GridTest, MainLinesAreSolidAndTheOthersDashedFromThePageCorner) {
  ASSERT_EQ(Page->CachedRect(), QRect(kMargin, kMargin, 1000, 800));
  Grid->SetEnabled(true);
  TBitmap32 Buffer(1100, 900);
  Buffer.Clear(0xFFFFFFFFu);
  Grid->Paint(Buffer);
  constexpr TColor32 kRed = 0xFFFF0000u, kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
  const int Column1 = kMargin + 91;  // round(20 + 90.909)
  const int Column2 = kMargin + 182;
  const int Row1 = kMargin + 100;
  EXPECT_EQ(Buffer.Pixel(kMargin, 400), kRed);  // the page's left edge
  EXPECT_EQ(Buffer.Pixel(500, kMargin), kRed);  // its top edge
  EXPECT_EQ(Buffer.Pixel(Column2, 405), kRed);  // every second line
  EXPECT_EQ(Buffer.Pixel(500, kMargin + 200), kRed);
  // The lines between are dashes of two black pixels and two untouched ones.
  int Black = 0, White = 0;
  for (int I = 1; I < 9; ++I) {
    for (const TColor32 C : {Buffer.Pixel(Column1, kMargin + I), Buffer.Pixel(300 + I, Row1)}) {
      Black += C == kBlack;
      White += C == kWhite;
    }
  }
  EXPECT_EQ(Black, 8);
  EXPECT_EQ(White, 8);
  // The right and bottom page edges get no line; outside the page nothing is drawn.
  EXPECT_EQ(Buffer.Pixel(kMargin + 1000, 400), kWhite);
  EXPECT_EQ(Buffer.Pixel(400, kMargin + 800), kWhite);
  EXPECT_EQ(Buffer.Pixel(5, 5), kWhite);
  EXPECT_EQ(Buffer.Pixel(1050, 400), kWhite);

  Grid->SetStep(0);  // no division by zero: every line is a main line
  Grid->Paint(Buffer);
  EXPECT_EQ(Buffer.Pixel(Column1, kMargin + 3), kRed);
}

TEST_F(GridTest, TheGridNeverTakesTheMouse) {
  Grid->SetEnabled(true);
  EXPECT_FALSE(Grid->HitTest(300, 300));
  TGR32_CoreLayer* Layer = addLayer({100, 100, 400, 400});
  const QPointF From = view(250, 250);
  press(From);
  moveTo(view(300, 250));
  release(view(300, 250));
  EXPECT_EQ(Page->ActiveLayer(), Layer);  // the press went through the grid to the layer
}

}  // namespace
