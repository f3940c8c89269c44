// Drawing text blocks: where the ink lands, the three fills, the contour, rotation, mirroring.
#include <gtest/gtest.h>

#include <QImage>
#include <QRawFont>
#include <QTemporaryDir>
#include <cstdlib>

#include "text_shapes/text.h"

namespace {

constexpr TColor32 kBlue = 0xFF2060C0u;
constexpr TColor32 kContour = 0xFFE01010u;

// The smallest rectangle holding every pixel with some alpha; empty when there is none.
QRect inkBox(const TBitmap32& Bitmap) {
  QRect Box;
  for (int Y = 0; Y < Bitmap.Height(); ++Y)
    for (int X = 0; X < Bitmap.Width(); ++X)
      if (AlphaComponent(Bitmap.Pixel(X, Y)) > 0) Box |= QRect(X, Y, 1, 1);
  return Box;
}

int countPixels(const TBitmap32& Bitmap, const std::function<bool(TColor32)>& Test) {
  int Count = 0;
  for (int I = 0; I < Bitmap.Width() * Bitmap.Height(); ++I) Count += Test(Bitmap.Bits()[I]) ? 1 : 0;
  return Count;
}

// A pixel clearly less opaque than ink on both sides of it in one direction, and no more opaque than
// its neighbours in the other: a pinhole or a hairline seam. (The tip of a notch between two strokes
// also sits between opaque pixels, but it opens towards a more transparent neighbour.)
bool isGap(const TBitmap32& Bitmap, int X, int Y) {
  auto alpha = [&](int PX, int PY) { return int(AlphaComponent(Bitmap.Pixel(PX, PY))); };
  const int A = alpha(X, Y);
  if (A >= 200) return false;
  const auto between = [&](int A1, int A2, int B1, int B2) {
    return A1 >= 250 && A2 >= 250 && std::min(B1, B2) >= A - 16;
  };
  return between(alpha(X - 1, Y), alpha(X + 1, Y), alpha(X, Y - 1), alpha(X, Y + 1)) ||
         between(alpha(X, Y - 1), alpha(X, Y + 1), alpha(X - 1, Y), alpha(X + 1, Y));
}

// A text in a solid colour without contour, unless the test asks otherwise.
struct DrawFixture : testing::Test {
  DrawFixture() {
    Text.SetFillMode(tfmSolid);
    Text.SetFillSolid(kBlue);
    Text.SetContureEnable(false);
    Text.SetFontHeight(40);
    Text.SetText("Ink Жж");
  }
  // Draws into a fresh transparent buffer of W x H.
  void draw(const TFloatRect& Rect, int W = 300, int H = 140) {
    Buffer.SetSize(W, H);
    Buffer.Clear(clTransparent32);
    Text.Draw(Buffer, Rect);
  }
  // The block's own size centred in a W x H buffer.
  TFloatRect centred(int W = 300, int H = 140) const {
    float BW = 0, BH = 0;
    Text.CallSize(BW, BH, true);
    return {(W - BW) / 2, (H - BH) / 2, (W + BW) / 2, (H + BH) / 2};
  }
  TGR32_Text Text;
  TGR32_Bitmap Buffer;
};

using TextDraw = DrawFixture;

}  // namespace

TEST_F(TextDraw, SolidInkStaysInsideTheBlockWithAntialiasedEdges) {
  const TFloatRect Rect = centred();
  draw(Rect);
  const QRect Box = inkBox(Buffer);
  ASSERT_FALSE(Box.isEmpty());
  EXPECT_GE(Box.left(), int(Rect.Left) - 1);
  EXPECT_GE(Box.top(), int(Rect.Top) - 1);
  EXPECT_LE(Box.right(), int(Rect.Right) + 1);
  EXPECT_LE(Box.bottom(), int(Rect.Bottom) + 1);
  // Inside: the fill colour itself; on the edges: the fill's colour at partial alpha.
  EXPECT_GT(countPixels(Buffer, [](TColor32 C) { return C == kBlue; }), 200);
  EXPECT_GT(countPixels(Buffer, [](TColor32 C) {
              return AlphaComponent(C) > 0 && AlphaComponent(C) < 255 && (C & 0xFFFFFF) == (kBlue & 0xFFFFFF);
            }),
            50);
  EXPECT_EQ(countPixels(Buffer, [](TColor32 C) { return AlphaComponent(C) > 0 && (C & 0xFFFFFF) != (kBlue & 0xFFFFFF); }),
            0);
}

TEST_F(TextDraw, NothingIsDrawnWithoutLinesOrWithAnUnknownFill) {
  TGR32_Text Empty;
  Buffer.SetSize(50, 50);
  Buffer.Clear(clTransparent32);
  Empty.Draw(Buffer, {0, 0, 50, 50});
  EXPECT_TRUE(inkBox(Buffer).isEmpty());

  Text.SetFillMode(TGR32_TextFillMode(7));
  draw(centred());
  EXPECT_TRUE(inkBox(Buffer).isEmpty());
}

TEST_F(TextDraw, ContourLiesOnTheEdgesAndTheBlockShiftsByHalfOfIt) {
  Text.SetFontHeight(60);
  Text.SetContureLength(10);  // 6 pixels
  Text.SetContureColor(kContour);
  const TFloatRect Rect = centred();
  draw(Rect);
  const QRect Plain = inkBox(Buffer);

  Text.SetContureEnable(true);
  draw(Rect);
  const QRect Framed = inkBox(Buffer);
  // Half of the stroke lies outside the glyphs, and the block moves right and down by half of it:
  // the left and top edges stay, the right and bottom ones move out by a whole contour width.
  EXPECT_NEAR(Framed.left(), Plain.left(), 1);
  EXPECT_NEAR(Framed.top(), Plain.top(), 1);
  EXPECT_NEAR(Framed.right(), Plain.right() + 6, 1);
  EXPECT_NEAR(Framed.bottom(), Plain.bottom() + 6, 1);

  // Scanning each row from the left, the first opaque pixel is the contour's, and the fill comes
  // later in rows that reach it.
  int RowsWithFill = 0;
  for (int Y = Framed.top(); Y <= Framed.bottom(); ++Y) {
    int X = 0;
    while (X < Buffer.Width() && AlphaComponent(Buffer.Pixel(X, Y)) < 255) ++X;
    if (X == Buffer.Width()) continue;
    EXPECT_EQ(Buffer.Pixel(X, Y), kContour) << X << "," << Y;
    for (; X < Buffer.Width(); ++X)
      if (Buffer.Pixel(X, Y) == kBlue) {
        ++RowsWithFill;
        break;
      }
  }
  EXPECT_GT(RowsWithFill, 20);
}

TEST_F(TextDraw, ContourHasNoGapsOrSeamsAtAnyAngle) {
  // Fill and contour in one colour: any dip in alpha between opaque neighbours is a gap.
  Text.SetText("OSЖ&");
  Text.SetFontHeight(90);
  Text.SetContureLength(8);
  Text.SetFillSolid(kContour);
  Text.SetContureColor(kContour);
  Text.SetContureEnable(true);
  for (float Angle : {0.0f, 33.0f, 270.0f}) {
    Text.SetCoreAngle(Angle);
    draw(centred(400, 400), 400, 400);
    int Gaps = 0;
    for (int Y = 1; Y + 1 < Buffer.Height(); ++Y)
      for (int X = 1; X + 1 < Buffer.Width(); ++X) Gaps += isGap(Buffer, X, Y) ? 1 : 0;
    EXPECT_EQ(Gaps, 0) << "angle " << Angle;
    EXPECT_GT(countPixels(Buffer, [](TColor32 C) { return C == kContour; }), 5000);
  }
}

TEST_F(TextDraw, GradientSpansTheBufferInItsOwnDirection) {
  Text.SetFillMode(tfmGradient);
  Text.FillGradient()->SetStyle(gsLinearV);
  Text.SetText("Gradient\nГрадиент");
  Text.AdaptiveRect({0, 0, 300, 200});
  draw({0, 0, 300, 200}, 300, 200);

  const GradientSampler Sampler(*Text.FillGradient(), QRect(0, 0, 300, 200));
  int Opaque = 0;
  for (int Y = 0; Y < Buffer.Height(); ++Y)
    for (int X = 0; X < Buffer.Width(); ++X) {
      const TColor32 C = Buffer.Pixel(X, Y);
      if (AlphaComponent(C) < 255) continue;
      ++Opaque;
      ASSERT_EQ(C, Sampler.colorAt(X, Y)) << X << "," << Y;
    }
  EXPECT_GT(Opaque, 5000);
  // The first colour (light pink) at the top, the second (dark violet) at the bottom.
  EXPECT_GT(RedComponent(Sampler.colorAt(150, 10)), 0xE0);
  EXPECT_LT(RedComponent(Sampler.colorAt(150, 190)), 0x60);
}

TEST_F(TextDraw, TextureIsTiledFromTheBufferOriginAndReleasedAfterwards) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("halves.png");
  QImage Halves(20, 10, QImage::Format_ARGB32);
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 20; ++X) Halves.setPixel(X, Y, X < 10 ? 0xFFFF0000u : 0xFF0000FFu);
  ASSERT_TRUE(Halves.save(Path));

  Text.SetFillMode(tfmTexture);
  Text.FillTexture()->SetName(Path);
  Text.SetText("WWWWWWW");
  Text.AdaptiveRect({0, 0, 300, 200});
  draw({0, 0, 300, 200}, 300, 200);
  // A 300 x 200 buffer takes 180 x 90 tiles: red in the left half of each tile, blue in the right.
  int Checked = 0;
  for (int Y = 0; Y < 200; ++Y)
    for (int X = 0; X < 300; ++X) {
      const TColor32 C = Buffer.Pixel(X, Y);
      const int InTile = X % 180;
      if (AlphaComponent(C) < 255 || std::abs(InTile - 90) < 4 || InTile < 4 || InTile > 176) continue;
      ++Checked;
      const bool Red = RedComponent(C) > BlueComponent(C);
      ASSERT_EQ(Red, InTile < 90) << X << "," << Y;
    }
  EXPECT_GT(Checked, 3000);
  EXPECT_TRUE(Text.FillTexture()->Empty());
  EXPECT_EQ(Text.FillTexture()->Name(), Path);

  // A texture that does not load fills with the solid colour.
  Text.FillTexture()->SetName(Dir.filePath("missing.png"));
  draw({0, 0, 300, 200}, 300, 200);
  EXPECT_GT(countPixels(Buffer, [](TColor32 C) { return C == kBlue; }), 3000);
}

TEST_F(TextDraw, CyrillicGlyphsAreRealGlyphs) {
  const GlyphEngine Engine(Text.FontName(), 40, 0);
  const QRawFont Raw = QRawFont::fromFont(Engine.font());
  for (QChar C : QStringLiteral("АБВЖЁЯабвжёя")) EXPECT_TRUE(Raw.supportsCharacter(C)) << int(C.unicode());
  // Missing glyphs would all draw the same box: different letters must give different ink.
  Text.SetText("ЖЖЖ");
  draw(centred());
  const int Zhe = countPixels(Buffer, [](TColor32 C) { return AlphaComponent(C) > 0; });
  Text.SetText("ППП");
  draw(centred());
  const int Pe = countPixels(Buffer, [](TColor32 C) { return AlphaComponent(C) > 0; });
  EXPECT_GT(Zhe, 0);
  EXPECT_GT(Pe, 0);
  EXPECT_NE(Zhe, Pe);
}

TEST_F(TextDraw, AlignmentPlacesTheBlockAtTheChosenEdges) {
  Text.SetText("Align");
  float W = 0, H = 0;
  Text.CallSize(W, H, true);
  const TFloatRect Rect{20, 10, 280, 130};
  const struct {
    TGR32_TextHAlign H;
    TGR32_TextVAlign V;
    float Left, Top;  // expected top-left of the block
  } Cases[] = {
      {tahLeft, tavTop, 20, 10},
      {tahCenter, tavCenter, 150 - W / 2, 70 - H / 2},
      {tahRight, tavBottom, 280 - W, 130 - H},
  };
  // The ink of "Align" starts within a few pixels of the block's left edge and below its top (the
  // font's ascent leaves room for accents).
  Text.SetCoreHAlign(tahLeft);
  Text.SetCoreVAlign(tavTop);
  draw(Rect);
  const QRect Reference = inkBox(Buffer);
  const int InkDx = Reference.left() - 20, InkDy = Reference.top() - 10;
  EXPECT_LT(std::abs(InkDx), 5);
  EXPECT_GE(InkDy, 0);
  for (const auto& C : Cases) {
    Text.SetCoreHAlign(C.H);
    Text.SetCoreVAlign(C.V);
    draw(Rect);
    const QRect Box = inkBox(Buffer);
    EXPECT_NEAR(Box.left(), C.Left + InkDx, 1.01) << int(C.H);
    EXPECT_NEAR(Box.top(), C.Top + InkDy, 1.01) << int(C.V);
    EXPECT_NEAR(Box.width(), Reference.width(), 1);
    EXPECT_NEAR(Box.height(), Reference.height(), 1);
  }
}

TEST_F(TextDraw, RotationTurnsTheBlockAboutTheRectangleCentre) {
  Text.SetText("Rotate me");
  draw(centred(300, 300), 300, 300);
  const QRect Flat = inkBox(Buffer);
  Text.SetCoreAngle(90);
  draw(centred(300, 300), 300, 300);
  const QRect Turned = inkBox(Buffer);
  EXPECT_NEAR(Turned.width(), Flat.height(), 2);
  EXPECT_NEAR(Turned.height(), Flat.width(), 2);
  // Counter-clockwise on screen: the start of the line, left of the centre before, is below it now.
  EXPECT_NEAR(Turned.center().y(), 150 + (150 - Flat.center().x()), 2);
  EXPECT_NEAR(Turned.center().x(), 150 + (Flat.center().y() - 150), 2);
}

TEST_F(TextDraw, ReversedRectanglesMirrorTheBlock) {
  Text.SetText("Mirror\nR");
  Text.SetCoreHAlign(tahLeft);
  const TFloatRect Rect{0, 0, 300, 140};
  draw(Rect);
  TBitmap32 Normal;
  Normal.Assign(Buffer);
  const struct {
    TFloatRect Rect;
    bool FlipX, FlipY;
  } Cases[] = {{{300, 0, 0, 140}, true, false}, {{0, 140, 300, 0}, false, true}, {{300, 140, 0, 0}, true, true}};
  for (const auto& C : Cases) {
    draw(C.Rect);
    int Worst = 0;
    for (int Y = 0; Y < 140; ++Y)
      for (int X = 0; X < 300; ++X) {
        const int SX = C.FlipX ? 299 - X : X, SY = C.FlipY ? 139 - Y : Y;
        Worst = std::max(Worst, std::abs(int(AlphaComponent(Buffer.Pixel(X, Y))) -
                                         int(AlphaComponent(Normal.Pixel(SX, SY)))));
      }
    EXPECT_LE(Worst, 2) << C.FlipX << C.FlipY;
  }
}
