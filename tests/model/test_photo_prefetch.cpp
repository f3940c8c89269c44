#include <gtest/gtest.h>

#include <QImage>

#include "model/image_layer_picture.h"
#include "model/photo_prefetch.h"
#include "raster/parallel.h"
#include "test_layer_support.h"

namespace {

// Colours that change at every pixel, so that any shift of a crop or a decode shows.
QImage noise(int W, int H, int Seed) {
  QImage Image(W, H, QImage::Format_RGB32);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      Image.setPixel(X, Y, qRgb((X * 7 + Y + Seed) % 256, (Y * 5 + Seed) % 256, (X * Y) % 256));
  return Image;
}

QByteArray pixelsOf(const TBitmap32& Bitmap) {
  return QByteArray(reinterpret_cast<const char*>(Bitmap.Bits()), qsizetype(Bitmap.Width()) * Bitmap.Height() * 4);
}

class PhotoPrefetchTest : public LayerTest {
 protected:
  ~PhotoPrefetchTest() override { setParallelThreadCount(0); }

  QString savePhoto(const QString& Name, const QImage& Image) {
    const QString Path = Dir.filePath(Name);
    EXPECT_TRUE(Image.save(Path));
    return Path;
  }
  TGR32_PictureLayer* photoLayer(const QString& Photo, const TFloatRect& Location) {
    auto* Layer = add<TGR32_PictureLayer>();
    Layer->Picture().SetName(Photo);
    Layer->SetLocation(Location);
    return Layer;
  }
  // The page painted on Threads threads; Ahead receives how many photos were decoded ahead.
  QByteArray paint(int Threads, TGR32_PagePaintToFlag Flag, int& Ahead) {
    setParallelThreadCount(Threads);
    TBitmap32 Sheet(1000, 750);
    EXPECT_TRUE(Page->PaintTo(Sheet, Sheet.BoundsRect(), Flag)) << Page->ErrorString().toStdString();
    Ahead = Page->PhotosDecodedAhead();
    return pixelsOf(Sheet);
  }
};

// A page of photos of every kind a layer decodes: automatic crops (also of a locked layer, which keeps
// its crop), a chosen crop of a turned layer, a PNG, a missing file. On four threads the photos are
// decoded ahead and the page is the same bits as on one thread; the missing photo is still reported.
TEST_F(PhotoPrefetchTest, PhotosDecodedAheadPaintTheSameBits) {
  photoLayer(savePhoto("wide.jpg", noise(640, 400, 1)), {20, 20, 380, 280});
  TGR32_PictureLayer* Turned = photoLayer(savePhoto("square.jpg", noise(500, 500, 2)), {400, 20, 780, 280});
  Turned->SetAutoCrop(false);
  Turned->SetCropRect({0.13f, 0.21f, 0.77f, 0.9f});
  Turned->SetAngle(12);
  photoLayer(savePhoto("drawing.png", noise(300, 200, 3)), {20, 300, 380, 580});
  photoLayer(Dir.filePath("gone.jpg"), {400, 300, 580, 580});
  TGR32_PictureLayer* Locked = photoLayer(savePhoto("tall.jpg", noise(300, 600, 4)), {600, 300, 780, 400});
  Locked->SetLock(true);
  Project->SaveProperty().DrawBlankImageName = savePhoto("blank.jpg", noise(90, 60, 5));

  for (const TGR32_PagePaintToFlag Flag : {TGR32_PagePaintToFlag(), TGR32_PagePaintToFlag(pptfBlankImage)}) {
    int AheadOnOne = -1, AheadOnFour = -1;
    const QByteArray OnOne = paint(1, Flag, AheadOnOne);
    const QByteArray OnFour = paint(4, Flag, AheadOnFour);
    EXPECT_EQ(AheadOnOne, 0);
    // A template preview shows the placeholder in every slot, also in the one whose photo is missing.
    EXPECT_EQ(AheadOnFour, Flag ? 5 : 4);
    EXPECT_TRUE(OnOne == OnFour) << "flag " << int(Flag);
  }
  EXPECT_TRUE(missingFileList().contains(Dir.filePath("gone.jpg")));
}

// The photos are decoded in batches that the memory budget holds, a photo is handed over once and
// only for the very request it was decoded for, and what is handed over is what the layer's own load
// gives.
TEST_F(PhotoPrefetchTest, BatchesFollowTheBudgetAndRequestsMustMatch) {
  setParallelThreadCount(4);
  const QString Photo = savePhoto("photo.jpg", noise(400, 300, 6));
  const auto request = [&](float Left) { return PhotoRequest{Photo, {100, 80}, {Left, 0.1f, Left + 0.5f, 0.9f}}; };
  const qint64 Third = kPhotoPrefetchPixels / 3;
  PhotoPrefetch Prefetch({PlannedPhoto{request(0.0f), Third}, std::nullopt, PlannedPhoto{request(0.1f), Third},
                          PlannedPhoto{request(0.2f), 2 * Third}, PlannedPhoto{request(0.3f), Third}});

  Prefetch.aheadOf(0);  // layers 0 and 2 fit; 3 would not
  EXPECT_EQ(Prefetch.take(request(0.3f)), nullptr);
  const PhotoRequest Different{Photo, {101, 80}, request(0.1f).Crop};
  EXPECT_EQ(Prefetch.take(Different), nullptr);
  std::unique_ptr<TDecodedCrop> Taken = Prefetch.take(request(0.1f));
  ASSERT_NE(Taken, nullptr);
  EXPECT_EQ(Prefetch.take(request(0.1f)), nullptr);
  ASSERT_NE(Prefetch.take(request(0.0f)), nullptr);
  Prefetch.aheadOf(2);  // decoded already: nothing happens
  Prefetch.aheadOf(3);  // 3 and 4 together
  EXPECT_NE(Prefetch.take(request(0.3f)), nullptr);
  EXPECT_NE(Prefetch.take(request(0.2f)), nullptr);
  EXPECT_EQ(Prefetch.taken(), 4);

  TGR32_Bitmap Loaded;
  QRect LoadedSource;
  ASSERT_TRUE(Loaded.LoadImageEnCrop(Photo, {100, 80}, request(0.1f).Crop, LoadedSource));
  TGR32_Bitmap FromAhead;
  QRect AheadSource;
  FromAhead.TakeDecodedCrop(Photo, *Taken, AheadSource);
  EXPECT_EQ(AheadSource, LoadedSource);
  EXPECT_EQ(FromAhead.Name(), Photo);
  EXPECT_EQ(pixelsOf(FromAhead), pixelsOf(Loaded));
  EXPECT_TRUE(Taken->Pixels.Empty());

  // One photo alone is left to its layer; so is everything on one thread.
  PhotoPrefetch Lone({PlannedPhoto{request(0.0f), 2 * Third}, PlannedPhoto{request(0.1f), 2 * Third}});
  Lone.aheadOf(0);
  EXPECT_EQ(Lone.take(request(0.0f)), nullptr);
  setParallelThreadCount(1);
  EXPECT_FALSE(PhotoPrefetch::worthwhile({PlannedPhoto{request(0.0f), 1}, PlannedPhoto{request(0.1f), 1}}));
}

}  // namespace
