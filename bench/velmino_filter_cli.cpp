// Runs one filter over an image file, for timing whole processes against other tools; the file is read
// and written by the program's own image readers and writers, as a photo of a card is:
//   velmino-filter-cli IN OUT blur RADIUS        blur with a radius in pixels (1..248)
//   velmino-filter-cli IN OUT CLASS [SCALE]      a filter of the class list, e.g. TGR32_TwirlFilter 0.2
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <memory>

#include "imaging/bitmap.h"
#include "imaging/distortion_filters.h"
#include "imaging/filter.h"
#include "imaging/filter_list.h"
#include "imaging/gaussian_blur.h"
#include "imaging/image_files.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: velmino-filter-cli IN OUT (blur RADIUS | FILTERCLASS [SCALE])\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication App(argc, argv);
  if (argc < 4) return usage();
  const QString InPath = QString::fromLocal8Bit(argv[1]), OutPath = QString::fromLocal8Bit(argv[2]);
  // Read as a layer reads its photo: straight into the bitmap's pixels.
  TGR32_Bitmap Buffer;
  QRect Source;
  if (!Buffer.LoadImageEnCrop(InPath, {}, {0, 0, 1, 1}, Source)) {
    std::fprintf(stderr, "cannot read %s: %s\n", argv[1], qPrintable(missingFileReason(InPath)));
    return 1;
  }
  const QString Name = QString::fromLatin1(argv[3]);
  if (Name == QLatin1String("blur")) {
    if (argc < 5) return usage();
    TGausianBlur(QString::fromLatin1(argv[4]).toInt()).Execute(Buffer, 0, 0, Buffer.Width(), Buffer.Height());
  } else {
    const FilterClass* Class = findFilterClass(Name);
    if (!Class) return usage();
    std::unique_ptr<TGR32_CoreFilter> Filter(Class->Create(nullptr));
    if (auto* Scaled = dynamic_cast<ScaleFilter*>(Filter.get()); Scaled && argc > 4)
      Scaled->SetScale(QString::fromLatin1(argv[4]).toFloat());
    Filter->DoPaint(Buffer);
  }
  if (!writeImageFile(OutPath, Buffer.ImageView(), imageFormatForExtension(imageFileExtension(OutPath)))) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
