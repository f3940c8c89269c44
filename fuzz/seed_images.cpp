// velmino_fuzz_seed_images OUTDIR PICTURE...: small copies of each picture in every format the picture
// loaders read, as seeds for the image target (see make_corpus.sh). Each picture is cut down to at most
// 24 pixels a side and written as JPEG (plain and progressive), PNG, TIFF, GIF, BMP, TGA and WebP.
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>

#include "imaging/image_files.h"

namespace {

constexpr int kSeedSide = 24;

bool writeProgressiveJpeg(const QString& Path, const QImage& Image) {
  QImageWriter Writer(Path, "jpeg");
  Writer.setProgressiveScanWrite(true);
  Writer.setQuality(60);
  return Writer.write(Image);
}

int writeSeeds(const QString& OutDir, const QString& Picture) {
  QImage Image(Picture);
  if (Image.isNull()) return 0;
  Image = Image.scaled(kSeedSide, kSeedSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const QString Base = OutDir + '/' + QFileInfo(Picture).completeBaseName();
  int Written = 0;
  for (const char* Format : {"jpeg", "png", "tiff", "gif", "bmp", "tga"}) {
    Written += writeImageFile(Base + '.' + Format, Image, Format) ? 1 : 0;
  }
  Written += writeProgressiveJpeg(Base + ".progressive.jpeg", Image) ? 1 : 0;
  Written += Image.save(Base + ".webp", "webp", 50) ? 1 : 0;
  return Written;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  if (argc < 3) {
    std::fputs("usage: velmino_fuzz_seed_images OUTDIR PICTURE...\n", stderr);
    return 2;
  }
  int Written = 0;
  for (int I = 2; I < argc; ++I) Written += writeSeeds(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[I]));
  std::printf("%d seed pictures\n", Written);
  return Written > 0 ? 0 : 1;
}
