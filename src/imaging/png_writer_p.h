// Encoding of PNG files, faster than Qt's writer and no larger: every row gets the filter whose
// output has the smallest sum of absolute values (read as signed bytes), rows are filtered in
// parallel bands, and the filtered rows are compressed in one go by libdeflate. 8 bits per channel,
// RGB or RGBA, not interlaced; the image's resolution goes into a pHYs chunk.
// Internal to the imaging library: included by its sources and its tests only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

// The whole file; nothing for an empty image or when compression fails.
std::optional<QByteArray> encodePng(const QImage& Image, bool WithAlpha);
