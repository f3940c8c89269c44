// Decoding only part of a JPEG: the part must hold exactly the pixels of the whole decoded picture,
// wherever it lies (odd offsets, iMCU boundaries, picture edges) and at every reduction; rotated
// files and other formats load whole instead.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/image_files.h"
#include "imaging/jpeg_reader.h"
#include "test_support.h"

using velmino::test::writeFile;

namespace {

// Smooth gradients with noise on top: every column and row differs, and chroma upsampling at the
// part's edges matters.
QImage noisyPicture(int Width, int Height) {
  QImage Image(Width, Height, QImage::Format_RGB32);
  QRandomGenerator Random(7);
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      const int Noise = int(Random.bounded(64));
      Image.setPixel(X, Y, qRgb((X * 255 / Width + Noise) % 256, (Y * 255 / Height + Noise) % 256, Noise * 4));
    }
  }
  return Image;
}

QByteArray encodeJpeg(const QImage& Image) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, "jpeg");
  Writer.setQuality(90);
  Writer.write(Image);
  return Bytes;
}

// An APP1 segment holding an EXIF block with one entry: Orientation = 6 (turn 90 degrees clockwise).
QByteArray exifOrientation6() {
  QByteArray Exif("Exif\0\0MM\0\x2A\0\0\0\x08", 14);
  Exif += QByteArray("\0\x01" "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0" "\0\0\0\0", 18);
  QByteArray Segment("\xFF\xE1", 2);
  Segment += char((Exif.size() + 2) >> 8);
  Segment += char((Exif.size() + 2) & 0xFF);
  return Segment + Exif;
}

class JpegCropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Photo = Dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(writeFile(Photo, encodeJpeg(noisyPicture(203, 141))));
  }
  QTemporaryDir Dir;
  QString Photo;
};

JpegRequest requestFor(int Denominator, const QRect& Part) {
  JpegRequest Request;
  Request.Denominator = Denominator;
  Request.MaxPixels = kMaxImagePixels;
  Request.Part = [Part](const QSize&) { return Part; };
  return Request;
}

TEST_F(JpegCropTest, APartHoldsThePixelsOfTheWholePicture) {
  const struct {
    int Denominator;
    QRect Part;
  } Cases[] = {
      {1, {37, 23, 101, 77}},   // odd offsets inside iMCU columns: libjpeg widens, we cut
      {1, {16, 16, 32, 48}},    // on iMCU boundaries
      {1, {0, 0, 203, 141}},    // all of it
      {1, {150, 100, 53, 41}},  // against the right and bottom edges
      {1, {5, 0, 1, 141}},      // one column
      {1, {0, 70, 203, 1}},     // one row, full width
      {1, {190, 130, 50, 50}},  // reaching beyond the picture: cut to it
      {2, {13, 9, 51, 33}},
      {4, {3, 5, 29, 17}},
      {8, {1, 1, 23, 15}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Denominator);
    SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(C.Part.x()).arg(C.Part.y()).arg(C.Part.width()).arg(C.Part.height()).toStdString());
    const std::optional<QImage> Whole = readJpeg(Photo, C.Denominator, kMaxImagePixels);
    const std::optional<JpegPart> Part = readJpegPart(Photo, requestFor(C.Denominator, C.Part));
    ASSERT_TRUE(Whole && Part);
    const QRect Expected = C.Part.intersected(Whole->rect());
    EXPECT_EQ(Part->FullSize, Whole->size());
    EXPECT_EQ(Part->Region, Expected);
    EXPECT_EQ(Part->Image, Whole->copy(Expected));
  }
}

TEST_F(JpegCropTest, APartDecodesIntoTheMemoryTheCallerGives) {
  std::vector<QRgb> Pixels;
  JpegRequest Request = requestFor(1, {41, 3, 77, 55});
  Request.Target = [&Pixels](const QSize& Size) {
    Pixels.assign(std::size_t(Size.width()) * std::size_t(Size.height()), 0);
    return QImage(reinterpret_cast<uchar*>(Pixels.data()), Size.width(), Size.height(), Size.width() * 4,
                  QImage::Format_ARGB32);
  };
  const std::optional<JpegPart> Part = readJpegPart(Photo, Request);
  ASSERT_TRUE(Part);
  EXPECT_EQ(Part->Image.constBits(), reinterpret_cast<const uchar*>(Pixels.data()));
  const QImage Whole = *readJpeg(Photo, 1, kMaxImagePixels);
  EXPECT_EQ(QImage(reinterpret_cast<const uchar*>(Pixels.data()), 77, 55, 77 * 4, QImage::Format_ARGB32),
            Whole.copy(41, 3, 77, 55));
}

TEST_F(JpegCropTest, EmptyOrOversizedPartsAndDamagedFilesGiveNothing) {
  EXPECT_FALSE(readJpegPart(Photo, requestFor(1, {300, 300, 10, 10})));
  JpegRequest Small = requestFor(1, {0, 0, 20, 20});
  Small.MaxPixels = 399;
  EXPECT_FALSE(readJpegPart(Photo, Small));
  const QString Damaged = Dir.filePath(QStringLiteral("damaged.jpg"));
  ASSERT_TRUE(writeFile(Damaged, encodeJpeg(noisyPicture(64, 64)).left(300)));
  EXPECT_FALSE(readJpegPart(Damaged, requestFor(1, {0, 40, 64, 20})));
}

// A JPEG whose header claims Width x Height pixels in front of the scan data of a 16 x 16 picture:
// about a kilobyte that would decode, grey, into gigabytes.
QByteArray claimingJpeg(int Width, int Height) {
  QByteArray Bytes = encodeJpeg(noisyPicture(16, 16));
  const qsizetype Frame = Bytes.indexOf("\xFF\xC0");
  if (Frame < 0) return {};
  Bytes[Frame + 5] = char(Height >> 8);
  Bytes[Frame + 6] = char(Height & 0xFF);
  Bytes[Frame + 7] = char(Width >> 8);
  Bytes[Frame + 8] = char(Width & 0xFF);
  return Bytes;
}

// Damaged files are said to be damaged, and no other reader draws them grey; a header that claims
// more pixels than the file has data for is refused before any pixel memory is asked for.
TEST_F(JpegCropTest, DamagedJpegsAreReportedAndNeverAllocated) {
  const QByteArray Whole = encodeJpeg(noisyPicture(64, 64));
  const struct {
    const char* Name;
    QByteArray Bytes;
    const char* Damage;
    bool Allocates;
  } Cases[] = {
      {"cut.jpg", Whole.left(Whole.size() * 2 / 3), "cut short", true},
      {"claims.jpg", claimingJpeg(65000, 65000), "too little data for 65000 x 65000", false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString File = Dir.filePath(QLatin1String(C.Name));
    ASSERT_TRUE(writeFile(File, C.Bytes));
    bool Allocated = false;
    JpegRequest Request = requestFor(8, {0, 0, 8125, 8125});
    Request.Target = [&Allocated](const QSize&) {
      Allocated = true;
      return QImage();
    };
    QString Damage;
    EXPECT_FALSE(readJpegPart(File, Request, &Damage));
    EXPECT_TRUE(Damage.contains(QLatin1String(C.Damage))) << Damage.toStdString();
    EXPECT_EQ(Allocated, C.Allocates);

    QString Problem;
    EXPECT_FALSE(readImageFile(File, "jpeg", QSize(100, 100), {}, &Problem));
    EXPECT_TRUE(Problem.startsWith(QStringLiteral("damaged"))) << Problem.toStdString();
    TGR32_Bitmap Bitmap;
    EXPECT_FALSE(Bitmap.LoadImageEn(File, {100, 100}));
    EXPECT_TRUE(Bitmap.Empty());
    EXPECT_TRUE(missingFileList().contains(File));
    EXPECT_EQ(missingFileReason(File), Problem);
  }
}

// The bitmap keeps only the crop's pixels of a JPEG; a rotated JPEG or a PNG loads whole. Either way
// the rectangle it reports holds what DrawCrop takes from the whole picture.
TEST_F(JpegCropTest, ABitmapLoadsTheCropOrFallsBackToTheWholePicture) {
  QByteArray Turned = encodeJpeg(noisyPicture(203, 141));
  Turned.insert(2, exifOrientation6());
  const QString Rotated = Dir.filePath(QStringLiteral("turned.jpg"));
  const QString Png = Dir.filePath(QStringLiteral("photo.png"));
  ASSERT_TRUE(writeFile(Rotated, Turned));
  ASSERT_TRUE(noisyPicture(203, 141).save(Png));
  const TFloatRect Crop{0.13f, 0.31f, 0.71f, 0.93f};
  const struct {
    QString Path;
    QSize Loaded;  // what the bitmap holds: the crop alone or the whole picture
  } Cases[] = {
      {Photo, TGR32_Bitmap::CropSourceRect({203, 141}, Crop).size()},
      {Rotated, {141, 203}},
      {Png, {203, 141}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Path.toStdString());
    TGR32_Bitmap Whole;
    ASSERT_TRUE(Whole.LoadImageEn(C.Path));
    TGR32_Bitmap Part;
    QRect Source;
    ASSERT_TRUE(Part.LoadImageEnCrop(C.Path, {}, Crop, Source));
    EXPECT_EQ(QSize(Part.Width(), Part.Height()), C.Loaded);
    EXPECT_EQ(Part.Name(), C.Path);
    const QRect WholeSource = TGR32_Bitmap::CropSourceRect({Whole.Width(), Whole.Height()}, Crop);
    EXPECT_EQ(Source.size(), WholeSource.size());
    EXPECT_EQ(Part.ImageView().copy(Source), Whole.ImageView().copy(WholeSource));
  }
}

TEST_F(JpegCropTest, ABitmapThatCannotReadThePhotoIsEmpty) {
  TGR32_Bitmap Part;
  Part.SetSize(4, 4);
  QRect Source(1, 1, 2, 2);
  EXPECT_FALSE(Part.LoadImageEnCrop(Dir.filePath(QStringLiteral("missing.jpg")), {}, {0, 0, 1, 1}, Source));
  EXPECT_TRUE(Part.Empty());
}

}  // namespace
