// JPEG decoding through libjpeg straight into ARGB32 image memory: no intermediate image, no
// conversion pass, the same decoder settings as Qt's reader (accurate DCT, smooth chroma upsampling).
// A part of the picture decodes only the rows and columns it needs.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

struct JpegRequest {
  int Denominator = 1;   // 1, 2, 4 or 8: the picture at 1 / Denominator of its stored size
  qint64 MaxPixels = 0;  // refused when the decoded part has more pixels
  // The part wanted, from the decoded size of the whole picture; cut to the picture. Unset: all of it.
  std::function<QRect(const QSize&)> Part;
  // ARGB32 memory for the decoded part, with rows of exactly the part's width (a view on a caller's
  // pixels). Unset or a null image: a new image.
  std::function<QImage(const QSize&)> Target;
};

struct JpegPart {
  QImage Image;    // the part's pixels, Format_ARGB32, opaque (on the Target's memory when it gave one)
  QRect Region;    // where the part lies in the decoded whole picture
  QSize FullSize;  // the decoded size of the whole picture
};

// EXIF orientation is not applied. Nothing for a CMYK picture, an empty part or a part of more than
// MaxPixels pixels: the caller then falls back to a general reader. Nothing either for a damaged file
// (cut short, or a header that claims more pixels than the file has data for, refused before the
// pixels are allocated): then Damage says so, in words, and no other reader should try it.
std::optional<JpegPart> readJpegPart(const QString& Path, const JpegRequest& Request, QString* Damage = nullptr);

// The whole picture at 1 / Denominator of its stored size (see readJpegPart).
std::optional<QImage> readJpeg(const QString& Path, int Denominator, qint64 MaxPixels, QString* Damage = nullptr);
