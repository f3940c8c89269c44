// Shape layers: the shape rendered into the layer's box at the size it is shown, default placement,
// copies, content changes with undo, and tags.
#include <gtest/gtest.h>

#include "../model/test_layer_support.h"
#include "storage/son.h"
#include "text_shapes/builders.h"
#include "text_shapes/shape_layer.h"

namespace {

constexpr TColor32 kFill = 0xFFC03020u;
constexpr TColor32 kWhite = 0xFFFFFFFFu;

// Unions a 1x1 rect for each pixel that differs from Background, giving the bounding box of
// everything drawn. It returns an empty QRect when no pixel differs.
QRect inkBox(const TBitmap32& Bitmap, TColor32 Background) {
  QRect Box;
  for (int Y = 0; Y < Bitmap.Height(); ++Y)
    for (int X = 0; X < Bitmap.Width(); ++X)
      if (Bitmap.Pixel(X, Y) != Background) Box |= QRect(X, Y, 1, 1);
  return Box;
}

// Builds on LayerTest, which supplies add<>, addPage, Page, History() and expectRect.
class ShapeLayerTest : public LayerTest {
 protected:
  // A solid shape of the named builder without contour in Box.
  TGR32_ShapeLayer* shapeLayer(const QString& Builder, const TFloatRect& Box) {
    // The contour is switched off below so the ink box matches the layer box exactly, with no
    // outline spilling past it.
    auto* Layer = add<TGR32_ShapeLayer>();
    TGR32_Shape& S = Layer->Shape();
    S.SetBuilder(createShapeBuilder(Builder, &S));
    S.SetFillSolid(kFill);
    S.SetContureEnable(false);
    Layer->SetLocation(Box);
    return Layer;
  }
  QRect paintInk(TGR32_CoreLayer& Layer) {
    // The buffer is resized and cleared to white on each call, so each paint is measured on its
    // own.
    Buffer.SetSize(800, 600);
    Buffer.Clear(kWhite);
    Layer.Paint(Buffer);
    return inkBox(Buffer, kWhite);
  }

  TBitmap32 Buffer;
};

TEST_F(ShapeLayerTest, AShapeFillsItsBoxAndNothingOutside) {
  TGR32_ShapeLayer* Layer = shapeLayer(QStringLiteral("TGR32_RectangleShape"), {100, 150, 400, 350});
  const QRect Ink = paintInk(*Layer);
  // The box {100,150,400,350} is left, top, right, bottom, so the ink is QRect(100,150,300,200) as
  // x, y, width, height. The layer image is 300x200, the box size.
  EXPECT_EQ(Ink, QRect(100, 150, 300, 200));
  EXPECT_EQ(Buffer.Pixel(250, 250), kFill);
  EXPECT_EQ(Layer->Image().Width(), 300);
  EXPECT_EQ(Layer->Image().Height(), 200);

  // An oval leaves the corners of the box empty.
  Layer->Shape().SetBuilder(createShapeBuilder(QStringLiteral("TGR32_OvalShape"), &Layer->Shape()));
  paintInk(*Layer);
  EXPECT_EQ(Buffer.Pixel(250, 250), kFill);
  // Points five pixels inside the box corners stay white once the builder is an oval.
  EXPECT_EQ(Buffer.Pixel(105, 155), kWhite);
  EXPECT_EQ(Buffer.Pixel(395, 345), kWhite);
}

TEST_F(ShapeLayerTest, TransparentPixelsCarryTheEdgeColour) {
  TGR32_ShapeLayer* Layer = shapeLayer(QStringLiteral("TGR32_OvalShape"), {100, 100, 300, 300});
  paintInk(*Layer);
  // Pixels outside the oval keep the fill's RGB with alpha zero. With the contour enabled, they
  // take the contour colour instead.
  EXPECT_EQ(Layer->Image().Pixel(0, 0), kFill & 0x00FFFFFFu);
  Layer->Shape().SetContureEnable(true);
  Layer->Shape().SetContureColor(0xFF102030u);
  paintInk(*Layer);
  EXPECT_EQ(Layer->Image().Pixel(0, 0), 0x00102030u);
}

TEST_F(ShapeLayerTest, AShapeWithoutOutlineRendersAnEmptyImageOfTheBoxSize) {
  // A layer with no builder paints nothing, yet its image is still sized from the box
  // {10,20,110,70}, i.e. 100x50.
  auto* Layer = add<TGR32_ShapeLayer>();
  Layer->SetLocation({10, 20, 110, 70});
  EXPECT_EQ(paintInk(*Layer), QRect());
  EXPECT_EQ(Layer->Image().Width(), 100);
  EXPECT_EQ(Layer->Image().Height(), 50);
}

TEST_F(ShapeLayerTest, TheShapeIsComposedAtTheSizeOfAnExport) {
  shapeLayer(QStringLiteral("TGR32_RectangleShape"), {100, 150, 400, 350});
  TBitmap32 Sheet(1600, 1200);
  // The painted sheet doubles the layer coordinates, so the 300x200 box at (100,150) becomes
  // 600x400 at (200,300). Its corner pixels are still full fill.
  Page->PaintTo(Sheet, Sheet.BoundsRect(), pptfNoPage);
  EXPECT_EQ(inkBox(Sheet, clTransparent32), QRect(200, 300, 600, 400));
  EXPECT_EQ(Sheet.Pixel(200, 300), kFill);  // a sharp corner, not a corner stretched up
  EXPECT_EQ(Sheet.Pixel(799, 699), kFill);
}

// LocationDefault takes an in/out point, centres the box on it and advances it. Page 1000x700 at
// (500,350) gives a box centred there and the next point (600,420). Page 800x600 at (600,420)
// gives the next point (680,480). In both cases the step is a tenth of the page width and height.
TEST_F(ShapeLayerTest, NewShapesCascadeFromTheGivenPoint) {
  struct Case {
    int W, H, X, Y;
    TFloatRect Box;
    int NextX, NextY;
  };
  for (const Case& C : {Case{1000, 700, 500, 350, {379, 229, 621, 471}, 600, 420},
                        Case{800, 600, 600, 420, {500, 320, 700, 520}, 680, 480}}) {
    auto* Layer = add<TGR32_ShapeLayer>(addPage(C.W, C.H));
    int X = C.X, Y = C.Y;
    Layer->LocationDefault(X, Y);
    expectRect(Layer->Location(), C.Box);
    EXPECT_EQ(X, C.NextX);
    EXPECT_EQ(Y, C.NextY);
  }
}

TEST_F(ShapeLayerTest, AShapeChangeRebuildsTheLayerAndIsUndone) {
  TGR32_ShapeLayer* Layer = shapeLayer(QStringLiteral("TGR32_RectangleShape"), {100, 100, 300, 300});
  paintInk(*Layer);
  // The first paint does not count as a rebuild of the layer.
  ASSERT_EQ(Layer->RebuildCount(), 0);
  const int PageRebuilds = Page->RebuildCount();
  Layer->Shape().SetFillSolid(0xFF00A000u);
  // A shape change rebuilds the layer exactly once and also triggers a page rebuild.
  EXPECT_EQ(Layer->RebuildCount(), 1);
  EXPECT_GT(Page->RebuildCount(), PageRebuilds);
  paintInk(*Layer);
  EXPECT_EQ(Buffer.Pixel(200, 200), 0xFF00A000u);
  const int Steps = History().Count();
  paintInk(*Layer);
  EXPECT_EQ(History().Count(), Steps);  // rendering records nothing
  // Undoing the fill change brings the original colour back on the next paint.
  History().Undo();
  paintInk(*Layer);
  EXPECT_EQ(Buffer.Pixel(200, 200), kFill);
}

TEST_F(ShapeLayerTest, ACopyTakesTheShapeAsOneStep) {
  TGR32_ShapeLayer* Source = shapeLayer(QStringLiteral("TGR32_StarShape"), {100, 100, 300, 300});
  // The lock flag is copied along with the shape.
  Source->SetLock(true);
  auto* Copy = add<TGR32_ShapeLayer>();
  const int Steps = History().Count();
  Copy->Assign(*Source);
  // Assign copies builder, fill and lock as one step. Undo then leaves the copy without a builder
  // and off the source fill.
  EXPECT_EQ(History().Count(), Steps + 1);
  ASSERT_NE(Copy->Shape().Builder(), nullptr);
  EXPECT_EQ(Copy->Shape().Builder()->ClassName(), QStringLiteral("TGR32_StarShape"));
  EXPECT_EQ(Copy->Shape().FillSolid(), kFill);
  EXPECT_TRUE(Copy->Lock());
  paintInk(*Copy);
  EXPECT_EQ(Buffer.Pixel(200, 200), kFill);
  History().Undo();
  EXPECT_EQ(Copy->Shape().Builder(), nullptr);
  EXPECT_NE(Copy->Shape().FillSolid(), kFill);
}

TEST_F(ShapeLayerTest, TagsRoundTripThroughThePage) {
  TGR32_ShapeLayer* Layer = shapeLayer(QStringLiteral("TGR32_TriangleShape"), {100, 100, 300, 300});
  Layer->Shape().SetCoreAngle(30);
  vyx::SonTag Root;
  Page->SaveSonTags(&Root, {});
  // The saved layer sits under Layers, tagged with its class name, and its Shape tag is the last
  // child.
  vyx::SonTag* Saved = Root.findTag(QStringLiteral("Layers"))->findTag(QStringLiteral("TGR32_ShapeLayer"));
  ASSERT_NE(Saved, nullptr);
  EXPECT_EQ(Saved->children().back()->name(), QStringLiteral("Shape"));

  TGR32_CorePage* Other = addPage(800, 600);
  // Loading into another page recreates the layer with its builder class, angle, fill and
  // location.
  Other->LoadSonTags(&Root, {});
  ASSERT_EQ(Other->Layers().Count(), 1);
  auto* Loaded = dynamic_cast<TGR32_ShapeLayer*>(Other->Layers().Items(0));
  ASSERT_NE(Loaded, nullptr);
  ASSERT_NE(Loaded->Shape().Builder(), nullptr);
  EXPECT_EQ(Loaded->Shape().Builder()->ClassName(), QStringLiteral("TGR32_TriangleShape"));
  EXPECT_EQ(Loaded->Shape().CoreAngle(), 30);
  EXPECT_EQ(Loaded->Shape().FillSolid(), kFill);
  expectRect(Loaded->Location(), Layer->Location());
}

TEST_F(ShapeLayerTest, TheShapesTextureIsAmongTheFilesTheLayerUses) {
  TGR32_ShapeLayer* Layer = shapeLayer(QStringLiteral("TGR32_OvalShape"), {100, 100, 300, 300});
  QStringList Files;
  // GetUsesFile appends to Files. The texture path appears only after the shape's texture is given
  // that name.
  Layer->GetUsesFile(Files, {});
  EXPECT_FALSE(Files.contains(QStringLiteral("/home/me/linen.png")));
  Layer->Shape().FillTexture().SetName(QStringLiteral("/home/me/linen.png"));
  Layer->GetUsesFile(Files, {});
  EXPECT_TRUE(Files.contains(QStringLiteral("/home/me/linen.png")));
}

}  // namespace
