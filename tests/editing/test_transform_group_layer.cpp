/*
 * Exercises the group transform overlay, which moves several layers as one. Each test adds layers
 * through the EditingTest fixture and joins them with the group helper. It then drives the group
 * with simulated presses, moves and releases in view pixels, or calls its Centered and Aligned
 * commands directly. Results are read back as page-space boxes with expectBox, while History()
 * counts and undoes the steps the group records. Several tests depend on the order in which
 * members were added, since that order decides which member takes a press and what Layers(i)
 * returns.
 */
#include <gtest/gtest.h>

#include "editing_test_support.h"

namespace {

// The fixture adds only the group helper; Group(), History(), addLayer, view and the mouse helpers
// come from EditingTest.
class GroupTest : public EditingTest {
 protected:
  // Members added in order through the group itself.
  void group(std::initializer_list<TGR32_CoreLayer*> Members) {
    for (TGR32_CoreLayer* Member : Members) Group().AddLayer(Member);
  }
};

TEST_F(GroupTest, DraggingInsideAnyMemberMovesAllOfThemAndUndoesInOneStep) {
  // At scale 0.5 each view pixel is two page pixels, so the final (20, 10) mouse offset moves
  // every member by (40, 20): A goes from (100, 100) to (140, 120).
  setViewScale(0.5f);
  TGR32_CoreLayer* A = addLayer({100, 100, 200, 200});
  // B is turned by 30 degrees, and the press below lands on its centre (500, 350), so the drag
  // starts inside the rotated member.
  TGR32_CoreLayer* B = addLayer({400, 300, 600, 400}, 30);
  group({A, B});
  EXPECT_TRUE(Group().Visible());
  const int Steps = History().Count();
  press(view(500, 350));
  moveTo(view(500, 350) + QPointF(10, 5));
  // While the drag is live, members rebuild in fast mode; the release turns this off again.
  EXPECT_TRUE(A->FastRebuild());
  moveTo(view(500, 350) + QPointF(20, 10));
  release(view(500, 350) + QPointF(20, 10));
  expectBox(A->Location(), {140, 120, 240, 220});
  expectBox(B->Location(), {440, 320, 640, 420});
  EXPECT_FALSE(A->FastRebuild());
  // A move keeps each member's angle.
  EXPECT_EQ(B->Angle(), 30);
  // The whole drag across both members is a single step, so one undo below restores both boxes.
  EXPECT_EQ(History().Count(), Steps + 1);

  History().Undo();
  expectBox(A->Location(), {100, 100, 200, 200});
  expectBox(B->Location(), {400, 300, 600, 400});
}

TEST_F(GroupTest, UndoingADragAfterCentringReturnsToTheCentredPlaces) {
  TGR32_CoreLayer* A = addLayer({0, 0, 100, 100});
  TGR32_CoreLayer* B = addLayer({200, 0, 300, 100});
  group({A, B});
  // The union of the two boxes spans (0, 0)–(300, 100) with centre (150, 50); centring moves it by
  // (350, 350), which puts the middle of the page at (500, 400).
  Group().Centered(tglcmAbsolute);
  // The press at (400, 400) lies inside the centred A, and at this scale the drag moves the group
  // by (20, 30) page pixels.
  drag(view(400, 400), view(420, 430));
  expectBox(A->Location(), {370, 380, 470, 480});
  // The drag and the centring are separate steps: the first undo restores the centred places, the
  // second the originals.
  History().Undo();
  expectBox(A->Location(), {350, 350, 450, 450});
  expectBox(B->Location(), {550, 350, 650, 450});
  History().Undo();
  expectBox(A->Location(), {0, 0, 100, 100});
  expectBox(B->Location(), {200, 0, 300, 100});
}

TEST_F(GroupTest, CentringPutsTheMembersCommonBoundsInTheMiddleOfThePage) {
  // Horizontal centring moves only x, vertical only y, and absolute both, each by 350 for this
  // union.
  const struct {
    TGR32_TransformGroupLayerCenteredMode Mode;
    TFloatRect A;
    TFloatRect B;
  } Cases[] = {
      {tglcmAbsolute, {350, 350, 450, 450}, {550, 350, 650, 450}},
      {tglcmHorizontal, {350, 0, 450, 100}, {550, 0, 650, 100}},
      {tglcmVertical, {0, 350, 100, 450}, {200, 350, 300, 450}},
  };
  TGR32_CoreLayer* A = addLayer({0, 0, 100, 100});
  TGR32_CoreLayer* B = addLayer({200, 0, 300, 100});
  group({A, B});
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Mode);
    // Each centring adds exactly one step, and the undo at the end of the loop restores the
    // starting boxes, so every case begins from them.
    const int Step = History().Index();
    Group().Centered(C.Mode);
    expectBox(A->Location(), C.A);
    expectBox(B->Location(), C.B);
    EXPECT_EQ(History().Index(), Step + 1);
    History().Undo();
    expectBox(A->Location(), {0, 0, 100, 100});
    expectBox(B->Location(), {200, 0, 300, 100});
  }
}

// A is 100 × 50 unturned; B is 200 × 100 turned by 45 degrees, so its bounds reach 106.07 from its
// centre (500, 350) in every direction.
TEST_F(GroupTest, AligningUsesTheRotatedBoundsAndEqualisingTheUnrotatedSizes) {
  const TFloatRect StartA{100, 100, 200, 150};
  const TFloatRect StartB{400, 300, 600, 400};
  // Half the turned B's bounding width and height: (200 + 100) · cos 45° / 2 ≈ 106.066. The 0.02
  // tolerance below absorbs this rounding.
  const float Reach = 106.066f;
  // Edge modes shift whole members so that their rotated bounds meet the extreme edge. With A's
  // left at 100 and B's turned left at about 393.93, tglamLeft shifts B by about −293.93 and
  // leaves A in place. Size modes change only the unrotated width or height about each member's
  // centre: tglamMinWidth gives B A's width of 100 (450–550), and tglamMaxWidth gives A B's width
  // of 200 (50–250).
  const struct {
    TGR32_TransformGroupLayerAlignedMode Mode;
    TFloatRect A;
    TFloatRect B;
  } Cases[] = {
      {tglamLeft, StartA, {400 - (500 - Reach - 100), 300, 600 - (500 - Reach - 100), 400}},
      {tglamTop, StartA, {400, 300 - (350 - Reach - 100), 600, 400 - (350 - Reach - 100)}},
      {tglamRight, {100 + (500 + Reach - 200), 100, 200 + (500 + Reach - 200), 150}, StartB},
      {tglamBottom, {100, 100 + (350 + Reach - 150), 200, 150 + (350 + Reach - 150)}, StartB},
      {tglamMinWidth, StartA, {450, 300, 550, 400}},
      {tglamMaxWidth, {50, 100, 250, 150}, StartB},
      {tglamMinHeight, StartA, {400, 325, 600, 375}},
      {tglamMaxHeight, {100, 75, 200, 175}, StartB},
  };
  TGR32_CoreLayer* A = addLayer(StartA);
  TGR32_CoreLayer* B = addLayer(StartB, 45);
  group({A, B});
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Mode);
    Group().Aligned(C.Mode);
    expectBox(A->Location(), C.A, 0.02f);
    expectBox(B->Location(), C.B, 0.02f);
    // Undoing after each case restores both starting boxes, so the cases do not build on each
    // other.
    History().Undo();
    expectBox(A->Location(), StartA);
    expectBox(B->Location(), StartB);
  }
}

TEST_F(GroupTest, ALockedMemberHoldsTheWholeGroup) {
  TGR32_CoreLayer* A = addLayer({100, 100, 200, 200});
  TGR32_CoreLayer* B = addLayer({400, 300, 500, 400});
  group({A, B});
  // Locking B alone is enough to stop a drag that starts on A.
  B->SetLock(true);
  const int Steps = History().Count();
  drag(view(150, 150), view(180, 150));
  // A refused drag sets the input's hint to the locked-layers text.
  EXPECT_EQ(Input->Hint(), QStringLiteral("Некоторые слои заблокированы"));
  expectBox(A->Location(), {100, 100, 200, 200});
  // A refused drag records no step.
  EXPECT_EQ(History().Count(), Steps);
}

TEST_F(GroupTest, APressOnACornerOrAReleaseWithoutAPressChangesNothing) {
  TGR32_CoreLayer* A = addLayer({100, 100, 200, 200});
  TGR32_CoreLayer* B = addLayer({400, 300, 500, 400});
  group({A, B});
  // Page (200, 200) is A's bottom-right corner, which the group reports as a sizing state, yet the
  // drag that follows neither resizes nor moves anything.
  EXPECT_EQ(Group().GetDragState(px(view(200, 200).x()), px(view(200, 200).y())), tgldsSizeBR);
  const int Steps = History().Count();
  drag(view(200, 200), view(260, 260));
  expectBox(A->Location(), {100, 100, 200, 200});
  EXPECT_EQ(History().Count(), Steps);

  // After an undo the remembered places are stale: a release that only ends over a member keeps the
  // redo step.
  drag(view(150, 150), view(170, 150));
  // Undo leaves a redo step. Deselecting, pressing far from every member and then releasing over A
  // must record nothing, since a new step would discard that redo.
  History().Undo();
  Project->SetSelectedLayer(false);
  press(view(800, 700));
  release(view(150, 150));
  expectBox(A->Location(), {100, 100, 200, 200});
  EXPECT_TRUE(History().RedoEnable());
}

TEST_F(GroupTest, WithoutLiveUpdatesTheMembersJumpAtTheRelease) {
  TGR32_CoreLayer* A = addLayer({100, 100, 200, 200});
  TGR32_CoreLayer* B = addLayer({400, 300, 500, 400});
  group({A, B});
  // With live updates off, moves leave the members in place; the whole (40, 20) offset from press
  // to release is applied at the release, as one undoable step.
  Group().SetRefreshDrag(false);
  press(view(150, 150));
  moveTo(view(170, 160));
  moveTo(view(190, 170));
  expectBox(A->Location(), {100, 100, 200, 200});
  release(view(190, 170));
  expectBox(A->Location(), {140, 120, 240, 220});
  expectBox(B->Location(), {440, 320, 540, 420});
  History().Undo();
  expectBox(B->Location(), {400, 300, 500, 400});
}

TEST_F(GroupTest, WhereMembersOverlapTheFirstAddedTakesThePress) {
  TGR32_CoreLayer* A = addLayer({100, 100, 300, 300});
  TGR32_CoreLayer* B = addLayer({200, 200, 400, 400});
  const QPointF CornerOfB = view(200, 200);  // inside A
  // The same point is B's top-left corner and an inside point of A, so the member added first
  // decides: A gives a move, B a top-left resize.
  const struct {
    std::initializer_list<TGR32_CoreLayer*> Order;
    TGR32_TransformGroupLayerDragState State;
  } Cases[] = {{{A, B}, tgldsMove}, {{B, A}, tgldsSizeTL}};
  for (const auto& C : Cases) {
    // Clearing empties the group, so each case rebuilds it in its own order.
    Group().ClearLayers();
    group(C.Order);
    EXPECT_EQ(Group().GetDragState(px(CornerOfB.x()), px(CornerOfB.y())), C.State);
  }
}

TEST_F(GroupTest, EveryMemberIsOutlinedWithTheStipple) {
  group({addLayer({100, 100, 300, 200}), addLayer({500, 400, 700, 600}, 30)});
  // The group's stipple gets a one-entry pattern; the red check below looks for outline pixels
  // drawn with it.
  Group().Stipple().SetPatternArray({0xFFFF0000});
  Project->RenderBuffer();
  const auto red = [this](QPointF P) {
    const TColor32 C = Project->Buffer().Pixel(px(P.x()), px(P.y()));
    return RedComponent(C) > 200 && GreenComponent(C) < 150;
  };
  // An edge may rasterise on either side of its page coordinate, so the pixel just outside is
  // accepted too.
  EXPECT_TRUE(red(view(200, 100)) || red(view(200, 99)));
  EXPECT_TRUE(red(view(100, 150)) || red(view(99, 150)));
  // Handle points are already in control pixels, so the midpoint of B's top edge is built from
  // them directly, without view().
  const TFloatPoint& P = Group().Layers(1)->TLCornerHandle().Point();
  const TFloatPoint& Q = Group().Layers(1)->TRCornerHandle().Point();
  EXPECT_TRUE(red(QPointF((P.X + Q.X) / 2, (P.Y + Q.Y) / 2)));
  // This point lies between the members but inside their common bounds, and it stays unmarked:
  // each member gets its own outline, not the group as a whole.
  EXPECT_FALSE(red(view(400, 300)));
}

TEST_F(GroupTest, MembershipShowsTheGroupAndLetsMembersLeave) {
  TGR32_CoreLayer* A = addLayer({100, 100, 200, 200});
  TGR32_CoreLayer* B = addLayer({400, 300, 500, 400});
  // Adding A a second time is ignored: there are two members, with B at index 1.
  group({A, B, A});
  EXPECT_EQ(Group().LayerCount(), 2);
  EXPECT_EQ(Group().Layers(1), B);
  Group().RemoveLayer(A);
  EXPECT_FALSE(Group().FindLayer(A));
  // A single remaining member keeps the group visible; removing the last one hides it.
  EXPECT_TRUE(Group().Visible());
  Group().RemoveLayer(B);
  EXPECT_FALSE(Group().Visible());

  // A deleted member leaves the group; a group of one is no group.
  group({A, B});
  // Deleting A empties the group entirely and makes B the active layer, so the single-layer frame
  // now targets B.
  A->Delete();
  EXPECT_EQ(Group().LayerCount(), 0);
  EXPECT_EQ(Page->ActiveLayer(), B);
  EXPECT_EQ(Frame().Layer(), B);
}

}  // namespace
