/*
 * Checks how the project routes mouse presses, moves and releases through the editing overlays to
 * pick layers. Every test uses a page with three separate plain layers. It covers selecting a
 * layer, clearing the selection, building and breaking a shift-click group, turning selection off,
 * which cursor is shown, double clicks, choosing the topmost layer, and alpha hits on a photo.
 * Each check reads the page's active layer, the transform frame and the group layer after the
 * input.
 */
#include <gtest/gtest.h>

#include "editing_test_support.h"
#include "model/image_layer_picture.h"

namespace {

// A, B and C are each 200 × 200 and do not overlap. The point (900, 750) lies on none of them and
// is used as an empty spot.
class InputTest : public EditingTest {
 protected:
  InputTest() {
    A = addLayer({100, 100, 300, 300});
    B = addLayer({500, 100, 700, 300});
    C = addLayer({500, 500, 700, 700});
  }
  // Lists the group's members in the group's own order. The checks compare this with the order of
  // the clicks.
  std::vector<TGR32_CoreLayer*> members() const {
    std::vector<TGR32_CoreLayer*> Result;
    for (int I = 0; I < Group().LayerCount(); ++I) Result.push_back(Group().Layers(I));
    return Result;
  }

  TGR32_CoreLayer* A;
  TGR32_CoreLayer* B;
  TGR32_CoreLayer* C;
};

TEST_F(InputTest, AClickSelectsTheLayerUnderThePointerAndAClickBesideClearsIt) {
  const struct {
    QPointF Point;
    TMouseButton Button;
    TGR32_CoreLayer* Selected;
  } Cases[] = {
      {{200, 200}, mbLeft, A},
      {{600, 600}, mbRight, C},
      {{900, 750}, mbLeft, nullptr},
  };
  // The cases run one after another in a single fixture, so the last click also clears the C that
  // the right-button case selected.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Point.x() << "," << Case.Point.y());
    const QPointF P = view(Case.Point.x(), Case.Point.y());
    press(P, 0, Case.Button);
    release(P, 0, Case.Button);
    EXPECT_EQ(Page->ActiveLayer(), Case.Selected);
    EXPECT_EQ(Frame().Layer(), Case.Selected);
    EXPECT_EQ(Frame().Visible(), Case.Selected != nullptr);
  }
}

// Clicking A and then shift-clicking B moves both into the group. This clears the single selection
// and swaps the frame for the group layer.
TEST_F(InputTest, ShiftClicksBuildAGroupAndBreakItBackIntoASingleSelection) {
  click(view(200, 200));
  click(view(600, 200), ssShift);
  EXPECT_EQ(members(), (std::vector<TGR32_CoreLayer*>{A, B}));
  EXPECT_EQ(Page->ActiveLayer(), nullptr);
  EXPECT_FALSE(Frame().Visible());
  EXPECT_TRUE(Group().Visible());

  click(view(600, 600), ssShift);
  EXPECT_EQ(members(), (std::vector<TGR32_CoreLayer*>{A, B, C}));
  // A plain click on a member keeps the group (it starts a group drag).
  click(view(600, 200));
  EXPECT_EQ(members().size(), 3u);

  // Shift-clicking members takes them out of the group. Trace: {A, B, C} minus C gives {A, B},
  // then minus A leaves only B. The group empties and B becomes the single selection, shown with
  // the frame again.
  click(view(600, 600), ssShift);
  click(view(200, 200), ssShift);
  EXPECT_EQ(members().size(), 0u);
  EXPECT_EQ(Page->ActiveLayer(), B);
  EXPECT_TRUE(Frame().Visible());

  // A plain click on a layer outside the group replaces the group.
  click(view(200, 200), ssShift);
  click(view(600, 600));
  EXPECT_EQ(members().size(), 0u);
  EXPECT_EQ(Page->ActiveLayer(), C);
}

TEST_F(InputTest, WithSelectionOffClicksKeepTheSelectionButHandlesStillWork) {
  click(view(200, 200));
  // After this, clicks on B or on empty space keep A selected. The drag from A's centre still goes
  // to the move handle, which shifts A right by 30 in page units.
  Project->SetSelectedLayer(false);
  click(view(600, 200));
  click(view(900, 750));
  EXPECT_EQ(Page->ActiveLayer(), A);
  drag(view(200, 200), view(230, 200));
  expectBox(A->Location(), {130, 100, 330, 300});
}

TEST_F(InputTest, TheCursorIsTheOneOfTheHandleUnderThePointer) {
  click(view(200, 200));
  // Cursor ids 5 and 7 are set on the move and top-left corner handles so each handle can be told
  // apart. The corner point and the point (101, 102) just beside it both show 7. The centre shows
  // 5, and the empty spot shows 0.
  Frame().MoveHandle().SetCursor(5);
  Frame().TLCornerHandle().SetCursor(7);
  const struct {
    QPointF Point;
    TCursor Cursor;
  } Cases[] = {{view(100, 100), 7}, {view(200, 200), 5}, {view(900, 700), 0}, {view(101, 102), 7}};
  for (const auto& C : Cases) {
    moveTo(C.Point, 0);
    EXPECT_EQ(Input->Cursor(), C.Cursor);
  }
  Input->MouseLeave();
  EXPECT_EQ(Input->Cursor(), 0);
}

TEST_F(InputTest, TheSecondPressOfADoubleClickDoesNotSelect) {
  click(view(200, 200));
  // A press that carries ssDouble on B leaves A selected.
  press(view(600, 200), ssDouble);
  release(view(600, 200));
  EXPECT_EQ(Page->ActiveLayer(), A);
}

TEST_F(InputTest, APressInsideTheFrameOnAnotherLayerSelectsTheTopmostLayer) {
  // Top is added after A, so it lies above it. (120, 120) is on A only. The drag starts at (200,
  // 200), which is inside A's frame and also on Top: Top gets selected and A does not move.
  TGR32_CoreLayer* Top = addLayer({150, 150, 250, 250});
  click(view(120, 120));
  EXPECT_EQ(Page->ActiveLayer(), A);
  drag(view(200, 200), view(220, 200));
  EXPECT_EQ(Page->ActiveLayer(), Top);
  expectBox(A->Location(), {100, 100, 300, 300});
}

TEST_F(InputTest, APressOnATransparentPartOfAPhotoMissesIt) {
  Project->SetLayerAlphaHit(true);
  A->SetAlphaHit(false);  // a plain layer has no pixels to hit
  auto* Photo = Page->Layers().Add<TGR32_PictureLayer>();
  // Left half transparent, right half opaque blue.
  Photo->Picture().SetName(writePng(40, 40, [](int X, int) { return X < 20 ? 0x00000000u : 0xFF0000FFu; }));
  Photo->SetLocation({100, 400, 300, 600});
  Photo->SetAlphaHitSize(2);
  // The buffer is rendered once before any click, after the photo's location and hit size are set.
  Project->RenderBuffer();
  click(view(200, 200));
  ASSERT_EQ(Page->ActiveLayer(), A);
  click(view(130, 500));
  EXPECT_EQ(Page->ActiveLayer(), nullptr);
  click(view(250, 500));
  EXPECT_EQ(Page->ActiveLayer(), Photo);
}

}  // namespace
