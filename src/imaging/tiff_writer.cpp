/*
 * Writes TIFF files through libtiff, and reads the simplest single-page ones straight into image
 * memory. Both writers wrap their page writing in a callback on an open handle.
 * writeTiffAtomically runs that callback on a temporary file next to the target and renames it
 * over the target only after success, so a failed write leaves the old file. For each page the
 * tags are set first, then the rows are written, then TIFFWriteDirectory ends the page. Reading
 * opens the file with silenced handlers and lets simpleLayout and the size checks in readPage
 * decline anything unusual. It then decodes scanline by scanline into the caller's memory or into
 * a fresh image.
 */
#include "imaging/tiff_writer.h"

#include <tiffio.h>

#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "imaging/pixel_bytes_p.h"

namespace {

bool writePage(TIFF* File, const QImage& Page, int Number, int Count, int DotsPerInch) {
  const QImage Rgb = Page.convertToFormat(QImage::Format_RGB888);
  TIFFSetField(File, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
  // Page numbers count from zero: this is page Number of Count.
  TIFFSetField(File, TIFFTAG_PAGENUMBER, Number, Count);
  TIFFSetField(File, TIFFTAG_IMAGEWIDTH, uint32_t(Rgb.width()));
  TIFFSetField(File, TIFFTAG_IMAGELENGTH, uint32_t(Rgb.height()));
  TIFFSetField(File, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(File, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(File, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(File, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(File, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(File, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(File, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  // With 0 as its estimate, libtiff picks the rows per strip itself.
  TIFFSetField(File, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(File, 0));
  if (DotsPerInch > 0) {
    TIFFSetField(File, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(File, TIFFTAG_XRESOLUTION, float(DotsPerInch));
    TIFFSetField(File, TIFFTAG_YRESOLUTION, float(DotsPerInch));
  }
  for (int Y = 0; Y < Rgb.height(); ++Y) {
    // libtiff takes a non-const buffer but only reads it (the predictor works on its own copy).
    auto* Row = const_cast<uchar*>(Rgb.constScanLine(Y));
    if (TIFFWriteScanline(File, Row, uint32_t(Y), 0) < 0) return false;
  }
  // Closing the directory ends this page; the next writePage call then starts a new page in the
  // same file.
  return TIFFWriteDirectory(File) == 1;
}

// Writes the file through Write on an open libtiff handle.
bool writeTiffFile(const QString& FileName, const std::function<bool(TIFF*)>& Write) {
  TIFF* File = TIFFOpen(QFile::encodeName(FileName).constData(), "w");
  if (!File) return false;
  const bool Ok = Write(File);
  // The handle is closed even when Write failed, before the caller decides whether to rename.
  TIFFClose(File);
  return Ok;
}

// libtiff writes by file name: write a temporary file beside the target, rename it over the target.
bool writeTiffAtomically(const QString& Path, const std::function<bool(TIFF*)>& Write) {
  // The temporary file sits beside the target so that the later rename stays on one file system;
  // QTemporaryFile replaces the six X with its own characters.
  QTemporaryFile Temporary(QFileInfo(Path).absoluteFilePath() + ".XXXXXX");
  if (!Temporary.open()) return false;
  // Closed so that libtiff can open it by name; QTemporaryFile still owns the file and removes it
  // on every early return below.
  Temporary.close();
  Temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
  if (!writeTiffFile(Temporary.fileName(), Write)) return false;
  if (std::rename(QFile::encodeName(Temporary.fileName()).constData(), QFile::encodeName(Path).constData()) != 0) {
    return false;
  }
  // After the rename the temporary name no longer exists, so there is nothing left for
  // QTemporaryFile to remove.
  Temporary.setAutoRemove(false);
  return true;
}

// One uncompressed page of an ARGB32 or RGB32 image, in strips of about a megabyte made row by row
// (no converted copy of the whole page) and handed to libtiff as they are.
bool writeUncompressedPage(TIFF* File, const QImage& Pixels, bool Alpha) {
  const int Samples = Alpha ? 4 : 3;
  TIFFSetField(File, TIFFTAG_IMAGEWIDTH, uint32_t(Pixels.width()));
  TIFFSetField(File, TIFFTAG_IMAGELENGTH, uint32_t(Pixels.height()));
  TIFFSetField(File, TIFFTAG_SAMPLESPERPIXEL, Samples);
  TIFFSetField(File, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(File, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(File, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(File, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(File, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  if (Alpha) {
    const uint16_t Extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(File, TIFFTAG_EXTRASAMPLES, 1, Extra);
  }
  const qsizetype LineBytes = qsizetype(Pixels.width()) * Samples;
  // Rows per strip for about 1 MiB. A 1000-pixel RGB row is 3000 bytes, giving 1048576 / 3000 =
  // 349 rows. A row above 1 MiB still gets one row per strip, and a short page gets all its rows
  // in one strip.
  const int Rows = int(std::clamp<qsizetype>((1 << 20) / LineBytes, 1, Pixels.height()));
  TIFFSetField(File, TIFFTAG_ROWSPERSTRIP, uint32_t(Rows));
  std::vector<uchar> Strip(std::size_t(LineBytes) * std::size_t(Rows));
  for (int Top = 0, Index = 0; Top < Pixels.height(); Top += Rows, ++Index) {
    const int Count = std::min(Rows, Pixels.height() - Top);
    for (int Y = 0; Y < Count; ++Y) pixelsToBytes(Pixels, Top + Y, Alpha, &Strip[std::size_t(LineBytes) * std::size_t(Y)]);
    // The last strip can be shorter: a 1000-row page in strips of 349 gives strips of 349, 349 and
    // 302 rows, so only Count rows of the buffer are written.
    if (TIFFWriteRawStrip(File, uint32_t(Index), Strip.data(), tmsize_t(LineBytes) * Count) < 0) return false;
  }
  return TIFFWriteDirectory(File) == 1;
}

// Returns libtiff's default for a tag the page lacks, and Default when there is neither a value
// nor a default.
template <class T>
T field(TIFF* File, ttag_t Tag, T Default) {
  T Value = Default;
  return TIFFGetFieldDefaulted(File, Tag, &Value) == 1 ? Value : Default;
}

// The pixel format of a page in the simple layouts; Format_Invalid for any other.
QImage::Format simpleLayout(TIFF* File) {
  if (TIFFIsTiled(File) || field<uint16_t>(File, TIFFTAG_BITSPERSAMPLE, 0) != 8 ||
      field<uint16_t>(File, TIFFTAG_PLANARCONFIG, 0) != PLANARCONFIG_CONTIG ||
      field<uint16_t>(File, TIFFTAG_ORIENTATION, 0) != ORIENTATION_TOPLEFT) {
    return QImage::Format_Invalid;
  }
  uint16_t Photometric = 0;
  // Photometric is read without a default: a page that lacks it is declined.
  if (TIFFGetField(File, TIFFTAG_PHOTOMETRIC, &Photometric) != 1 || Photometric != PHOTOMETRIC_RGB) {
    return QImage::Format_Invalid;
  }
  const uint16_t Samples = field<uint16_t>(File, TIFFTAG_SAMPLESPERPIXEL, 0);
  if (Samples == 3) return QImage::Format_RGB32;
  uint16_t ExtraCount = 0;
  uint16_t* Extra = nullptr;
  // Four samples are accepted only with exactly one extra sample, which then holds the alpha.
  if (Samples != 4 || TIFFGetField(File, TIFFTAG_EXTRASAMPLES, &ExtraCount, &Extra) != 1 || ExtraCount != 1) {
    return QImage::Format_Invalid;
  }
  if (Extra[0] == EXTRASAMPLE_UNASSALPHA) return QImage::Format_ARGB32;
  if (Extra[0] == EXTRASAMPLE_ASSOCALPHA) return QImage::Format_ARGB32_Premultiplied;
  return QImage::Format_Invalid;
}


std::optional<SimpleTiffPage> readPage(TIFF* File, qint64 MaxPixels, const TiffPageTarget& Target) {
  const QImage::Format Format = simpleLayout(File);
  const uint32_t Width = field<uint32_t>(File, TIFFTAG_IMAGEWIDTH, 0);
  const uint32_t Height = field<uint32_t>(File, TIFFTAG_IMAGELENGTH, 0);
  const bool WithAlpha = Format != QImage::Format_RGB32;
  // Keeping Width at most INT_MAX / 4 keeps a 32-bit row's byte count within int. The scanline
  // size check confirms each row is exactly 3 or 4 bytes per pixel, with nothing between.
  if (Format == QImage::Format_Invalid || Width < 1 || Height < 1 || qint64(Width) * Height > MaxPixels ||
      Width > uint32_t(std::numeric_limits<int>::max() / 4) || Height > uint32_t(std::numeric_limits<int>::max()) ||
      TIFFScanlineSize(File) != tmsize_t(Width) * (WithAlpha ? 4 : 3)) {
    return std::nullopt;
  }
  // Line by line into the pixels the program works with, so that no second copy of the page is made.
  const QSize Size{int(Width), int(Height)};
  // Target gives straight ARGB32 memory, so a premultiplied page always gets an image in its own
  // format.
  const bool IntoTarget = Target && Format != QImage::Format_ARGB32_Premultiplied;
  QImage Image = IntoTarget ? Target(Size) : QImage(Size, Format);
  // The rows are written as QRgb, so an image of another size or depth from Target is refused.
  if (Image.isNull() || Image.size() != Size || Image.depth() != 32) return std::nullopt;
  std::vector<uint8_t> Line(std::size_t(TIFFScanlineSize(File)));
  for (uint32_t Y = 0; Y < Height; ++Y) {
    if (TIFFReadScanline(File, Line.data(), Y, 0) < 0) return std::nullopt;
    bytesToPixels(Line.data(), int(Width), WithAlpha, reinterpret_cast<QRgb*>(Image.scanLine(int(Y))));
  }
  return SimpleTiffPage{std::move(Image), WithAlpha};
}

}  // namespace

bool writeMultiPageTiff(const QString& Path, const QList<QImage>& Pages, int DotsPerInch) {
  // Every page is checked before the target file is touched.
  if (Pages.isEmpty()) return false;
  for (const QImage& Page : Pages) {
    if (Page.isNull()) return false;
  }
  return writeTiffAtomically(Path, [&](TIFF* File) {
    for (int I = 0; I < Pages.size(); ++I) {
      if (!writePage(File, Pages[I], I, int(Pages.size()), DotsPerInch)) return false;
    }
    return true;
  });
}

bool writeSinglePageTiff(const QString& Path, const QImage& Image, bool Alpha) {
  if (Image.isNull()) return false;
  // Straight pixels as they are (an opaque page leaves its alpha out); premultiplied ones and other
  // formats converted first.
  const bool Straight = Image.format() == QImage::Format_ARGB32 || Image.format() == QImage::Format_RGB32;
  const QImage Pixels = Straight ? Image : Image.convertToFormat(QImage::Format_ARGB32);
  return writeTiffAtomically(Path, [&](TIFF* File) { return writeUncompressedPage(File, Pixels, Alpha); });
}

std::optional<SimpleTiffPage> readSimpleTiff(const QString& Path, qint64 MaxPixels, const TiffPageTarget& Target) {
  // A file this reader declines goes on to the general reader: its complaints are not reported.
  TIFFOpenOptions* Options = TIFFOpenOptionsAlloc();
  // Returning nonzero marks each message as handled, so nothing is printed for files that the
  // general reader takes over.
  const TIFFErrorHandlerExtR Quiet = [](TIFF*, void*, const char*, const char*, va_list) { return 1; };
  TIFFOpenOptionsSetErrorHandlerExtR(Options, Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(Options, Quiet, nullptr);
  TIFF* File = TIFFOpenExt(QFile::encodeName(Path).constData(), "r", Options);
  TIFFOpenOptionsFree(Options);
  if (!File) return std::nullopt;
  std::optional<SimpleTiffPage> Page = readPage(File, MaxPixels, Target);
  // The handle is closed before returning; the image already holds the pixels.
  TIFFClose(File);
  return Page;
}
