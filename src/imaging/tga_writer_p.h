// Encoding of TGA files (Qt reads TGA but cannot write it): true colour, 24 bits or 32 bits with
// alpha, uncompressed or run-length encoded, rows stored top to bottom, with the TGA 2.0 footer.
// Internal to the imaging library: included by its sources and its tests only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

enum class TgaCompression { None, Rle };

// The whole file; nothing for an empty image or a side above 65535.
std::optional<QByteArray> encodeTga(const QImage& Image, bool WithAlpha, TgaCompression Compression);
