#include "imaging/tga_writer_p.h"

#include <algorithm>

namespace {

constexpr int kMaxSide = 65535;
constexpr int kMaxPacket = 128;

void putWord(QByteArray& Out, int Value) {
  Out.append(char(Value & 0xFF));
  Out.append(char((Value >> 8) & 0xFF));
}

QByteArray header(int Width, int Height, bool WithAlpha, TgaCompression Compression) {
  QByteArray Out;
  Out.append(char(0));                                           // no image id
  Out.append(char(0));                                           // no colour map
  Out.append(char(Compression == TgaCompression::Rle ? 10 : 2));  // true colour, RLE or raw
  Out.append(5, char(0));                                        // no colour map: first entry, length, entry size
  putWord(Out, 0);                                               // x origin
  putWord(Out, 0);                                               // y origin
  putWord(Out, Width);
  putWord(Out, Height);
  Out.append(char(WithAlpha ? 32 : 24));
  Out.append(char((WithAlpha ? 8 : 0) | 0x20));  // alpha bits; rows top to bottom
  return Out;
}

// One pixel in file order: blue, green, red and, with alpha, alpha.
void putPixel(QByteArray& Out, QRgb Pixel, bool WithAlpha) {
  Out.append(char(qBlue(Pixel)));
  Out.append(char(qGreen(Pixel)));
  Out.append(char(qRed(Pixel)));
  if (WithAlpha) Out.append(char(qAlpha(Pixel)));
}

int runLength(const QRgb* Row, int X, int Width) {
  int Length = 1;
  while (X + Length < Width && Length < kMaxPacket && Row[X + Length] == Row[X]) ++Length;
  return Length;
}

// Run-length packets of one row (packets never cross rows): repeated pixels as one run packet,
// the rest as raw packets that stop where a run of at least two begins.
void putRleRow(QByteArray& Out, const QRgb* Row, int Width, bool WithAlpha) {
  int X = 0;
  while (X < Width) {
    const int Run = runLength(Row, X, Width);
    if (Run > 1) {
      Out.append(char(0x80 | (Run - 1)));
      putPixel(Out, Row[X], WithAlpha);
      X += Run;
      continue;
    }
    int Raw = 1;
    while (X + Raw < Width && Raw < kMaxPacket && runLength(Row, X + Raw, Width) == 1) ++Raw;
    Out.append(char(Raw - 1));
    for (int I = 0; I < Raw; ++I) putPixel(Out, Row[X + I], WithAlpha);
    X += Raw;
  }
}

// TGA 2.0 footer: no extension area, no developer directory, then the signature that readers
// (Qt's among them) require.
void putFooter(QByteArray& Out) {
  Out.append(8, char(0));
  Out.append("TRUEVISION-XFILE.", 17);
  Out.append(char(0));
}

}  // namespace

std::optional<QByteArray> encodeTga(const QImage& Image, bool WithAlpha, TgaCompression Compression) {
  if (Image.isNull() || Image.width() > kMaxSide || Image.height() > kMaxSide) return std::nullopt;
  const QImage Pixels = Image.convertToFormat(WithAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  QByteArray Out = header(Pixels.width(), Pixels.height(), WithAlpha, Compression);
  Out.reserve(Out.size() + qsizetype(Pixels.width()) * Pixels.height() * (WithAlpha ? 4 : 3));
  for (int Y = 0; Y < Pixels.height(); ++Y) {
    const auto* Row = reinterpret_cast<const QRgb*>(Pixels.constScanLine(Y));
    if (Compression == TgaCompression::Rle) {
      putRleRow(Out, Row, Pixels.width(), WithAlpha);
    } else {
      std::for_each(Row, Row + Pixels.width(), [&](QRgb Pixel) { putPixel(Out, Pixel, WithAlpha); });
    }
  }
  putFooter(Out);
  return Out;
}
