// Lines of pixels as the bytes image files store them, and back: R, G, B and, with alpha, A per
// pixel. Internal to the imaging library: included by its sources and its tests only.
#pragma once

#include <QImage>
#include <cstdint>

// Row Y of an ARGB32 or RGB32 image (straight alpha) as bytes; without alpha the alpha is left out.
inline void pixelsToBytes(const QImage& Image, int Y, bool WithAlpha, std::uint8_t* Out) {
  const auto* Row = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
  const int Width = Image.width();
  for (int X = 0; X < Width; ++X) {
    const QRgb P = Row[X];
    *Out++ = std::uint8_t(qRed(P));
    *Out++ = std::uint8_t(qGreen(P));
    *Out++ = std::uint8_t(qBlue(P));
    if (WithAlpha) *Out++ = std::uint8_t(qAlpha(P));
  }
}

// Width pixels of such bytes as ARGB32 pixels; opaque without alpha.
inline void bytesToPixels(const std::uint8_t* Line, int Width, bool WithAlpha, QRgb* Out) {
  for (int X = 0; X < Width; ++X, Line += WithAlpha ? 4 : 3) {
    Out[X] = qRgba(Line[0], Line[1], Line[2], WithAlpha ? Line[3] : 255);
  }
}
