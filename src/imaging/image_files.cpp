#include "imaging/image_files.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <memory>
#include <new>

#include "imaging/gif_writer_p.h"
#include "imaging/jpeg_reader.h"
#include "imaging/png_writer_p.h"
#include "imaging/tga_writer_p.h"
#include "imaging/tiff_writer.h"
#include "storage/folders.h"

namespace {

qint64 pixelCount(const QSize& Size) { return qint64(Size.width()) * qint64(Size.height()); }

bool withinPixelLimit(const QSize& Size) {
  return Size.width() >= 1 && Size.height() >= 1 && pixelCount(Size) <= kMaxImagePixels;
}

bool swapsSides(QImageIOHandler::Transformations Transformation) {
  return Transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// A reader bound to the format the extension names; content is never sniffed.
void prepareReader(QImageReader& Reader) {
  QImageReader::setAllocationLimit(kImageAllocationLimitMb);
  Reader.setDecideFormatFromContent(false);
  Reader.setAutoTransform(true);
}

QSize reducedSize(const QSize& Raw, int Denominator) {
  return {(Raw.width() + Denominator - 1) / Denominator, (Raw.height() + Denominator - 1) / Denominator};
}

// JPEG decodes at 1/2, 1/4 or 1/8 when asked for that size. Raw is the stored size, Wanted the size
// wanted after orientation; returns the denominator of the stored size to decode at.
int jpegDenominator(const QSize& Raw, QSize Wanted, QImageIOHandler::Transformations Transformation) {
  if (swapsSides(Transformation)) Wanted.transpose();
  for (int Denominator : {8, 4, 2}) {
    const QSize Reduced = reducedSize(Raw, Denominator);
    if (Reduced.width() >= Wanted.width() && Reduced.height() >= Wanted.height()) return Denominator;
  }
  return 1;
}

std::nullopt_t fail(QString& Problem, const QString& Why) {
  Problem = Why;
  return std::nullopt;
}

QString tooLarge(const QSize& Size) {
  return QStringLiteral("too large: %1 x %2 pixels").arg(Size.width()).arg(Size.height());
}

// Takes the image over: a decoded photo is converted in its own memory rather than copied. Qt
// answers a conversion it has no memory for with a null image: that is a failure of the program's
// means, not of the file, and is raised.
std::optional<DecodedImage> decoded(QImage Image, bool HasAlpha, QString& Problem) {
  if (!withinPixelLimit(Image.size())) return fail(Problem, tooLarge(Image.size()));
  QImage Argb = std::move(Image).convertToFormat(QImage::Format_ARGB32);
  if (Argb.isNull()) throw std::bad_alloc();
  return DecodedImage{std::move(Argb), HasAlpha};
}

// A reference of a drawing that stays inside the drawing itself or its own folder: a fragment
// ("#id"), embedded data ("data:"), or a relative path that never climbs with "..".
bool isOwnReference(const QString& Reference) {
  const QString Value = Reference.trimmed();
  if (Value.startsWith(u'#') || Value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return true;
  if (Value.contains(u':') || Value.startsWith(u'/') || Value.startsWith(u'\\')) return false;
  return !QString(Value).replace(u'\\', u'/').split(u'/').contains(QLatin1String(".."));
}

// The first reference of a drawing to something outside it and its folder, or empty. Qt's SVG
// reader loads every <image> it meets, from anywhere, before anything is drawn: the file is checked
// first. A file the check cannot read is refused as well.
QString outsideReference(const QString& Path) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) return Path;
  QXmlStreamReader Reader(&File);
  while (!Reader.atEnd()) {
    if (Reader.readNext() != QXmlStreamReader::StartElement) continue;
    for (const QXmlStreamAttribute& Attribute : Reader.attributes()) {
      if (Attribute.name() == QLatin1String("href") && !isOwnReference(Attribute.value().toString())) {
        return Attribute.value().toString();
      }
    }
  }
  return Reader.hasError() ? QStringLiteral("(unreadable XML)") : QString();
}

// The renderer of a drawing whose references all stay in its folder; Problem says why not.
std::unique_ptr<QSvgRenderer> confinedSvg(const QString& Path, QString& Problem) {
  const QString Outside = outsideReference(Path);
  if (!Outside.isEmpty()) {
    Problem = QStringLiteral("refers to a file outside its folder: %1").arg(Outside.left(200));
    return nullptr;
  }
  auto Renderer = std::make_unique<QSvgRenderer>(Path);
  return Renderer->isValid() ? std::move(Renderer) : nullptr;
}

std::optional<DecodedImage> renderSvg(const QString& Path, const QSize& VectorSize, QString& Problem) {
  const std::unique_ptr<QSvgRenderer> Renderer = confinedSvg(Path, Problem);
  if (!Renderer) return std::nullopt;
  const QSize Size = VectorSize.isValid() ? VectorSize : Renderer->defaultSize();
  if (!withinPixelLimit(Size)) return fail(Problem, tooLarge(Size));
  QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
  if (Image.isNull()) throw std::bad_alloc();
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Renderer->render(&Painter);
  Painter.end();
  return decoded(std::move(Image), true, Problem);
}

// How a raster file is read: JPEG may decode at a reduction, and unrotated JPEG (nearly every photo)
// goes straight through libjpeg, which is twice as fast as Qt's reader.
struct RasterPlan {
  QSize Raw;
  int Denominator = 1;
  QSize DecodeSize;
  bool DirectJpeg = false;
  bool Refused = false;  // a header that declares an absurd size: refused before anything is allocated
};

RasterPlan planRaster(const QImageReader& Reader, const QByteArray& Format, const QSize& Scale) {
  RasterPlan Plan;
  Plan.Raw = Reader.size();
  const bool Jpeg = Plan.Raw.isValid() && Format == "jpeg";
  if (Jpeg && Scale.width() > 0 && Scale.height() > 0) {
    Plan.Denominator = jpegDenominator(Plan.Raw, Scale, Reader.transformation());
  }
  Plan.DecodeSize = reducedSize(Plan.Raw, Plan.Denominator);
  Plan.Refused = Plan.Raw.isValid() && !withinPixelLimit(Plan.DecodeSize);
  Plan.DirectJpeg = Jpeg && Reader.transformation() == QImageIOHandler::TransformationNone;
  return Plan;
}

std::optional<DecodedImage> readWithQt(QImageReader& Reader, const RasterPlan& Plan, QString& Problem) {
  if (Plan.DecodeSize != Plan.Raw) Reader.setScaledSize(Plan.DecodeSize);
  QImage Image = Reader.read();
  if (Image.isNull()) return std::nullopt;
  const bool HasAlpha = Image.hasAlphaChannel();
  return decoded(std::move(Image), HasAlpha, Problem);
}

std::optional<DecodedImage> readRaster(const QString& Path, const QByteArray& Format, const QSize& Scale,
                                       QString& Problem) {
  // Common TIFF layouts straight through libtiff: Qt's plugin costs as much again in conversions.
  if (Format == "tiff") {
    if (std::optional<SimpleTiffPage> Tiff = readSimpleTiff(Path, kMaxImagePixels)) {
      return decoded(std::move(Tiff->Image), Tiff->HasAlpha, Problem);
    }
  }
  QImageReader Reader(Path, Format);
  prepareReader(Reader);
  const RasterPlan Plan = planRaster(Reader, Format, Scale);
  if (Plan.Refused) return fail(Problem, tooLarge(Plan.DecodeSize));
  if (Plan.DirectJpeg) {
    if (std::optional<QImage> Decoded = readJpeg(Path, Plan.Denominator, kMaxImagePixels, &Problem)) {
      return DecodedImage{std::move(*Decoded), false};
    }
    if (!Problem.isEmpty()) return std::nullopt;  // damaged: no other reader should draw it grey
  }
  return readWithQt(Reader, Plan, Problem);
}

bool writeWithQt(const QString& Path, const QImage& Image, const QByteArray& Format, const JpegWriteSettings* Jpeg) {
  QSaveFile File(Path);
  if (!File.open(QIODevice::WriteOnly)) return false;
  QImageWriter Writer(&File, Format);
  if (Jpeg) {
    Writer.setQuality(Jpeg->Quality);
    Writer.setOptimizedWrite(Jpeg->Optimize);
  }
  if (!Writer.write(Image)) {
    File.cancelWriting();
    return false;
  }
  return vyx::commitSaveFile(File);
}

bool writeEncoded(const QString& Path, const std::optional<QByteArray>& Bytes) {
  return Bytes && vyx::writeFileAtomically(Path, *Bytes);
}

}  // namespace

QString imageFileExtension(const QString& Path) {
  const QString Suffix = QFileInfo(Path).suffix();
  return Suffix.isEmpty() ? QString() : "." + Suffix.toLower();
}

QByteArray imageFormatForExtension(const QString& Extension) {
  if (Extension == ".jpg" || Extension == ".jpeg" || Extension == ".jpe") return "jpeg";
  if (Extension == ".tif" || Extension == ".tiff") return "tiff";
  // Compressed drawings would reach Qt's SVG reader without the check of their references.
  if (Extension == ".wmf" || Extension == ".emf" || Extension == ".svgz" || Extension.size() < 2) return {};
  const QByteArray Name = Extension.mid(1).toLatin1();
  return QImageReader::supportedImageFormats().contains(Name) ? Name : QByteArray();
}

std::optional<DecodedImage> readImageFile(const QString& Path, const QByteArray& Format, const QSize& Scale,
                                          const QSize& VectorSize, QString* Problem) {
  QString Why;
  std::optional<DecodedImage> Result;
  if (!Format.isEmpty() && QFileInfo(Path).isFile()) {
    Result = Format == "svg" ? renderSvg(Path, VectorSize, Why) : readRaster(Path, Format, Scale, Why);
  }
  if (Problem) *Problem = Why;
  return Result;
}

std::optional<DecodedPart> readImagePart(const QString& Path, const QByteArray& Format, const QSize& Scale,
                                         const std::function<QRect(const QSize&)>& Part,
                                         const std::function<QImage(const QSize&)>& Target, QString* Problem) {
  if (Format == "jpeg" && QFileInfo(Path).isFile()) {
    QImageReader Reader(Path, Format);
    prepareReader(Reader);
    const RasterPlan Plan = planRaster(Reader, Format, Scale);
    QString Why = Plan.Refused ? tooLarge(Plan.DecodeSize) : QString();
    if (Plan.DirectJpeg && !Plan.Refused) {
      const JpegRequest Request{Plan.Denominator, kMaxImagePixels, Part, Target};
      if (std::optional<JpegPart> Decoded = readJpegPart(Path, Request, &Why)) {
        return DecodedPart{{std::move(Decoded->Image), false}, Decoded->Region, Decoded->FullSize};
      }
    }
    if (!Why.isEmpty()) {
      if (Problem) *Problem = Why;
      return std::nullopt;
    }
  }
  // A TIFF page of a common layout is read into the caller's memory too.
  if (Format == "tiff" && Target && QFileInfo(Path).isFile()) {
    if (std::optional<SimpleTiffPage> Tiff = readSimpleTiff(Path, kMaxImagePixels, Target)) {
      QString Why;
      std::optional<DecodedImage> Page = decoded(std::move(Tiff->Image), Tiff->HasAlpha, Why);
      if (!Page && Problem) *Problem = Why;
      if (!Page) return std::nullopt;
      const QSize Size = Page->Image.size();
      return DecodedPart{std::move(*Page), QRect(QPoint(0, 0), Size), Size};
    }
  }
  // Any other file (or a rotated or unusual JPEG) is read whole.
  std::optional<DecodedImage> Whole = readImageFile(Path, Format, Scale, {}, Problem);
  if (!Whole) return std::nullopt;
  const QSize Size = Whole->Image.size();
  return DecodedPart{std::move(*Whole), QRect(QPoint(0, 0), Size), Size};
}

QSize readImageFileSize(const QString& Path, const QByteArray& Format) {
  if (Format.isEmpty() || !QFileInfo(Path).isFile()) return {};
  if (Format == "svg") {
    QString Problem;
    const std::unique_ptr<QSvgRenderer> Renderer = confinedSvg(Path, Problem);
    return Renderer ? Renderer->defaultSize() : QSize();
  }
  QImageReader Reader(Path, Format);
  prepareReader(Reader);
  QSize Size = Reader.size();
  if (!Size.isValid() || Size.isEmpty()) return {};
  if (swapsSides(Reader.transformation())) Size.transpose();
  return Size;
}

QImage toStraightArgb32(const QImage& Image) { return Image.convertToFormat(QImage::Format_ARGB32); }

bool writeImageFile(const QString& Path, const QImage& Image, const QByteArray& Format,
                    const JpegWriteSettings* Jpeg) {
  if (Image.isNull()) return false;
  const bool Alpha = Image.hasAlphaChannel();
  // Uncompressed: Qt's TGA reader, which reads our own exports back, knows no run-length packets.
  if (Format == "tga") return writeEncoded(Path, encodeTga(Image, Alpha, TgaCompression::None));
  if (Format == "gif") return writeEncoded(Path, encodeGif(Image, Alpha));
  if (Format == "jpeg" || Format == "bmp") {
    return writeWithQt(Path, Image.convertToFormat(QImage::Format_RGB32), Format, Format == "jpeg" ? Jpeg : nullptr);
  }
  if (Format == "tiff") return writeSinglePageTiff(Path, Image, Alpha);
  if (Format == "png") return writeEncoded(Path, encodePng(Image, Alpha));
  return false;
}
