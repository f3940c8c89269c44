// Reads arbitrary bytes as a picture through the bitmap's loaders, the way layers read the pictures of
// a received card. The first byte picks the file's extension, the second how it is read: whole,
// scaled for a JPEG decode at a reduced size, fitted to a size (how SVG drawings are rendered), a
// cropped part, or the size from the header alone. The rest is the file.
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "fuzz_support.h"
#include "imaging/bitmap.h"

namespace {

const QStringList kExtensions{".jpg", ".png", ".tif", ".gif", ".bmp", ".webp", ".svg", ".tga", ".mask"};

enum class ReadMode { Whole, Scaled, Fitted, Cropped, HeaderSize, Count };

// A small scale or size from a byte: 1 to 64 pixels a side.
QPoint smallSize(uint8_t Byte) { return {1 + (Byte & 7) * 9, 1 + (Byte >> 3 & 7) * 9}; }

// A crop of the picture from a byte: its left and top eighth and its width and height in quarters.
TFloatRect cropOf(uint8_t Byte) {
  const float Left = float(Byte & 3) / 8, Top = float(Byte >> 2 & 3) / 8;
  return {Left, Top, Left + float(1 + (Byte >> 4 & 3)) / 4, Top + float(1 + (Byte >> 6 & 3)) / 4};
}

void readAs(ReadMode Mode, const QString& Path, uint8_t Parameter) {
  TGR32_Bitmap Bitmap;
  switch (Mode) {
    case ReadMode::Whole: Bitmap.LoadImageEn(Path); break;
    case ReadMode::Scaled: Bitmap.LoadImageEn(Path, smallSize(Parameter)); break;
    case ReadMode::Fitted: Bitmap.LoadImageEn(Path, {}, smallSize(Parameter), Parameter & 64); break;
    case ReadMode::Cropped: {
      QRect Source;
      Bitmap.LoadImageEnCrop(Path, smallSize(Parameter), cropOf(Parameter), Source);
      break;
    }
    case ReadMode::HeaderSize: Bitmap.LoadImageEnSize(Path); break;
    case ReadMode::Count: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  velmino::fuzz::initGui(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const QString Extension = kExtensions[data[0] % kExtensions.size()];
  const auto Mode = ReadMode(data[1] % int(ReadMode::Count));
  const QString Path =
      velmino::fuzz::writeScratchFile(QStringLiteral("picture") + Extension, velmino::fuzz::inputBytes(data + 3, size - 3));
  try {
    readAs(Mode, Path, data[2]);
  } catch (const std::runtime_error&) {
    // No memory for the pixels: the one failure the loaders raise.
  }
  return 0;
}
