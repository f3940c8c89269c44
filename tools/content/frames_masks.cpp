// Frames, masks and the old-photo masks, drawn by our code. A full frame is a picture with a window cut
// by mask A and an outline cut by mask B; an extended frame is one border strip that the frame class
// tiles and mitres. Definitions are written by the frame class itself.
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <cmath>

#include "content_context.h"
#include "imaging/frame_bitmap.h"
#include "painting.h"
#include "sample_card.h"
#include "storage/son.h"

using namespace painting;

namespace {

// Every full-frame picture, both of its masks and every mask in makeMasks are drawn at this 800 ×
// 600 size. fullThumbnail and softened also scale to kW × kH, so the masks line up pixel for pixel
// with the picture.
constexpr int kW = 800, kH = 600;

// ---- materials of a frame picture ----

using Material = std::function<void(QImage&, quint32)>;

// A Material paints the whole kW × kH image from a seed. solid hands noiseWash the colour, a mix
// of it with black at 0.12, and the seed.
Material solid(QColor Colour) {
  return [=](QImage& Image, quint32 Seed) {
    noiseWash(Image, Colour, mix(Colour, Qt::black, 0.12), 100, 3, Seed);
  };
}

// The gradient axis runs from (0, 0) to (240, 600), since kW × 0.3 is 240, and ReflectSpread
// mirrors it past those ends. The stops go light to dark at 0.45 and lift again at 0.55, which
// leaves a bright band just after the darkest line. The painter is ended before grain works on the
// same image, so the fill is complete first.
Material metal(QColor Light, QColor Dark) {
  return [=](QImage& Image, quint32 Seed) {
    QPainter Painter(&Image);
    QLinearGradient G(0, 0, kW * 0.3, kH);
    G.setSpread(QGradient::ReflectSpread);
    G.setColorAt(0, Light);
    G.setColorAt(0.45, Dark);
    G.setColorAt(0.55, mix(Light, Dark, 0.3));
    G.setColorAt(1, Light);
    Painter.fillRect(Image.rect(), G);
    Painter.end();
    grain(Image, 4, Seed);
  };
}

// The noise is read at X / 400 and Y / 40, so it changes slowly along X and the bands run
// horizontally. The blend weight 0.2 + 0.7 × |sin| stays between 0.2 and 0.9, so neither pure
// Light nor pure Dark appears. For example, Y = 0 with N = 0 gives a weight of 0.2.
Material wood(QColor Light, QColor Dark) {
  return [=](QImage& Image, quint32 Seed) {
    const TileNoise Noise(8, Seed);
    shadePixels(Image, [&](int X, int Y) {
      const double N = Noise.fractal(X / 400.0, Y / 40.0, 4);
      return mix(Light, Dark, 0.2 + 0.7 * std::abs(std::sin((Y / 30.0 + N * 5)))).rgba();
    });
  };
}

// Motifs sit in rows Size × 1.3 apart, and every other row is shifted by Size × 0.6. With Size 38,
// the row at Y 19 has int(19 / 38) = 0 and no shift, while the row at Y 68.4 has int = 1 and
// shifts by 22.8. Each motif turns by a random angle in [−20, 20) degrees, and the generator is
// seeded so one seed always gives one layout.
Material pattern(QColor Base, QColor Motif, QPainterPath (*Shape)(const QPointF&, double, double), double Size) {
  return [=](QImage& Image, quint32 Seed) {
    Image.fill(Base);
    QPainter Painter(&Image);
    prepare(Painter);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Motif);
    QRandomGenerator Random(Seed);
    for (double Y = Size / 2; Y < kH; Y += Size * 1.3) {
      for (double X = Size / 2 + (int(Y / Size) % 2) * Size * 0.6; X < kW; X += Size * 1.3) {
        Painter.drawPath(Shape(QPointF(X, Y), Size, Random.bounded(40.0) - 20));
      }
    }
  };
}

// These helpers match pattern's Shape pointer: centre, size and turn in degrees. heartAt builds a
// heart in an S × S box around the origin, then rotates it there and moves it to C.
QPainterPath heartAt(const QPointF& C, double S, double Turn) {
  return QTransform().translate(C.x(), C.y()).rotate(Turn).map(heart(QRectF(-S / 2, -S / 2, S, S)));
}
// The star gets outer radius S / 2 and inner radius S / 4.5, and the turn is converted to radians
// for star.
QPainterPath starAt(const QPointF& C, double S, double Turn) { return star(C, S / 2, S / 4.5, 5, Turn * M_PI / 180); }
QPainterPath flakeAt(const QPointF& C, double S, double Turn) {
  return QTransform().translate(C.x(), C.y()).rotate(Turn).map(snowflake({0, 0}, S / 2, S / 12));
}
// A circle looks the same at any turn, so the angle is ignored; the radius is S / 3.
QPainterPath dotAt(const QPointF& C, double S, double) {
  QPainterPath P;
  P.addEllipse(C, S / 3, S / 3);
  return P;
}

// ---- windows and outlines ----

QPainterPath rectPath(const QRectF& R, double Radius = 0) {
  // A radius of 0 or less gives a sharp rectangle; a positive radius rounds every corner by the
  // same amount on both axes.
  QPainterPath P;
  Radius > 0 ? P.addRoundedRect(R, Radius, Radius) : P.addRect(R);
  return P;
}
QPainterPath ovalPath(const QRectF& R) {
  QPainterPath P;
  P.addEllipse(R);
  return P;
}
QPainterPath archPath(const QRectF& R) {
  // The path starts at the bottom left and climbs to top + width / 2. It then sweeps 180° over the
  // top through a width × width square and comes down the right side. It needs a height of at
  // least width / 2: kInner is 620 × 440, so the arc's centre line sits at y 390.
  QPainterPath P;
  P.moveTo(R.left(), R.bottom());
  P.lineTo(R.left(), R.top() + R.width() / 2);
  P.arcTo(QRectF(R.left(), R.top(), R.width(), R.width()), 180, -180);
  P.lineTo(R.right(), R.bottom());
  P.closeSubpath();
  return P;
}
// A rectangle with round bites along its edges (stamp) or bumps (scallops).
QPainterPath edgedRect(const QRectF& R, double Radius, bool Bites) {
  // Circles of Radius sit every 2.4 × Radius along all four edges, starting at the corners; with
  // radius 14 the step is 33.6. Bites subtracts them from the full rectangle. Bumps unite them,
  // clipped to R, with R shrunk by Radius on each side, so the bumps end exactly on R's edge. The
  // +1 lets a circle fall on the far edge.
  QPainterPath Base = rectPath(Bites ? R : R.adjusted(Radius, Radius, -Radius, -Radius));
  QPainterPath Circles;
  const double Step = Radius * 2.4;
  for (double X = R.left(); X <= R.right() + 1; X += Step) {
    Circles.addEllipse(QPointF(X, R.top()), Radius, Radius);
    Circles.addEllipse(QPointF(X, R.bottom()), Radius, Radius);
  }
  for (double Y = R.top(); Y <= R.bottom() + 1; Y += Step) {
    Circles.addEllipse(QPointF(R.left(), Y), Radius, Radius);
    Circles.addEllipse(QPointF(R.right(), Y), Radius, Radius);
  }
  return Bites ? Base.subtracted(Circles) : Base.united(Circles.intersected(rectPath(R)));
}

QImage maskOf(const QPainterPath& Keep, bool Inverted) {
  // When inverted, the shape is black on white; the window mask A uses this. Otherwise the shape
  // is white on black; outlines and makeMasks use this. Pixels that are white are kept.
  QImage Image = canvas(kW, kH, Inverted ? Qt::white : Qt::black);
  QPainter Painter(&Image);
  prepare(Painter);
  Painter.fillPath(Keep, Inverted ? Qt::black : Qt::white);
  return Image;
}

struct FullFrame {
  // Group and Name become the folder and file names under Frame/. Window is the see-through area,
  // and its bounding box becomes the frame rect. Decorate is drawn on top of the material before
  // the masks are made; it gets only the painter, so recipes repeat their window path inside the
  // lambda.
  const char* Group;
  const char* Name;
  Material Paint;
  QPainterPath Window;
  QPainterPath Outline = {};  // empty: the whole rectangle
  std::function<void(QPainter&)> Decorate = {};
};

// kInner spans 90–710 × 80–520, and kWide spans 60–740 × 55–545.
const QRectF kInner(90, 80, kW - 180, kH - 160);
const QRectF kWide(60, 55, kW - 120, kH - 110);

void bead(QPainter& Painter, const QPainterPath& Along, QColor Colour, int Count, double Radius) {
  Painter.setPen(Qt::NoPen);
  // The beads sit at percent I / Count, from 0 up to (Count − 1) / Count, so on a closed path the
  // last bead does not land on the first. The highlight centre is moved up and left by Radius / 3
  // and is mixed 0.7 toward white.
  for (int I = 0; I < Count; ++I) {
    const QPointF P = Along.pointAtPercent(double(I) / Count);
    QRadialGradient G(P - QPointF(Radius / 3, Radius / 3), Radius * 1.4);
    G.setColorAt(0, mix(Colour, Qt::white, 0.7));
    G.setColorAt(1, Colour);
    Painter.setBrush(G);
    Painter.drawEllipse(P, Radius, Radius);
  }
}

void innerLine(QPainter& Painter, const QPainterPath& Window, QColor Colour, double Width, double Grow) {
  Painter.setPen(QPen(Colour, Width));
  Painter.setBrush(Qt::NoBrush);
  // The window is scaled about its bounding-box centre so that it grows by Grow pixels in width
  // and height, Grow / 2 on each side. For kInner, 620 wide with Grow 16, the scale is 1 + 16 /
  // 620, giving a 636-wide line that sits 8 px outside each edge.
  const QRectF B = Window.boundingRect();
  QTransform T;
  T.translate(B.center().x(), B.center().y()).scale(1 + Grow / B.width(), 1 + Grow / B.height()).translate(-B.center().x(), -B.center().y());
  Painter.drawPath(T.map(Window));
}

void filmHoles(QPainter& Painter) {
  // The holes are 26 × 30 rounded slots every 50 px starting at x 20. One row is 22 px from the
  // top and the other is 22 px above the bottom, at kH − 52.
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor(245, 245, 240));
  for (double X = 20; X < kW; X += 50) {
    Painter.drawRoundedRect(QRectF(X, 22, 26, 30), 5, 5);
    Painter.drawRoundedRect(QRectF(X, kH - 52, 26, 30), 5, 5);
  }
}

std::vector<FullFrame> fullFrames() {
  // Order matters. A reduced build writes only the first two frames, and each seed is 3000 plus
  // the index, so inserting an entry changes the seeds of every frame after it.
  const QColor Gold(212, 170, 70), Cream(252, 248, 236);
  std::vector<FullFrame> Frames = {
      {"Classic", "GoldRect", metal(QColor(255, 236, 160), QColor(160, 110, 30)), rectPath(kInner), {},
       [=](QPainter& P) { innerLine(P, rectPath(kInner), QColor(120, 80, 20), 4, 16); }},
      {"Classic", "GoldOval", metal(QColor(255, 236, 160), QColor(160, 110, 30)), ovalPath(kWide), {},
       [=](QPainter& P) { innerLine(P, ovalPath(kWide), QColor(255, 246, 200), 5, 14); }},
      {"Classic", "SilverRect", metal(QColor(250, 250, 252), QColor(130, 134, 146)), rectPath(kInner, 20)},
      {"Classic", "SilverArch", metal(QColor(250, 250, 252), QColor(130, 134, 146)), archPath(kInner)},
      {"Classic", "WoodLight", wood(QColor(230, 190, 140), QColor(160, 104, 60)), rectPath(kInner),
       {}, [=](QPainter& P) { innerLine(P, rectPath(kInner), QColor(90, 50, 20, 160), 6, 10); }},
      {"Classic", "WoodDark", wood(QColor(130, 80, 50), QColor(60, 30, 16)), rectPath(kInner),
       {}, [=](QPainter& P) { innerLine(P, rectPath(kInner), Gold, 5, 12); }},
      {"Classic", "Passepartout", solid(Cream), rectPath(QRectF(120, 100, kW - 240, kH - 200)), {},
       [=](QPainter& P) { innerLine(P, rectPath(QRectF(120, 100, kW - 240, kH - 200)), QColor(180, 170, 150), 2, 22); }},
      {"Classic", "BlackGallery", solid(QColor(34, 34, 38)), rectPath(QRectF(110, 95, kW - 220, kH - 190)), {},
       [=](QPainter& P) { innerLine(P, rectPath(QRectF(110, 95, kW - 220, kH - 190)), QColor(240, 240, 240), 3, 18); }},
      {"Photo", "Instant", solid(QColor(252, 252, 250)), rectPath(QRectF(50, 40, kW - 100, kH - 170)), {}},
      {"Photo", "Film", solid(QColor(24, 24, 26)), rectPath(QRectF(40, 80, kW - 80, kH - 160), 8), {}, filmHoles},
      {"Photo", "Stamp", solid(QColor(250, 248, 242)), rectPath(QRectF(60, 60, kW - 120, kH - 120)),
       edgedRect(QRectF(14, 14, kW - 28, kH - 28), 14, true)},
      {"Photo", "Scallops", solid(QColor(255, 236, 242)), rectPath(kInner, 10), edgedRect(QRectF(20, 20, kW - 40, kH - 40), 20, false)},
      {"Photo", "Rounded", solid(QColor(250, 250, 250)), rectPath(kInner, 40), rectPath(QRectF(0, 0, kW, kH), 60)},
      {"Photo", "Vintage", solid(QColor(236, 220, 190)), ovalPath(QRectF(110, 70, kW - 220, kH - 140)), rectPath(QRectF(0, 0, kW, kH), 30),
       [=](QPainter& P) { innerLine(P, ovalPath(QRectF(110, 70, kW - 220, kH - 140)), QColor(150, 110, 70), 3, 24); }},
      {"Love", "HeartWindow", pattern(QColor(255, 228, 236), QColor(246, 150, 176), heartAt, 38), heart(QRectF(170, 60, kW - 340, kH - 100)), {},
       [=](QPainter& P) { innerLine(P, heart(QRectF(170, 60, kW - 340, kH - 100)), Qt::white, 8, 20); }},
      {"Love", "Hearts", pattern(QColor(180, 20, 50), QColor(240, 90, 120), heartAt, 34), rectPath(kInner, 24)},
      {"Love", "PearlOval", solid(QColor(252, 240, 244)), ovalPath(kWide), {},
       [=](QPainter& P) { bead(P, ovalPath(kWide.adjusted(-18, -18, 18, 18)), QColor(236, 226, 232), 70, 9); }},
      {"Love", "Lace", solid(Qt::white), ovalPath(QRectF(130, 90, kW - 260, kH - 180)), edgedRect(QRectF(18, 18, kW - 36, kH - 36), 18, false),
       [=](QPainter& P) {
         // The lace is outlined rings of radius 9, every 30 px, on rows 48 px inside the top and
         // bottom edges.
         P.setPen(QPen(QColor(236, 200, 210), 2));
         P.setBrush(Qt::NoBrush);
         for (double X = 40; X < kW - 20; X += 30) {
           P.drawEllipse(QPointF(X, 48), 9, 9);
           P.drawEllipse(QPointF(X, kH - 48), 9, 9);
         }
       }},
      {"Holidays", "Stars", pattern(QColor(18, 30, 80), QColor(250, 214, 90), starAt, 36), rectPath(kInner, 12)},
      {"Holidays", "Snow", pattern(QColor(60, 120, 200), QColor(255, 255, 255), flakeAt, 44), ovalPath(kWide)},
      {"Holidays", "Confetti", pattern(QColor(255, 250, 240), QColor(240, 110, 130), dotAt, 30), rectPath(kInner, 30)},
      {"Holidays", "Christmas", solid(QColor(160, 24, 36)), rectPath(kInner, 16), {},
       [=](QPainter& P) { bead(P, rectPath(kInner.adjusted(-30, -30, 30, 30), 30), Gold, 60, 8); }},
      {"Holidays", "Spring", pattern(QColor(236, 250, 228), QColor(140, 200, 110), dotAt, 28), archPath(kInner)},
      {"Holidays", "Defender", solid(QColor(70, 90, 60)), rectPath(kInner), {},
       [=](QPainter& P) {
         // Four red five-pointed stars are drawn, each 45 px in from the side and 40 px in from
         // the top or bottom corner.
         P.setPen(Qt::NoPen);
         P.setBrush(QColor(220, 50, 40));
         for (const QPointF C : {QPointF(45, 40), QPointF(kW - 45, 40), QPointF(45, kH - 40), QPointF(kW - 45, kH - 40)}) P.drawPath(star(C, 30, 12, 5));
       }},
      {"Kids", "Circle", pattern(QColor(200, 236, 255), QColor(255, 255, 255), dotAt, 40), ovalPath(QRectF(kW / 2 - 230, kH / 2 - 230, 460, 460))},
      {"Kids", "Crayon", pattern(QColor(255, 246, 200), QColor(250, 160, 60), starAt, 30), rectPath(kInner, 50)},
      {"Kids", "Cloud", solid(QColor(170, 215, 250)), cloud(QRectF(90, 60, kW - 180, kH - 120))},
  };
  return Frames;
}

// A strip of moulding: its top edge is the frame's outer edge.
struct ExtFrame {
  const char* Name;
  // Profile needs at least two colours, because extStrip reads front() and places its stops at I /
  // (size − 1).
  std::vector<QColor> Profile;  // colours from the outer edge inwards
  Material Texture = {};
};

const std::vector<ExtFrame>& extFrames() {
  // The list is built once on the first call and handed out by reference. makeFrames writes only
  // the first entry in a reduced build, because count is called with 1.
  static const std::vector<ExtFrame> Frames = {
      {"GoldMoulding", {QColor(120, 80, 20), QColor(255, 236, 160), QColor(200, 150, 50), QColor(255, 246, 200), QColor(150, 100, 30)}},
      {"SilverMoulding", {QColor(90, 94, 104), QColor(250, 250, 252), QColor(170, 176, 188), QColor(230, 232, 240), QColor(100, 104, 116)}},
      {"Oak", {QColor(90, 56, 30), QColor(190, 140, 90), QColor(160, 110, 66), QColor(120, 80, 46)}, wood(QColor(210, 160, 110), QColor(130, 84, 50))},
      {"Walnut", {QColor(50, 28, 16), QColor(110, 70, 44), QColor(80, 50, 30)}, wood(QColor(120, 76, 48), QColor(60, 34, 20))},
      {"BlackLacquer", {QColor(10, 10, 12), QColor(70, 70, 76), QColor(20, 20, 24), QColor(40, 40, 44)}},
      {"WhiteModern", {QColor(200, 200, 204), QColor(255, 255, 255), QColor(240, 240, 242), QColor(220, 220, 224)}},
      {"RedVelvet", {QColor(90, 10, 20), QColor(200, 40, 60), QColor(150, 20, 40), QColor(240, 200, 120)}},
      {"NavyGold", {QColor(10, 20, 60), QColor(40, 60, 130), QColor(20, 36, 90), QColor(230, 190, 90)}},
      {"Mint", {QColor(60, 140, 110), QColor(170, 230, 200), QColor(120, 200, 170), QColor(255, 255, 255)}},
      {"Pink", {QColor(190, 80, 120), QColor(255, 200, 220), QColor(240, 150, 180), QColor(255, 240, 245)}},
      {"Bamboo", {QColor(120, 130, 50), QColor(220, 210, 130), QColor(180, 170, 90), QColor(140, 140, 60)}},
  };
  return Frames;
}

QImage extStrip(const ExtFrame& Frame, quint32 Seed) {
  // A textured strip lays the profile gradient over the material at alpha 140, so the texture
  // shows through. An untextured strip is filled with the first colour and then covered by an
  // opaque gradient. The stops run top to bottom, outer edge first; five colours give stops at 0,
  // 0.25, 0.5, 0.75 and 1. The bottom 6 rows get a dark band, and the result drops alpha as RGB32.
  QImage Image = canvas(256, 256);
  if (Frame.Texture) {
    Frame.Texture(Image, Seed);
  } else {
    Image.fill(Frame.Profile.front());
  }
  QPainter Painter(&Image);
  QLinearGradient G(0, 0, 0, 256);
  for (std::size_t I = 0; I < Frame.Profile.size(); ++I) {
    G.setColorAt(double(I) / double(Frame.Profile.size() - 1), withAlpha(Frame.Profile[I], Frame.Texture ? 140 : 255));
  }
  Painter.fillRect(Image.rect(), G);
  Painter.fillRect(QRectF(0, 250, 256, 6), QColor(0, 0, 0, 90));  // the inner lip
  return Image.convertToFormat(QImage::Format_RGB32);
}

// The sample photo, ready to take a frame with transparent outer edges.
QImage samplePhoto(int W, int H) { return sampleLandscape(W, H).convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// The thumbnail shows the frame on the sample photo as the frame class combines them.
QImage fullThumbnail(const QImage& Picture, const QImage& MaskA, const QImage& MaskB) {
  // Per pixel, Alpha is the smaller of the grey values of A and B. The frame shows only where both
  // masks are white: outside the window and inside the outline. The colour blends from photo to
  // frame by Alpha, and the pixel's alpha is the outline value. A pixel inside the window (A = 0)
  // keeps the photo, fully opaque. A pixel outside the outline (B = 0) becomes transparent, stored
  // premultiplied to match Result.
  QImage Result = samplePhoto(kW, kH);
  // The picture is converted so that each of its scanlines can be read as QRgb.
  QImage Frame = Picture.convertToFormat(QImage::Format_ARGB32);
  for (int Y = 0; Y < kH; ++Y) {
    auto* F = reinterpret_cast<QRgb*>(Frame.scanLine(Y));
    auto* R = reinterpret_cast<QRgb*>(Result.scanLine(Y));
    const auto* A = reinterpret_cast<const QRgb*>(MaskA.constScanLine(Y));
    const auto* B = reinterpret_cast<const QRgb*>(MaskB.constScanLine(Y));
    for (int X = 0; X < kW; ++X) {
      const int Outline = qGray(B[X]);
      const int Alpha = std::min(qGray(A[X]), Outline);
      const QColor Mixed = mix(QColor::fromRgba(R[X]), QColor(F[X]), Alpha / 255.0);
      R[X] = qPremultiply(qRgba(Mixed.red(), Mixed.green(), Mixed.blue(), Outline));
    }
  }
  // 320 × 240 keeps the 4:3 shape of 800 × 600.
  return Result.scaled(320, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage extThumbnail(const QImage& Strip) {
  // Each side is drawn in a rotated frame whose top edge is that side of the photo. The centre is
  // at 160, 120; vertical sides have length 240 and sit 160 from the centre. The trapezoid clip
  // cuts 45° mitres at both ends. The 30 × 30 tiles repeat along the side with the strip's outer
  // edge facing out.
  QImage Result = samplePhoto(320, 240);
  QPainter Painter(&Result);
  prepare(Painter);
  const int P = 30;
  const QImage Tile = Strip.scaled(P, P, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  for (int Side = 0; Side < 4; ++Side) {
    Painter.save();
    const bool Horizontal = Side % 2 == 0;
    const int Length = Horizontal ? 320 : 240;
    Painter.translate(160, 120);
    Painter.rotate(90 * Side);
    Painter.translate(-Length / 2.0, -(Horizontal ? 120 : 160));
    QPainterPath Trapezoid;
    Trapezoid.moveTo(0, 0);
    Trapezoid.lineTo(Length, 0);
    Trapezoid.lineTo(Length - P, P);
    Trapezoid.lineTo(P, P);
    Trapezoid.closeSubpath();
    Painter.setClipPath(Trapezoid);
    for (int X = 0; X < Length; X += P) Painter.drawImage(X, 0, Tile);
    Painter.restore();
  }
  return Result;
}

// Writes the definition through the frame class: images by their own names (".frame"/".mask").
bool saveDefinition(TGR32_FrameBitmap& Frame, const QString& File) {
  // Both folders are set to the definition's own folder with a trailing slash. The result reports
  // only whether the document was saved.
  TGR32_SaveProperty Props;
  Props.GenerationName = false;
  Props.OnlyName = true;
  Props.DataFolder = Props.WorkFolder = QFileInfo(File).path() + u'/';
  vyx::SonDocument Document;
  Document.root().setName(QStringLiteral("TGR32_FrameBitmap"));
  Frame.SaveSonTags(&Document.root(), Props);
  return Document.saveTo(File);
}

void writeFull(ContentContext& Context, const FullFrame& Recipe, quint32 Seed) {
  // The order of steps matters. The picture is painted and then decorated, and the masks come from
  // the recipe paths. All three images are staged before the definition refers to their staged
  // paths, and the thumbnail is made last from the same images. The picture is saved as RGB32,
  // with no alpha.
  const QString Folder = QStringLiteral("Frame/%1/").arg(QString::fromLatin1(Recipe.Group));
  const QString Name = QString::fromLatin1(Recipe.Name);
  QImage Picture = canvas(kW, kH);
  Recipe.Paint(Picture, Seed);
  if (Recipe.Decorate) {
    QPainter Painter(&Picture);
    prepare(Painter);
    Recipe.Decorate(Painter);
  }
  const QImage MaskA = maskOf(Recipe.Window, true);
  // An empty Outline gives an all-white mask B, so the whole rectangle is kept and the thumbnail
  // is opaque everywhere.
  const QImage MaskB = Recipe.Outline.isEmpty() ? canvas(kW, kH, Qt::white) : maskOf(Recipe.Outline, false);
  Context.saveImage(Picture.convertToFormat(QImage::Format_RGB32), Folder + Name + ".frame", 90);
  Context.saveImage(MaskA, Folder + Name + "Window.mask", 95);
  Context.saveImage(MaskB, Folder + Name + "Outline.mask", 95);
  TGR32_FrameBitmap Frame(nullptr);
  Frame.SetEnable(true);
  Frame.SetTypes(fbtFull);
  const QRectF W = Recipe.Window.boundingRect();
  // The window's box is stored as fractions of the picture. For kInner this is 90 / 800 = 0.1125,
  // 80 / 600 ≈ 0.133, 710 / 800 = 0.8875 and 520 / 600 ≈ 0.867.
  Frame.SetRect({float(W.left() / kW), float(W.top() / kH), float(W.right() / kW), float(W.bottom() / kH)});
  Frame.Frame().SetName(Context.stagePath(Folder + Name + ".frame"));
  Frame.MaskA().SetName(Context.stagePath(Folder + Name + "Window.mask"));
  Frame.MaskB().SetName(Context.stagePath(Folder + Name + "Outline.mask"));
  if (!saveDefinition(Frame, Context.stagePath(Folder + Name + ".son"))) Context.fail(QStringLiteral("cannot write frame %1").arg(Name));
  Context.saveImage(fullThumbnail(Picture, MaskA, MaskB), Folder + Name + ".son.png");
}

void writeExt(ContentContext& Context, const ExtFrame& Recipe, quint32 Seed) {
  // Every moulding goes into the Moulding group registered in kFrameGroups. It has only a frame
  // image, with no masks.
  const QString Folder = QStringLiteral("Frame/Moulding/");
  const QString Name = QString::fromLatin1(Recipe.Name);
  const QImage Strip = extStrip(Recipe, Seed);
  Context.saveImage(Strip, Folder + Name + ".frame", 92);
  TGR32_FrameBitmap Frame(nullptr);
  Frame.SetEnable(true);
  Frame.SetTypes(fbtExt);
  Frame.SetSize(8);
  Frame.Frame().SetName(Context.stagePath(Folder + Name + ".frame"));
  if (!saveDefinition(Frame, Context.stagePath(Folder + Name + ".son"))) Context.fail(QStringLiteral("cannot write frame %1").arg(Name));
  Context.saveImage(extThumbnail(Strip), Folder + Name + ".son.png");
}

// ---- masks ----

struct MaskRecipe {
  const char* Group;
  const char* Name;
  QPainterPath Shape;
  double Soft = 0;  // blur radius in pixels
};

QPainterPath tornPaper(const QRectF& R, quint32 Seed) {
  // Each edge of R is split into 40 steps, and each point is pushed along the edge's normal by a
  // random offset in [−12, 12). Only the first edge starts at I = 0, with moveTo; the others start
  // at 1, so no corner is added twice. closeSubpath joins the last point back to the first.
  // Different seeds (31, 37, 47) give different tears.
  QRandomGenerator Random(Seed);
  QPainterPath P;
  const auto Edge = [&](QPointF A, QPointF B, bool First) {
    const int Steps = 40;
    for (int I = First ? 0 : 1; I <= Steps; ++I) {
      const QPointF Q = A + (B - A) * (double(I) / Steps);
      const QPointF N(-(B - A).y(), (B - A).x());
      const QPointF J = Q + N / std::hypot(N.x(), N.y()) * (Random.bounded(24.0) - 12);
      I == 0 ? P.moveTo(J) : P.lineTo(J);
    }
  };
  Edge(R.topLeft(), R.topRight(), true);
  Edge(R.topRight(), R.bottomRight(), false);
  Edge(R.bottomRight(), R.bottomLeft(), false);
  Edge(R.bottomLeft(), R.topLeft(), false);
  P.closeSubpath();
  return P;
}

QPainterPath brushStroke(quint32 Seed) {
  // 26 rounded bars are stacked every 14 px from about y 120. Each bar is 22–38 px tall, so
  // neighbours overlap. The left ends fall in 60–120 and the right ends in kW − 120 to kW − 60.
  // WindingFill followed by simplified merges the overlaps into one solid outline instead of
  // letting them cancel out.
  QRandomGenerator Random(Seed);
  QPainterPath P;
  for (int I = 0; I < 26; ++I) {
    const double Y = 120 + I * 14 + Random.bounded(10.0);
    const double X0 = 60 + Random.bounded(60.0), X1 = kW - 60 - Random.bounded(60.0);
    P.addRoundedRect(QRectF(X0, Y, X1 - X0, 22 + Random.bounded(16.0)), 11, 11);
  }
  P.setFillRule(Qt::WindingFill);
  return P.simplified();
}

QPainterPath puzzle(const QRectF& R) {
  // K is 14 % of the height; for 460 × 340, K = 47.6. Circles of radius K centred K / 2 outside
  // the top and right edges add knobs. Circles centred K / 2 outside the bottom and left edges cut
  // sockets K / 2 deep.
  QPainterPath P = rectPath(R);
  const double K = R.height() * 0.14;
  P = P.united(ovalPath(QRectF(R.center().x() - K, R.top() - K * 1.5, 2 * K, 2 * K)));
  P = P.united(ovalPath(QRectF(R.right() - K * 0.5, R.center().y() - K, 2 * K, 2 * K)));
  P = P.subtracted(ovalPath(QRectF(R.center().x() - K, R.bottom() - K * 0.5, 2 * K, 2 * K)));
  P = P.subtracted(ovalPath(QRectF(R.left() - K * 1.5, R.center().y() - K, 2 * K, 2 * K)));
  return P;
}

QPainterPath flower(const QPointF& C, double R, int Petals) {
  // The petals have radius 0.45 R and their centres sit 0.55 R out, so they reach exactly R; for R
  // 290 that is 159.5 + 130.5. The middle disc of radius 0.5 R fills the centre, and the path is
  // merged as in brushStroke.
  QPainterPath P;
  for (int I = 0; I < Petals; ++I) {
    const double A = I * 2 * M_PI / Petals;
    P.addEllipse(C + QPointF(std::cos(A), std::sin(A)) * R * 0.55, R * 0.45, R * 0.45);
  }
  P.addEllipse(C, R * 0.5, R * 0.5);
  P.setFillRule(Qt::WindingFill);
  return P.simplified();
}

QPainterPath polygonPath(const QPointF& C, double R, int Sides, double Turn = 0) {
  // The vertices lie on a circle of radius R, with the first at angle Turn in radians and y
  // pointing down. Diamond's π / 2 puts a vertex straight below the centre. Octagon's π / 8 places
  // vertices at 22.5° + k × 45°, so its sides lie along the axes.
  QPainterPath P;
  for (int I = 0; I < Sides; ++I) {
    const double A = Turn + I * 2 * M_PI / Sides;
    const QPointF Q = C + QPointF(std::cos(A) * R, std::sin(A) * R);
    I ? P.lineTo(Q) : P.moveTo(Q);
  }
  P.closeSubpath();
  return P;
}

QPainterPath bubble(const QRectF& R) {
  // The body fills the top 80 % of R with corner radius 50. The tail's upper edge is at 22 % above
  // the bottom, 2 % inside the body, so the union joins them. The tail runs down to the bottom at
  // 18 % of the width.
  QPainterPath P = rectPath(R.adjusted(0, 0, 0, -R.height() * 0.2), 50);
  QPainterPath Tail;
  Tail.moveTo(R.left() + R.width() * 0.25, R.bottom() - R.height() * 0.22);
  Tail.lineTo(R.left() + R.width() * 0.18, R.bottom());
  Tail.lineTo(R.left() + R.width() * 0.42, R.bottom() - R.height() * 0.22);
  Tail.closeSubpath();
  return P.united(Tail);
}

std::vector<MaskRecipe> maskRecipes() {
  // Full spans 40–760 × 30–570. The order decides which masks a reduced build makes and which
  // index each parallel task gets. The fourth field is the blur radius passed to softened.
  const QPointF C(kW / 2.0, kH / 2.0);
  const QRectF Full(40, 30, kW - 80, kH - 60);
  return {
      {"Shapes", "Oval", ovalPath(Full)},
      {"Shapes", "Circle", ovalPath(QRectF(C.x() - 270, C.y() - 270, 540, 540))},
      {"Shapes", "Rounded", rectPath(Full, 60)},
      {"Shapes", "Heart", heart(QRectF(C.x() - 290, 20, 580, 560))},
      {"Shapes", "Star", star(C, 290, 130, 5)},
      {"Shapes", "Cloud", cloud(Full)},
      {"Shapes", "Arch", archPath(QRectF(C.x() - 240, 30, 480, kH - 60))},
      {"Shapes", "Hexagon", polygonPath(C, 280, 6)},
      {"Shapes", "Diamond", polygonPath(C, 290, 4, M_PI / 2)},
      {"Shapes", "Flower", flower(C, 290, 8)},
      {"Shapes", "Bubble", bubble(Full)},
      {"Shapes", "Puzzle", puzzle(QRectF(170, 130, 460, 340))},
      {"Shapes", "Stamp", edgedRect(QRectF(50, 40, kW - 100, kH - 80), 16, true)},
      {"Shapes", "Scallops", edgedRect(QRectF(50, 40, kW - 100, kH - 80), 22, false)},
      {"Shapes", "Octagon", polygonPath(C, 290, 8, M_PI / 8)},
      {"Shapes", "Burst", star(C, 295, 230, 16)},
      {"Artistic", "TornPaper", tornPaper(QRectF(70, 60, kW - 140, kH - 120), 31)},
      {"Artistic", "TornPaperWide", tornPaper(QRectF(30, 90, kW - 60, kH - 180), 37)},
      {"Artistic", "BrushStroke", brushStroke(41)},
      {"Artistic", "BrushStroke2", brushStroke(43)},
      {"Artistic", "InkBlot", flower(C, 260, 13)},
      {"Soft", "SoftOval", ovalPath(Full.adjusted(40, 40, -40, -40)), 40},
      {"Soft", "Vignette", rectPath(Full.adjusted(50, 50, -50, -50), 80), 60},
      {"Soft", "SoftCircle", ovalPath(QRectF(C.x() - 220, C.y() - 220, 440, 440)), 40},
      {"Soft", "SoftHeart", heart(QRectF(C.x() - 250, 50, 500, 500)), 30},
      {"Soft", "SoftStar", star(C, 260, 120, 5), 24},
      {"Soft", "SoftCloud", cloud(Full.adjusted(30, 30, -30, -30)), 30},
      {"Soft", "Mist", ovalPath(Full), 90},
      {"Soft", "SoftRounded", rectPath(Full.adjusted(20, 20, -20, -20), 50), 24},
      {"Soft", "SoftTorn", tornPaper(QRectF(70, 60, kW - 140, kH - 120), 47), 10},
      {"Soft", "SoftBrush", brushStroke(53), 8},
  };
}

// A cheap, even blur: draw small and scale back up.
QImage softened(const QImage& Image, double Radius) {
  // Factor is never below 2. With radius 40 the factor is 20, so the mask shrinks to 40 × 30 and
  // is scaled back up. With radius 8 it goes through 200 × 150. A radius of 0 returns the image
  // unchanged.
  if (Radius <= 0) return Image;
  const double Factor = std::max(2.0, Radius / 2);
  const QImage Small = Image.scaled(int(kW / Factor), int(kH / Factor), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return Small.scaled(kW, kH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Old-photo masks: white in the middle, worn dark edges with scratches and stains.
QImage oldPhotoMask(int W, int H, quint32 Seed) {
  // Dx and Dy are 0 at the centre and 1 at the edges. The sixth power keeps the middle near 0, and
  // the noise is weighted by the square so stains show only toward the edges. V = 255 × (1.15 −
  // 1.3 × Edge) stays white while Edge ≤ 0.115, which happens while max(Dx, Dy) ≤ about 0.70 when
  // the noise term is 0. At an edge midpoint with zero noise, Edge = 1 gives −38, which is clamped
  // to 0.
  QImage Image = canvas(W, H, Qt::white);
  const TileNoise Noise(16, Seed);
  shadePixels(Image, [&](int X, int Y) {
    const double Dx = std::abs(X - W / 2.0) / (W / 2.0), Dy = std::abs(Y - H / 2.0) / (H / 2.0);
    const double Edge = std::pow(std::max(Dx, Dy), 6) + 0.35 * Noise.fractal(X * 16.0 / W, Y * 16.0 / H, 4) * std::pow(std::max(Dx, Dy), 2);
    const int V = std::clamp(int(255 * (1.15 - Edge * 1.3)), 0, 255);
    return qRgb(V, V, V);
  });
  QPainter Painter(&Image);
  prepare(Painter);
  QRandomGenerator Random(Seed);
  // Fourteen scratches run from the upper half to the lower half, slanting by up to W / 20. The
  // pen width follows W with a minimum of 1: W 400 gives 1 and W 2000 gives 4.
  for (int I = 0; I < 14; ++I) {
    Painter.setPen(QPen(QColor(60, 60, 60, 120), std::max(1.0, W / 500.0)));
    const double X = Random.bounded(double(W));
    Painter.drawLine(QPointF(X, Random.bounded(H / 2.0)), QPointF(X + Random.bounded(W / 20.0), H - Random.bounded(H / 2.0)));
  }
  return Image.convertToFormat(QImage::Format_RGB32);
}

// The folder names must match the Group strings of the recipes, and "Moulding" must match
// writeExt. The array order is the order the groups appear in the kind.
const std::pair<const char*, const char*> kFrameGroups[] = {{"Classic", "Классические"}, {"Photo", "Фото"}, {"Love", "Любовь"},
                                                            {"Holidays", "Праздники"}, {"Kids", "Детские"}, {"Moulding", "Багет"}};
const std::pair<const char*, const char*> kMaskGroups[] = {{"Shapes", "Фигуры"}, {"Artistic", "Художественные"}, {"Soft", "Мягкие края"}};

}  // namespace

// Groups are registered before any frame is written. Full frames are seeded from 3000 and
// mouldings from 3500, so the two kinds never share a seed.
void makeFrames(ContentContext& Context) {
  Context.groups(QStringLiteral("Frame"), kFrameGroups);
  const std::vector<FullFrame> Full = fullFrames();
  for (int I = 0; I < Context.count(int(Full.size())); ++I) writeFull(Context, Full[std::size_t(I)], quint32(3000 + I));
  const std::vector<ExtFrame>& Ext = extFrames();
  for (int I = 0; I < Context.count(int(Ext.size()), 1); ++I) writeExt(Context, Ext[std::size_t(I)], quint32(3500 + I));
}

// Each task reads only its own recipe and paints its own images. The kind and group calls that
// touch the folder tree come after parallel returns, as parallel's contract asks.
void makeMasks(ContentContext& Context) {
  Context.groups(QStringLiteral("Mask"), kMaskGroups);
  const std::vector<MaskRecipe> Recipes = maskRecipes();
  ContentContext::parallel(Context.count(int(Recipes.size())), [&](int I) {
    const MaskRecipe& Recipe = Recipes[std::size_t(I)];
    const QImage Mask = softened(maskOf(Recipe.Shape, false), Recipe.Soft).convertToFormat(QImage::Format_Grayscale8);
    Context.saveImage(Mask, QStringLiteral("Mask/%1/%2.jpg").arg(QString::fromLatin1(Recipe.Group), QString::fromLatin1(Recipe.Name)), 92);
  });
  // The old-photo effect: its variants by size, its masks by number.
  Context.kind(QStringLiteral("Filter"))->SetDefault(true);
  // Big gives 2000 × 1500 masks and Smile gives 400 × 300. Masks are numbered 1–4, or just 1 in a
  // reduced build. Both variants use seed 4000 + Index, and the noise and scratches are placed
  // relative to W and H.
  TManagerFolderItem* Ancient = Context.group(QStringLiteral("Filter"), QStringLiteral("AncientPhoto"), QStringLiteral("Старинное фото"));
  for (const auto& [Variant, Caption, Width] : {std::tuple{"Big", "Для печати", 2000}, {"Smile", "Для экрана", 400}}) {
    auto* Item = new TManagerFolderItem(Ancient);
    Item->SetFolder(QString::fromLatin1(Variant));
    Item->SetCaption(QString::fromUtf8(Caption));
    for (int Index = 1; Index <= Context.count(4, 1); ++Index) {
      Context.saveImage(oldPhotoMask(Width, Width * 3 / 4, quint32(4000 + Index)),
                        QStringLiteral("Filter/AncientPhoto/%1/%2.jpg").arg(QString::fromLatin1(Variant)).arg(Index), 88);
    }
  }
}
