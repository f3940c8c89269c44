// JPEG decoding through libjpeg straight into ARGB32 image memory: no intermediate image, no
// conversion pass, the same decoder settings as Qt's reader (accurate DCT, smooth chroma upsampling).
#pragma once

#include <QImage>
#include <QString>
#include <optional>

// The image at 1 / Denominator (1, 2, 4 or 8) of its stored size, as Format_ARGB32, opaque; EXIF
// orientation is not applied. Nothing for a damaged file, a CMYK picture or a decoded size of more
// than MaxPixels pixels: the caller then falls back to a general reader.
std::optional<QImage> readJpeg(const QString& Path, int Denominator, qint64 MaxPixels);
