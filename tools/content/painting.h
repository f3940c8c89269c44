// Drawing helpers shared by the makers of pictures: seeded randomness, tileable noise, soft shapes
// and colour mixing. Everything is deterministic for a given seed.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <functional>

namespace painting {

// An image of that size filled with Color (ARGB32 premultiplied, ready for QPainter).
QImage canvas(int Width, int Height, const QColor& Color = Qt::transparent);
// A QPainter with antialiasing and smooth pixmap transforms.
void prepare(QPainter& Painter);

QColor mix(const QColor& A, const QColor& B, double T);
QColor withAlpha(const QColor& Color, int Alpha);

// Value noise that repeats every Period lattice cells (so a tile made of it is seamless), 0 … 1.
class TileNoise {
 public:
  TileNoise(int Period, quint32 Seed);
  double at(double X, double Y) const;  // X, Y in lattice cells
  // Octaves of the noise, each at twice the frequency and half the weight.
  double fractal(double X, double Y, int Octaves) const;

 private:
  int FPeriod;
  std::vector<double> FValues;
};

// Sets every pixel of Image (32 bits a pixel) to Shade(X, Y), a QRgb.
template <class Shader>
void shadePixels(QImage& Image, Shader&& Shade) {
  for (int Y = 0; Y < Image.height(); ++Y) {
    auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
    for (int X = 0; X < Image.width(); ++X) Row[X] = Shade(X, Y);
  }
}

// Adds grain: every pixel's lightness moves by up to ±Amount (0 … 255), seeded.
void grain(QImage& Image, int Amount, quint32 Seed);
// Multiplies the image by a noise field mixing Light and Dark (paper, stone, wood).
void noiseWash(QImage& Image, const QColor& Light, const QColor& Dark, double Scale, int Octaves, quint32 Seed,
               double Stretch = 1);
// Calls Draw at the 9 offsets that make a drawing wrap around a tile of that size.
void wrapped(QPainter& Painter, const QSize& Tile, const std::function<void()>& Draw);

// Shapes in a box.
QPainterPath heart(const QRectF& Box);
QPainterPath star(const QPointF& Centre, double Outer, double Inner, int Beams, double Turn = 0);
QPainterPath snowflake(const QPointF& Centre, double Radius, double Width);
QPainterPath cloud(const QRectF& Box);
// A soft round spot: Colour in the middle fading to transparent.
void softSpot(QPainter& Painter, const QPointF& Centre, double Radius, const QColor& Colour);

// Text drawn as a path (used for lettering): the font's outline of Text centred in Box, scaled to fit.
QPainterPath fittedText(const QString& Text, const QFont& Font, const QRectF& Box);

}  // namespace painting
