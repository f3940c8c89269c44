// Text layers: the text rendered into the layer's box at the size it is shown, the box following the
// text, default placement, the Stretch and Tag properties with undo, copies and tags.
#include <gtest/gtest.h>

#include "../model/test_layer_support.h"
#include "model/registry.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "text_shapes/text_layer.h"
#include "text_shapes/text_shapes_registration.h"

namespace {

constexpr TColor32 kInk = 0xFF2040A0u;
constexpr TColor32 kWhite = 0xFFFFFFFFu;

// Pixels of Bitmap that differ from Background, as their bounding rectangle.
QRect inkBox(const TBitmap32& Bitmap, TColor32 Background) {
  QRect Box;
  for (int Y = 0; Y < Bitmap.Height(); ++Y)
    for (int X = 0; X < Bitmap.Width(); ++X)
      if (Bitmap.Pixel(X, Y) != Background) Box |= QRect(X, Y, 1, 1);
  return Box;
}

class TextLayerTest : public LayerTest {
 protected:
  // A fitted text of one solid colour without contour in Box.
  TGR32_TextLayer* textLayer(const QString& Text, const TFloatRect& Box) {
    auto* Layer = add<TGR32_TextLayer>();
    TGR32_Text& T = Layer->Text();
    T.SetFillMode(tfmSolid);
    T.SetFillSolid(kInk);
    T.SetContureEnable(false);
    T.SetText(Text);
    Layer->SetLocation(Box);
    return Layer;
  }
  // The layer painted alone over a white buffer of the page's size; the bounds of its ink.
  QRect paintInk(TGR32_CoreLayer& Layer) {
    Buffer.SetSize(800, 600);
    Buffer.Clear(kWhite);
    Layer.Paint(Buffer);
    return inkBox(Buffer, kWhite);
  }

  TBitmap32 Buffer;
};

TEST_F(TextLayerTest, AFittedTextFillsItsBoxAndNothingOutside) {
  TGR32_TextLayer* Layer = textLayer(QStringLiteral("Hello"), {100, 200, 500, 300});
  const QRect Ink = paintInk(*Layer);
  ASSERT_FALSE(Ink.isEmpty());
  EXPECT_TRUE(QRect(100, 200, 400, 100).contains(Ink)) << Ink.x() << "," << Ink.y() << " " << Ink.width();
  // The glyphs reach close to both sides of the box: the text is stretched to it.
  EXPECT_LT(Ink.left(), 100 + 40);
  EXPECT_GT(Ink.right(), 500 - 40);
  EXPECT_EQ(Buffer.Pixel(50, 250), kWhite);
  EXPECT_EQ(Buffer.Pixel(550, 250), kWhite);
  // Transparent pixels of the composed image carry the fill colour, so resampled edges stay clean.
  EXPECT_EQ(Layer->Image().Pixel(0, 0), kInk & 0x00FFFFFFu);
}

TEST_F(TextLayerTest, DoublingTheBoxWidthStretchesTheGlyphsToTwiceTheirWidth) {
  TGR32_TextLayer* Layer = textLayer(QStringLiteral("Wide"), {100, 100, 300, 200});
  const QRect Narrow = paintInk(*Layer);
  const float Ratio = Layer->Text().FontScale().X / Layer->Text().FontScale().Y;
  Layer->SetLocation({100, 100, 500, 200});
  const QRect Wide = paintInk(*Layer);
  EXPECT_NEAR(Wide.width(), 2 * Narrow.width(), 4);
  EXPECT_NEAR(Wide.height(), Narrow.height(), 2);
  // Horizontal and vertical glyph scale are fitted independently.
  EXPECT_NEAR(Layer->Text().FontScale().X / Layer->Text().FontScale().Y, 2 * Ratio, 0.05 * Ratio);
}

TEST_F(TextLayerTest, TheTextRendersAtTheSizeOfAnExport) {
  textLayer(QStringLiteral("Print"), {100, 200, 500, 300});
  TBitmap32 Sheet(1600, 1200);
  Page->PaintTo(Sheet, Sheet.BoundsRect(), pptfNoPage);
  const QRect Ink = inkBox(Sheet, clTransparent32);
  ASSERT_FALSE(Ink.isEmpty());
  EXPECT_TRUE(QRect(200, 400, 800, 200).contains(Ink));
  EXPECT_GT(Ink.width(), 800 - 80);
  // Composed at export size, not stretched up from the design size: edges are sharp (few partial
  // alpha pixels compared with the ink).
  int Partial = 0, Solid = 0;
  for (int Y = Ink.top(); Y <= Ink.bottom(); ++Y)
    for (int X = Ink.left(); X <= Ink.right(); ++X) {
      const unsigned A = AlphaComponent(Sheet.Pixel(X, Y));
      Partial += A > 0 && A < 255;
      Solid += A == 255;
    }
  EXPECT_LT(Partial, Solid / 3);
}

TEST_F(TextLayerTest, WithoutStretchTheImageHasTheBoxSizeAndTheTextItsOwnHeight) {
  TGR32_TextLayer* Layer = textLayer(QStringLiteral("Own size"), {100, 100, 500, 300});
  Layer->SetStretch(false);
  Layer->Text().SetFontHeight(30);
  Layer->Text().SetCoreHAlign(tahLeft);
  Layer->Text().SetCoreVAlign(tavTop);
  const QRect Ink = paintInk(*Layer);
  EXPECT_EQ(Layer->Image().Width(), 400);
  EXPECT_EQ(Layer->Image().Height(), 200);
  EXPECT_EQ(Layer->Text().FontHeight(), 30);
  ASSERT_FALSE(Ink.isEmpty());
  EXPECT_LT(Ink.height(), 45);
  EXPECT_LT(Ink.top(), 100 + 20);    // top aligned
  EXPECT_LT(Ink.left(), 100 + 20);   // left aligned
  EXPECT_LT(Ink.right(), 500 - 100);

  // Exported at twice the size, the text keeps its size relative to the page.
  TBitmap32 Sheet(1600, 1200);
  Page->PaintTo(Sheet, Sheet.BoundsRect(), pptfNoPage);
  const QRect Large = inkBox(Sheet, clTransparent32);
  EXPECT_NEAR(Large.height(), 2 * Ink.height(), 3);
  EXPECT_NEAR(Large.width(), 2 * Ink.width(), 6);
  EXPECT_EQ(Layer->Text().FontHeight(), 30);

  // A mirrored box still composes an upright image of the box's size; the placement mirrors it.
  Layer->SetLocation({500, 100, 100, 300});
  const QRect Mirrored = paintInk(*Layer);
  EXPECT_EQ(Layer->Image().Width(), 400);
  EXPECT_EQ(Layer->Image().Height(), 200);
  EXPECT_GT(Mirrored.right(), 500 - 20);  // the left-aligned text now ends at the right edge
}

TEST_F(TextLayerTest, ALongerTextWidensTheBoxAboutItsCentreAndKeepsItsFit) {
  TGR32_TextLayer* Layer = textLayer(QStringLiteral("Hi"), {300, 250, 400, 300});
  paintInk(*Layer);
  const float Height = Layer->Text().FontHeight();
  const TFloatPoint Scale = Layer->Text().FontScale();
  Layer->Text().SetText(QStringLiteral("Hi there, friends"));
  Layer->UpdateLocation();
  const TFloatRect& Box = Layer->Location();
  EXPECT_GT(Box.Width(), 300);
  EXPECT_NEAR(Box.Height(), 50, 1.5);
  EXPECT_NEAR((Box.Left + Box.Right) / 2, 350, 1e-3);
  EXPECT_NEAR((Box.Top + Box.Bottom) / 2, 275, 1e-3);
  const int Steps = History().Count();
  paintInk(*Layer);
  EXPECT_EQ(Layer->Text().FontHeight(), Height);
  EXPECT_EQ(Layer->Text().FontScale().X, Scale.X);
  EXPECT_EQ(Layer->Text().FontScale().Y, Scale.Y);
  EXPECT_EQ(History().Count(), Steps);  // fitting never records

  Layer->SetStretch(false);
  const TFloatRect Kept = Layer->Location();
  Layer->Text().SetText(QStringLiteral("Hi"));
  Layer->UpdateLocation();
  expectRect(Layer->Location(), Kept);  // only a fitted text moves its box
}

TEST_F(TextLayerTest, ANewTextSpansFourFifthsOfThePageWidth) {
  TGR32_CorePage* Wide = addPage(1000, 700);
  auto* Layer = add<TGR32_TextLayer>(Wide);
  Layer->Text().SetText(QStringLiteral("Greetings"));
  int X = 500, Y = 350;
  Layer->LocationDefault(X, Y);
  EXPECT_EQ(Layer->Text().FontHeight(), 350);
  const TFloatRect& Box = Layer->Location();
  EXPECT_NEAR(Box.Width(), 800, 1e-2);
  EXPECT_NEAR((Box.Left + Box.Right) / 2, 500, 1e-2);
  EXPECT_NEAR((Box.Top + Box.Bottom) / 2, 350, 1e-2);
  float W = 0, H = 0;
  Layer->Text().CallSize(W, H, true);
  EXPECT_NEAR(Box.Width() / Box.Height(), W / H, 1e-3);  // the text's proportions
  EXPECT_EQ(X, 550);
  EXPECT_EQ(Y, 385);
}

TEST_F(TextLayerTest, StretchAndTagAreRecordedRefusedWhenLockedAndUndone) {
  TGR32_TextLayer* Layer = textLayer(QStringLiteral("To you"), {100, 100, 300, 200});
  const int Steps = History().Count();
  Layer->SetTag(kTextTagTo);
  Layer->SetTag(kTextTagTo);  // equal: no step
  Layer->SetTag(QStringLiteral("to"));  // tags compare case-sensitively
  Layer->SetStretch(false);
  EXPECT_EQ(History().Count(), Steps + 3);
  EXPECT_EQ(Layer->Tag(), QStringLiteral("to"));

  Layer->SetLock(true);
  Layer->SetTag(kTextTagFrom);
  Layer->SetStretch(true);
  EXPECT_EQ(Layer->Tag(), QStringLiteral("to"));
  EXPECT_FALSE(Layer->Stretch());

  History().Undo();  // the lock
  History().Undo();
  EXPECT_TRUE(Layer->Stretch());
  History().Undo();
  EXPECT_EQ(Layer->Tag(), kTextTagTo);
  History().Redo();
  History().Redo();
  EXPECT_EQ(Layer->Tag(), QStringLiteral("to"));
  EXPECT_FALSE(Layer->Stretch());
  EXPECT_GT(Layer->RebuildCount(), 0);
}

TEST_F(TextLayerTest, ATextChangeRebuildsTheLayerAndThePage) {
  TGR32_TextLayer* Layer = textLayer(QStringLiteral("One"), {100, 100, 300, 200});
  paintInk(*Layer);
  ASSERT_EQ(Layer->RebuildCount(), 0);
  const int PageRebuilds = Page->RebuildCount();
  Layer->Text().SetFillSolid(0xFFC02020u);
  EXPECT_EQ(Layer->RebuildCount(), 1);
  EXPECT_GT(Page->RebuildCount(), PageRebuilds);
  paintInk(*Layer);
  EXPECT_NE(inkBox(Buffer, kWhite), QRect());
  History().Undo();
  EXPECT_EQ(Layer->Text().FillSolid(), kInk);
}

TEST_F(TextLayerTest, ACopyTakesTextStretchAndTagEvenFromALockedLayer) {
  TGR32_TextLayer* Source = textLayer(QStringLiteral("Dear Ann"), {100, 100, 300, 200});
  Source->SetStretch(false);
  Source->SetTag(kTextTagContent);
  Source->SetLock(true);
  auto* Copy = add<TGR32_TextLayer>();
  const int Steps = History().Count();
  Copy->Assign(*Source);
  EXPECT_EQ(History().Count(), Steps + 1);
  EXPECT_EQ(Copy->Text().Text(), QStringLiteral("Dear Ann"));
  EXPECT_FALSE(Copy->Stretch());
  EXPECT_EQ(Copy->Tag(), kTextTagContent);
  EXPECT_TRUE(Copy->Lock());
  expectRect(Copy->Location(), Source->Location());
  History().Undo();
  EXPECT_TRUE(Copy->Stretch());
  EXPECT_EQ(Copy->Tag(), QString());
  EXPECT_NE(Copy->Text().Text(), QStringLiteral("Dear Ann"));
}

TEST_F(TextLayerTest, TagsRoundTripThroughThePage) {
  TGR32_TextLayer* Layer = textLayer(QStringLiteral("From Bob\nСпасибо"), {100, 100, 300, 200});
  Layer->SetStretch(false);
  Layer->SetTag(kTextTagFrom);
  Layer->SetFlipX(true);
  vyx::SonTag Root;
  Page->SaveSonTags(&Root, {});
  vyx::SonTag* Saved = Root.findTag(QStringLiteral("Layers"))->findTag(QStringLiteral("TGR32_TextLayer"));
  ASSERT_NE(Saved, nullptr);
  QStringList Names;
  for (vyx::SonTag* Tag = Saved->firstTag(); Tag; Tag = Tag->next()) Names << Tag->name();
  EXPECT_EQ(Names.mid(Names.indexOf(QStringLiteral("FlipY"))),
            (QStringList{"FlipY", "Text", "Stretch", "Tag"}));
  EXPECT_EQ(Saved->findTag(QStringLiteral("Stretch"))->value(), QStringLiteral("0"));

  TGR32_CorePage* Other = addPage(800, 600);
  Other->LoadSonTags(&Root, {});
  ASSERT_EQ(Other->Layers().Count(), 1);
  auto* Loaded = dynamic_cast<TGR32_TextLayer*>(Other->Layers().Items(0));
  ASSERT_NE(Loaded, nullptr);
  EXPECT_EQ(Loaded->Text().Text(), Layer->Text().Text());
  EXPECT_EQ(Loaded->Text().FillSolid(), kInk);
  EXPECT_FALSE(Loaded->Stretch());
  EXPECT_EQ(Loaded->Tag(), kTextTagFrom);
  EXPECT_TRUE(Loaded->FlipX());

  Saved->findTag(QStringLiteral("Stretch"))->setValue(QStringLiteral("да"));
  TGR32_CorePage* Broken = addPage(800, 600);
  EXPECT_THROW(Broken->LoadSonTags(&Root, {}), EConvertError);
}

TEST_F(TextLayerTest, BothLayerClassesAreRegistered) {
  registerTextShapeLayerClasses();  // a second call changes nothing
  for (const QString& Name : {QStringLiteral("TGR32_TextLayer"), QStringLiteral("TGR32_ShapeLayer")}) {
    const TLayerFactory Factory = findLayerClass(Name);
    ASSERT_TRUE(Factory) << Name.toStdString();
    EXPECT_EQ(Factory(Page->Layers())->ClassName(), Name);
  }
}

TEST_F(TextLayerTest, TheTextsTextureIsAmongTheFilesTheLayerUses) {
  TGR32_TextLayer* Layer = textLayer(QStringLiteral("Wood"), {100, 100, 300, 200});
  QStringList Files;
  Layer->GetUsesFile(Files, {});
  EXPECT_FALSE(Files.contains(QStringLiteral("/home/me/wood.png")));
  Layer->Text().FillTexture()->SetName(QStringLiteral("/home/me/wood.png"));
  Layer->GetUsesFile(Files, {});
  EXPECT_TRUE(Files.contains(QStringLiteral("/home/me/wood.png")));
}

}  // namespace
