/*
 * Implements the drawing helpers declared in painting.h: canvas and painter setup, colour
 * interpolation, tileable value noise, per-pixel grain and noise washes, shape paths, soft spots
 * and fitted lettering. TileNoise fills a Period×Period grid with seeded random values; at()
 * blends the four lattice points around a position, wrapping indices modulo Period, and fractal()
 * sums doubling-frequency octaves of it. noiseWash chooses Period so that the lattice spans the
 * image width exactly. Randomness comes from QRandomGenerator seeded by the caller, so equal seeds
 * give equal pixels. wrapped() repeats a drawing at nine offsets so a shape crossing a tile edge
 * reappears on the opposite edge.
 */
#include "painting.h"

#include <QRadialGradient>
#include <cmath>

namespace painting {

QImage canvas(int Width, int Height, const QColor& Color) {
  // In the premultiplied format each colour channel is stored already multiplied by alpha, so no
  // channel may exceed alpha; grain keeps that rule when it clamps.
  QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Color);
  return Image;
}

void prepare(QPainter& Painter) {
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  Painter.setRenderHint(QPainter::TextAntialiasing);
}

QColor mix(const QColor& A, const QColor& B, double T) {
  // Each channel is interpolated separately and rounded, e.g. red 100 to 200 at T 0.25 gives 100 +
  // 100 × 0.25 = 125. T is not clamped here; noiseWash clamps it before calling.
  const auto Lerp = [T](int X, int Y) { return int(std::lround(X + (Y - X) * T)); };
  return QColor(Lerp(A.red(), B.red()), Lerp(A.green(), B.green()), Lerp(A.blue(), B.blue()), Lerp(A.alpha(), B.alpha()));
}

QColor withAlpha(const QColor& Color, int Alpha) {
  QColor Result = Color;
  Result.setAlpha(Alpha);
  return Result;
}

// FValues holds one value per lattice point, Period × Period of them in row-major order, each
// uniform in [0, 1) from generateDouble.
TileNoise::TileNoise(int Period, quint32 Seed) : FPeriod(Period), FValues(std::size_t(Period * Period)) {
  QRandomGenerator Random(Seed);
  for (double& Value : FValues) Value = Random.generateDouble();
}

double TileNoise::at(double X, double Y) const {
  // Wrap maps any cell index, including negative ones, into 0 … Period − 1. With Period 8, index
  // −1 gives ((−1 % 8) + 8) % 8 = 7, so the noise repeats every Period cells.
  const auto Wrap = [this](long V) { return int(((V % FPeriod) + FPeriod) % FPeriod); };
  // floor rather than truncation, so a negative coordinate uses the cell to its left and Fx, Fy
  // stay in [0, 1).
  const long X0 = long(std::floor(X)), Y0 = long(std::floor(Y));
  const double Fx = X - X0, Fy = Y - Y0;
  // The smoothstep 3f² − 2f³ eases the blend so the slope is flat at lattice points, e.g. Fx 0.25
  // gives 0.0625 × 2.5 = 0.15625 and Fx 0.5 gives 0.5.
  const double Sx = Fx * Fx * (3 - 2 * Fx), Sy = Fy * Fy * (3 - 2 * Fy);
  const auto V = [&](long Xi, long Yi) { return FValues[std::size_t(Wrap(Yi) * FPeriod + Wrap(Xi))]; };
  // Bilinear blend: along x on the top and bottom rows, then along y on the return line, so the
  // result stays between the four corner values and within [0, 1).
  const double Top = V(X0, Y0) + (V(X0 + 1, Y0) - V(X0, Y0)) * Sx;
  const double Bottom = V(X0, Y0 + 1) + (V(X0 + 1, Y0 + 1) - V(X0, Y0 + 1)) * Sx;
  return Top + (Bottom - Top) * Sy;
}

double TileNoise::fractal(double X, double Y, int Octaves) const {
  // Weights start at 0.5 and halve, and dividing by their total keeps the sum in 0 … 1: three
  // octaves weigh 0.5, 0.25 and 0.125, total 0.875. Every Scale is a whole number, so each octave
  // also repeats within the base period and the sum still tiles.
  double Sum = 0, Weight = 0.5, Total = 0, Scale = 1;
  for (int I = 0; I < Octaves; ++I) {
    Sum += at(X * Scale, Y * Scale) * Weight;
    Total += Weight;
    Weight *= 0.5;
    Scale *= 2;
  }
  return Sum / Total;
}

void grain(QImage& Image, int Amount, quint32 Seed) {
  QRandomGenerator Random(Seed);
  for (int Y = 0; Y < Image.height(); ++Y) {
    // Reading scan lines as QRgb requires an image with 32 bits per pixel.
    auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
    for (int X = 0; X < Image.width(); ++X) {
      // bounded(2 × Amount + 1) gives 0 … 2 × Amount, so D lies in −Amount … Amount; Amount 6
      // gives −6 … 6.
      const int D = int(Random.bounded(2 * Amount + 1)) - Amount;
      const QRgb P = Row[X];
      // The offset is scaled by alpha because the pixels are premultiplied: with alpha 128 and D
      // 6, 6 × 128 / 255 = 3 in integer division. Clamping to 0 … alpha keeps the pixel valid, and
      // fully transparent pixels stay unchanged.
      const auto C = [D, &P](int V) { return std::clamp(V + D * qAlpha(P) / 255, 0, qAlpha(P)); };
      Row[X] = qRgba(C(qRed(P)), C(qGreen(P)), C(qBlue(P)), qAlpha(P));
    }
  }
}

void noiseWash(QImage& Image, const QColor& Light, const QColor& Dark, double Scale, int Octaves, quint32 Seed,
               double Stretch) {
  // The lattice period divides the tile exactly, so the wash is seamless across the image's edges.
  const int Period = std::max(1, int(std::lround(Image.width() / Scale)));
  const TileNoise Noise(Period, Seed);
  // Cell is the number of pixels per lattice cell. For width 512 and Scale 64, Period is 8 and
  // Cell is 64. For width 438 and Scale 110, Period is lround(3.98) = 4 and Cell is 109.5, so Cell
  // bends slightly away from Scale to fit the width exactly.
  const double Cell = double(Image.width()) / Period;
  shadePixels(Image, [&](int X, int Y) {
    // Dividing Y by Stretch makes the features that many times taller than they are wide.
    const double T = Noise.fractal(X / Cell, Y / Cell / Stretch, Octaves);
    // T × 1.6 − 0.3 raises the contrast: T at or below 0.1875 gives pure Light, T at or above
    // 0.8125 gives pure Dark, and 0.5 stays 0.5.
    return mix(Light, Dark, std::clamp(T * 1.6 - 0.3, 0.0, 1.0)).rgba();
  });
}

void wrapped(QPainter& Painter, const QSize& Tile, const std::function<void()>& Draw) {
  // Offsets −1, 0 and 1 on each axis give nine copies. The save and restore stop the translations
  // from adding up, and copies drawn outside the image are clipped.
  for (int Dy = -1; Dy <= 1; ++Dy) {
    for (int Dx = -1; Dx <= 1; ++Dx) {
      Painter.save();
      Painter.translate(Dx * Tile.width(), Dy * Tile.height());
      Draw();
      Painter.restore();
    }
  }
}

// The outline starts at the bottom point (0.5, 0.95), climbs the left lobe to the dip at (0.5,
// 0.24), and comes back down the right lobe. Control points at −0.02 and 1.02 reach slightly
// outside Box.
QPainterPath heart(const QRectF& Box) {
  const double X = Box.x(), Y = Box.y(), W = Box.width(), H = Box.height();
  QPainterPath Path;
  Path.moveTo(X + W * 0.5, Y + H * 0.95);
  Path.cubicTo(X + W * 0.1, Y + H * 0.68, X - W * 0.02, Y + H * 0.38, X + W * 0.08, Y + H * 0.2);
  Path.cubicTo(X + W * 0.2, Y + H * 0.0, X + W * 0.45, Y + H * 0.02, X + W * 0.5, Y + H * 0.24);
  Path.cubicTo(X + W * 0.55, Y + H * 0.02, X + W * 0.8, Y + H * 0.0, X + W * 0.92, Y + H * 0.2);
  Path.cubicTo(X + W * 1.02, Y + H * 0.38, X + W * 0.9, Y + H * 0.68, X + W * 0.5, Y + H * 0.95);
  Path.closeSubpath();
  return Path;
}

QPainterPath star(const QPointF& Centre, double Outer, double Inner, int Beams, double Turn) {
  QPainterPath Path;
  for (int I = 0; I < 2 * Beams; ++I) {
    // Vertices alternate outer and inner radius, π/Beams apart (36° for 5 beams). The −π/2 puts
    // the first outer point straight up in y-down coordinates, and Turn is in radians.
    const double A = Turn - M_PI / 2 + I * M_PI / Beams;
    const double R = I % 2 ? Inner : Outer;
    const QPointF P = Centre + QPointF(std::cos(A) * R, std::sin(A) * R);
    // The first vertex starts the subpath; every later one extends it.
    I ? Path.lineTo(P) : Path.moveTo(P);
  }
  Path.closeSubpath();
  return Path;
}

QPainterPath snowflake(const QPointF& Centre, double Radius, double Width) {
  QPainterPath Arm;
  // An arm is a bar from the centre up to Radius. Each pass adds two twigs 0.3 × Radius long,
  // tilted ±45°, at 45 % and 70 % of the way out.
  Arm.addRect(QRectF(-Width / 2, -Radius, Width, Radius));
  for (double T : {0.45, 0.7}) {
    QPainterPath Twig;
    Twig.addRect(QRectF(-Width / 2, -Radius * 0.3, Width, Radius * 0.3));
    for (double Side : {-1.0, 1.0}) {
      Arm.addPath(QTransform().translate(0, -Radius * T).rotate(Side * 45).map(Twig));
    }
  }
  QPainterPath Flake;
  // Six arms 60° apart overlap at the centre. WindingFill followed by simplified() merges them
  // into a single outline, where odd-even filling would cut holes in the overlaps.
  for (int I = 0; I < 6; ++I) Flake.addPath(QTransform().translate(Centre.x(), Centre.y()).rotate(60 * I).map(Arm));
  Flake.setFillRule(Qt::WindingFill);
  return Flake.simplified();
}

QPainterPath cloud(const QRectF& Box) {
  QPainterPath Path;
  const double W = Box.width(), H = Box.height();
  // Puffs are rectangles in fractions of Box; for a 100 × 50 Box at the origin, the first ellipse
  // is (0, 17.5, 40, 27.5). Overlaps are merged the same way as in snowflake.
  const QRectF Puffs[] = {{0.0, 0.35, 0.4, 0.55}, {0.2, 0.1, 0.4, 0.6}, {0.45, 0.0, 0.38, 0.62},
                          {0.62, 0.3, 0.38, 0.55}, {0.15, 0.45, 0.7, 0.5}};
  for (const QRectF& P : Puffs) Path.addEllipse(QRectF(Box.x() + P.x() * W, Box.y() + P.y() * H, P.width() * W, P.height() * H));
  Path.setFillRule(Qt::WindingFill);
  return Path.simplified();
}

void softSpot(QPainter& Painter, const QPointF& Centre, double Radius, const QColor& Colour) {
  QRadialGradient Gradient(Centre, Radius);
  Gradient.setColorAt(0, Colour);
  // Alpha halves at 60 % of the radius and reaches zero at the edge.
  Gradient.setColorAt(0.6, withAlpha(Colour, Colour.alpha() / 2));
  Gradient.setColorAt(1, withAlpha(Colour, 0));
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Gradient);
  Painter.drawEllipse(Centre, Radius, Radius);
}

QPainterPath fittedText(const QString& Text, const QFont& Font, const QRectF& Box) {
  QPainterPath Path;
  const QStringList Lines = Text.split(u'\n');
  const QFontMetricsF Metrics(Font);
  for (int I = 0; I < Lines.size(); ++I) {
    const double Width = Metrics.horizontalAdvance(Lines[I]);
    // Each line is centred on x = 0 by its own advance and placed one lineSpacing below the
    // previous one.
    Path.addText(-Width / 2, I * Metrics.lineSpacing(), Font, Lines[I]);
  }
  const QRectF Bounds = Path.boundingRect();
  // Empty or blank text has empty bounds and is returned unscaled, which avoids dividing by a zero
  // width or height.
  if (Bounds.isEmpty()) return Path;
  // The smaller ratio makes the text fit both ways without distortion: bounds of 200 × 50 in a 100
  // × 100 Box give min(0.5, 2) = 0.5.
  const double Scale = std::min(Box.width() / Bounds.width(), Box.height() / Bounds.height());
  QTransform Fit;
  // The transforms act on points in reverse order: first the bounds centre moves to the origin,
  // then the path is scaled, then it moves to the centre of Box.
  Fit.translate(Box.center().x(), Box.center().y());
  Fit.scale(Scale, Scale);
  Fit.translate(-Bounds.center().x(), -Bounds.center().y());
  return Fit.map(Path);
}

}  // namespace painting
