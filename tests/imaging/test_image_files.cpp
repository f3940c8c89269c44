// Image files: reading by extension (scaled JPEG decoding, EXIF orientation, limits, bad input),
// writing every export format, the TGA, GIF and multi-page TIFF writers, and the wallpaper commands.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include "imaging/gif_writer_p.h"
#include "imaging/image_files.h"
#include "imaging/jpeg_reader.h"
#include "imaging/tga_writer_p.h"
#include "imaging/tiff_writer.h"
#include "imaging/wallpaper_p.h"
#include "test_support.h"

using velmino::test::readFile;
using velmino::test::writeFile;

namespace {

// 8 x 4: left half opaque red / green rows, right half transparent except one opaque blue pixel.
QImage sampleImage() {
  // Format_ARGB32 stores alpha unpremultiplied, so the transparent pixels keep their exact values
  // when written.
  QImage Image(8, 4, QImage::Format_ARGB32);
  for (int Y = 0; Y < 4; ++Y) {
    for (int X = 0; X < 8; ++X) {
      const QRgb Left = Y < 2 ? qRgba(255, 0, 0, 255) : qRgba(0, 255, 0, 255);
      Image.setPixel(X, Y, X < 4 ? Left : qRgba(0, 0, 0, 0));
    }
  }
  // This opaque pixel sits inside the transparent half, so it is checked only for lossless
  // formats, where it must survive unchanged.
  Image.setPixel(6, 1, qRgba(0, 0, 255, 255));
  return Image;
}

// A solid JPEG of the given size with a red band over the left eighth of its stored pixels.
QByteArray bandedJpeg(int Width, int Height) {
  QImage Image(Width, Height, QImage::Format_RGB32);
  Image.fill(qRgb(0, 0, 255));
  for (int Y = 0; Y < Height; ++Y) {
    // For 800 pixels wide the band is 100 columns; after a turn it shows which side was stored on
    // the left.
    for (int X = 0; X < Width / 8; ++X) Image.setPixel(X, Y, qRgb(255, 0, 0));
  }
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter(&Buffer, "jpeg").write(Image);
  return Bytes;
}

// An APP1 segment holding an EXIF block with one entry: Orientation = 6 (turn 90 degrees clockwise).
QByteArray exifOrientation6() {
  // The explicit size is needed because the literal holds zero bytes, which would otherwise end it
  // early.
  QByteArray Exif("Exif\0\0MM\0\x2A\0\0\0\x08", 14);
  Exif += QByteArray("\0\x01" "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0" "\0\0\0\0", 18);
  QByteArray Segment("\xFF\xE1", 2);
  // The big-endian segment length counts its own two bytes plus the payload, but not the marker.
  Segment += char((Exif.size() + 2) >> 8);
  Segment += char((Exif.size() + 2) & 0xFF);
  return Segment + Exif;
}

// A PNG signature and IHDR chunk declaring Width x Height RGBA, with no image data after it.
QByteArray pngHeader(quint32 Width, quint32 Height) {
  QByteArray Bytes("\x89PNG\r\n\x1a\n", 8);
  QByteArray Ihdr("IHDR", 4);
  for (quint32 V : {Width, Height}) {
    const quint32 Big = qToBigEndian(V);
    Ihdr.append(reinterpret_cast<const char*>(&Big), 4);
  }
  Ihdr.append("\x08\x06\0\0\0", 5);
  // The chunk length covers only the data after the type: 4 + 4 bytes of width and height plus 5
  // more, 13 in all.
  const quint32 Length = qToBigEndian<quint32>(13);
  Bytes.append(reinterpret_cast<const char*>(&Length), 4);
  Bytes.append(Ihdr);
  Bytes.append(4, '\0');  // CRC: never checked before the size is
  return Bytes;
}

// A BMP file header declaring Width x Height at 32 bits, with no pixels.
QByteArray bmpHeader(qint32 Width, qint32 Height) {
  // 54 bytes are the 14-byte file header plus the 40-byte info header whose size is stored at
  // offset 14; pixels would start right after them, at the offset stored at 10.
  QByteArray Bytes(54, '\0');
  Bytes[0] = 'B';
  Bytes[1] = 'M';
  qToLittleEndian<quint32>(54, Bytes.data() + 10);
  qToLittleEndian<quint32>(40, Bytes.data() + 14);
  qToLittleEndian<qint32>(Width, Bytes.data() + 18);
  qToLittleEndian<qint32>(Height, Bytes.data() + 22);
  qToLittleEndian<quint16>(1, Bytes.data() + 26);
  qToLittleEndian<quint16>(32, Bytes.data() + 28);
  return Bytes;
}

// Largest difference over the red, green and blue channels, alpha ignored: (255, 0, 0) against
// (250, 3, 0) gives 5.
int channelDistance(QRgb A, QRgb B) {
  return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)), std::abs(qBlue(A) - qBlue(B))});
}

// Each test gets a fresh temporary directory, removed afterwards; path() names a file inside it.
class ImageFilesTest : public ::testing::Test {
 protected:
  QString path(const QString& Name) const { return Dir.filePath(Name); }
  QTemporaryDir Dir;
};

// KeepsAlpha says whether transparency survives the round trip; Tolerance is the largest channel
// error allowed at the checked points.
struct FormatCase {
  const char* Extension;
  bool KeepsAlpha;
  int Tolerance;
};

// GIF is lossless here: the sample has only four distinct colours, so its palette need not
// approximate any of them.
TEST_F(ImageFilesTest, EveryExportFormatRoundTrips) {
  const QImage Source = sampleImage();
  for (const FormatCase& Case : {FormatCase{".png", true, 0}, FormatCase{".tif", true, 0}, FormatCase{".tga", true, 0},
                                 FormatCase{".gif", true, 0}, FormatCase{".bmp", false, 0},
                                 FormatCase{".jpg", false, 40}}) {
    SCOPED_TRACE(Case.Extension);
    const QString File = path(QString("image") + Case.Extension);
    const QByteArray Format = imageFormatForExtension(Case.Extension);
    ASSERT_TRUE(writeImageFile(File, Source, Format));
    const std::optional<DecodedImage> Read = readImageFile(File, Format);
    ASSERT_TRUE(Read);
    ASSERT_EQ(Read->Image.size(), Source.size());
    EXPECT_EQ(Read->Image.format(), QImage::Format_ARGB32);
    // The image is always ARGB32, so HasAlpha reports whether the file format carried alpha, not
    // the pixel layout.
    EXPECT_EQ(Read->HasAlpha, Case.KeepsAlpha);
    // Opaque pixels keep their colour (JPEG: inside solid areas; its chroma smears the lone pixel);
    // transparent ones stay transparent where the format has alpha.
    const QList<QPoint> Points =
        Case.Tolerance ? QList<QPoint>{{1, 0}, {1, 3}} : QList<QPoint>{{1, 0}, {1, 3}, {6, 1}};
    for (const QPoint& P : Points) {
      EXPECT_LE(channelDistance(Read->Image.pixel(P), Source.pixel(P)), Case.Tolerance) << P.x() << "," << P.y();
      EXPECT_EQ(qAlpha(Read->Image.pixel(P)), 255);
    }
    // Pixel (7, 3) is transparent in the source; formats without alpha must read it back fully
    // opaque.
    EXPECT_EQ(qAlpha(Read->Image.pixel(7, 3)), Case.KeepsAlpha ? 0 : 255);
  }
}

// The direct libjpeg decoder gives Qt's pixels at every reduction, in colour and in grey; what it
// cannot read (not a JPEG, too large) it declines. The sides divide by 8, so that Qt too reduces in
// the decoder (other sizes it decodes whole and then scales).
TEST_F(ImageFilesTest, DirectJpegDecodingMatchesQtsReader) {
  // Every pixel depends on both coordinates, so any reduction that averaged differently from Qt's
  // would show up as error.
  QImage Colour(208, 104, QImage::Format_RGB32);
  for (int Y = 0; Y < Colour.height(); ++Y)
    for (int X = 0; X < Colour.width(); ++X) Colour.setPixel(X, Y, qRgb(X, (X * Y) % 256, 255 - Y));
  ASSERT_TRUE(Colour.save(path("colour.jpg"), "JPG", 90));
  ASSERT_TRUE(Colour.convertToFormat(QImage::Format_Grayscale8).save(path("grey.jpg"), "JPG", 90));
  for (const char* Name : {"colour.jpg", "grey.jpg"}) {
    for (int Denominator : {1, 2, 4, 8}) {
      SCOPED_TRACE(std::string(Name) + " at 1/" + std::to_string(Denominator));
      QImageReader Reader(path(Name), "jpeg");
      Reader.setScaledSize(QSize(208 / Denominator, 104 / Denominator));
      const QImage Expected = Reader.read().convertToFormat(QImage::Format_ARGB32);
      // The second argument is the reduction denominator, the third the largest pixel count
      // accepted.
      const std::optional<QImage> Direct = readJpeg(path(Name), Denominator, kMaxImagePixels);
      ASSERT_TRUE(Direct);
      ASSERT_EQ(Direct->format(), QImage::Format_ARGB32);
      ASSERT_EQ(Direct->size(), Expected.size());
      int Worst = 0;
      for (int Y = 0; Y < Expected.height(); ++Y)
        for (int X = 0; X < Expected.width(); ++X) {
          Worst = std::max(Worst, channelDistance(Direct->pixel(X, Y), Expected.pixel(X, Y)));
          ASSERT_EQ(qAlpha(Direct->pixel(X, Y)), 255);
        }
      // A difference of 1 allows for rounding between the two decoding paths.
      EXPECT_LE(Worst, 1);
    }
  }
  // A limit one pixel below 208 × 104 = 21632 is enough to make the decoder decline.
  EXPECT_FALSE(readJpeg(path("colour.jpg"), 1, 208 * 104 - 1));
  ASSERT_TRUE(writeFile(path("fake.jpg"), QByteArray("not a picture at all").repeated(20)));
  EXPECT_FALSE(readJpeg(path("fake.jpg"), 1, kMaxImagePixels));
  EXPECT_FALSE(readJpeg(path("missing.jpg"), 1, kMaxImagePixels));
}

// The reader picks the largest denominator of 1, 2, 4 or 8 whose output still covers the wanted
// size on both sides.
TEST_F(ImageFilesTest, JpegDecodesAtTheSmallestReductionThatStillCoversTheWantedSize) {
  ASSERT_TRUE(writeFile(path("big.jpg"), bandedJpeg(800, 400)));
  struct Case {
    QSize Wanted;
    QSize Decoded;
  };
  // 100x50 is exactly 800x400 / 8. 101x50 is too wide for 1/8, so 1/4 gives 200x100. 300x10 needs
  // 1/2 and gets 400x200. 801 wide exceeds the image, so it decodes at full size, never enlarged.
  for (const Case& C : {Case{QSize(), QSize(800, 400)}, Case{QSize(100, 50), QSize(100, 50)},
                        Case{QSize(101, 50), QSize(200, 100)}, Case{QSize(300, 10), QSize(400, 200)},
                        Case{QSize(801, 400), QSize(800, 400)}}) {
    const std::optional<DecodedImage> Read = readImageFile(path("big.jpg"), "jpeg", C.Wanted);
    ASSERT_TRUE(Read);
    EXPECT_EQ(Read->Image.size(), C.Decoded) << C.Wanted.width() << "x" << C.Wanted.height();
  }
}

TEST_F(ImageFilesTest, ExifOrientationIsAppliedBeforeSizesAreCompared) {
  QByteArray Jpeg = bandedJpeg(800, 400);
  // Offset 2 is just after the JPEG start-of-image marker, so the EXIF block becomes the first
  // segment.
  Jpeg.insert(2, exifOrientation6());
  ASSERT_TRUE(writeFile(path("turned.jpg"), Jpeg));

  // Even the size query swaps the sides for the turn: stored 800x400 reports 400x800.
  EXPECT_EQ(readImageFileSize(path("turned.jpg"), "jpeg"), QSize(400, 800));
  const std::optional<DecodedImage> Full = readImageFile(path("turned.jpg"), "jpeg");
  ASSERT_TRUE(Full);
  ASSERT_EQ(Full->Image.size(), QSize(400, 800));
  // The red band on the left of the stored pixels is now along the top.
  EXPECT_GT(qRed(Full->Image.pixel(200, 10)), 200);
  EXPECT_LT(qRed(Full->Image.pixel(200, 700)), 50);

  // The wanted 100x200 is matched against the turned 400x800, giving 1/4. Matched against the
  // stored 800x400, it would have needed 1/2 and ended as 200x400.
  const std::optional<DecodedImage> Scaled = readImageFile(path("turned.jpg"), "jpeg", QSize(100, 200));
  ASSERT_TRUE(Scaled);
  EXPECT_EQ(Scaled->Image.size(), QSize(100, 200));
}

// Each case must give no image at all rather than a partial one.
TEST_F(ImageFilesTest, BadFilesGiveNothing) {
  const QByteArray Jpeg = bandedJpeg(64, 64);
  QByteArray Png;
  {
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    sampleImage().save(&Buffer, "png");
  }
  struct Case {
    const char* Name;
    QByteArray Bytes;
  };
  const Case Cases[] = {
      {"bomb.png", pngHeader(100000, 100000)},  // declares 10^10 pixels
      {"bomb.bmp", bmpHeader(100000, 100000)},
      {"truncated.jpg", Jpeg.left(Jpeg.size() / 3)},
      {"garbage.png", QByteArray(300, '\x5A')},
      {"empty.gif", QByteArray()},
      {"png-named.jpg", Png},  // the extension decides the format; content is not sniffed
      {"drawing.wmf", Png},    // Windows metafiles are not readable here
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    ASSERT_TRUE(writeFile(path(C.Name), C.Bytes));
    // The format comes from the file name's extension, so the PNG bytes in a .jpg file are read as
    // JPEG and fail.
    EXPECT_FALSE(readImageFile(path(C.Name), imageFormatForExtension(imageFileExtension(C.Name))));
  }
  EXPECT_FALSE(readImageFile(path("missing.png"), "png"));
  // On failure the size query returns an invalid QSize.
  EXPECT_FALSE(readImageFileSize(path("missing.png"), "png").isValid());
  EXPECT_FALSE(readImageFileSize(path("garbage.png"), "png").isValid());
}

// The extension keeps its dot and is lowercased; dots in folder names are ignored, and unsupported
// extensions map to an empty format.
TEST_F(ImageFilesTest, ExtensionsMapToFormats) {
  EXPECT_EQ(imageFileExtension("/a.b/Photo.JPG"), ".jpg");
  EXPECT_EQ(imageFileExtension("/a.b/noext"), "");
  EXPECT_EQ(imageFormatForExtension(".jpeg"), "jpeg");
  EXPECT_EQ(imageFormatForExtension(".tif"), "tiff");
  EXPECT_EQ(imageFormatForExtension(".tga"), "tga");
  EXPECT_EQ(imageFormatForExtension(".svg"), "svg");
  EXPECT_EQ(imageFormatForExtension(".emf"), "");
  EXPECT_EQ(imageFormatForExtension(".doc"), "");
}

TEST_F(ImageFilesTest, SvgRendersAtTheWantedSizeWithAlpha) {
  ASSERT_TRUE(writeFile(path("dot.svg"),
                        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                        "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/></svg>"));
  EXPECT_EQ(readImageFileSize(path("dot.svg"), "svg"), QSize(20, 10));
  const std::optional<DecodedImage> Own = readImageFile(path("dot.svg"), "svg");
  ASSERT_TRUE(Own);
  EXPECT_EQ(Own->Image.size(), QSize(20, 10));
  // The fourth argument asks for a rendering size; at ten times the drawing's size, (50, 50) falls
  // inside the red square and (150, 50) on the uncovered, transparent half.
  const std::optional<DecodedImage> Big = readImageFile(path("dot.svg"), "svg", {}, QSize(200, 100));
  ASSERT_TRUE(Big);
  ASSERT_EQ(Big->Image.size(), QSize(200, 100));
  EXPECT_TRUE(Big->HasAlpha);
  EXPECT_EQ(Big->Image.pixel(50, 50), qRgba(255, 0, 0, 255));
  EXPECT_EQ(qAlpha(Big->Image.pixel(150, 50)), 0);
}

// A drawing may use pictures of its own folder, never one elsewhere on the disk: a card shared with
// others must not carry the user's private pictures along.
TEST_F(ImageFilesTest, SvgImagesOutsideTheDrawingsFolderAreRefused) {
  ASSERT_TRUE(QDir().mkpath(path("drawings/own")));
  QImage Red(4, 4, QImage::Format_ARGB32);
  Red.fill(qRgb(255, 0, 0));
  ASSERT_TRUE(Red.save(path("private.png")));
  ASSERT_TRUE(Red.save(path("drawings/own/red.png")));
  const auto drawing = [](const QString& Href) {
    return QStringLiteral(
               "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
               "width='4' height='4'><image width='4' height='4' xlink:href='%1'/></svg>")
        .arg(Href)
        .toUtf8();
  };
  // Absolute paths, parent-folder escapes (also through a subfolder or with backslashes), file
  // URLs and Qt resource paths are refused; only a path staying inside the drawing's folder is
  // allowed.
  const struct {
    QString Href;
    bool Allowed;
  } Cases[] = {
      {path("private.png"), false},
      {"../private.png", false},
      {"own/../../private.png", false},
      {"file://" + path("private.png"), false},
      {"..\\private.png", false},
      {":/qt-project.org/styles/commonstyle/images/up-16.png", false},
      {"own/red.png", true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Href.toStdString());
    ASSERT_TRUE(writeFile(path("drawings/card.svg"), drawing(C.Href)));
    QString Problem;
    // The last argument receives the reason for a refusal.
    const std::optional<DecodedImage> Drawn = readImageFile(path("drawings/card.svg"), "svg", {}, {}, &Problem);
    EXPECT_EQ(bool(Drawn), C.Allowed);
    // The size query applies the same check, so it too fails for a refused reference.
    EXPECT_EQ(readImageFileSize(path("drawings/card.svg"), "svg").isValid(), C.Allowed);
    if (C.Allowed) {
      ASSERT_TRUE(Drawn);
      EXPECT_EQ(Drawn->Image.pixel(2, 2), qRgb(255, 0, 0));
    } else {
      EXPECT_TRUE(Problem.startsWith(QStringLiteral("refers to a file outside its folder"))) << Problem.toStdString();
    }
  }
  EXPECT_EQ(imageFormatForExtension(".svgz"), "");  // compressed drawings would escape the check
}

// After each failed write the existing file must still hold "old".
TEST_F(ImageFilesTest, WritingRefusesWhatItCannotWriteAndKeepsTheOldFile) {
  ASSERT_TRUE(writeFile(path("keep.png"), "old"));
  EXPECT_FALSE(writeImageFile(path("keep.png"), QImage(), "png"));
  EXPECT_FALSE(writeImageFile(path("keep.png"), sampleImage(), "svg"));
  // 70000 does not fit GIF's 16-bit width field.
  EXPECT_FALSE(writeImageFile(path("keep.png"), QImage(70000, 1, QImage::Format_ARGB32), "gif"));
  EXPECT_EQ(readFile(path("keep.png")), "old");
  EXPECT_FALSE(writeImageFile(path("no/such/folder/x.png"), sampleImage(), "png"));
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"keep.png"});  // no temporary left over
}

TEST_F(ImageFilesTest, JpegQualityChangesTheFile) {
  QImage Noise(64, 64, QImage::Format_RGB32);
  for (int Y = 0; Y < 64; ++Y) {
    // Pixel values vary irregularly, so the compressor has real detail to discard at low settings.
    for (int X = 0; X < 64; ++X) Noise.setPixel(X, Y, qRgb((X * 37 + Y * 11) % 256, (X * Y) % 256, (X ^ Y) * 4 % 256));
  }
  // The first setting differs, 10 against 95; the low one must give a file less than half the
  // size.
  const JpegWriteSettings Low{10, 0, true};
  const JpegWriteSettings High{95, 0, false};
  ASSERT_TRUE(writeImageFile(path("low.jpg"), Noise, "jpeg", &Low));
  ASSERT_TRUE(writeImageFile(path("high.jpg"), Noise, "jpeg", &High));
  EXPECT_LT(QFileInfo(path("low.jpg")).size() * 2, QFileInfo(path("high.jpg")).size());
}

TEST(TgaWriter, RunLengthPacketsDecodeToTheSamePixels) {
  QImage Image(300, 2, QImage::Format_ARGB32);  // long runs (split at 128) and raw stretches
  for (int X = 0; X < 300; ++X) {
    Image.setPixel(X, 0, X < 200 ? qRgba(10, 20, 30, 40) : qRgba(X % 256, 0, 0, 255));
    Image.setPixel(X, 1, qRgba(0, X % 2 ? 255 : 0, 0, 255));
  }
  const std::optional<QByteArray> Raw = encodeTga(Image, true, TgaCompression::None);
  const std::optional<QByteArray> Rle = encodeTga(Image, true, TgaCompression::Rle);
  ASSERT_TRUE(Raw && Rle);
  // 18 header bytes, 4 bytes per pixel and the 26-byte footer: 18 + 2400 + 26 = 2444 for the
  // uncompressed file.
  constexpr int kFooter = 26;
  EXPECT_EQ(Raw->size(), 18 + 300 * 2 * 4 + kFooter);
  EXPECT_TRUE(Rle->endsWith(QByteArray("TRUEVISION-XFILE.\0", 18)));
  // Byte 2 is the TGA image type; 10 marks run-length true colour.
  EXPECT_EQ(Rle->at(2), 10);
  // Expand the packets and compare with the raw pixel data.
  QByteArray Expanded;
  // The top bit of a packet header marks a run, the low seven bits hold the count minus one, so
  // one packet covers at most 128 pixels: the 200-pixel run becomes 128 + 72.
  for (int I = 18; I < Rle->size() - kFooter;) {
    const int Header = uchar(Rle->at(I++));
    const int Count = (Header & 0x7F) + 1;
    if (Header & 0x80) {
      for (int K = 0; K < Count; ++K) Expanded += Rle->mid(I, 4);
      I += 4;
    } else {
      Expanded += Rle->mid(I, Count * 4);
      I += Count * 4;
    }
  }
  // Expanded packets must reproduce the uncompressed pixel bytes in the same order.
  EXPECT_EQ(Expanded, Raw->mid(18, 300 * 2 * 4));
  EXPECT_LT(Rle->size(), Raw->size());
  // 70000 does not fit TGA's 16-bit width field.
  EXPECT_FALSE(encodeTga(QImage(70000, 1, QImage::Format_RGB32), false, TgaCompression::None));
}

TEST(GifWriter, ManyColoursQuantizeToAPaletteCloseToTheSource) {
  QImage Gradient(64, 64, QImage::Format_RGB32);
  for (int Y = 0; Y < 64; ++Y) {
    // 64 × 64 distinct colours exceed a 256-entry palette, so the writer must quantize.
    for (int X = 0; X < 64; ++X) Gradient.setPixel(X, Y, qRgb(X * 4, Y * 4, 128));
  }
  const std::optional<QByteArray> Gif = encodeGif(Gradient, false);
  ASSERT_TRUE(Gif);
  EXPECT_TRUE(Gif->startsWith("GIF89a"));
  QImage Read = QImage::fromData(*Gif, "gif").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(Read.size(), Gradient.size());
  for (const QPoint& P : {QPoint(0, 0), QPoint(31, 17), QPoint(63, 63)}) {
    EXPECT_LE(channelDistance(Read.pixel(P), Gradient.pixel(P)), 16);
    EXPECT_EQ(qAlpha(Read.pixel(P)), 255);
  }
}

TEST_F(ImageFilesTest, MultiPageTiffHoldsEveryPageLzwCompressed) {
  QList<QImage> Pages;
  for (QRgb Colour : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}) {
    // Widths 40, 50 and 60 make each page's own size checkable.
    QImage Page(40 + Pages.size() * 10, 30, QImage::Format_ARGB32);
    Page.fill(Colour);
    Pages.append(Page);
  }
  // An existing file is replaced by the written pages.
  ASSERT_TRUE(writeFile(path("layout.tif"), "old"));
  ASSERT_TRUE(writeMultiPageTiff(path("layout.tif"), Pages, 300));

  QImageReader Reader(path("layout.tif"), "tiff");
  ASSERT_EQ(Reader.imageCount(), 3);
  for (int I = 0; I < 3; ++I) {
    ASSERT_TRUE(Reader.jumpToImage(I));
    const QImage Page = Reader.read();
    EXPECT_EQ(Page.size(), Pages[I].size());
    EXPECT_EQ(Page.pixel(5, 5), Pages[I].pixel(5, 5));
  }
  TIFF* File = TIFFOpen(QFile::encodeName(path("layout.tif")).constData(), "r");
  ASSERT_TRUE(File);
  uint16_t Compression = 0;
  float Resolution = 0;
  // Only the first page's directory is checked for compression and resolution.
  TIFFGetField(File, TIFFTAG_COMPRESSION, &Compression);
  TIFFGetField(File, TIFFTAG_XRESOLUTION, &Resolution);
  TIFFClose(File);
  EXPECT_EQ(Compression, COMPRESSION_LZW);
  EXPECT_EQ(Resolution, 300.0f);

  // An empty list and a list holding a null page both fail, and no stray file may remain in the
  // folder.
  EXPECT_FALSE(writeMultiPageTiff(path("layout.tif"), {}));
  EXPECT_FALSE(writeMultiPageTiff(path("layout.tif"), {Pages[0], QImage()}));
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"layout.tif"});
}

// A 3 x 2 TIFF of one repeated pixel written with libtiff in the given layout.
struct TiffLayout {
  const char* Name;
  uint16_t Photometric, Samples, Extra, Compression, Bits, Orientation;
  std::vector<uint8_t> Pixel;  // the stored samples of one pixel
  QRgb Expected;               // as read: straight ARGB
  bool HasAlpha;
  bool Direct;                 // read by libtiff straight into the image
};

bool writeTiffLayout(const QString& Path, const TiffLayout& L) {
  TIFF* File = TIFFOpen(QFile::encodeName(Path).constData(), "w");
  if (!File) return false;
  TIFFSetField(File, TIFFTAG_IMAGEWIDTH, 3u);
  TIFFSetField(File, TIFFTAG_IMAGELENGTH, 2u);
  TIFFSetField(File, TIFFTAG_SAMPLESPERPIXEL, L.Samples);
  TIFFSetField(File, TIFFTAG_BITSPERSAMPLE, L.Bits);
  TIFFSetField(File, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(File, TIFFTAG_PHOTOMETRIC, L.Photometric);
  TIFFSetField(File, TIFFTAG_COMPRESSION, L.Compression);
  TIFFSetField(File, TIFFTAG_ORIENTATION, L.Orientation);
  // The extra-samples tag is set only for layouts with alpha.
  if (L.Extra != EXTRASAMPLE_UNSPECIFIED) TIFFSetField(File, TIFFTAG_EXTRASAMPLES, 1, &L.Extra);
  std::vector<uint8_t> Row;
  for (int X = 0; X < 3; ++X) Row.insert(Row.end(), L.Pixel.begin(), L.Pixel.end());
  bool Ok = true;
  // The && stops writing rows after the first failure.
  for (uint32_t Y = 0; Y < 2; ++Y) Ok = Ok && TIFFWriteScanline(File, Row.data(), Y, 0) >= 0;
  TIFFClose(File);
  return Ok;
}

// Layouts read straight from libtiff and layouts left to the general reader give the same pixels.
TEST_F(ImageFilesTest, TiffLayoutsReadAsStraightArgb) {
  // Premultiplied 100 at alpha 128 reads back straight as 100 × 255 / 128 ≈ 199. Direct marks the
  // layouts the libtiff fast path accepts; the others go through the general reader.
  const TiffLayout Layouts[] = {
      {"rgba", PHOTOMETRIC_RGB, 4, EXTRASAMPLE_UNASSALPHA, COMPRESSION_NONE, 8, ORIENTATION_TOPLEFT,
       {200, 100, 50, 128}, qRgba(200, 100, 50, 128), true, true},
      {"premultiplied rgba", PHOTOMETRIC_RGB, 4, EXTRASAMPLE_ASSOCALPHA, COMPRESSION_NONE, 8, ORIENTATION_TOPLEFT,
       {100, 50, 25, 128}, qRgba(199, 100, 50, 128), true, true},
      {"rgb lzw", PHOTOMETRIC_RGB, 3, EXTRASAMPLE_UNSPECIFIED, COMPRESSION_LZW, 8, ORIENTATION_TOPLEFT,
       {10, 20, 30}, qRgb(10, 20, 30), false, true},
      {"grey", PHOTOMETRIC_MINISBLACK, 1, EXTRASAMPLE_UNSPECIFIED, COMPRESSION_NONE, 8, ORIENTATION_TOPLEFT,
       {77}, qRgb(77, 77, 77), false, false},
      {"16-bit rgb", PHOTOMETRIC_RGB, 3, EXTRASAMPLE_UNSPECIFIED, COMPRESSION_NONE, 16, ORIENTATION_TOPLEFT,
       {0, 255, 0, 128, 0, 0}, qRgb(255, 128, 0), false, false},
      {"bottom-up", PHOTOMETRIC_RGB, 3, EXTRASAMPLE_UNSPECIFIED, COMPRESSION_NONE, 8, ORIENTATION_BOTLEFT,
       {90, 80, 70}, qRgb(90, 80, 70), false, false},
  };
  for (const TiffLayout& L : Layouts) {
    SCOPED_TRACE(L.Name);
    const QString File = path("layout.tif");
    ASSERT_TRUE(writeTiffLayout(File, L));
    // The second argument is a pixel limit; 3 × 2 = 6 pixels fits under 100.
    EXPECT_EQ(readSimpleTiff(File, 100).has_value(), L.Direct);
    // Read whole, and read as a layer reads its photo: straight pixels into the caller's memory.
    const std::optional<DecodedImage> Whole = readImageFile(File, "tiff");
    ASSERT_TRUE(Whole);
    std::vector<QRgb> Memory;
    // Target hands the reader an image over the test's own vector, as a layer would supply its
    // memory.
    const auto Target = [&Memory](const QSize& Size) {
      Memory.resize(std::size_t(Size.width()) * Size.height());
      return QImage(reinterpret_cast<uchar*>(Memory.data()), Size.width(), Size.height(), QImage::Format_ARGB32);
    };
    const auto WholePage = [](const QSize& Size) { return QRect(QPoint(0, 0), Size); };
    const std::optional<DecodedPart> Part = readImagePart(File, "tiff", {}, WholePage, Target);
    ASSERT_TRUE(Part);
    // Pixels decoded in place share the vector's address.
    const bool InMemory = Part->Decoded.Image.constBits() == reinterpret_cast<const uchar*>(Memory.data());
    // Only direct layouts without premultiplied alpha decode in place; the others yield a separate
    // image.
    EXPECT_EQ(InMemory, L.Direct && L.Extra != EXTRASAMPLE_ASSOCALPHA);
    for (const DecodedImage* Read : {&*Whole, &Part->Decoded}) {
      EXPECT_EQ(Read->Image.size(), QSize(3, 2));
      EXPECT_EQ(Read->Image.format(), QImage::Format_ARGB32);
      EXPECT_EQ(Read->HasAlpha, L.HasAlpha);
      for (const QPoint& P : {QPoint(0, 0), QPoint(2, 1)}) {
        EXPECT_LE(channelDistance(Read->Image.pixel(P), L.Expected), 1) << P.x() << "," << P.y();
        EXPECT_EQ(qAlpha(Read->Image.pixel(P)), qAlpha(L.Expected));
      }
    }
  }
  // Not a TIFF at all: nothing, whichever reader tries.
  ASSERT_TRUE(writeFile(path("fake.tif"), "GIF89a not a tiff"));
  EXPECT_FALSE(readImageFile(path("fake.tif"), "tiff"));
  // A page beyond the pixel limit is declined before its pixels are allocated.
  EXPECT_FALSE(readSimpleTiff(path("layout.tif"), 5));
}

// Program and arguments are joined into one string with '|' between arguments, so a whole command
// compares at once.
std::string shown(const WallpaperCommand& Command) {
  return (Command.Program + " " + Command.Arguments.join('|')).toStdString();
}

TEST(Wallpaper, CommandsFollowTheDesktop) {
  const QString Path = "/home/u/Pictures/card 1.jpg";
  const QString Uri = "file:///home/u/Pictures/card%201.jpg";
  // The desktop name is a colon-separated list, matched by its entries; the picture is passed as a
  // file URI, with the space encoded as %20.
  const auto Gnome = wallpaperCommands("ubuntu:GNOME", Path);
  ASSERT_EQ(Gnome.size(), 3);
  EXPECT_EQ(shown(Gnome[1]), "gsettings set|org.gnome.desktop.background|picture-uri|" + Uri.toStdString());
  EXPECT_EQ(shown(wallpaperCommands("X-Cinnamon", Path)[0]),
            "gsettings set|org.cinnamon.desktop.background|picture-uri|" + Uri.toStdString());
  // This desktop takes a plain path rather than a URI.
  EXPECT_EQ(shown(wallpaperCommands("MATE", Path)[0]),
            "gsettings set|org.mate.background|picture-filename|" + Path.toStdString());
  const auto Kde = wallpaperCommands("KDE", Path);
  ASSERT_EQ(Kde.size(), 1);
  EXPECT_EQ(shown(Kde[0]), "plasma-apply-wallpaperimage " + Path.toStdString());
  // The third argument lists the property paths to set.
  const auto Xfce = wallpaperCommands("XFCE", Path, {"/backdrop/screen0/monitor0/workspace0/last-image"});
  ASSERT_EQ(Xfce.size(), 1);
  EXPECT_EQ(Xfce[0].Arguments,
            (QStringList{"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/last-image", "-s", Path}));
  // Unknown or empty desktop names give no commands at all.
  EXPECT_TRUE(wallpaperCommands("sway", Path).isEmpty());
  EXPECT_TRUE(wallpaperCommands("", Path).isEmpty());
}

}  // namespace
