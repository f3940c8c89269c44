#include "imaging/jpeg_reader.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <memory>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the reader.
struct ErrorTrap {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

[[noreturn]] void leave(j_common_ptr Info) { std::longjmp(reinterpret_cast<ErrorTrap*>(Info->err)->Jump, 1); }

void quiet(j_common_ptr, int) {}

struct FileCloser {
  void operator()(FILE* File) const { std::fclose(File); }
};

// The decoding itself. Only plain data lives across the jump: the image is built in storage that the
// caller owns, so a jump leaves nothing half-destroyed.
bool decode(FILE* File, int Denominator, qint64 MaxPixels, QImage& Image) {
  jpeg_decompress_struct Info{};
  ErrorTrap Trap{};
  Info.err = jpeg_std_error(&Trap.Manager);
  Trap.Manager.error_exit = leave;
  Trap.Manager.emit_message = quiet;
  if (setjmp(Trap.Jump)) {
    jpeg_destroy_decompress(&Info);
    return false;
  }
  jpeg_create_decompress(&Info);
  jpeg_stdio_src(&Info, File);
  jpeg_read_header(&Info, TRUE);
  if (Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&Info);
    return false;
  }
  Info.scale_num = 1;
  Info.scale_denom = unsigned(Denominator);
  Info.out_color_space = JCS_EXT_BGRA;  // the bytes of an ARGB32 pixel, alpha 255
  jpeg_calc_output_dimensions(&Info);
  const qint64 Pixels = qint64(Info.output_width) * Info.output_height;
  if (Pixels < 1 || Pixels > MaxPixels) {
    jpeg_destroy_decompress(&Info);
    return false;
  }
  Image = QImage(int(Info.output_width), int(Info.output_height), QImage::Format_ARGB32);
  if (Image.isNull()) {
    jpeg_destroy_decompress(&Info);
    return false;
  }
  jpeg_start_decompress(&Info);
  while (Info.output_scanline < Info.output_height) {
    JSAMPROW Row = Image.scanLine(int(Info.output_scanline));
    jpeg_read_scanlines(&Info, &Row, 1);
  }
  jpeg_finish_decompress(&Info);
  jpeg_destroy_decompress(&Info);
  return true;
}

}  // namespace

std::optional<QImage> readJpeg(const QString& Path, int Denominator, qint64 MaxPixels) {
  const std::unique_ptr<FILE, FileCloser> File(std::fopen(QFile::encodeName(Path).constData(), "rb"));
  if (!File) return std::nullopt;
  const auto Image = std::make_unique<QImage>();
  if (!decode(File.get(), Denominator, MaxPixels, *Image)) return std::nullopt;
  return std::move(*Image);
}
