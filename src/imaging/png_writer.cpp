#include "imaging/png_writer_p.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "imaging/deflate_join_p.h"
#include "imaging/pixel_bytes_p.h"
#include "raster/parallel.h"

namespace {

// libdeflate's level that gives files no larger than zlib's default (which Qt's writer uses) in less
// time: measured on card sheets, flat drawings and photos with grain, with and without alpha. Lower
// levels lose on large flat areas, higher ones take twice the time.
constexpr int kCompressionLevel = 7;
// The second byte of the zlib header: the level class of 7 and up, and the check bits of the two bytes.
constexpr std::uint8_t kZlibLevelFlags = 0xDA;
// Rows are compressed in bands of about this many filtered bytes, each on its own: smaller bands
// spread over more cores, and each costs a few hundred bytes of file (A4 at 300 dpi: 26 bands, 0.8 %).
constexpr std::size_t kBandBytes = std::size_t(1) << 20;
constexpr int kBandsPerTask = 2;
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

// The distances of A + B - C from A, B and C, written out so that the loops vectorise without branches.
int paethPredictor(int A, int B, int C) {
  const int Pa = std::abs(B - C), Pb = std::abs(A - C), Pc = std::abs(A + B - 2 * C);
  return (Pa <= Pb) & (Pa <= Pc) ? A : Pb <= Pc ? B : C;
}

template <PngFilter Filter>
int predict(int A, int B, int C) {
  if constexpr (Filter == Sub) return A;
  if constexpr (Filter == Up) return B;
  if constexpr (Filter == Average) return (A + B) / 2;
  if constexpr (Filter == Paeth) return paethPredictor(A, B, C);
  return 0;
}

// Calls Put(I, V) with each byte V that Filter makes of the bytes [From, To) of the row Raw (above it
// Prior; Bpp bytes per pixel).
template <PngFilter Filter, class Put>
void filterBytes(const std::uint8_t* Raw, const std::uint8_t* Prior, int From, int To, int Bpp, Put&& put) {
  for (int I = From; I < std::min(Bpp, To); ++I) put(I, std::uint8_t(Raw[I] - predict<Filter>(0, Prior[I], 0)));
  for (int I = std::max(Bpp, From); I < To; ++I) {
    put(I, std::uint8_t(Raw[I] - predict<Filter>(Raw[I - Bpp], Prior[I], Prior[I - Bpp])));
  }
}

// The sum of the bytes Filter makes of the row, read as signed values: the usual measure of how
// well a row will compress. Only summed, not stored, so that the five trials stay cheap; summed in
// 32 bits (which vectorise twice as wide as 64) over stretches too short to overflow them.
template <PngFilter Filter>
std::uint64_t filterCost(const std::uint8_t* Raw, const std::uint8_t* Prior, int Bytes, int Bpp) {
  constexpr int kStretch = 1 << 20;
  std::uint64_t Cost = 0;
  for (int From = 0; From < Bytes; From += kStretch) {
    std::uint32_t Part = 0;
    filterBytes<Filter>(Raw, Prior, From, std::min(Bytes, From + kStretch), Bpp,
                        [&](int, std::uint8_t V) { Part += V < 128 ? V : 256u - V; });
    Cost += Part;
  }
  return Cost;
}

template <PngFilter Filter>
void applyFilter(const std::uint8_t* Raw, const std::uint8_t* Prior, int Bytes, int Bpp, std::uint8_t* Out) {
  filterBytes<Filter>(Raw, Prior, 0, Bytes, Bpp, [Out](int I, std::uint8_t V) { Out[I] = V; });
}

using CostFunction = std::uint64_t (*)(const std::uint8_t*, const std::uint8_t*, int, int);
using ApplyFunction = void (*)(const std::uint8_t*, const std::uint8_t*, int, int, std::uint8_t*);
constexpr std::array<CostFunction, FilterCount> kFilterCosts = {filterCost<None>, filterCost<Sub>, filterCost<Up>,
                                                                filterCost<Average>, filterCost<Paeth>};
constexpr std::array<ApplyFunction, FilterCount> kFilters = {applyFilter<None>, applyFilter<Sub>, applyFilter<Up>,
                                                             applyFilter<Average>, applyFilter<Paeth>};

// Writes the filter byte and the row through the filter of the smallest cost to Out (1 + Bytes long).
void filterRow(const std::uint8_t* Raw, const std::uint8_t* Prior, int Bytes, int Bpp, std::uint8_t* Out) {
  std::uint64_t Best = std::numeric_limits<std::uint64_t>::max();
  std::size_t Chosen = None;
  for (std::size_t F = None; F < FilterCount; ++F) {
    const std::uint64_t Cost = kFilterCosts[F](Raw, Prior, Bytes, Bpp);
    if (Cost >= Best) continue;
    Best = Cost;
    Chosen = F;
  }
  Out[0] = std::uint8_t(Chosen);
  kFilters[Chosen](Raw, Prior, Bytes, Bpp, Out + 1);
}

// The rows of one band compressed apart from the others: a raw deflate stream that continues into
// the next band's (the last band's ends the data), and the Adler-32 sum and length of what it holds.
struct CompressedBand {
  std::vector<std::uint8_t> Deflate;
  std::uint32_t Adler = 1;
  std::size_t Length = 0;
};

struct CompressorDeleter {
  void operator()(libdeflate_compressor* C) const { libdeflate_free_compressor(C); }
};

// Filters and compresses bands of rows of one picture, one after another, in buffers and with a
// compressor kept from band to band (fresh ones for every band cost more in page faults and clearing
// than the rows themselves). The buffers are left uninitialised: every byte is written before it is read.
class BandCompressor {
 public:
  BandCompressor(const QImage& Pixels, bool WithAlpha, int BandRows)
      : FPixels(Pixels), FWithAlpha(WithAlpha), FBpp(WithAlpha ? 4 : 3), FBytes(Pixels.width() * FBpp),
        FCapacity((std::size_t(FBytes) + 1) * std::size_t(BandRows)), FFiltered(new std::uint8_t[FCapacity]),
        FPrior(new std::uint8_t[std::size_t(FBytes)]), FRaw(new std::uint8_t[std::size_t(FBytes)]),
        FCompressor(libdeflate_alloc_compressor(kCompressionLevel)) {
    if (FCompressor) FBound = libdeflate_deflate_compress_bound(FCompressor.get(), FCapacity);
    if (FCompressor) FOut.reset(new std::uint8_t[FBound]);
  }

  // The rows [Begin, End), at most BandRows of them, into Band. False when the compressor could not
  // be had or its output cannot be joined.
  bool compress(int Begin, int End, CompressedBand& Band) {
    if (!FCompressor) return false;
    const std::size_t Length = filter(Begin, End);
    const std::size_t Size = libdeflate_deflate_compress(FCompressor.get(), FFiltered.get(), Length, FOut.get(), FBound);
    if (Size == 0) return false;
    Band.Deflate.assign(FOut.get(), FOut.get() + Size);
    Band.Adler = libdeflate_adler32(1, FFiltered.get(), Length);
    Band.Length = Length;
    return End == FPixels.height() || continueDeflateStream(Band.Deflate);
  }

 private:
  // Every row of [Begin, End) behind its filter byte; returns the bytes written.
  std::size_t filter(int Begin, int End) {
    const std::size_t Stride = std::size_t(FBytes) + 1;
    if (Begin > 0) {
      pixelsToBytes(FPixels, Begin - 1, FWithAlpha, FPrior.get());
    } else {
      std::fill_n(FPrior.get(), FBytes, std::uint8_t(0));
    }
    for (int Y = Begin; Y < End; ++Y) {
      pixelsToBytes(FPixels, Y, FWithAlpha, FRaw.get());
      filterRow(FRaw.get(), FPrior.get(), FBytes, FBpp, FFiltered.get() + std::size_t(Y - Begin) * Stride);
      std::swap(FPrior, FRaw);
    }
    return Stride * std::size_t(End - Begin);
  }

  const QImage& FPixels;
  bool FWithAlpha;
  int FBpp;
  int FBytes;
  std::size_t FCapacity;
  std::unique_ptr<std::uint8_t[]> FFiltered, FPrior, FRaw, FOut;
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> FCompressor;
  std::size_t FBound = 0;
};

// The zlib stream of the filtered rows: bands of about kBandBytes filtered and compressed in parallel
// (the bands depend on the image only, so the bytes are the same on any number of threads), joined
// behind a zlib header and followed by the Adler-32 sum of the whole.
std::optional<std::vector<std::uint8_t>> compressedRows(const QImage& Pixels, bool WithAlpha) {
  const std::size_t Stride = std::size_t(Pixels.width()) * (WithAlpha ? 4 : 3) + 1;
  const int BandRows = int(std::clamp<std::size_t>(kBandBytes / Stride, 1, std::size_t(Pixels.height())));
  const int BandCount = (Pixels.height() + BandRows - 1) / BandRows;
  std::vector<CompressedBand> Bands(static_cast<std::size_t>(BandCount));
  std::atomic<bool> Failed = false;
  // Each task takes a few bands with one compressor; which bands share a task does not change a byte.
  parallelFor(BandCount, kBandsPerTask, std::int64_t(Pixels.width()) * Pixels.height(), [&](int First, int Last) {
    BandCompressor Compressor(Pixels, WithAlpha, BandRows);
    for (int I = First; I < Last && !Failed; ++I) {
      const int Begin = I * BandRows, End = std::min(Pixels.height(), Begin + BandRows);
      if (!Compressor.compress(Begin, End, Bands[std::size_t(I)])) Failed = true;
    }
  });
  if (Failed) return std::nullopt;
  std::vector<std::uint8_t> Out = {0x78, kZlibLevelFlags};
  std::uint32_t Adler = 1;
  for (const CompressedBand& Band : Bands) {
    Out.insert(Out.end(), Band.Deflate.begin(), Band.Deflate.end());
    Adler = combineAdler32(Adler, Band.Adler, Band.Length);
  }
  for (int Shift = 24; Shift >= 0; Shift -= 8) Out.push_back(std::uint8_t(Adler >> Shift));
  return Out;
}

}  // namespace

std::optional<QByteArray> encodePng(const QImage& Image, bool WithAlpha) {
  if (Image.isNull()) return std::nullopt;
  // Straight pixels as they are (without alpha it is left out); premultiplied ones converted first.
  const bool Straight = Image.format() == QImage::Format_ARGB32 || Image.format() == QImage::Format_RGB32;
  const QImage Pixels = Straight ? Image : Image.convertToFormat(QImage::Format_ARGB32);
  const std::optional<std::vector<std::uint8_t>> Compressed = compressedRows(Pixels, WithAlpha);
  if (!Compressed) return std::nullopt;
  QByteArray Out;
  Out.reserve(qsizetype(Compressed->size() + Compressed->size() / kIdatChunkBytes * 12 + 128));
  putHeader(Out, Pixels, WithAlpha);
  for (std::size_t At = 0; At < Compressed->size(); At += kIdatChunkBytes)
    putChunk(Out, "IDAT", Compressed->data() + At, std::min(kIdatChunkBytes, Compressed->size() - At));
  putChunk(Out, "IEND", "", 0);
  return Out;
}
