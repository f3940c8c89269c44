// PNG files written by our encoder read back, through Qt's decoder, to exactly the pixels written,
// whatever filters the rows chose and however many bands they were compressed in; they keep the
// resolution and are no larger than Qt's own files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "imaging/png_writer_p.h"

namespace {

QImage decode(const QByteArray& Bytes) {
  QBuffer Buffer;
  Buffer.setData(Bytes);
  QImageReader Reader(&Buffer, "png");
  return Reader.read().convertToFormat(QImage::Format_ARGB32);
}

// Smooth gradients (where Up, Average and Paeth win), noise (where None wins) and flat runs (Sub).
QImage mixedPicture(int W, int H, bool Alpha, unsigned Seed) {
  QImage Image(W, H, Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  std::mt19937 Rng(Seed);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const int Band = (Y / 7) % 3;
      const QRgb Noise = Rng();
      const QRgb Smooth = qRgb((X * 3 + Y) & 0xFF, (X + Y * 2) & 0xFF, (X * Y) >> 6 & 0xFF);
      const QRgb Colour = Band == 0 ? Smooth : Band == 1 ? Noise : qRgb(40, 80, 120);
      Image.setPixel(X, Y, qRgba(qRed(Colour), qGreen(Colour), qBlue(Colour), Alpha ? int(Noise >> 24) : 255));
    }
  return Image;
}

// What cards hold: smooth colour with a little grain, and an alpha edge.
QImage photoLike(int W, int H, bool Alpha, unsigned Seed) {
  QImage Image(W, H, Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  std::mt19937 Rng(Seed);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const int Grain = int(Rng() % 7) - 3;
      const auto channel = [&](double V) { return std::clamp(int(V) + Grain, 0, 255); };
      const int A = Alpha ? std::clamp(255 - 4 * std::abs(X - W / 2) + W, 0, 255) : 255;
      Image.setPixel(X, Y, qRgba(channel(128 + 100 * std::sin(X / 40.0)), channel(128 + 90 * std::cos(Y / 33.0)),
                                 channel((X + Y) * 255.0 / (W + H)), A));
    }
  return Image;
}

struct RoundTrip {
  const char* name;
  std::function<QImage()> make;
  bool alpha;
};

}  // namespace

TEST(PngWriter, DecodesToTheSamePixels) {
  const RoundTrip Cases[] = {
      {"RGBA, mixed rows", [] { return mixedPicture(211, 97, true, 1); }, true},
      {"RGB, mixed rows", [] { return mixedPicture(211, 97, false, 2); }, false},
      {"one pixel", [] { return mixedPicture(1, 1, true, 3); }, true},
      {"one column", [] { return mixedPicture(1, 300, false, 4); }, false},
      {"one row", [] { return mixedPicture(517, 1, true, 5); }, true},
      {"fully transparent", [] {
         QImage I(40, 30, QImage::Format_ARGB32);
         I.fill(0);
         return I;
       }, true},
      {"premultiplied input", [] { return mixedPicture(64, 64, true, 6).convertToFormat(QImage::Format_ARGB32_Premultiplied); }, true},
      // Rows are compressed in bands of about a megabyte, joined into one stream.
      {"RGBA, mixed rows in three compressed bands", [] { return mixedPicture(700, 1100, true, 9); }, true},
      {"RGB, photo in four compressed bands", [] { return photoLike(1200, 1000, false, 10); }, false},
  };
  for (const RoundTrip& C : Cases) {
    SCOPED_TRACE(C.name);
    const QImage Source = C.make();
    const std::optional<QByteArray> Png = encodePng(Source, C.alpha);
    ASSERT_TRUE(Png);
    const QImage Read = decode(*Png);
    ASSERT_EQ(Source.size(), Read.size());
    const QImage Expected = Source.convertToFormat(C.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                                .convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(Expected == Read);
  }
}

TEST(PngWriter, KeepsTheResolutionAndRefusesAnEmptyImage) {
  QImage Image = mixedPicture(20, 10, false, 7);
  Image.setDotsPerMeterX(11811);  // 300 dpi
  Image.setDotsPerMeterY(5906);
  const std::optional<QByteArray> Png = encodePng(Image, false);
  ASSERT_TRUE(Png);
  QBuffer Buffer;
  Buffer.setData(*Png);
  const QImage Read = QImageReader(&Buffer, "png").read();
  EXPECT_EQ(11811, Read.dotsPerMeterX());
  EXPECT_EQ(5906, Read.dotsPerMeterY());
  EXPECT_FALSE(encodePng(QImage(), true));
}

TEST(PngWriter, FilesAreNoLargerThanQtsOwn) {
  for (bool Alpha : {false, true}) {
    const QImage Image = photoLike(400, 300, Alpha, 8);
    QByteArray Qt;
    QBuffer Buffer(&Qt);
    Buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Image.save(&Buffer, "png"));
    const std::optional<QByteArray> Ours = encodePng(Image, Alpha);
    ASSERT_TRUE(Ours);
    EXPECT_LE(Ours->size(), Qt.size()) << (Alpha ? "RGBA" : "RGB");
  }
}
