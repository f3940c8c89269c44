// Encoding of GIF files with giflib, the palette chosen by libimagequant (Qt cannot write GIF).
// Internal to the imaging library: included by its sources and its tests only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

// The whole file: one frame, up to 256 colours. With WithAlpha, pixels with alpha below 128 become
// the transparent palette entry (GIF has 1-bit transparency) and the others are opaque. Nothing for
// an empty image, a side above 65535 or a library failure.
std::optional<QByteArray> encodeGif(const QImage& Image, bool WithAlpha);
