/*
 * Turns a QImage into a one-frame GIF held in a QByteArray. The image first becomes RGBA, with
 * alpha snapped to 0 or 255 when transparency is wanted. libimagequant then picks a palette of at
 * most 256 entries and remaps the pixels with dithering. giflib writes the screen descriptor, an
 * optional transparency extension and the rows through a callback that appends to the array. The
 * libimagequant objects are freed by unique_ptr deleters on every return, and the giflib file is
 * closed even when writing a frame fails.
 */
#include "imaging/gif_writer_p.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <memory>
#include <vector>

namespace {

constexpr int kMaxSide = 65535;

// One deleter type with an overload per libimagequant object lets LiqPtr call the matching destroy
// function.
struct LiqDeleter {
  void operator()(liq_attr* P) const { liq_attr_destroy(P); }
  void operator()(liq_image* P) const { liq_image_destroy(P); }
  void operator()(liq_result* P) const { liq_result_destroy(P); }
};
template <class T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

struct Indexed {
  std::vector<unsigned char> Pixels;
  std::vector<GifColorType> Colors;
  int Transparent = -1;  // palette entry of the transparent pixels, or -1
};

// RGBA bytes for the quantizer; with alpha, every pixel is made either fully transparent or opaque.
QImage quantizerInput(const QImage& Image, bool WithAlpha) {
  QImage Rgba = Image.convertToFormat(WithAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
  if (!WithAlpha) return Rgba;
  for (int Y = 0; Y < Rgba.height(); ++Y) {
    uchar* P = Rgba.scanLine(Y);
    for (int X = 0; X < Rgba.width(); ++X, P += 4) {
      // Every pixel below 128 becomes the same all-zero value, so all of them reach the quantizer
      // as one colour.
      if (P[3] < 128) {
        P[0] = P[1] = P[2] = P[3] = 0;
      } else {
        P[3] = 255;
      }
    }
  }
  return Rgba;
}

std::optional<Indexed> quantize(const QImage& Rgba) {
  LiqPtr<liq_attr> Attr(liq_attr_create());
  if (!Attr) return std::nullopt;
  const int Width = Rgba.width();
  const int Height = Rgba.height();
  std::vector<unsigned char*> Rows(std::size_t(Height), nullptr);
  QImage Pixels = Rgba;  // liq wants writable row pointers; it does not change them
  for (int Y = 0; Y < Height; ++Y) Rows[std::size_t(Y)] = Pixels.scanLine(Y);
  LiqPtr<liq_image> Input(liq_image_create_rgba_rows(Attr.get(), reinterpret_cast<void**>(Rows.data()), Width, Height, 0));
  liq_result* RawResult = nullptr;
  // RawResult gets an owner only after a successful quantize; on failure it was never set.
  if (!Input || liq_image_quantize(Input.get(), Attr.get(), &RawResult) != LIQ_OK) return std::nullopt;
  LiqPtr<liq_result> Result(RawResult);
  // Full dithering is set on the result before the remap call that uses it.
  liq_set_dithering_level(Result.get(), 1.0f);
  Indexed Out;
  Out.Pixels.resize(std::size_t(Width) * std::size_t(Height));
  if (liq_write_remapped_image(Result.get(), Input.get(), Out.Pixels.data(), Out.Pixels.size()) != LIQ_OK) {
    return std::nullopt;
  }
  const liq_palette* Palette = liq_get_palette(Result.get());
  for (unsigned I = 0; I < Palette->count; ++I) {
    const liq_color& C = Palette->entries[I];
    Out.Colors.push_back(GifColorType{C.r, C.g, C.b});
    // Only the first palette entry with alpha below 128 becomes the transparent index.
    if (C.a < 128 && Out.Transparent < 0) Out.Transparent = int(I);
  }
  // Every entry that stands for transparent pixels maps to the one transparent entry.
  if (Out.Transparent >= 0) {
    for (unsigned char& Index : Out.Pixels) {
      if (Palette->entries[Index].a < 128) Index = static_cast<unsigned char>(Out.Transparent);
    }
  }
  return Out;
}

int appendBytes(GifFileType* File, const GifByteType* Data, int Length) {
  // UserData is the QByteArray passed to EGifOpen; returning Length reports every byte as written.
  static_cast<QByteArray*>(File->UserData)->append(reinterpret_cast<const char*>(Data), Length);
  return Length;
}

// GIF colour maps hold a power of two entries (at least 2).
ColorMapObject* colorMap(const std::vector<GifColorType>& Colors) {
  // Example: 5 colours give Size 8, with entries 5 to 7 padded black; 1 colour still gives 2.
  int Size = 2;
  while (Size < int(Colors.size())) Size *= 2;
  std::vector<GifColorType> Padded(Colors);
  Padded.resize(std::size_t(Size), GifColorType{0, 0, 0});
  return GifMakeMapObject(Size, Padded.data());
}

bool writeFrame(GifFileType* File, const Indexed& Image, int Width, int Height) {
  ColorMapObject* Map = colorMap(Image.Colors);
  if (!Map) return false;
  bool Ok = EGifPutScreenDesc(File, Width, Height, Map->BitsPerPixel, 0, Map) == GIF_OK;
  if (Ok && Image.Transparent >= 0) {
    // The graphics control extension has to come before the image descriptor it applies to, so it
    // is written between the screen and image descriptors.
    GraphicsControlBlock Control{DISPOSAL_UNSPECIFIED, false, 0, Image.Transparent};
    GifByteType Extension[4];
    EGifGCBToExtension(&Control, Extension);
    Ok = EGifPutExtension(File, GRAPHICS_EXT_FUNC_CODE, 4, Extension) == GIF_OK;
  }
  Ok = Ok && EGifPutImageDesc(File, 0, 0, Width, Height, false, nullptr) == GIF_OK;
  for (int Y = 0; Ok && Y < Height; ++Y) {
    // EGifPutLine takes a non-const pointer, so the const rows are cast to it.
    auto* Row = const_cast<GifPixelType*>(Image.Pixels.data() + std::size_t(Y) * std::size_t(Width));
    Ok = EGifPutLine(File, Row, Width) == GIF_OK;
  }
  GifFreeMapObject(Map);
  return Ok;
}

}  // namespace

std::optional<QByteArray> encodeGif(const QImage& Image, bool WithAlpha) {
  // GIF stores width and height in 16 bits, hence the 65535 limit.
  if (Image.isNull() || Image.width() > kMaxSide || Image.height() > kMaxSide) return std::nullopt;
  const std::optional<Indexed> Pixels = quantize(quantizerInput(Image, WithAlpha));
  if (!Pixels) return std::nullopt;
  QByteArray Out;
  int Error = 0;
  GifFileType* File = EGifOpen(&Out, appendBytes, &Error);
  if (!File) return std::nullopt;
  // Asks for GIF89a, the version that has graphics control extensions.
  EGifSetGifVersion(File, true);
  const bool Ok = writeFrame(File, *Pixels, Image.width(), Image.height());
  // The file is closed before Ok is checked, so giflib releases it in every case; a failing close
  // also discards the output.
  if (EGifCloseFile(File, &Error) != GIF_OK || !Ok) return std::nullopt;
  return Out;
}
