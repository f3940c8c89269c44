// Reading and writing image files by extension.
//
// Reading goes through QImageReader (JPEG with real scaled decoding, EXIF orientation applied) and
// QSvgRenderer for ".svg", which takes the place of the Windows metafiles: ".wmf" and ".emf" are
// unreadable here. The format comes from the file's extension only: a file whose content does not
// match its extension does not load (no content sniffing), so a damaged or mislabelled file is
// reported rather than guessed at.
//
// Limits against decompression bombs: an image whose decoded size exceeds kMaxImagePixels is refused
// from its header, before any pixel memory is taken, and no reader may allocate more than
// kImageAllocationLimitMb.
//
// Every write is atomic: the file is written beside the target and renamed over it when complete, so
// a failed save leaves the previous file as it was.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

constexpr qint64 kMaxImagePixels = 100'000'000;  // 100 megapixels after scaled decoding
constexpr int kImageAllocationLimitMb = 1024;    // photos exceed Qt's default of 128 MB

// The lower-case extension of a path with its dot (".jpg"); empty when the name has none.
QString imageFileExtension(const QString& Path);
// The format name for a lower-case extension: "jpeg", "png", "bmp", "tga", "tiff", "gif", "svg",
// "webp" …; empty for an extension that cannot be read (".wmf", ".emf", unknown ones).
QByteArray imageFormatForExtension(const QString& Extension);

struct DecodedImage {
  QImage Image;           // Format_ARGB32, not premultiplied, EXIF orientation applied
  bool HasAlpha = false;  // the file carried an alpha channel (SVG drawings always do)
};

// Reads a file in the given format. For JPEG a valid Scale selects the smallest decoding at 1/2, 1/4
// or 1/8 whose size (after orientation) is still at least Scale on both sides. SVG is rendered at
// VectorSize, or at its own size when VectorSize is not valid; a drawing that refers to a file outside
// its own folder (an absolute path, "..", a URL) is refused whole. Nothing on any failure of the
// file; Problem then says why in words when it is more than a missing or unreadable file ("damaged",
// "too large: …", "refers to …"). No memory for the pixels raises std::bad_alloc.
std::optional<DecodedImage> readImageFile(const QString& Path, const QByteArray& Format, const QSize& Scale = {},
                                          const QSize& VectorSize = {}, QString* Problem = nullptr);
struct DecodedPart {
  DecodedImage Decoded;  // Image shares the Target's memory when the pixels were decoded into it
  QRect Region;          // where these pixels lie in the whole decoded picture
  QSize FullSize;        // the size of the whole decoded picture
};

// The part of a picture that Part picks from the picture's decoded size (the size Scale selects, as
// for readImageFile). An unrotated JPEG decodes only the rows and columns of that part, into the
// memory Target gives for the part's size (see JpegRequest). Any other file is read whole, and Region
// then covers the whole picture. Nothing on any failure, with Problem as for readImageFile.
std::optional<DecodedPart> readImagePart(const QString& Path, const QByteArray& Format, const QSize& Scale,
                                         const std::function<QRect(const QSize&)>& Part,
                                         const std::function<QImage(const QSize&)>& Target = {},
                                         QString* Problem = nullptr);
// The pixel size (after orientation) from the header alone; an invalid size on failure.
QSize readImageFileSize(const QString& Path, const QByteArray& Format);

// A copy in Format_ARGB32 (not premultiplied), the layout of TColor32 pixels.
QImage toStraightArgb32(const QImage& Image);

struct JpegWriteSettings {
  int Quality = 80;
  int Smoothing = 0;  // accepted for completeness; Qt's JPEG writer has no smoothing filter
  bool Optimize = true;  // optimal Huffman tables
};

// Writes Image in one of the formats "jpeg", "png", "bmp", "tga", "tiff", "gif". An image with an
// alpha channel keeps it in PNG, TGA and TIFF, and as 1-bit transparency in GIF; JPEG and BMP (Qt
// writes BMP with 24 bits) drop the alpha channel without compositing. Jpeg null: writer defaults.
// False for another format, an empty image or any write failure.
bool writeImageFile(const QString& Path, const QImage& Image, const QByteArray& Format,
                    const JpegWriteSettings* Jpeg = nullptr);
