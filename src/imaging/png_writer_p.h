// Encoding of PNG files, faster than Qt's writer and no larger: every row gets the filter whose
// output has the smallest sum of absolute values (read as signed bytes), and bands of rows are
// filtered and compressed by libdeflate in parallel, then joined into one zlib stream. 8 bits per channel,
// RGB or RGBA, not interlaced; the image's resolution goes into a pHYs chunk.
// Internal to the imaging library: included by its sources and its tests only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

// The whole file; nothing for an empty image or when compression fails.
std::optional<QByteArray> encodePng(const QImage& Image, bool WithAlpha);
