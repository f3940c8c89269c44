/*
 * Drives the frame bitmap, which lays a frame picture and up to two masks over a photo. In the
 * default mode, black areas of mask A show the photo and white ones the frame, while black areas
 * of mask B make the result transparent; a window rect given in fractions decides where the photo
 * is stretched. In the ext mode a strip is repeated into a border with mitred corners around an
 * inset photo. Setters record undo steps in an optional history. Settings round-trip through SON
 * tags, and description files copy their pictures beside themselves and reload them at a requested
 * size.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "history/history.h"
#include "imaging/frame_bitmap.h"
#include "storage/son.h"

namespace {

constexpr TColor32 kRed = 0xFFFF0000u;
constexpr TColor32 kBlue = 0xFF0000FFu;
constexpr TColor32 kGreen = 0xFF00FF00u;
constexpr TColor32 kWhite = 0xFFFFFFFFu;
constexpr TColor32 kBlack = 0xFF000000u;

// Every call also resizes the bitmap to W x H before clearing it.
void fill(TBitmap32& Bitmap, int W, int H, TColor32 Color) {
  Bitmap.SetSize(W, H);
  Bitmap.Clear(Color);
}

// White with a black ellipse filling the middle of the bitmap.
void ellipseMask(TBitmap32& Mask, int W, int H, TColor32 Inside, TColor32 Outside) {
  fill(Mask, W, H, Outside);
  for (int Y = 0; Y < H; ++Y) {
    for (int X = 0; X < W; ++X) {
      // Pixel centres are measured from the bitmap centre and scaled by a quarter of each side, so
      // the ellipse spans half the width and half the height: for 100 x 80 the semi-axes are 25
      // and 20 pixels, covering (50,40) but not (2,2).
      const double Dx = (X + 0.5 - W / 2.0) / (W / 4.0), Dy = (Y + 0.5 - H / 2.0) / (H / 4.0);
      if (Dx * Dx + Dy * Dy <= 1) Mask.PixelPtr(X, Y) = Inside;
    }
  }
}

class FullFrame : public ::testing::Test {
 protected:
  // The frame, both masks and the photo all share the 100 x 80 size, so no scaling is involved
  // unless a test changes it.
  void SetUp() override {
    Frame.SetEnable(true);
    fill(Frame.Frame(), 100, 80, kRed);
    ellipseMask(Frame.MaskA(), 100, 80, kBlack, kWhite);
    fill(Image, 100, 80, kBlue);
  }
  TGR32_FrameBitmap Frame;
  TGR32_Bitmap Image;
};

// Inside mask A's black ellipse the blue photo shows; outside it the red frame covers the photo,
// near both opposite corners.
TEST_F(FullFrame, WindowMaskShowsThePhotoInsideTheEllipse) {
  Frame.Draw(Image);
  EXPECT_EQ(Image.Pixel(50, 40), kBlue);
  EXPECT_EQ(Image.Pixel(2, 2), kRed);
  EXPECT_EQ(Image.Pixel(97, 77), kRed);
}

TEST_F(FullFrame, OutlineMaskMakesTheCornersTransparent) {
  ellipseMask(Frame.MaskB(), 100, 80, kWhite, kBlack);  // keeps the middle, removes the corners
  Frame.Draw(Image);
  EXPECT_EQ(AlphaComponent(Image.Pixel(1, 1)), 0);
  // The centre still shows the photo because mask A's window is unchanged.
  EXPECT_EQ(Image.Pixel(50, 40), kBlue);
}

// Draw must depend only on the image it is given, not on state left by an earlier Draw; all 8000
// pixels are compared.
TEST_F(FullFrame, DrawingTwiceOnAFreshImageMatchesOnce) {
  TGR32_Bitmap Second;
  Frame.Draw(Image);
  fill(Second, 100, 80, kBlue);
  Frame.Draw(Second);
  EXPECT_TRUE(std::equal(Image.Bits(), Image.Bits() + 100 * 80, Second.Bits()));
}

// A 10 x 10 photo is stretched into the right half of the window. The output takes the frame's 100
// x 80 size, and with mask A fully black, the left half outside the window stays transparent.
TEST_F(FullFrame, PhotoIsStretchedIntoTheWindow) {
  Frame.SetRect({0.5f, 0, 1, 1});  // right half only
  fill(Frame.MaskA(), 100, 80, kBlack);  // the frame is fully cut away
  fill(Image, 10, 10, kBlue);
  Frame.Draw(Image);
  ASSERT_EQ(Image.Width(), 100);
  ASSERT_EQ(Image.Height(), 80);
  EXPECT_EQ(AlphaComponent(Image.Pixel(10, 40)), 0);  // left half: nothing
  EXPECT_EQ(Image.Pixel(75, 40), kBlue);
}

TEST_F(FullFrame, ImproperWindowWithAnotherSizeStaysInsideBuffers) {
  // With a zero-area window and a 30 x 20 image smaller than the 100 x 80 frame, the image keeps
  // its size and shows frame pixels at (0,0).
  Frame.SetRect({0, 0, 0, 0});
  fill(Image, 30, 20, kBlue);  // smaller than the frame: only the shared area is walked
  Frame.Draw(Image);
  EXPECT_EQ(Image.Width(), 30);
  EXPECT_EQ(Image.Pixel(0, 0), kRed);
}

TEST(ExtFrame, BordersCornersAndInset) {
  TGR32_FrameBitmap Frame;
  Frame.SetEnable(true);
  Frame.SetTypes(fbtExt);
  // A strip whose outer (top) half is green and inner half red.
  TGR32_Bitmap& Strip = Frame.Frame();
  fill(Strip, 40, 40, kRed);
  Strip.FillRect(0, 0, 40, 20, kGreen);
  TGR32_Bitmap Image;
  fill(Image, 800, 600, kBlue);
  Frame.Draw(Image);  // p = 70: a 70-pixel border
  // The outer half of each border shows the strip's green top half and the inner half shows its
  // red lower half. In the corners the nearer edge decides: (60,20) is 20 deep from the top and
  // green, (60,40) is 40 deep and red, and (20,60) and (40,60) mirror this against the left edge.
  const struct {
    int X, Y;
    TColor32 Expected;
  } Cases[] = {
      {400, 5, kGreen},  {400, 65, kRed},  {400, 594, kGreen}, {400, 535, kRed},  // top and bottom
      {5, 300, kGreen},  {65, 300, kRed},  {794, 300, kGreen}, {735, 300, kRed},  // left and right
      {5, 5, kGreen},    {794, 5, kGreen}, {794, 594, kGreen}, {5, 594, kGreen},  // corners
      {60, 20, kGreen},  {20, 60, kGreen},  {60, 40, kRed}, {40, 60, kRed},      // both sides of the mitre
      {400, 300, kBlue}, {75, 300, kBlue},  // photo, inset by 52 pixels so it reaches under the border
  };
  for (const auto& C : Cases) EXPECT_EQ(Image.Pixel(C.X, C.Y), C.Expected) << C.X << "," << C.Y;
}

// A 60-pixel border on a 40 x 30 image cannot fit twice, yet drawing still paints the corner pixel
// and does not resize the image.
TEST(ExtFrame, ImageSmallerThanTwoBordersGetsOnlyCorners) {
  TGR32_FrameBitmap Frame;
  Frame.SetEnable(true);
  Frame.SetTypes(fbtExt);
  Frame.SetSize(60);
  fill(Frame.Frame(), 8, 8, kGreen);
  TGR32_Bitmap Image;
  fill(Image, 40, 30, kBlue);
  Frame.Draw(Image);
  EXPECT_EQ(Image.Pixel(0, 0), kGreen);
  EXPECT_EQ(Image.Width(), 40);
}

// Nothing is drawn while the frame is disabled, nor once it is enabled while both masks are still
// empty.
TEST(FrameBitmap, DisabledOrEmptyFrameLeavesTheImage) {
  TGR32_FrameBitmap Frame;
  TGR32_Bitmap Image;
  fill(Image, 10, 10, kBlue);
  fill(Frame.Frame(), 10, 10, kRed);
  Frame.Draw(Image);  // disabled
  EXPECT_EQ(Image.Pixel(5, 5), kBlue);
  Frame.SetEnable(true);
  Frame.Draw(Image);  // no masks
  EXPECT_EQ(Image.Pixel(5, 5), kBlue);
}

// Setting the rect it already holds records nothing, and each changed setter records one step. Two
// undos restore the rect and the size of 10, and one redo reapplies only the rect, the first step.
TEST(FrameBitmap, RectUndoIsOneStepAndEqualRectRecordsNothing) {
  TGR32_History History;
  History.SetEnable(true);
  TGR32_FrameBitmap Frame(&History);
  Frame.SetRect({0, 0, 1, 1});
  EXPECT_EQ(History.Count(), 0);
  Frame.SetRect({0.1f, 0.2f, 0.8f, 0.9f});
  Frame.SetSize(12);
  EXPECT_EQ(History.Count(), 2);
  History.Undo();
  History.Undo();
  EXPECT_EQ(Frame.Rect(), (TFloatRect{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(Frame.Size(), 10);
  History.Redo();
  EXPECT_EQ(Frame.Rect(), (TFloatRect{0.1f, 0.2f, 0.8f, 0.9f}));
}

// Seven children are saved in fixed order and decimals use a comma. Loading applies all of them
// and fires the rebuild callback at least once.
TEST(FrameBitmap, TagsRoundTripAndMissingRectSides) {
  TGR32_FrameBitmap Saved;
  Saved.SetTypes(fbtExt);
  Saved.SetEnable(true);
  Saved.SetRect({0.25f, 0.5f, 0.75f, 1});
  Saved.SetSize(12.5f);
  vyx::SonDocument Doc;
  Saved.SaveSonTags(&Doc.root(), TGR32_SaveProperty());
  QStringList Names;
  for (vyx::SonTag* Tag = Doc.root().firstTag(); Tag; Tag = Tag->next()) Names << Tag->name();
  EXPECT_EQ(Names, QStringList({"Types", "Enable", "Frame", "MaskA", "MaskB", "Rect", "Size"}));
  EXPECT_EQ(Doc.root().findTag("Size")->value(), "12,5");

  TGR32_FrameBitmap Loaded;
  int Rebuilds = 0;
  Loaded.SetOnRebuild([&](TObject*) { ++Rebuilds; });
  Loaded.LoadSonTags(&Doc.root(), TGR32_LoadProperty());
  EXPECT_EQ(Loaded.Types(), fbtExt);
  EXPECT_TRUE(Loaded.Enable());
  EXPECT_EQ(Loaded.Rect(), (TFloatRect{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_FLOAT_EQ(Loaded.Size(), 12.5f);
  EXPECT_GT(Rebuilds, 0);

  vyx::SonDocument Partial;
  vyx::SonTag* Rect = Partial.root().createTag("Rect");
  Rect->createTag("Left", "0,1");
  Rect->createTag("Right", "0,9");
  Loaded.LoadSonTags(&Partial.root(), TGR32_LoadProperty());
  // Missing Top and Bottom children read as 0 rather than keeping the previous 0.5 and 1.
  EXPECT_EQ(Loaded.Rect(), (TFloatRect{0.1f, 0, 0.9f, 0}));
}

// SaveSon copies each named picture into the description's folder under names ending ".frame" and
// ".mask", leaves an unnamed mask B unnamed and releases the frame's pixels. Reload at 32 x 24
// scales the frame and mask A to a width of 32.
TEST(FrameBitmap, DescriptionFileRoundTripAndReloadKeepsPixels) {
  QTemporaryDir Source, Library;
  QImage Picture(64, 48, QImage::Format_ARGB32);
  Picture.fill(QColor(200, 30, 30));
  ASSERT_TRUE(Picture.save(Source.filePath("moulding.png")));
  QImage Mask(64, 48, QImage::Format_ARGB32);
  Mask.fill(Qt::white);
  ASSERT_TRUE(Mask.save(Source.filePath("window.png")));

  TGR32_FrameBitmap Frame;
  Frame.SetEnable(true);
  Frame.Frame().SetName(Source.filePath("moulding.png"));
  Frame.MaskA().SetName(Source.filePath("window.png"));
  const QString Description = Library.filePath("Frame.son");
  ASSERT_TRUE(Frame.SaveSon(Description));
  EXPECT_TRUE(Frame.Frame().Empty());  // pixels released after saving

  TGR32_FrameBitmap Loaded;
  ASSERT_TRUE(Loaded.LoadSon(Description));
  EXPECT_TRUE(Loaded.Enable());
  EXPECT_TRUE(Loaded.Frame().Name().startsWith(Library.path()));
  EXPECT_TRUE(Loaded.Frame().Name().endsWith(".frame"));
  EXPECT_TRUE(Loaded.MaskA().Name().endsWith(".mask"));
  EXPECT_TRUE(Loaded.MaskB().Name().isEmpty());
  Loaded.Reload({}, {32, 24});
  ASSERT_EQ(Loaded.Frame().Width(), 32);
  EXPECT_EQ(Loaded.MaskA().Width(), 32);
  // Reloading at the size the frame already has reads no file.
  ASSERT_TRUE(QFile::remove(Loaded.Frame().Name()));
  Loaded.Reload({}, {32, 24});
  EXPECT_EQ(Loaded.Frame().Width(), 32);

  EXPECT_FALSE(Loaded.LoadSon(Source.filePath("moulding.png")));  // not a description file

  // The frame file now names a frame picture that is gone: refused whole, the frame keeps its own.
  TGR32_FrameBitmap Kept;
  Kept.MaskB().SetName(Source.filePath("window.png"));
  // Kept's mask B name, set beforehand, survives the failed load, so none of the description is
  // applied: neither its empty mask B nor its mask A.
  EXPECT_FALSE(Kept.LoadSon(Description));
  EXPECT_EQ(Kept.MaskB().Name(), Source.filePath("window.png"));
  EXPECT_TRUE(Kept.MaskA().Name().isEmpty());
}


// A frame whose picture cannot be read (so not written beside the description) is not saved: the
// description would name a missing file. The previous description stays as it was.
TEST(FrameBitmap, SaveThatCannotWriteAnImageFailsAndKeepsThePreviousDescription) {
  QTemporaryDir Source, Library;
  QImage Picture(16, 16, QImage::Format_ARGB32);
  Picture.fill(Qt::red);
  ASSERT_TRUE(Picture.save(Source.filePath("good.png")));
  const QString Description = Library.filePath("Frame.son");
  TGR32_FrameBitmap Good;
  Good.Frame().SetName(Source.filePath("good.png"));
  ASSERT_TRUE(Good.SaveSon(Description));
  QFile Before(Description);
  ASSERT_TRUE(Before.open(QIODevice::ReadOnly));
  const QByteArray Kept = Before.readAll();
  // The file count lets the failed save below be shown to leave no copied picture behind.
  const int FilesBefore = int(QDir(Library.path()).entryList(QDir::Files).size());

  TGR32_FrameBitmap Broken;
  Broken.Frame().SetName(Source.filePath("good.png"));
  Broken.MaskA().SetName(Source.filePath("missing.png"));
  // The frame picture is readable but mask A's is not, so the whole save fails and the
  // description's bytes stay identical.
  EXPECT_FALSE(Broken.SaveSon(Description));
  QFile After(Description);
  ASSERT_TRUE(After.open(QIODevice::ReadOnly));
  EXPECT_EQ(After.readAll(), Kept);
  EXPECT_EQ(int(QDir(Library.path()).entryList(QDir::Files).size()), FilesBefore) << "no stray images left";
  TGR32_FrameBitmap Loaded;
  // The kept description still loads, so the failed save removed none of the files it names.
  EXPECT_TRUE(Loaded.LoadSon(Description));
}

}  // namespace

namespace {

// A project packs a mask under a ".mask" name in the format of its source: the content decides.
TEST(FrameBitmap, MaskFilesAreReadByTheirContent) {
  QTemporaryDir Dir;
  QImage Mask(16, 8, QImage::Format_ARGB32);
  Mask.fill(Qt::white);
  // The ".mask" file holds PNG data and the ".frame" file JPEG data; LoadImageEn must recognise
  // each from its bytes and report the 16 x 8 size.
  ASSERT_TRUE(Mask.save(Dir.filePath("20260101000000000.mask"), "PNG"));
  ASSERT_TRUE(Mask.save(Dir.filePath("20260101000000001.frame"), "JPEG"));
  TGR32_Bitmap Png, Jpeg;
  EXPECT_TRUE(Png.LoadImageEn(Dir.filePath("20260101000000000.mask")));
  EXPECT_EQ(Png.Width(), 16);
  EXPECT_TRUE(Jpeg.LoadImageEn(Dir.filePath("20260101000000001.frame")));
  EXPECT_EQ(Jpeg.Height(), 8);
}

}  // namespace
