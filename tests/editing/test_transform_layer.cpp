/*
 * Exercises the single-layer transform frame. Selecting a layer attaches the frame to it, and
 * GetDragState maps a control pixel to a handle or to the inside. Simulated presses, moves and
 * releases from EditingTest then drive moves, resizes and rotations, whose results are read back
 * as page-space boxes and angles. Each completed drag is expected to add one History() step, and
 * live moves keep the target in fast-rebuild mode. Frame settings such as drag modes, angle step,
 * minimum size, handles and page limits change what a drag does, and the last tests cover angle
 * normalisation, snapAngle, stipple drawing and the environment file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "editing/transform_geometry.h"
#include "editing_test_support.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// The fixture adds a handle-to-point conversion and a red-pixel test on the rendered buffer.
class TransformLayerTest : public EditingTest {
 protected:
  // The point of a handle of the frame in control pixels.
  static QPointF at(const TGR32_BitmapHandle& Handle) { return {Handle.Point().X, Handle.Point().Y}; }
  // Some pixel of the rendered view within one pixel of P is mostly red (an antialiased line).
  bool redNear(QPointF P) const {
    // Checking the 3 × 3 neighbourhood tolerates antialiasing and the rounding of P to whole
    // pixels.
    for (int Dy = -1; Dy <= 1; ++Dy) {
      for (int Dx = -1; Dx <= 1; ++Dx) {
        const TColor32 C = Project->Buffer().Pixel(px(P.x()) + Dx, px(P.y()) + Dy);
        if (RedComponent(C) > 200 && GreenComponent(C) < 150) return true;
      }
    }
    return false;
  }
};

TEST_F(TransformLayerTest, SelectingALayerShowsTheFrameOnItsBoxWithHandlesInViewPixels) {
  setViewScale(0.5f);
  TGR32_CoreLayer* Layer = addSelected({100, 100, 300, 200});
  EXPECT_TRUE(Frame().Visible());
  EXPECT_EQ(Frame().Layer(), Layer);
  expectBox(Frame().Location(), {100, 100, 300, 200});
  // Build places the handles before their points are read.
  Frame().Build();
  // Page (100, 100) shows at 20 + 50; the rotate handle stays 50 view pixels above the top edge.
  EXPECT_EQ(at(Frame().TLCornerHandle()), QPointF(70, 70));
  // By the same mapping, the bottom-right corner (300, 200) lands at (170, 120), and the right
  // side handle sits at mid height, 20 + 150 / 2 = 95.
  EXPECT_EQ(at(Frame().BRCornerHandle()), QPointF(170, 120));
  EXPECT_EQ(at(Frame().RotateHandle()), QPointF(120, 20));
  EXPECT_EQ(at(Frame().RSideHandle()), QPointF(170, 95));

  // Clearing the active layer detaches and hides the frame.
  Page->SetActiveLayer(nullptr);
  EXPECT_FALSE(Frame().Visible());
  EXPECT_EQ(Frame().Layer(), nullptr);
}

TEST_F(TransformLayerTest, HandlesWinOverTheInsideAndCornersOverSides) {
  addSelected({100, 100, 300, 200});
  // (400, 150) lies right of the box, and the last point is 5 view pixels above the top edge, off
  // every handle; both give no drag state.
  const struct {
    QPointF Point;
    TGR32_TransformLayerDragState State;
  } Cases[] = {
      {view(200, 150), tldsMove},    // the centre lies on the diagonal of the two triangles
      {view(150, 120), tldsMove},    {view(100, 100), tldsSizeTL}, {view(300, 200), tldsSizeBR},
      {view(200, 100), tldsSizeT},   {view(100, 150), tldsSizeL},  {view(200, 50), tldsRotate},
      {view(400, 150), tldsNone},    {view(200, 100) + QPointF(0, -5), tldsNone},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Point.x() << "," << C.Point.y());
    EXPECT_EQ(Frame().GetDragState(px(C.Point.x()), px(C.Point.y())), C.State);
  }
  // Removing the top-left corner handle makes its spot plain inside, so a point near it reads as a
  // move.
  Frame().SetHandles(kAllTransformLayerHandles & ~tlhTLCorner);
  EXPECT_EQ(Frame().GetDragState(px(view(101, 101).x()), px(view(101, 101).y())), tldsMove);
}

TEST_F(TransformLayerTest, AMoveFollowsTheMouseDividedByTheScaleAndUndoesInOneStep) {
  setViewScale(0.5f);
  TGR32_CoreLayer* Layer = addSelected({100, 100, 300, 200});
  const int Steps = History().Count();
  press(view(200, 150));
  // Four steps of (5, 2.5) view pixels reach (20, 10), which at scale 0.5 is (40, 20) page pixels,
  // so the box ends at (140, 120).
  for (int I = 1; I <= 4; ++I) {
    moveTo(view(200, 150) + QPointF(5 * I, 2.5 * I));
    // The target follows live, without history and in fast-rebuild mode.
    EXPECT_TRUE(Layer->FastRebuild());
    EXPECT_EQ(History().Count(), Steps);
  }
  release(view(200, 150) + QPointF(20, 10));
  expectBox(Layer->Location(), {140, 120, 340, 220});
  EXPECT_FALSE(Layer->FastRebuild());
  EXPECT_EQ(History().Count(), Steps + 1);

  // Undo restores both the layer's box and the frame's box; redo reapplies the move.
  History().Undo();
  expectBox(Layer->Location(), {100, 100, 300, 200});
  expectBox(Frame().Location(), {100, 100, 300, 200});
  History().Redo();
  expectBox(Layer->Location(), {140, 120, 340, 220});
}

// Box 200 × 100, dragged by (20, 10) page pixels from each handle in each mode.
TEST_F(TransformLayerTest, ResizeFromEveryHandleInEveryDragMode) {
  // Each drag starts from Box again and moves (20, 10) from the named handle; at the default
  // scale, view and page pixels match here.
  const TFloatRect Box{100, 100, 300, 200};
  const struct {
    TGR32_TransformLayerDragState State;
    QPointF Handle;
  } Handles[] = {
      {tldsSizeL, {100, 150}},  {tldsSizeT, {200, 100}},  {tldsSizeR, {300, 150}},  {tldsSizeB, {200, 200}},
      {tldsSizeTL, {100, 100}}, {tldsSizeTR, {300, 100}}, {tldsSizeBL, {100, 200}}, {tldsSizeBR, {300, 200}},
  };
  // For the 200 × 100 box (ratio 2), Free moves only the grabbed edges, and Center mirrors the
  // change on the opposite side, so L gives 120–280. FreeProportion keeps the ratio about the
  // middle of the other axis, so L makes the box 180 × 90, spanning 105–195 vertically. At a
  // corner the horizontal drag decides, so BL keeps the top edge and ends at bottom 190.
  // CenterProportion combines both, so L gives 160 × 80. Mixed acts as Center on sides and
  // CenterProportion on corners, and None changes nothing.
  const struct {
    TGR32_TransformLayerDragMode Mode;
    TFloatRect Expected[8];  // L, T, R, B, TL, TR, BL, BR
  } Modes[] = {
      {tldmFree,
       {{120, 100, 300, 200}, {100, 110, 300, 200}, {100, 100, 320, 200}, {100, 100, 300, 210},
        {120, 110, 300, 200}, {100, 110, 320, 200}, {120, 100, 300, 210}, {100, 100, 320, 210}}},
      {tldmCenter,
       {{120, 100, 280, 200}, {100, 110, 300, 190}, {80, 100, 320, 200}, {100, 90, 300, 210},
        {120, 110, 280, 190}, {80, 110, 320, 190}, {120, 90, 280, 210}, {80, 90, 320, 210}}},
      {tldmFreeProportion,
       {{120, 105, 300, 195}, {110, 110, 290, 200}, {100, 95, 320, 205}, {90, 100, 310, 210},
        {120, 110, 300, 200}, {100, 90, 320, 200}, {120, 100, 300, 190}, {100, 100, 320, 210}}},
      {tldmCenterProportion,
       {{120, 110, 280, 190}, {120, 110, 280, 190}, {80, 90, 320, 210}, {80, 90, 320, 210},
        {120, 110, 280, 190}, {80, 90, 320, 210}, {120, 110, 280, 190}, {80, 90, 320, 210}}},
      {tldmMixed,
       {{120, 100, 280, 200}, {100, 110, 300, 190}, {80, 100, 320, 200}, {100, 90, 300, 210},
        {120, 110, 280, 190}, {80, 90, 320, 210}, {120, 110, 280, 190}, {80, 90, 320, 210}}},
      {tldmNone, {Box, Box, Box, Box, Box, Box, Box, Box}},
  };
  TGR32_CoreLayer* Layer = addSelected(Box);
  for (const auto& M : Modes) {
    Frame().SetPrimaryDragMode(M.Mode);
    for (int I = 0; I < 8; ++I) {
      SCOPED_TRACE(testing::Message() << "mode " << M.Mode << " state " << Handles[I].State);
      Layer->SetLocation(Box);
      const QPointF From = view(Handles[I].Handle.x(), Handles[I].Handle.y());
      // Checking the hit test first makes a wrong handle fail here rather than show up as a wrong
      // box.
      ASSERT_EQ(Frame().GetDragState(px(From.x()), px(From.y())), Handles[I].State);
      drag(From, From + QPointF(20, 10));
      expectBox(Layer->Location(), M.Expected[I]);
    }
  }
}

TEST_F(TransformLayerTest, CtrlSwitchesToTheSecondaryModeForAsLongAsItIsHeld) {
  TGR32_CoreLayer* Layer = addSelected({100, 100, 300, 200});
  // Holding Ctrl at the press uses the secondary mode, which keeps the ratio: dragging the
  // bottom-right corner 50 to the right makes the 200 × 100 box 250 wide and so 125 high.
  press(view(300, 200), ssCtrl);
  moveTo(view(350, 200), ssCtrl | ssLeft);
  release(view(350, 200));
  expectBox(Layer->Location(), {100, 100, 350, 225});
  EXPECT_EQ(Frame().DragMode(), tldmFree);  // released without Ctrl

  // The proportions are the box's at the press, however it got its size since the last drag.
  Layer->SetLocation({100, 100, 200, 200});
  press(view(200, 200), ssCtrl);
  moveTo(view(250, 200), ssCtrl | ssLeft);
  release(view(250, 200));
  // The box is square at this press, so a width of 150 gives a height of 150.
  expectBox(Layer->Location(), {100, 100, 250, 250});

  press(view(200, 150));
  // Pressing Ctrl during a drag switches to the secondary mode at once, and a key-up whose state
  // lacks Ctrl switches back to the primary one.
  Input->KeyDown(0, ssCtrl | ssLeft);
  EXPECT_EQ(Frame().DragMode(), tldmFreeProportion);
  Input->KeyUp(0, ssLeft);
  EXPECT_EQ(Frame().DragMode(), tldmFree);
  release(view(200, 150));

  // Replacing the primary mode replaces the mode in force only when that was the primary one.
  Frame().SetSecondaryDragMode(tldmCenter);
  EXPECT_EQ(Frame().DragMode(), tldmFree);
  Frame().SetPrimaryDragMode(tldmMixed);
  EXPECT_EQ(Frame().DragMode(), tldmMixed);
}

TEST_F(TransformLayerTest, OnATurnedBoxTheSideHandleWorksAlongTheBoxAxisAboutTheCentre) {
  TGR32_CoreLayer* Layer = addSelected({400, 300, 600, 400}, 30);
  Frame().Build();
  const double A = 30 * std::numbers::pi / 180;
  // This is one step of 20 pixels along the box's turned x-axis; y is negated because the view's y
  // axis grows downwards.
  const QPointF Along(20 * std::cos(A), -20 * std::sin(A));
  const QPointF From = at(Frame().RSideHandle());
  ASSERT_EQ(Frame().GetDragState(px(From.x()), px(From.y())), tldsSizeR);
  // Both sides move out by 20 along the axis, so the unrotated box widens from 200 to 240 about
  // its unchanged centre (500, 350).
  drag(From, From + Along);
  // Rounding the mouse to whole pixels costs up to half a pixel along each axis.
  expectBox(Layer->Location(), {380, 300, 620, 400}, 0.8f);
  EXPECT_FLOAT_EQ(Layer->Angle(), 30);
}

TEST_F(TransformLayerTest, DraggingAnEdgePastItsOppositeSwapsOrMirrorsWithFliped) {
  // Dragging the left edge from 100 to 350 crosses the right edge at 300. Without Fliped the edges
  // swap into a normal 300–350 box; with Fliped the box is mirrored, with left 350 and right 300.
  const struct {
    bool Fliped;
    TFloatRect Expected;
  } Cases[] = {{false, {300, 100, 350, 200}}, {true, {350, 100, 300, 200}}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Fliped);
    // Each case selects a fresh layer, so the cases start from the same box.
    TGR32_CoreLayer* Layer = addSelected({100, 100, 300, 200});
    Frame().SetFliped(C.Fliped);
    drag(view(100, 150), view(350, 150));
    expectBox(Layer->Location(), C.Expected);
  }
}

TEST_F(TransformLayerTest, ResizesBelowTheMinimumSizeAndMovesOffThePageAreRefused) {
  TGR32_CoreLayer* Layer = addSelected({100, 100, 300, 200});
  // Dragging the left edge to 295 would leave a width of 5 and is refused; 289 leaves 11 and is
  // accepted.
  drag(view(100, 150), view(295, 150));
  expectBox(Layer->Location(), {100, 100, 300, 200});
  drag(view(100, 150), view(289, 150));
  expectBox(Layer->Location(), {289, 100, 300, 200});

  Layer->SetLocation({100, 100, 300, 200});
  // With OutOfPage off, a move that would put the left edge at −50 is refused, while a move of 50
  // to the right is taken.
  Frame().SetOutOfPage(false);
  drag(view(200, 150), view(50, 150));
  expectBox(Layer->Location(), {100, 100, 300, 200});
  drag(view(200, 150), view(250, 150));
  expectBox(Layer->Location(), {150, 100, 350, 200});
  Frame().SetOutOfPage(true);
  // The press at 250 is inside the moved box (150–350); with OutOfPage back on, the −150 move
  // lands at left 0.
  drag(view(200 + 50, 150), view(100, 150));
  expectBox(Layer->Location(), {0, 100, 200, 200});
}

TEST_F(TransformLayerTest, RotationSnapsNearMultiplesOfTheAngleStep) {
  // With step 90, a turn of 88 snaps to 90 but 87 stays, so the default snapping window is at
  // least 2 and under 3 degrees. A turn of 358.5 snaps to 360 and 182.4 to 180, while a step of 0
  // leaves every turn as it is.
  const struct {
    float Step;
    float Turn;  // counter-clockwise degrees from the rotate handle
    float Expected;
  } Cases[] = {
      {90, 88, 90}, {90, 87, 87}, {90, 3, 3}, {90, 358.5f, 360}, {90, 182.4f, 180}, {45, 46, 45}, {0, 88, 88},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Step << " " << C.Turn);
    TGR32_CoreLayer* Layer = addSelected({400, 300, 600, 400});
    Frame().SetAngleStep(C.Step);
    Frame().Build();
    // The move handle sits at the box's centre, the point the rotation is measured about.
    const QPointF Centre = at(Frame().MoveHandle());
    const double A = C.Turn * std::numbers::pi / 180;
    // Far from the centre, so that whole pixels keep the angle within a tenth of a degree.
    const QPointF Mouse = Centre + QPointF(-std::sin(A), -std::cos(A)) * 2000.0;
    const int Steps = History().Count();
    // The drag starts on the rotate handle, straight above the centre, so the turn is the angle
    // between that direction and the mouse.
    drag(at(Frame().RotateHandle()), Mouse);
    EXPECT_NEAR(Layer->Angle(), C.Expected, 0.1f);
    EXPECT_NEAR(Frame().Angle(), C.Expected, 0.1f);
    EXPECT_EQ(History().Count(), Steps + 1);
    // The rotation is one step, so one undo brings back angle 0 and the original box.
    History().Undo();
    EXPECT_EQ(Layer->Angle(), 0);
    expectBox(Layer->Location(), {400, 300, 600, 400});
  }
}

TEST_F(TransformLayerTest, ALockedLayerDoesNotMoveAndHoveringItSaysSo) {
  TGR32_CoreLayer* Layer = addSelected({100, 100, 300, 200});
  Layer->SetLock(true);
  const int Steps = History().Count();
  // A move with no buttons only hovers, which sets the hint for the locked layer under the mouse.
  moveTo(view(200, 150), 0);
  EXPECT_EQ(Input->Hint(), QStringLiteral("Слой заблокирован"));
  drag(view(200, 150), view(260, 190));
  expectBox(Layer->Location(), {100, 100, 300, 200});
  EXPECT_EQ(History().Count(), Steps);
  // Hovering away from the layer clears the hint again.
  moveTo(view(700, 700), 0);
  EXPECT_EQ(Input->Hint(), QString());
}

TEST_F(TransformLayerTest, AReleaseOverTheFrameWithoutAPressOnItChangesNothing) {
  Project->SetSelectedLayer(false);
  TGR32_CoreLayer* Layer = addSelected({100, 100, 300, 200});
  // The drag and its undo leave one redo step for the stray release below to keep.
  drag(view(200, 150), view(250, 150));
  History().Undo();
  expectBox(Layer->Location(), {100, 100, 300, 200});
  const int Steps = History().Count();
  // Pressed beside the frame, released inside it: the redo step must survive.
  press(view(600, 600));
  moveTo(view(200, 150));
  release(view(200, 150));
  expectBox(Layer->Location(), {100, 100, 300, 200});
  EXPECT_EQ(History().Count(), Steps);
  EXPECT_TRUE(History().RedoEnable());
}

TEST_F(TransformLayerTest, DuringAResizeTheSelectionStaysButDetachingEndsTheDrag) {
  TGR32_CoreLayer* Layer = addSelected({100, 100, 300, 200});
  TGR32_CoreLayer* Other = addLayer({500, 500, 600, 600});
  press(view(300, 200));
  moveTo(view(320, 210));
  EXPECT_TRUE(Frame().IsWork());
  // While the resize runs, a request to activate another layer is refused, so the frame keeps its
  // target and the drag finishes on it.
  Page->SetActiveLayer(Other);
  EXPECT_EQ(Page->ActiveLayer(), Layer);
  EXPECT_EQ(Frame().Layer(), Layer);
  release(view(320, 210));
  expectBox(Layer->Location(), {100, 100, 320, 210});

  // A target that goes away takes the resize with it: no frame points at it, nothing is left in
  // fast-rebuild mode.
  press(view(320, 210));
  moveTo(view(340, 220));
  ASSERT_TRUE(Frame().IsWork());
  // Detaching the frame mid-drag ends the work, hides the frame and takes the target out of
  // fast-rebuild mode; the release that follows has nothing to finish.
  Frame().SetLayer(nullptr);
  EXPECT_EQ(Frame().Layer(), nullptr);
  EXPECT_FALSE(Layer->FastRebuild());
  EXPECT_FALSE(Frame().IsWork());
  EXPECT_FALSE(Frame().Visible());
  release(view(340, 220));
}

TEST_F(TransformLayerTest, AnglesAboveAFullTurnLoseWholeTurnsAndNegativeOnesStay) {
  // Angles above 360 lose whole turns into (0, 360], so 360 and 720 both give 360 and 400 gives
  // 40. 1e9 is exact as a float and leaves 1e9 − 2 777 777 · 360 = 280, while negative angles are
  // kept as they are.
  const struct {
    float Value;
    float Expected;
  } Cases[] = {{45, 45}, {360, 360}, {400, 40}, {720, 360}, {-30, -30}, {1e9f, 280}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Value);
    Frame().SetAngle(C.Value);
    EXPECT_FLOAT_EQ(Frame().Angle(), C.Expected);
  }
  // Subtracting whole turns one at a time would never end here: 360 is below the float spacing.
  Frame().SetAngle(1e30f);
  EXPECT_GT(Frame().Angle(), 0);
  EXPECT_LE(Frame().Angle(), 360);
  // NaN is replaced by a number rather than stored.
  Frame().SetAngle(NAN);
  EXPECT_FALSE(std::isnan(Frame().Angle()));

  float Snapped = -1;
  EXPECT_FALSE(snapAngle(180.0001f, 1e-7f, 0, Snapped));  // a tiny step answers at once
  // 100 is 10 from the multiple 90, inside the window of 20, so it snaps to 90.
  EXPECT_TRUE(snapAngle(100, 90, 20, Snapped));
  EXPECT_EQ(Snapped, 90);
  EXPECT_TRUE(snapAngle(50, 10, 11, Snapped));  // two windows hold it: the later one wins
  EXPECT_EQ(Snapped, 60);
}

TEST_F(TransformLayerTest, TheFrameAndItsGuidesAreDrawnWithTheStipple) {
  addSelected({100, 100, 300, 200});
  Frame().Stipple().SetPatternArray({0xFFFF0000});
  Project->RenderBuffer();
  const QPointF Top = view(200, 100);
  const QPointF Guide = view(100, 600);  // the left edge continued downwards
  EXPECT_TRUE(redNear(Top));
  EXPECT_TRUE(redNear(Guide));
  // A point below the box but away from the left edge's line carries no guide.
  EXPECT_FALSE(redNear(view(200, 600)));

  // Turning guides off removes the continued edge but keeps the frame itself.
  Frame().SetGuideDraw(false);
  Project->RenderBuffer();
  EXPECT_TRUE(redNear(Top));
  EXPECT_FALSE(redNear(Guide));
}

TEST_F(TransformLayerTest, SettingsRoundTripThroughTheEnvironmentFile) {
  Frame().SetAngleStep(15);
  Frame().SetAngleNoise(1.5f);
  Frame().SetFliped(true);
  Frame().SetMinSize({4, 6});
  Frame().SetPrimaryDragMode(tldmCenter);
  Frame().SetSecondaryDragMode(tldmMixed);
  Frame().SetOutOfPage(false);
  Frame().SetGuideLength(80.5f);
  Frame().SetHandles(tlhTLCorner | tlhBRCorner);
  Frame().SetRefreshRotate(false);
  Group().SetHandles(tglhTLCorner);
  Group().SetRefreshDrag(false);
  const QString Path = Dir.filePath(QStringLiteral("Env.son"));
  ASSERT_TRUE(Project->SaveEnvSon(Path));

  // A second project with its own overlays loads the file, so every value read back comes from the
  // file.
  TGR32_CoreProject Other;
  attachEditingOverlays(Other);
  ASSERT_TRUE(Other.LoadEnvSon(Path));
  const TGR32_TransformLayer& F = editingOverlays(&Other)->TransformLayer();
  EXPECT_EQ(F.AngleStep(), 15);
  EXPECT_EQ(F.AngleNoise(), 1.5f);
  EXPECT_TRUE(F.Fliped());
  EXPECT_EQ(F.MinSize(), (TFloatPoint{4, 6}));
  EXPECT_EQ(F.PrimaryDragMode(), tldmCenter);
  EXPECT_EQ(F.SecondaryDragMode(), tldmMixed);
  // After loading, the mode in force is the primary one.
  EXPECT_EQ(F.DragMode(), tldmCenter);
  EXPECT_FALSE(F.OutOfPage());
  EXPECT_EQ(F.GuideLength(), 80.5f);
  EXPECT_EQ(F.Handles(), tlhTLCorner | tlhBRCorner);
  EXPECT_FALSE(F.RefreshRotate());
  // RefreshDrag was never changed on the frame, so it reads true.
  EXPECT_TRUE(F.RefreshDrag());
  EXPECT_EQ(editingOverlays(&Other)->TransformGroupLayer().Handles(), tglhTLCorner);
  EXPECT_FALSE(editingOverlays(&Other)->TransformGroupLayer().RefreshDrag());

  // A drag mode outside the enumeration is ignored; a number that does not convert is an error.
  vyx::SonTag Tags;
  Tags.createTag(QStringLiteral("PrimaryDragMode"), QStringLiteral("9"));
  Tags.createTag(QStringLiteral("MinSize"))->createTag(QStringLiteral("Y"), QStringLiteral("3"));
  // Only these tags are loaded: the primary mode 9 lies outside the enumeration and leaves
  // tldmCenter in place, and the MinSize tag lacks X, which reads as 0 beside the new Y of 3.
  Frame().LoadSonTags(&Tags, {});
  EXPECT_EQ(Frame().PrimaryDragMode(), tldmCenter);
  EXPECT_EQ(Frame().MinSize(), (TFloatPoint{0, 3}));
  Tags.createTag(QStringLiteral("GuideLength"), QStringLiteral("long"));
  EXPECT_THROW(Frame().LoadSonTags(&Tags, {}), EConvertError);
  // The failed load leaves the layers' update count at zero, so no update begun during loading
  // stays open.
  EXPECT_EQ(Project->Layers().UpdateCount(), 0);
}

}  // namespace
