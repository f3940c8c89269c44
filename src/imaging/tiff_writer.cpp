#include "imaging/tiff_writer.h"

#include <tiffio.h>

#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace {

bool writePage(TIFF* File, const QImage& Page, int Number, int Count, int DotsPerInch) {
  const QImage Rgb = Page.convertToFormat(QImage::Format_RGB888);
  TIFFSetField(File, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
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
  return TIFFWriteDirectory(File) == 1;
}

bool writePages(const QString& FileName, const QList<QImage>& Pages, int DotsPerInch) {
  TIFF* File = TIFFOpen(QFile::encodeName(FileName).constData(), "w");
  if (!File) return false;
  bool Ok = true;
  for (int I = 0; Ok && I < Pages.size(); ++I) Ok = writePage(File, Pages[I], I, int(Pages.size()), DotsPerInch);
  TIFFClose(File);
  return Ok;
}

}  // namespace

bool writeMultiPageTiff(const QString& Path, const QList<QImage>& Pages, int DotsPerInch) {
  if (Pages.isEmpty()) return false;
  for (const QImage& Page : Pages) {
    if (Page.isNull()) return false;
  }
  // libtiff writes by file name: write a temporary file beside the target, rename it over the target.
  QTemporaryFile Temporary(QFileInfo(Path).absoluteFilePath() + ".XXXXXX");
  if (!Temporary.open()) return false;
  Temporary.close();
  Temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
  if (!writePages(Temporary.fileName(), Pages, DotsPerInch)) return false;
  if (std::rename(QFile::encodeName(Temporary.fileName()).constData(), QFile::encodeName(Path).constData()) != 0) {
    return false;
  }
  Temporary.setAutoRemove(false);
  return true;
}
