#include "imaging/png_writer_p.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "raster/parallel.h"

namespace {

// libdeflate's level that gives files no larger than zlib's default (which Qt's writer uses) in less
// time: measured on card sheets, flat drawings and photos with grain, with and without alpha. Lower
// levels lose on large flat areas, higher ones take twice the time.
constexpr int kCompressionLevel = 7;
constexpr std::size_t kIdatChunkBytes = std::size_t(1) << 20;

enum PngFilter : std::uint8_t { None, Sub, Up, Average, Paeth, FilterCount };

void putU32(QByteArray& Out, std::uint32_t V) {
  const char Bytes[4] = {char(V >> 24), char(V >> 16), char(V >> 8), char(V)};
  Out.append(Bytes, 4);
}

void putChunk(QByteArray& Out, const char* Type, const void* Data, std::size_t Size) {
  putU32(Out, std::uint32_t(Size));
  const qsizetype Start = Out.size();
  Out.append(Type, 4);
  Out.append(static_cast<const char*>(Data), qsizetype(Size));
  putU32(Out, std::uint32_t(libdeflate_crc32(0, Out.constData() + Start, Size + 4)));
}

void putHeader(QByteArray& Out, const QImage& Pixels, bool WithAlpha) {
  Out.append("\x89PNG\r\n\x1a\n", 8);
  std::array<std::uint8_t, 13> Header{};
  const auto bigEndian = [&](std::size_t At, std::uint32_t V) {
    for (std::size_t I = 0; I < 4; ++I) Header[At + I] = std::uint8_t(V >> (24 - 8 * I));
  };
  bigEndian(0, std::uint32_t(Pixels.width()));
  bigEndian(4, std::uint32_t(Pixels.height()));
  Header[8] = 8;                   // bits per channel
  Header[9] = WithAlpha ? 6 : 2;  // RGBA or RGB; compression, filter method and interlace stay 0
  putChunk(Out, "IHDR", Header.data(), Header.size());
  if (Pixels.dotsPerMeterX() > 0 && Pixels.dotsPerMeterY() > 0) {
    std::array<std::uint8_t, 9> Physical{};
    for (std::size_t I = 0; I < 4; ++I) {
      Physical[I] = std::uint8_t(std::uint32_t(Pixels.dotsPerMeterX()) >> (24 - 8 * I));
      Physical[4 + I] = std::uint8_t(std::uint32_t(Pixels.dotsPerMeterY()) >> (24 - 8 * I));
    }
    Physical[8] = 1;  // per metre
    putChunk(Out, "pHYs", Physical.data(), Physical.size());
  }
}

// Row Y as PNG bytes: R, G, B (and A) per pixel.
void rowBytes(const QImage& Pixels, int Y, bool WithAlpha, std::uint8_t* Out) {
  const auto* Row = reinterpret_cast<const QRgb*>(Pixels.constScanLine(Y));
  for (int X = 0; X < Pixels.width(); ++X) {
    const QRgb P = Row[X];
    *Out++ = std::uint8_t(qRed(P));
    *Out++ = std::uint8_t(qGreen(P));
    *Out++ = std::uint8_t(qBlue(P));
    if (WithAlpha) *Out++ = std::uint8_t(qAlpha(P));
  }
}

std::uint8_t paethPredictor(int A, int B, int C) {
  const int P = A + B - C, Pa = std::abs(P - A), Pb = std::abs(P - B), Pc = std::abs(P - C);
  return std::uint8_t(Pa <= Pb && Pa <= Pc ? A : (Pb <= Pc ? B : C));
}

template <PngFilter Filter>
int predict(int A, int B, int C) {
  if constexpr (Filter == Sub) return A;
  if constexpr (Filter == Up) return B;
  if constexpr (Filter == Average) return (A + B) / 2;
  if constexpr (Filter == Paeth) return paethPredictor(A, B, C);
  return 0;
}

// Applies Filter to the row Raw (above it Prior; Bpp bytes per pixel) into Out, and returns the sum
// of the output bytes read as signed values, the usual measure of how well a row will compress.
template <PngFilter Filter>
std::uint64_t applyFilter(const std::uint8_t* Raw, const std::uint8_t* Prior, int Bytes, int Bpp, std::uint8_t* Out) {
  std::uint64_t Cost = 0;
  const auto put = [&](int I, int A, int C) {
    const auto V = std::uint8_t(Raw[I] - predict<Filter>(A, Prior[I], C));
    Out[I] = V;
    Cost += V < 128 ? V : 256 - V;
  };
  for (int I = 0; I < std::min(Bpp, Bytes); ++I) put(I, 0, 0);  // the first pixel has nothing on its left
  for (int I = Bpp; I < Bytes; ++I) put(I, Raw[I - Bpp], Prior[I - Bpp]);
  return Cost;
}

using FilterFunction = std::uint64_t (*)(const std::uint8_t*, const std::uint8_t*, int, int, std::uint8_t*);
constexpr std::array<FilterFunction, FilterCount> kFilters = {applyFilter<None>, applyFilter<Sub>, applyFilter<Up>,
                                                              applyFilter<Average>, applyFilter<Paeth>};

// Writes the filter byte and the filtered row with the smallest cost to Out (1 + Bytes long).
void filterRow(const std::uint8_t* Raw, const std::uint8_t* Prior, int Bytes, int Bpp, std::uint8_t* Out,
               std::vector<std::uint8_t>& Trial) {
  std::uint64_t Best = std::numeric_limits<std::uint64_t>::max();
  for (int F = None; F < FilterCount; ++F) {
    const std::uint64_t Cost = kFilters[std::size_t(F)](Raw, Prior, Bytes, Bpp, Trial.data());
    if (Cost >= Best) continue;
    Best = Cost;
    Out[0] = std::uint8_t(F);
    std::memcpy(Out + 1, Trial.data(), std::size_t(Bytes));
  }
}

// The image data before compression: every row behind its filter byte.
std::vector<std::uint8_t> filteredRows(const QImage& Pixels, bool WithAlpha) {
  const int Bpp = WithAlpha ? 4 : 3, Bytes = Pixels.width() * Bpp;
  const std::size_t Stride = std::size_t(Bytes) + 1;
  std::vector<std::uint8_t> Filtered(Stride * std::size_t(Pixels.height()));
  parallelRows(Pixels.height(), Pixels.width(), [&](int Begin, int End) {
    const auto Length = std::size_t(Bytes);
    std::vector<std::uint8_t> Prior(Length, 0), Raw(Length), Trial(Length);
    if (Begin > 0) rowBytes(Pixels, Begin - 1, WithAlpha, Prior.data());
    for (int Y = Begin; Y < End; ++Y) {
      rowBytes(Pixels, Y, WithAlpha, Raw.data());
      filterRow(Raw.data(), Prior.data(), Bytes, Bpp, Filtered.data() + std::size_t(Y) * Stride, Trial);
      Prior.swap(Raw);
    }
  });
  return Filtered;
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* C) const { libdeflate_free_compressor(C); }
};

std::optional<std::vector<std::uint8_t>> zlibCompress(const std::vector<std::uint8_t>& Data, int Level) {
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> Compressor(libdeflate_alloc_compressor(Level));
  if (!Compressor) return std::nullopt;
  std::vector<std::uint8_t> Out(libdeflate_zlib_compress_bound(Compressor.get(), Data.size()));
  const std::size_t Size = libdeflate_zlib_compress(Compressor.get(), Data.data(), Data.size(), Out.data(), Out.size());
  if (Size == 0) return std::nullopt;
  Out.resize(Size);
  return Out;
}

}  // namespace

std::optional<QByteArray> encodePng(const QImage& Image, bool WithAlpha) {
  if (Image.isNull()) return std::nullopt;
  const QImage Pixels = Image.convertToFormat(WithAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const std::optional<std::vector<std::uint8_t>> Compressed = zlibCompress(filteredRows(Pixels, WithAlpha), kCompressionLevel);
  if (!Compressed) return std::nullopt;
  QByteArray Out;
  Out.reserve(qsizetype(Compressed->size() + Compressed->size() / kIdatChunkBytes * 12 + 128));
  putHeader(Out, Pixels, WithAlpha);
  for (std::size_t At = 0; At < Compressed->size(); At += kIdatChunkBytes)
    putChunk(Out, "IDAT", Compressed->data() + At, std::min(kIdatChunkBytes, Compressed->size() - At));
  putChunk(Out, "IEND", "", 0);
  return Out;
}
