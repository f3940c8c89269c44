/*
 * Checks the core layer model on an 800 × 600 page of a project that records history and uses the
 * test overlays from the shared fixture. The tests cover geometry: bounds after rotation,
 * enlargement of small locations, angle range, and default and centred places. They also cover
 * editing rules (the lock, stacking past deleted layers), hit testing, undo and redo of setters,
 * creation and deletion, page-relative save and load, and painting. Most tests create layers with
 * add and compare rectangles through expectRect within 1e-3. Some tests set the overlay fields
 * Min, Flip and Group first, to steer resizing and group handling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/layer.h"
#include "storage/son.h"
#include "test_layer_support.h"

namespace {

using CoreLayerTest = LayerTest;

// Each case sets a location and an angle, then compares the axis-aligned bounding box. Worked 90°
// case: the 200 × 100 rectangle centred at (200, 150) becomes 100 × 200 around the same centre, so
// {150, 50, 250, 250}. At 45° each side of the box is (200 + 100) · cos 45° ≈ 212.13, half of it
// 106.066, giving 200 ± 106.066 and 150 ± 106.066. The last case is mirrored, and its bounds still
// come out with Left < Right.
TEST_F(CoreLayerTest, BoundsAndHandlesFollowRotationAndMirroring) {
  const struct {
    TFloatRect Location;
    float Angle;
    TFloatRect Bounds;
  } Cases[] = {
      {{100, 100, 300, 200}, 0, {100, 100, 300, 200}},
      {{100, 100, 300, 200}, 90, {150, 50, 250, 250}},
      {{100, 100, 300, 200}, 180, {100, 100, 300, 200}},
      {{100, 100, 300, 200}, 45, {93.934f, 43.934f, 306.066f, 256.066f}},
      {{300, 200, 100, 100}, 0, {100, 100, 300, 200}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Angle);
    // A fresh layer for each case, so no angle or location from an earlier case carries over.
    auto* Layer = add<TGR32_CoreLayer>();
    Layer->SetLocation(C.Location);
    Layer->SetAngle(C.Angle);
    expectRect(Layer->BoundSize(), C.Bounds);
  }
  // Positive angles turn counter-clockwise on the screen: the top-left corner of a layer turned by a
  // quarter ends at the bottom left.
  auto* Layer = add<TGR32_CoreLayer>();
  Layer->SetLocation({100, 100, 300, 200});
  Layer->SetAngle(90);
  // After the quarter turn the top-left handle is at (150, 250) and the bottom-right handle at
  // (250, 50), as the counter-clockwise rule above predicts.
  EXPECT_NEAR(Layer->TLCornerHandle().Point().X, 150, 1e-3);
  EXPECT_NEAR(Layer->TLCornerHandle().Point().Y, 250, 1e-3);
  EXPECT_NEAR(Layer->BRCornerHandle().Point().X, 250, 1e-3);
  EXPECT_NEAR(Layer->BRCornerHandle().Point().Y, 50, 1e-3);
}

// Worked portrait case: a 4 × 20 request is below the default 10 × 10 box. It is scaled by 2.5 to
// 10 × 50 around its centre (102, 110), giving {97, 85, 107, 135}. The landscape 20 × 4 is scaled
// by 2.5 to 50 × 10 around (10, 2). A 10 × 10 request equals the box and is stored unchanged.
TEST_F(CoreLayerTest, LocationsBelowTheMinimumSizeAreEnlargedKeepingShapeAndMirroring) {
  const struct {
    TFloatRect Requested;
    TFloatRect Stored;
  } Cases[] = {
      // Portrait: scaled to the box width (10), centred on the requested centre.
      {{100, 100, 104, 120}, {97, 85, 107, 135}},
      // Landscape: scaled to the box height.
      {{0, 0, 20, 4}, {-15, -3, 35, 7}},
      // Mirrored and small: enlarged, still mirrored.
      {{104, 100, 100, 120}, {107, 85, 97, 135}},
      // Mirrored but large: a mirrored layer is not a small one.
      {{300, 100, 100, 200}, {300, 100, 100, 200}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}},
  };
  for (const auto& C : Cases) {
    auto* Layer = add<TGR32_CoreLayer>();
    Layer->SetLocation(C.Requested);
    expectRect(Layer->Location(), C.Stored);
  }
  // During a drag the transform layer is in charge of sizes.
  auto* Dragged = add<TGR32_CoreLayer>();
  // With fast rebuild on, a 4 × 4 location below the minimum is stored as given.
  Dragged->SetFastRebuild(true);
  Dragged->SetLocation({0, 0, 4, 4});
  expectRect(Dragged->Location(), {0, 0, 4, 4});
}

TEST_F(CoreLayerTest, OnResizeKeepsTheMinimumUnlessMirroringIsAllowed) {
  auto* Layer = add<TGR32_CoreLayer>();
  // Replaces the 10 × 10 default box for this test only.
  Overlays->Min = {20, 10};
  TFloatRect Size{100, 100, 104, 102};
  // Worked: the 4 × 2 size is scaled by 5 to 20 × 10 around its centre (102, 101), which gives
  // {92, 96, 112, 106}.
  Layer->OnResize(Size, {100, 100, 200, 200}, cldsSizeBR);
  // The box (20 × 10) is wider than high: the size is scaled to its width, aspect 2 : 1 kept.
  expectRect(Size, {92, 96, 112, 106});
  Overlays->Flip = true;
  TFloatRect Free{100, 100, 96, 102};
  // Moving the left side from 100 to 96 puts Left past Right. With Flip set, the mirrored size is
  // kept as passed even though it is below the minimum.
  Layer->OnResize(Free, {100, 100, 200, 200}, cldsSizeL);
  expectRect(Free, {100, 100, 96, 102});
}

// The range is closed at both ends: positive multiples of 360 give 360, while −360 gives 0.
// Worked: −725 is −5 after two full turns, and becomes 355.
TEST_F(CoreLayerTest, AnglesAreKeptBetweenZeroAnd360) {
  const struct {
    float In;
    float Out;
  } Cases[] = {{-90, 270}, {725, 5}, {360, 360}, {720, 360}, {-360, 0}, {-725, 355}, {45.5f, 45.5f}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.In);
    auto* Layer = add<TGR32_CoreLayer>();
    Layer->SetAngle(C.In);
    EXPECT_FLOAT_EQ(Layer->Angle(), C.Out);
  }
  auto* Layer = add<TGR32_CoreLayer>();
  // Even a value far beyond a few turns, and NaN, must leave an angle that is finite and within
  // [0, 360].
  Layer->SetAngle(3e30f);
  EXPECT_GE(Layer->Angle(), 0);
  EXPECT_LE(Layer->Angle(), 360);
  Layer->SetAngle(NAN);
  EXPECT_TRUE(std::isfinite(Layer->Angle()));
}

// Every setter below runs while the layer is locked and must leave the default values. SetLock
// itself still works, so the layer can be unlocked.
TEST_F(CoreLayerTest, ALockedLayerRefusesEditsButNotItsLock) {
  auto* Layer = add<TGR32_CoreLayer>();
  Layer->SetLocation({10, 10, 110, 110});
  Layer->SetLock(true);
  Layer->SetLocation({50, 50, 150, 150});
  Layer->SetAngle(30);
  Layer->SetCaption(QStringLiteral("Другое"));
  Layer->SetMasterAlpha(10);
  Layer->SetHandles(kAllCornerHandles);
  expectRect(Layer->Location(), {10, 10, 110, 110});
  EXPECT_EQ(Layer->Angle(), 0);
  // The default caption prefix survives, as do the default opacity 255 and the empty handle set.
  EXPECT_TRUE(Layer->Caption().startsWith(QStringLiteral("Слой №")));
  EXPECT_EQ(Layer->MasterAlpha(), 255);
  EXPECT_EQ(Layer->Handles(), 0u);
  Layer->SetLock(false);
  Layer->SetAngle(30);
  EXPECT_EQ(Layer->Angle(), 30);
}

// Stacking from the bottom is A 0, Gone 1, C 2, D 3. Moving A up skips the deleted Gone and lands
// above C, giving the order Gone, C, A, D.
TEST_F(CoreLayerTest, UpAndDownPassOverDeletedLayers) {
  auto* A = add<TGR32_CoreLayer>();
  auto* Gone = add<TGR32_CoreLayer>();
  auto* C = add<TGR32_CoreLayer>();
  auto* D = add<TGR32_CoreLayer>();
  Gone->Delete();
  A->Up();
  EXPECT_EQ(A->Index(), 2);  // above C, not just above the deleted layer
  EXPECT_EQ(C->Index(), 1);
  EXPECT_TRUE(D->DownEnable());
  EXPECT_FALSE(D->UpEnable());
  // D is already on top, so Up leaves it at 3.
  D->Up();
  EXPECT_EQ(D->Index(), 3);
  // C sits right above the deleted layer at the bottom: no place below it is left.
  EXPECT_EQ(Gone->Index(), 0);
  EXPECT_FALSE(C->DownEnable());
  EXPECT_FALSE(C->SendToBackEnable());
  // A moves below C again (Gone, A, C, D), and undoing that single step puts A back at 2.
  A->Down();
  EXPECT_EQ(A->Index(), 1);
  History().Undo();
  EXPECT_EQ(A->Index(), 2);
}

// A layer whose rendered bitmap is opaque only in its top-left 10 × 10 pixels.
TGR32_CoreLayer* cornerLayer(LayerTest& Test, TGR32_CorePage* Page) {
  auto* Layer = Page->Layers().Add<TGR32_CoreLayer>();
  // The bitmap has the same 100 × 100 size as the location, so bitmap pixel (X, Y) lies at page
  // point (X, Y), as the paint test relies on.
  Layer->SetLocation({0, 0, 100, 100});
  Layer->Bitmap().SetSize(100, 100);
  Layer->Bitmap().Clear(clTransparent32);
  // Opaque pixels span 0–9 on both axes; the rest stays transparent.
  Layer->Bitmap().FillRect(0, 0, 10, 10, 0xFFFF0000);
  return Layer;
}

// Each case switches alpha hit on or off, then tests one point. Worked: (19, 18) is 10 columns and
// 9 rows past the last opaque pixel (9, 9) and still hits. (21, 18) is 12 columns past and misses.
TEST_F(CoreLayerTest, AlphaHitIgnoresTransparentPixelsFartherThanTheSearchSize) {
  TGR32_CoreLayer* Layer = cornerLayer(*this, Page);
  const struct {
    int X, Y;
    bool AlphaHit;
    bool Hit;
  } Cases[] = {
      {60, 40, true, false},  // transparent, far from the opaque corner
      {60, 40, false, true},  // anywhere inside without the alpha test
      {50, 50, false, true},  // the diagonal between the two triangles is inside
      {0, 50, false, false},  // the outline is not
      {19, 18, true, true},  // within 10 pixels of the opaque corner
      {21, 18, true, false},
      {150, 50, false, false},  // outside the rectangle
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.X << "," << C.Y << " alpha " << C.AlphaHit);
    Layer->SetAlphaHit(C.AlphaHit);
    EXPECT_EQ(Layer->HitTest(C.X, C.Y), C.Hit);
  }
  Layer->SetAlphaHit(false);
  // The turn is about the centre (50, 50), which makes the square a diamond of points with |x −
  // 50| + |y − 50| ≤ 70.7. The point (2, 2) gives 96 and misses, while the centre still hits.
  Layer->SetAngle(45);
  // Turned by 45 degrees, the old corner (2, 2) lies outside the rotated square.
  EXPECT_FALSE(Layer->HitTest(2, 2));
  EXPECT_TRUE(Layer->HitTest(50, 50));
  // A hidden layer misses even at its centre.
  Layer->SetVisible(false);
  EXPECT_FALSE(Layer->HitTest(50, 50));
}

TEST_F(CoreLayerTest, UndoAndRedoRestoreEverySetter) {
  auto* Layer = add<TGR32_CoreLayer>();
  auto* Other = add<TGR32_CoreLayer>();
  Layer->SetLocation({10, 20, 110, 220});
  const QString Caption = Layer->Caption();
  // The baseline is taken after the first SetLocation, so undoing back to it keeps {10, 20, 110,
  // 220}. Seven setters follow, and each must be undone and then redone.
  const int Steps = History().Index();
  Layer->SetCaption(QStringLiteral("Фото"));
  Layer->SetAngle(30);
  Layer->SetMasterAlpha(100);
  Layer->SetLocation({60, 20, 160, 220});
  Layer->SetVisible(false);
  // Puts Layer above Other, so the undo has to swap them back.
  Layer->SetIndex(1);
  Layer->SetLock(true);
  while (History().Index() > Steps) History().Undo();
  EXPECT_EQ(Layer->Caption(), Caption);
  EXPECT_EQ(Layer->Angle(), 0);
  EXPECT_EQ(Layer->MasterAlpha(), 255);
  expectRect(Layer->Location(), {10, 20, 110, 220});
  EXPECT_TRUE(Layer->Visible());
  EXPECT_EQ(Layer->Index(), 0);
  EXPECT_EQ(Other->Index(), 1);
  EXPECT_FALSE(Layer->Lock());
  while (History().RedoEnable()) History().Redo();
  EXPECT_EQ(Layer->Caption(), QStringLiteral("Фото"));
  EXPECT_EQ(Layer->Angle(), 30);
  EXPECT_EQ(Layer->MasterAlpha(), 100);
  expectRect(Layer->Location(), {60, 20, 160, 220});
  EXPECT_FALSE(Layer->Visible());
  EXPECT_EQ(Layer->Index(), 1);
  EXPECT_TRUE(Layer->Lock());
}

TEST_F(CoreLayerTest, AStepThatMovesAndLocksRedoesTheMove) {
  auto* Layer = add<TGR32_CoreLayer>();
  Layer->SetLocation({0, 0, 100, 100});
  // Move, turn and lock form one history step. A locked layer refuses SetLocation and SetAngle, so
  // the test checks that redoing the step still restores the move and the angle together with the
  // lock.
  History().BeginChange(nullptr);
  Layer->SetLocation({50, 0, 150, 100});
  Layer->SetAngle(90);
  Layer->SetLock(true);
  History().EndChange(true);
  History().Undo();
  expectRect(Layer->Location(), {0, 0, 100, 100});
  EXPECT_EQ(Layer->Angle(), 0);
  EXPECT_FALSE(Layer->Lock());
  History().Redo();
  expectRect(Layer->Location(), {50, 0, 150, 100});
  EXPECT_EQ(Layer->Angle(), 90);
  EXPECT_TRUE(Layer->Lock());
}

TEST_F(CoreLayerTest, AMoveIsOneStepOfFiveValuesAndDoesNotRenderAgain) {
  auto* Layer = add<TGR32_CoreLayer>();
  Layer->SetLocation({0, 0, 100, 100});
  TBitmap32 Buffer(800, 600);
  // The first paint renders the layer and leaves the rebuild counter at 0.
  Layer->Paint(Buffer);
  ASSERT_EQ(Layer->RebuildCount(), 0);
  // The count is taken before the move, so the move's note has index Steps.
  const int Steps = History().Count();
  // A pure move keeps the 100 × 100 size and needs no new render. Widening the layer to 110 raises
  // the counter.
  Layer->SetLocation({50, 0, 150, 100});
  ASSERT_EQ(History().Count(), Steps + 1);
  EXPECT_EQ(History().Notes(Steps)->NameValue().size(), 5);
  EXPECT_EQ(Layer->RebuildCount(), 0);
  Layer->SetLocation({50, 0, 160, 100});
  EXPECT_EQ(Layer->RebuildCount(), 1);
}

TEST_F(CoreLayerTest, UndoingCreationAndDeletion) {
  // The creation is wrapped in its own step, so one Undo takes the layer away.
  History().BeginChange(nullptr);
  auto* Layer = add<TGR32_CoreLayer>();
  History().EndChange(true);
  Page->SetActiveLayer(Layer);
  // An undone creation, like a deletion, leaves the layer hidden and clears it as the page's
  // active layer. Redo shows it again.
  History().Undo();
  EXPECT_TRUE(Layer->Deleted());
  EXPECT_FALSE(Layer->Visible());
  EXPECT_EQ(Page->ActiveLayer(), nullptr);
  History().Redo();
  EXPECT_FALSE(Layer->Deleted());
  EXPECT_TRUE(Layer->Visible());

  Page->SetActiveLayer(Layer);
  Layer->Delete();
  EXPECT_TRUE(Layer->Deleted());
  EXPECT_FALSE(Layer->Visible());
  EXPECT_EQ(Page->ActiveLayer(), nullptr);
  History().Undo();
  EXPECT_FALSE(Layer->Deleted());
  EXPECT_TRUE(Layer->Visible());
  History().Redo();
  EXPECT_TRUE(Layer->Deleted());
}

TEST_F(CoreLayerTest, UndoingTheCreationOfOneOfTwoGroupedLayersSelectsTheOther) {
  auto* Kept = add<TGR32_CoreLayer>();
  History().BeginChange(nullptr);
  auto* Created = add<TGR32_CoreLayer>();
  History().EndChange(true);
  // Both layers are grouped when the creation is undone. The group empties and the layer that
  // remains becomes active.
  Overlays->Group = {Kept, Created};
  History().Undo();
  EXPECT_TRUE(Created->Deleted());
  EXPECT_TRUE(Overlays->Group.empty());
  EXPECT_EQ(Page->ActiveLayer(), Kept);
}

// On the 800 × 600 page the location is saved as fractions of the page: 100/800 = 0,125, 150/600 =
// 0,25, 300/800 = 0,375 and 450/600 = 0,75. A comma is the decimal separator.
TEST_F(CoreLayerTest, TagsKeepThePlaceRelativeToThePage) {
  auto* Layer = add<TGR32_CoreLayer>();
  Layer->SetLocation({100, 150, 300, 450});
  Layer->SetCaption(QStringLiteral("Заголовок"));
  Layer->SetAngle(12.5f);
  Layer->SetMasterAlpha(200);
  Layer->SetVisible(false);
  vyx::SonTag Root;
  // The Layers → class-name nesting is what lets a page load this layer from Root.
  vyx::SonTag* Saved = Root.createTag(QStringLiteral("Layers"))->createTag(Layer->ClassName());
  Layer->SaveSonTags(Saved, {});
  vyx::SonTag* Location = Saved->findTag(QStringLiteral("Location"));
  EXPECT_EQ(Location->findTag(QStringLiteral("Left"))->value(), QStringLiteral("0,125"));
  EXPECT_EQ(Location->findTag(QStringLiteral("Top"))->value(), QStringLiteral("0,25"));
  EXPECT_EQ(Location->findTag(QStringLiteral("Right"))->value(), QStringLiteral("0,375"));
  EXPECT_EQ(Location->findTag(QStringLiteral("Bottom"))->value(), QStringLiteral("0,75"));

  TGR32_CorePage* Small = addPage(400, 300);
  // On the 400 × 300 page the fractions turn back into points: 0,125 · 400 = 50 and 0,25 · 300 =
  // 75, giving {50, 75, 150, 225}.
  Small->LoadSonTags(&Root, {});
  ASSERT_EQ(Small->Layers().Count(), 1);
  auto* Loaded = dynamic_cast<TGR32_CoreLayer*>(Small->Layers().Items(0));
  ASSERT_NE(Loaded, nullptr);
  expectRect(Loaded->Location(), {50, 75, 150, 225});
  EXPECT_EQ(Loaded->Caption(), QStringLiteral("Заголовок"));
  EXPECT_FLOAT_EQ(Loaded->Angle(), 12.5f);
  EXPECT_EQ(Loaded->MasterAlpha(), 200);
  EXPECT_FALSE(Loaded->Visible());
}

// On a 300-wide page, 100/300 computed in single precision is 0.333333343…. The fifteen written
// digits therefore show the float rounding, not repeating threes.
TEST_F(CoreLayerTest, AnInexactQuotientIsWrittenWithFifteenDigits) {
  TGR32_CorePage* Odd = addPage(300, 300);
  auto* Layer = add<TGR32_CoreLayer>(Odd);
  Layer->SetLocation({100, 0, 200, 300});
  vyx::SonTag Root;
  Layer->SaveSonTags(&Root, {});
  EXPECT_EQ(Root.findTag(QStringLiteral("Location"))->findTag(QStringLiteral("Left"))->value(),
            QStringLiteral("0,333333343267441"));
}

TEST_F(CoreLayerTest, DefaultFullAndCentredLocations) {
  auto* Layer = add<TGR32_CoreLayer>();
  int X = 400;
  int Y = 300;
  // On 800 × 600 the 400 × 300 default is centred at {200, 150, 600, 450}, and X and Y come back
  // changed to 440 and 330.
  Layer->LocationDefault(X, Y);
  expectRect(Layer->Location(), {200, 150, 600, 450});
  EXPECT_EQ(X, 440);
  EXPECT_EQ(Y, 330);
  Layer->LocationFull();
  expectRect(Layer->Location(), {0, 0, 800, 600});
  Layer->SetLocation({10, 20, 110, 80});
  // Worked: the 100-wide layer centred across 800 starts at (800 − 100)/2 = 350. The vertical call
  // then centres the 60-high span in 600 at 270 and keeps the horizontal place.
  Layer->Centered(clcmHorizontal);
  expectRect(Layer->Location(), {350, 20, 450, 80});
  Layer->Centered(clcmVertical);
  expectRect(Layer->Location(), {350, 270, 450, 330});
}

TEST_F(CoreLayerTest, AssignCopiesALockedLayerWithItsPlace) {
  auto* Source = add<TGR32_CoreLayer>();
  Source->SetLocation({10, 20, 210, 120});
  Source->SetAngle(30);
  Source->SetMasterAlpha(90);
  Source->Shadow().SetEnable(true);
  Source->SetLock(true);
  auto* Copy = add<TGR32_CoreLayer>();
  // The copy is unlocked when Assign runs, yet it ends with the source's place, angle, alpha,
  // shadow, lock and caption, lock included.
  Copy->Assign(*Source);
  expectRect(Copy->Location(), {10, 20, 210, 120});
  EXPECT_EQ(Copy->Angle(), 30);
  EXPECT_EQ(Copy->MasterAlpha(), 90);
  EXPECT_TRUE(Copy->Shadow().Enable());
  EXPECT_TRUE(Copy->Lock());
  EXPECT_EQ(Copy->Caption(), Source->Caption());
}

TEST_F(CoreLayerTest, PaintDrawsTheBitmapAndTheSelectedOutline) {
  TGR32_CoreLayer* Layer = cornerLayer(*this, Page);
  // The outline pattern is a single opaque blue value; only the two top corner handles are shown.
  Layer->Stipple().SetPatternArray({0xFF0000FF});
  Layer->SetHandles(clhTLCorner | clhTRCorner);
  TBitmap32 Buffer(200, 200);
  Buffer.Clear(0xFFFFFFFF);
  Layer->Paint(Buffer);
  // The opaque red square is drawn, while the transparent middle leaves the white buffer.
  EXPECT_EQ(Buffer.Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(Buffer.Pixel(50, 50), 0xFFFFFFFFu);
  // Only the top side joins two handles that are both shown.
  EXPECT_EQ(Buffer.Pixel(50, 0), 0xFF0000FFu);
  // The right side joins the shown top-right handle to the hidden bottom-right one, so no outline
  // is drawn on it.
  EXPECT_EQ(Buffer.Pixel(99, 50), 0xFFFFFFFFu);
}

}  // namespace
