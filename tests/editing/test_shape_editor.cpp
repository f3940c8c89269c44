// The shape-point editor: hidden until switched on, the frame of the dragged points, dragging a point
// of an attached shape layer through the project's input, the plate and the stored handles setting.
#include <gtest/gtest.h>

#include "editing/shape_editor.h"
#include "editing_test_support.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "text_shapes/builders.h"
#include "text_shapes/shape_geometry.h"
#include "text_shapes/shape_layer.h"

namespace {

// The fill is opaque and different from white, so pixel reads can tell shape from background.
constexpr TColor32 kFill = 0xFF3060C0u;
constexpr TColor32 kWhite = 0xFFFFFFFFu;

// The star is built into a 120 × 80 box, and its first contour is the figure under test. For each
// box and angle, every drawn point is mapped back and compared to within 0.05. The figure point it
// is compared with is chosen through unfitShapeIndex, which is given the box. The boxes include
// reversed ones (Left > Right, Top > Bottom).
TEST(ShapePointFrame, AFittedPointMapsBackOntoTheFigurePointItCameFrom) {
  TGR32_Shape Star;
  auto Builder = createShapeBuilder(QStringLiteral("TGR32_StarShape"), &Star);
  Builder->Build({0, 0, 120, 80});
  const TArrayOfFixedPoint Figure = Star.Polygon().Points.front();
  struct Case {
    const char* Name;
    TFloatRect Rect;
    float Angle;
  };
  for (const Case& C : {Case{"plain", {100, 50, 400, 250}, 0}, Case{"turned", {100, 50, 400, 250}, 30},
                        Case{"mirrored left to right", {400, 50, 100, 250}, 0},
                        Case{"upside down and turned", {100, 250, 400, 50}, 75},
                        Case{"mirrored both ways", {400, 250, 100, 50}, 200}}) {
    SCOPED_TRACE(C.Name);
    const TArrayOfFixedPoint Drawn = fitShapeOutline(Figure, C.Rect, C.Angle);
    ASSERT_EQ(Drawn.size(), Figure.size());
    for (int I = 0; I < int(Drawn.size()); ++I) {
      const TFloatPoint Back = unfitShapePoint(Figure, C.Rect, C.Angle, FloatPoint(Drawn[std::size_t(I)]));
      const TFloatPoint Source = FloatPoint(Figure[std::size_t(unfitShapeIndex(I, int(Figure.size()), C.Rect))]);
      EXPECT_NEAR(Back.X, Source.X, 0.05) << I;
      EXPECT_NEAR(Back.Y, Source.Y, 0.05) << I;
    }
  }
}

class ShapeEditorTest : public EditingTest {
 protected:
  // The editor is an overlay on the project's own layers. The shape layer is a 200 × 200 filled
  // rectangle with no contour, placed on the page and made active.
  ShapeEditorTest() : Editor(Project->Layers().Add<TGR32_TransformShape>(Project.get())) {
    Layer = Page->Layers().Add<TGR32_ShapeLayer>();
    TGR32_Shape& S = Layer->Shape();
    S.SetBuilder(createShapeBuilder(QStringLiteral("TGR32_RectangleShape"), &S));
    S.SetFillSolid(kFill);
    S.SetContureEnable(false);
    Layer->SetLocation({100, 100, 300, 300});
    Page->SetActiveLayer(Layer);
  }

  // The layer painted alone into a white view; the pixel showing page point (X, Y).
  TColor32 layerPixel(float X, float Y) {
    // The buffer has the control's size at scale 1. view() turns the page point into control
    // pixels, offset by the 20-pixel margin.
    TBitmap32 Buffer(1000 + 2 * kMargin, 800 + 2 * kMargin);
    Buffer.Clear(kWhite);
    Layer->Paint(Buffer);
    return Buffer.Pixel(px(view(X, Y).x()), px(view(X, Y).y()));
  }

  TGR32_TransformShape* Editor;
  TGR32_ShapeLayer* Layer;
};

TEST_F(ShapeEditorTest, SwitchedOffTheEditorStaysHiddenAndNeverTakesTheMouse) {
  // With the editor not switched on, SetLayer records the layer but leaves the editor hidden and
  // without a hit area.
  Editor->SetLayer(Layer);
  EXPECT_FALSE(Editor->Visible());
  EXPECT_EQ(Editor->Layer(), Layer);
  EXPECT_FALSE(Editor->HitTest(px(view(100, 100).x()), px(view(100, 100).y())));
  const int Steps = History().Count();
  // The press lands on the transform frame's top-left corner handle. It adds one history step and
  // moves the box's top-left from (100, 100) to (150, 150) while the rectangle builder stays.
  drag(view(100, 100), view(150, 150));  // the transform layer's corner handle resizes the layer instead
  EXPECT_FALSE(Editor->IsWork());
  EXPECT_EQ(Layer->Shape().Builder()->ClassName(), QStringLiteral("TGR32_RectangleShape"));
  EXPECT_EQ(History().Count(), Steps + 1);
  expectBox(Layer->Location(), {150, 150, 300, 300});
}

TEST_F(ShapeEditorTest, ShowingAShapeCopiesItAsFreeFormAndNoneHidesAndEmptiesIt) {
  // The location is given first, so the copied outline is placed in that box when SetShape copies
  // the shape.
  Editor->SetLocation(Layer->Location());
  Editor->SetShape(&Layer->Shape());
  EXPECT_TRUE(Editor->Visible());
  // The editor is raised to the last index of the project's overlay layers.
  EXPECT_EQ(Editor->Index(), Project->Layers().Count() - 1);  // in front of the other overlays
  ASSERT_NE(Editor->Shape().Builder(), nullptr);
  EXPECT_EQ(Editor->Shape().Builder()->ClassName(), QStringLiteral("TGR32_ShapeBuilder"));
  EXPECT_EQ(Editor->Shape().FillSolid(), kFill);
  ASSERT_EQ(Editor->Shape().Polygon().Points.size(), 1u);  // the outline the rectangle's builder made
  EXPECT_GE(Editor->Shape().Polygon().Points.front().size(), 4u);

  // The handles sit on the drawn outline in view pixels.
  const QPointF Corner = view(100, 100);
  // A point handle sits on the outline's (100, 100) corner in view pixels. The box centre has no
  // handle.
  EXPECT_EQ(Editor->GetDragState(px(Corner.x()), px(Corner.y())), tsdsMovePoint);
  EXPECT_EQ(Editor->GetDragState(px(view(200, 200).x()), px(view(200, 200).y())), tsdsNone);

  // A null shape both hides the editor and empties its outline.
  Editor->SetShape(nullptr);
  EXPECT_FALSE(Editor->Visible());
  EXPECT_TRUE(Editor->Shape().Polygon().Points.empty());
  TGR32_Shape Bare;  // a shape without builder leaves nothing of the previous one behind
  Editor->SetShape(&Bare);
  EXPECT_TRUE(Editor->Shape().Polygon().Points.empty());
}

TEST_F(ShapeEditorTest, DraggingAPointReshapesTheAttachedLayerOneStepPerMove) {
  // The editor is switched on before it is attached, so SetLayer makes it visible.
  Editor->SetActive(true);
  Editor->SetLayer(Layer);
  ASSERT_TRUE(Editor->Visible());
  Editor->PointHandle().SetCursor(7);
  const QPointF Corner = view(100, 100);
  EXPECT_EQ(Editor->GetDragState(px(Corner.x()), px(Corner.y())), tsdsMovePoint);
  EXPECT_EQ(Editor->Cursor(), 7);
  ASSERT_EQ(layerPixel(105, 105), kFill);

  const int Steps = History().Count();
  // The press starts editor work and makes the project attach the shape layer.
  press(Corner);
  EXPECT_TRUE(Editor->IsWork());
  EXPECT_TRUE(Project->Overlays().AttachedLayer() == Layer);
  moveTo(view(150, 150));
  moveTo(view(200, 200));
  release(view(200, 200));
  EXPECT_FALSE(Editor->IsWork());
  // Each of the two moves adds its own history step, and the release adds none. That is why two
  // undos below bring the rectangle builder back.
  EXPECT_EQ(History().Count(), Steps + 2);
  expectBox(Layer->Location(), {100, 100, 300, 300});  // the layer itself did not move

  // The corner now lies at the middle of the box: the top-left half of the square is cut away.
  EXPECT_EQ(Layer->Shape().Builder()->ClassName(), QStringLiteral("TGR32_ShapeBuilder"));
  // The dragged corner is now at the centre (200, 200), so the outline runs from (200, 200) to the
  // other three corners. Points (110, 200) and (200, 110) lie on the cut-away side of the new
  // edges and stay white.
  EXPECT_EQ(layerPixel(110, 200), kWhite);
  EXPECT_EQ(layerPixel(200, 110), kWhite);
  EXPECT_EQ(layerPixel(250, 250), kFill);
  EXPECT_EQ(layerPixel(290, 110), kFill);  // the other corners stay
  // The editor shows the point under the mouse.
  EXPECT_EQ(Editor->GetDragState(px(view(200, 200).x()), px(view(200, 200).y())), tsdsMovePoint);

  History().Undo();
  History().Undo();
  EXPECT_EQ(Layer->Shape().Builder()->ClassName(), QStringLiteral("TGR32_RectangleShape"));
  EXPECT_EQ(layerPixel(105, 105), kFill);
}

TEST_F(ShapeEditorTest, AnotherLayerOrSwitchingOffHidesTheEditor) {
  Editor->SetActive(true);
  Editor->SetLayer(Layer);
  EXPECT_TRUE(Editor->Visible());
  TGR32_CoreLayer* Plain = addLayer({400, 400, 500, 500});
  // A plain core layer cannot be edited. The editor hides and drops its layer, reporting null, and
  // re-attaching the shape layer shows it again.
  Editor->SetLayer(Plain);
  EXPECT_FALSE(Editor->Visible());
  EXPECT_EQ(Editor->Layer(), nullptr);
  Editor->SetLayer(Layer);
  EXPECT_TRUE(Editor->Visible());
  // Switching off hides the editor and also empties the copied outline.
  Editor->SetActive(false);
  EXPECT_FALSE(Editor->Visible());
  EXPECT_TRUE(Editor->Shape().Polygon().Points.empty());
}

TEST_F(ShapeEditorTest, ThePlateAndTheShapeArePaintedOnlyWhileShown) {
  // An oval leaves the corners of its box uncovered, so the editor's plate can be seen there.
  Layer->Shape().SetBuilder(createShapeBuilder(QStringLiteral("TGR32_OvalShape"), &Layer->Shape()));
  TBitmap32 Buffer(1040, 840);
  Buffer.Clear(kWhite);
  // Before the editor is switched on and attached, painting leaves the buffer untouched.
  Editor->Paint(Buffer);
  EXPECT_EQ(Buffer.Pixel(px(view(200, 200).x()), px(view(200, 200).y())), kWhite);

  Editor->SetActive(true);
  Editor->SetLayer(Layer);
  Editor->Paint(Buffer);
  EXPECT_EQ(Buffer.Pixel(px(view(200, 200).x()), px(view(200, 200).y())), kFill);
  // (105, 105) lies inside the box but outside the oval, so it shows the plate in FrameColor. (95,
  // 200) lies outside the box and stays white.
  EXPECT_EQ(Buffer.Pixel(px(view(105, 105).x()), px(view(105, 105).y())), Editor->FrameColor());
  EXPECT_EQ(Buffer.Pixel(px(view(95, 200).x()), px(view(95, 200).y())), kWhite);
}

TEST_F(ShapeEditorTest, HandlesAreStoredAsADecimalSet) {
  vyx::SonTag Saved;
  // A fresh editor saves its handle set as the decimal text "7".
  Editor->SaveSonTags(&Saved, {});
  ASSERT_NE(Saved.findTag(QStringLiteral("Handles")), nullptr);
  EXPECT_EQ(Saved.findTag(QStringLiteral("Handles"))->value(), QStringLiteral("7"));
  vyx::SonTag Loaded;
  Loaded.createTag(QStringLiteral("Handles"), QStringLiteral("5"));
  Loaded.createTag(QStringLiteral("Unknown"), QStringLiteral("x"));
  // The unknown tag is ignored. "5" must read back as tshNormal | tshCenter.
  Editor->LoadSonTags(&Loaded, {});
  EXPECT_EQ(Editor->Handles(), tshNormal | tshCenter);
  // Text that is not a decimal number makes LoadSonTags throw EConvertError.
  Loaded.findTag(QStringLiteral("Handles"))->setValue(QStringLiteral("семь"));
  EXPECT_THROW(Editor->LoadSonTags(&Loaded, {}), EConvertError);
}

}  // namespace
