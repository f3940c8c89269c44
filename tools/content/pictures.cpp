// Pictures drawn by our own code: the fixed images, seamless textures and page backgrounds.
#include <QFile>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "content_context.h"
#include "painting.h"

using namespace painting;

namespace {

// ---- fixed images ----

// The photo placeholder: a soft grey-blue field with a camera-like pictogram.
QImage blankPhoto(const QColor& Field, const QColor& Mark, bool Hatched) {
  // The hatch lines run at 45° from (X, 600) up to (X + 600, 0), 40 px apart. Starting at −600
  // lets lines whose bottom end lies left of the image still cover its lower-left part.
  QImage Image = canvas(800, 600, Field);
  QPainter Painter(&Image);
  prepare(Painter);
  if (Hatched) {
    // The hatch colour lies only 15 % of the way from Field to Mark, so the stripes stay faint
    // behind the pictogram.
    Painter.setPen(QPen(mix(Field, Mark, 0.15), 6));
    for (int X = -600; X < 800; X += 40) Painter.drawLine(X, 600, X + 600, 0);
  }
  Painter.setPen(QPen(Mark, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Painter.setBrush(Qt::NoBrush);
  // The body spans x 260 … 540 and y 220 … 410. The top bump at x 340 … 460 overlaps it, and the
  // lens at (400, 315) sits at the body's centre, since 220 + 190 / 2 = 315.
  Painter.drawRoundedRect(QRectF(260, 220, 280, 190), 28, 28);
  Painter.drawRoundedRect(QRectF(340, 180, 120, 50), 14, 14);
  Painter.drawEllipse(QPointF(400, 315), 58, 58);
  return Image;
}

// The unfolded sheet of a folded card: white with the fold in the middle.
QImage twoPage() {
  QImage Image = canvas(1000, 700, Qt::white);
  QPainter Painter(&Image);
  prepare(Painter);
  // The shade runs from x 440 to 560 and is darkest, at alpha 28, at its midpoint x 500. That is
  // where the dashed fold line is drawn on the 1000-wide sheet.
  QLinearGradient Shade(440, 0, 560, 0);
  Shade.setColorAt(0, QColor(0, 0, 0, 0));
  Shade.setColorAt(0.5, QColor(0, 0, 0, 28));
  Shade.setColorAt(1, QColor(0, 0, 0, 0));
  Painter.fillRect(QRectF(440, 0, 120, 700), Shade);
  Painter.setPen(QPen(QColor(150, 150, 160), 3, Qt::DashLine));
  Painter.drawLine(500, 0, 500, 700);
  return Image;
}

// ---- textures (seamless tiles) ----

using TilePainter = std::function<void(QImage&, quint32)>;

// Name becomes the file name under Texture/. Paint receives a 512 × 512 tile and a seed, and draws
// the whole tile.
struct TextureRecipe {
  const char* Name;
  TilePainter Paint;
};

TilePainter paperTile(QColor Light, QColor Dark) {
  return [=](QImage& Tile, quint32 Seed) {
    // On a 512 tile, Scale 64 gives a lattice period of 8. Grain uses Seed + 1, a separate random
    // stream from the one that fills the noise grid.
    noiseWash(Tile, Light, Dark, 64, 5, Seed);
    grain(Tile, 6, Seed + 1);
  };
}

TilePainter woodTile(QColor Light, QColor Dark) {
  return [=](QImage& Tile, quint32 Seed) {
    const TileNoise Noise(8, Seed);
    shadePixels(Tile, [&](int X, int Y) {
      const double N = Noise.fractal(X / 64.0, Y / 512.0 * 2, 3);
      // X / 512 × 12 makes exactly 12 ring cycles across the tile width, and N × 6 bends the rings
      // by the noise.
      const double Ring = 0.5 + 0.5 * std::sin((X / 512.0 * 12 + N * 6) * 2 * M_PI);
      // 0.25 + 0.6 × Ring × N keeps the colour between 25 % and 85 % of the way from Light to
      // Dark.
      return mix(Light, Dark, 0.25 + 0.6 * Ring * N).rgba();
    });
    grain(Tile, 5, Seed + 2);
  };
}

TilePainter marbleTile(QColor Base, QColor Vein) {
  return [=](QImage& Tile, quint32 Seed) {
    const TileNoise Noise(4, Seed);
    shadePixels(Tile, [&](int X, int Y) {
      const double N = Noise.fractal(X / 128.0, Y / 128.0, 6);
      // (X + Y) / 512 completes whole cycles when X or Y moves by 512, so veins meet across both
      // edges. Raising |sin| to the 8th power thins them: 0.9 becomes 0.43 and 0.5 becomes 0.004.
      const double V = std::pow(std::abs(std::sin((X + Y) / 512.0 * 2 * M_PI + N * 9)), 8);
      return mix(Base, Vein, V * 0.8).rgba();
    });
  };
}

TilePainter weaveTile(QColor Base, QColor Thread, int Step) {
  return [=](QImage& Tile, quint32 Seed) {
    noiseWash(Tile, Base, mix(Base, Thread, 0.4), 128, 3, Seed);
    QPainter Painter(&Tile);
    prepare(Painter);
    // This generator is reseeded with Seed and is used only for the thread alphas.
    QRandomGenerator Random(Seed);
    // Threads run every Step pixels in both directions, Step × 0.45 wide, with alpha 30 … 79. Step
    // 6 gives 86 lines each way, at 0, 6, … 510.
    for (int I = 0; I < 512; I += Step) {
      Painter.setPen(QPen(withAlpha(Thread, 30 + int(Random.bounded(50))), Step * 0.45));
      Painter.drawLine(QPointF(0, I), QPointF(512, I));
      Painter.setPen(QPen(withAlpha(Thread, 30 + int(Random.bounded(50))), Step * 0.45));
      Painter.drawLine(QPointF(I, 0), QPointF(I, 512));
    }
  };
}

// A tile of Base with shapes of Ink drawn by Draw (without outlines).
TilePainter flatTile(QColor Base, QColor Ink, const std::function<void(QPainter&, const QSize&)>& Draw) {
  // The seed is ignored, so flat tiles come out the same for any seed.
  return [=](QImage& Tile, quint32) {
    Tile.fill(Base);
    QPainter Painter(&Tile);
    prepare(Painter);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Ink);
    Draw(Painter, Tile.size());
  };
}

TilePainter dotsTile(QColor Base, QColor Dot, double Radius) {
  return flatTile(Base, Dot, [=](QPainter& Painter, const QSize& Size) {
    for (int Y = 0; Y < 8; ++Y) {
      for (int X = 0; X < 8; ++X) {
        // Dots lie on a 64-pixel grid with odd rows shifted by 32. Because 64 divides 512 the grid
        // repeats, and wrapped() completes dots centred on an edge, such as the one at (0, 0).
        const QPointF Centre(X * 64 + (Y % 2) * 32, Y * 64);
        wrapped(Painter, Size, [&] { Painter.drawEllipse(Centre, Radius, Radius); });
      }
    }
  });
}

TilePainter stripesTile(QColor A, QColor B, bool Diagonal) {
  return flatTile(A, B, [=](QPainter& Painter, const QSize&) {
    for (int I = -512; I < 1024; I += 64) {
      if (Diagonal) {
        Painter.drawPolygon(QPolygonF({QPointF(I, 0), QPointF(I + 32, 0), QPointF(I + 32 - 512, 512), QPointF(I - 512, 512)}));
      } else {
        Painter.drawRect(QRectF(I, 0, 28, 512));
      }
    }
  });
}

TilePainter ginghamTile(QColor Base, QColor Band) {
  return [=](QImage& Tile, quint32) {
    Tile.fill(Base);
    QPainter Painter(&Tile);
    // Eight vertical and eight horizontal bands, 32 of every 64 pixels, at alpha 110. Where they
    // cross, the two layers stack and come out darker. Only axis-aligned rectangles are drawn, so
    // the painter is left without antialiasing.
    for (int I = 0; I < 512; I += 64) {
      Painter.fillRect(QRectF(I, 0, 32, 512), withAlpha(Band, 110));
      Painter.fillRect(QRectF(0, I, 512, 32), withAlpha(Band, 110));
    }
  };
}

// Scattered motifs, wrapped at the edges.
TilePainter scatterTile(QColor Base, std::vector<QColor> Colors, int Count,
                        std::function<QPainterPath(const QPointF&, double, double)> Motif, double Size) {
  return [=](QImage& Tile, quint32 Seed) {
    Tile.fill(Base);
    QPainter Painter(&Tile);
    prepare(Painter);
    Painter.setPen(Qt::NoPen);
    QRandomGenerator Random(Seed);
    for (int I = 0; I < Count; ++I) {
      const QPointF Centre(Random.bounded(512.0), Random.bounded(512.0));
      // Each motif gets a centre uniform in the tile, a size of 0.6 … 1.4 × Size (21.6 … 50.4 for
      // Hearts at 36), and a turn of 0 … 360. Colours cycle by index.
      const double S = Size * (0.6 + Random.bounded(0.8));
      const double Turn = Random.bounded(360.0);
      Painter.setBrush(Colors[std::size_t(I) % Colors.size()]);
      const QPainterPath Path = Motif(Centre, S, Turn);
      // The path is drawn at nine offsets so a motif near an edge continues on the opposite side.
      wrapped(Painter, Tile.size(), [&] { Painter.drawPath(Path); });
    }
  };
}

QPainterPath heartMotif(const QPointF& C, double S, double Turn) {
  // Turn / 8 − 22 maps 0 … 360 to −22 … 23 degrees, so hearts only tilt slightly.
  return QTransform().translate(C.x(), C.y()).rotate(Turn / 8 - 22).map(heart(QRectF(-S / 2, -S / 2, S, S)));
}
// star reads Turn as radians, so the 0 … 360 value just picks an arbitrary rotation. The outer
// radius is S / 2 and the inner S / 5.
QPainterPath starMotif(const QPointF& C, double S, double Turn) { return star(C, S / 2, S / 5, 5, Turn); }
QPainterPath flakeMotif(const QPointF& C, double S, double Turn) {
  // The flake is built at the origin, turned by Turn degrees and then moved to C. The arm width is
  // S / 14.
  return QTransform().translate(C.x(), C.y()).rotate(Turn).map(snowflake({0, 0}, S / 2, S / 14));
}
QPainterPath confettiMotif(const QPointF& C, double S, double Turn) {
  QPainterPath Path;
  // A bar S long and S / 2.5 tall, centred on the origin, with a fixed 2-pixel corner radius.
  Path.addRoundedRect(QRectF(-S / 2, -S / 5, S, S / 2.5), 2, 2);
  return QTransform().translate(C.x(), C.y()).rotate(Turn).map(Path);
}
// A circle looks the same at any turn, so the angle is ignored.
QPainterPath dotMotif(const QPointF& C, double S, double) {
  QPainterPath Path;
  Path.addEllipse(C, S / 2, S / 2);
  return Path;
}

TilePainter watercolourTile(QColor Base, std::vector<QColor> Colors) {
  return [=](QImage& Tile, quint32 Seed) {
    Tile.fill(Base);
    QPainter Painter(&Tile);
    prepare(Painter);
    QRandomGenerator Random(Seed);
    // 26 spots with radius 60 … 180, each at alpha 50, so overlapping spots build up deeper
    // colour.
    for (int I = 0; I < 26; ++I) {
      const QPointF Centre(Random.bounded(512.0), Random.bounded(512.0));
      const double R = 60 + Random.bounded(120.0);
      const QColor C = withAlpha(Colors[std::size_t(I) % Colors.size()], 50);
      wrapped(Painter, Tile.size(), [&] { softSpot(Painter, Centre, R, C); });
    }
    // Painting is ended first so every spot is in the pixels before grain reads and rewrites the
    // scan lines directly.
    Painter.end();
    grain(Tile, 4, Seed + 3);
  };
}

TilePainter glitterTile(QColor Dark, QColor Light) {
  return [=](QImage& Tile, quint32 Seed) {
    // Scale 32 gives a lattice period of 16. The wash runs from Dark to a colour 40 % toward
    // Light.
    noiseWash(Tile, Dark, mix(Dark, Light, 0.4), 32, 2, Seed);
    QPainter Painter(&Tile);
    prepare(Painter);
    QRandomGenerator Random(Seed);
    Painter.setPen(Qt::NoPen);
    // 2500 specks of radius 0.8 … 3.0, each a random blend of Dark and Light at alpha 200.
    for (int I = 0; I < 2500; ++I) {
      const QPointF Centre(Random.bounded(512.0), Random.bounded(512.0));
      const QColor C = withAlpha(mix(Dark, Light, Random.bounded(1.0)), 200);
      Painter.setBrush(C);
      const double R = 0.8 + Random.bounded(2.2);
      wrapped(Painter, Tile.size(), [&] { Painter.drawEllipse(Centre, R, R); });
    }
  };
}

const std::vector<TextureRecipe>& textureRecipes() {
  // Built once, on the first call. makeTextures seeds each entry with 1000 plus its position, so
  // reordering entries changes the pixels of every texture from the moved one on.
  static const std::vector<TextureRecipe> Recipes = {
      {"PaperCream", paperTile(QColor(252, 246, 232), QColor(226, 212, 184))},
      {"PaperWhite", paperTile(QColor(255, 255, 253), QColor(228, 228, 222))},
      {"Kraft", paperTile(QColor(206, 170, 120), QColor(160, 120, 76))},
      {"Parchment", paperTile(QColor(246, 228, 190), QColor(200, 160, 100))},
      {"PaperPink", paperTile(QColor(253, 236, 240), QColor(236, 196, 208))},
      {"PaperBlue", paperTile(QColor(234, 242, 252), QColor(190, 210, 236))},
      {"LinenNatural", weaveTile(QColor(232, 222, 204), QColor(150, 130, 100), 6)},
      {"LinenGrey", weaveTile(QColor(220, 220, 222), QColor(110, 110, 120), 6)},
      {"Canvas", weaveTile(QColor(242, 238, 228), QColor(160, 150, 130), 10)},
      {"Denim", weaveTile(QColor(70, 98, 150), QColor(20, 36, 70), 5)},
      {"WoodLight", woodTile(QColor(236, 204, 160), QColor(170, 118, 70))},
      {"WoodDark", woodTile(QColor(140, 90, 56), QColor(70, 40, 22))},
      {"MarbleWhite", marbleTile(QColor(246, 246, 244), QColor(150, 150, 160))},
      {"MarblePink", marbleTile(QColor(250, 232, 236), QColor(196, 130, 150))},
      {"DotsPink", dotsTile(QColor(252, 220, 230), QColor(255, 255, 255), 10)},
      {"DotsMint", dotsTile(QColor(210, 242, 228), QColor(255, 255, 255), 8)},
      {"DotsNavy", dotsTile(QColor(30, 44, 90), QColor(240, 220, 160), 6)},
      {"StripesCandy", stripesTile(QColor(255, 240, 244), QColor(246, 170, 190), true)},
      {"StripesBlue", stripesTile(QColor(240, 248, 255), QColor(170, 206, 240), false)},
      {"GinghamRed", ginghamTile(Qt::white, QColor(210, 40, 50))},
      {"GinghamBlue", ginghamTile(Qt::white, QColor(60, 110, 200))},
      {"Hearts", scatterTile(QColor(255, 244, 246), {QColor(236, 90, 120), QColor(250, 170, 190)}, 60, heartMotif, 36)},
      {"StarsGold", scatterTile(QColor(24, 34, 78), {QColor(250, 214, 90), QColor(255, 244, 200)}, 70, starMotif, 26)},
      {"Snowflakes", scatterTile(QColor(70, 120, 190), {QColor(255, 255, 255, 220), QColor(220, 236, 255, 180)}, 45, flakeMotif, 40)},
      {"Confetti", scatterTile(QColor(255, 253, 248), {QColor(240, 90, 110), QColor(250, 200, 60), QColor(80, 180, 220), QColor(120, 200, 120)}, 160, confettiMotif, 16)},
      {"Polka", scatterTile(QColor(255, 248, 225), {QColor(240, 150, 60), QColor(90, 170, 150)}, 110, dotMotif, 18)},
      {"GlitterGold", glitterTile(QColor(150, 110, 30), QColor(255, 236, 160))},
      {"GlitterSilver", glitterTile(QColor(120, 124, 134), QColor(250, 250, 255))},
      {"WatercolorPink", watercolourTile(QColor(255, 250, 250), {QColor(246, 160, 180), QColor(250, 200, 150)})},
      {"WatercolorBlue", watercolourTile(QColor(250, 252, 255), {QColor(130, 180, 240), QColor(150, 220, 210)})},
  };
  return Recipes;
}

// ---- backgrounds (A4 portrait) ----

constexpr int kPageWidth = 1754, kPageHeight = 2480;  // A4 at about 212 dpi

// Group and Name become the folder and file name under Background/. Paint takes a seed and returns
// a whole page.
struct BackgroundRecipe {
  QString Group;
  QString Name;
  std::function<QImage(quint32)> Paint;
};

// Fills Image with a smooth vertical gradient of the stops.
void verticalGradient(QImage& Image, const std::vector<QColor>& Stops) {
  QPainter Painter(&Image);
  QLinearGradient Gradient(0, 0, 0, Image.height());
  // Stop positions are spread evenly from 0 to 1: two stops sit at 0 and 1, three at 0, 0.5 and 1.
  for (std::size_t I = 0; I < Stops.size(); ++I) Gradient.setColorAt(double(I) / double(Stops.size() - 1), Stops[I]);
  Painter.fillRect(Image.rect(), Gradient);
}

// A tile painted at 512 and laid over the page, scaled by Scale.
QImage tiledPage(const TilePainter& Paint, quint32 Seed, double Scale) {
  QImage Tile = canvas(512, 512);
  Paint(Tile, Seed);
  // Scale 1.4 gives int(716.8) = 716 pixels. The image brush repeats the scaled tile across the
  // page from its origin.
  const int Side = int(512 * Scale);
  const QImage Scaled = Tile.scaled(Side, Side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage Page = canvas(kPageWidth, kPageHeight);
  QPainter Painter(&Page);
  Painter.fillRect(Page.rect(), QBrush(Scaled));
  return Page;
}

QImage paperPage(QColor Light, QColor Dark, quint32 Seed) {
  // The noise is painted at a quarter of the size, 438 × 620 (16 times fewer pixels), and then
  // enlarged. Grain is added after scaling so it stays one pixel fine.
  QImage Small = canvas(kPageWidth / 4, kPageHeight / 4);
  noiseWash(Small, Light, Dark, 110, 5, Seed, 1.4);
  QImage Page = Small.scaled(kPageWidth, kPageHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  grain(Page, 5, Seed + 1);
  return Page;
}

QImage bokehPage(std::vector<QColor> Sky, std::vector<QColor> Lights, quint32 Seed) {
  QImage Page = canvas(kPageWidth, kPageHeight);
  verticalGradient(Page, Sky);
  QPainter Painter(&Page);
  prepare(Painter);
  QRandomGenerator Random(Seed);
  // 90 lights with radius 30 … 180 and alpha 40 … 129, in colours that cycle through Lights.
  for (int I = 0; I < 90; ++I) {
    const QPointF C(Random.bounded(double(kPageWidth)), Random.bounded(double(kPageHeight)));
    const double R = 30 + Random.bounded(150.0);
    QColor L = Lights[std::size_t(I) % Lights.size()];
    L.setAlpha(40 + int(Random.bounded(90)));
    Painter.setPen(Qt::NoPen);
    QRadialGradient G(C, R);
    G.setColorAt(0, L);
    // Keeping 3/4 of the alpha out to 85 % of the radius (alpha 100 gives 75) makes a nearly flat
    // disc with a soft rim.
    G.setColorAt(0.85, withAlpha(L, L.alpha() * 3 / 4));
    G.setColorAt(1, withAlpha(L, 0));
    Painter.setBrush(G);
    Painter.drawEllipse(C, R, R);
  }
  return Page;
}

QImage scatterPage(std::vector<QColor> Sky, std::vector<QColor> Colors, int Count,
                   QPainterPath (*Motif)(const QPointF&, double, double), double Size, quint32 Seed) {
  QImage Page = canvas(kPageWidth, kPageHeight);
  verticalGradient(Page, Sky);
  QPainter Painter(&Page);
  prepare(Painter);
  Painter.setPen(Qt::NoPen);
  QRandomGenerator Random(Seed);
  for (int I = 0; I < Count; ++I) {
    const QPointF C(Random.bounded(double(kPageWidth)), Random.bounded(double(kPageHeight)));
    Painter.setBrush(Colors[std::size_t(I) % Colors.size()]);
    // Sizes run 0.5 … 1.5 × Size. The page is not a tile, so motifs are not wrapped.
    Painter.drawPath(Motif(C, Size * (0.5 + Random.bounded(1.0)), Random.bounded(360.0)));
  }
  return Page;
}

QImage watercolourPage(QColor Paper, std::vector<QColor> Washes, quint32 Seed) {
  // The paper's dark tone is the paper colour moved 6 % toward black.
  QImage Page = paperPage(Paper, mix(Paper, Qt::black, 0.06), Seed);
  QPainter Painter(&Page);
  prepare(Painter);
  QRandomGenerator Random(Seed);
  for (int I = 0; I < 30; ++I) {
    // Washes gather along the top and bottom edges and leave the middle light for the greeting.
    const double Y = Random.bounded(2) ? Random.bounded(kPageHeight * 0.3) : kPageHeight * (0.7 + Random.bounded(0.3));
    const QPointF C(Random.bounded(double(kPageWidth)), Y);
    softSpot(Painter, C, 200 + Random.bounded(350.0), withAlpha(Washes[std::size_t(I) % Washes.size()], 46));
  }
  return Page;
}

// Rolling hills at the bottom of a sky, with something growing on them.
QImage scenePage(std::vector<QColor> Sky, std::vector<QColor> Hills, QColor Sun, quint32 Seed,
                 const std::function<void(QPainter&, QRandomGenerator&)>& Extra) {
  QImage Page = canvas(kPageWidth, kPageHeight);
  verticalGradient(Page, Sky);
  QPainter Painter(&Page);
  prepare(Painter);
  // A sun with zero alpha, as passed by several recipes, skips the spot entirely. Otherwise it
  // sits at 75 % of the width and 18 % of the height.
  if (Sun.alpha()) softSpot(Painter, QPointF(kPageWidth * 0.75, kPageHeight * 0.18), 260, Sun);
  QRandomGenerator Random(Seed);
  for (std::size_t I = 0; I < Hills.size(); ++I) {
    const double Base = kPageHeight * (0.7 + 0.08 * double(I));
    QPainterPath Hill;
    Hill.moveTo(0, kPageHeight);
    Hill.lineTo(0, Base);
    const double Phase = Random.bounded(6.28);
    // Crest points every 40 px follow a sine with amplitude 90, a period of about 2513 px and a
    // random phase, raised by 40.
    for (int X = 0; X <= kPageWidth; X += 40) Hill.lineTo(X, Base - 90 * std::sin(X / 400.0 + Phase) - 40);
    Hill.lineTo(kPageWidth, kPageHeight);
    Painter.fillPath(Hill, Hills[I]);
  }
  // Extra gets the same generator after the hill phases, so the number of hills changes what Extra
  // draws.
  Extra(Painter, Random);
  return Page;
}

void flowers(QPainter& Painter, QRandomGenerator& Random, std::vector<QColor> Colors) {
  Painter.setPen(Qt::NoPen);
  for (int I = 0; I < 140; ++I) {
    // 140 flowers in the bottom 20 % of the page, y 1984 … 2480.
    const QPointF C(Random.bounded(double(kPageWidth)), kPageHeight * (0.8 + Random.bounded(0.2)));
    const double R = 10 + Random.bounded(16.0);
    Painter.setBrush(Colors[std::size_t(I) % Colors.size()]);
    // Five petals 72° apart at distance R, each of radius 0.7 R. The yellow centre is drawn after
    // them so it sits on top.
    for (int P = 0; P < 5; ++P) {
      const double A = P * 2 * M_PI / 5;
      Painter.drawEllipse(C + QPointF(std::cos(A) * R, std::sin(A) * R), R * 0.7, R * 0.7);
    }
    Painter.setBrush(QColor(255, 220, 80));
    Painter.drawEllipse(C, R * 0.5, R * 0.5);
  }
}

void firs(QPainter& Painter, QRandomGenerator& Random) {
  Painter.setPen(Qt::NoPen);
  for (int I = 0; I < 9; ++I) {
    // Nine firs 240 … 500 tall, with bases at 80 … 88 % of the height and random green.
    const double X = Random.bounded(double(kPageWidth)), H = 240 + Random.bounded(260.0);
    const double Y = kPageHeight * (0.8 + Random.bounded(0.08));
    Painter.setBrush(QColor(30, 80 + int(Random.bounded(40)), 60));
    for (int Tier = 0; Tier < 3; ++Tier) {
      // Each tier starts 0.25 H lower than the last and is wider, at 0.30, 0.42 and 0.54 of H.
      // Every tier is 0.45 H tall, so the tiers overlap.
      const double Top = Y - H + Tier * H * 0.25, W = H * (0.3 + 0.12 * Tier);
      Painter.drawPolygon(QPolygonF({QPointF(X, Top), QPointF(X + W / 2, Top + H * 0.45), QPointF(X - W / 2, Top + H * 0.45)}));
    }
  }
}

void fallingSnow(QPainter& Painter, QRandomGenerator& Random) {
  Painter.setPen(Qt::NoPen);
  // 500 flakes anywhere on the page, alpha 120 … 249, radius 3 … 12. Drawn last, they lie over
  // trees and garlands.
  for (int I = 0; I < 500; ++I) {
    const QPointF C(Random.bounded(double(kPageWidth)), Random.bounded(double(kPageHeight)));
    Painter.setBrush(QColor(255, 255, 255, 120 + int(Random.bounded(130))));
    const double R = 3 + Random.bounded(9.0);
    Painter.drawEllipse(C, R, R);
  }
}

void leaves(QPainter& Painter, QRandomGenerator& Random) {
  Painter.setPen(Qt::NoPen);
  const QColor Colors[] = {QColor(214, 96, 36), QColor(236, 160, 40), QColor(180, 50, 30), QColor(200, 140, 60)};
  for (int I = 0; I < 120; ++I) {
    QPainterPath Leaf;
    // Two quadratic curves make a leaf 60 tall and 26 wide at its middle. It is then scaled 0.8 …
    // 2.4 and turned randomly.
    Leaf.moveTo(0, -30);
    Leaf.quadTo(26, 0, 0, 30);
    Leaf.quadTo(-26, 0, 0, -30);
    const double S = 0.8 + Random.bounded(1.6);
    const QPointF C(Random.bounded(double(kPageWidth)), Random.bounded(double(kPageHeight)));
    Painter.setBrush(withAlpha(Colors[I % 4], 200));
    Painter.drawPath(QTransform().translate(C.x(), C.y()).rotate(Random.bounded(360.0)).scale(S, S).map(Leaf));
  }
}

void balloons(QPainter& Painter, QRandomGenerator& Random) {
  const QColor Colors[] = {QColor(240, 80, 100), QColor(80, 160, 230), QColor(250, 200, 60), QColor(120, 200, 120), QColor(190, 120, 220)};
  for (int I = 0; I < 14; ++I) {
    // Balloons sit at 5 … 50 % of the height with radius 70 … 120. The string runs from the
    // ellipse's bottom (1.2 R) to 4 R below, with ±30 sideways drift, and is drawn first so the
    // balloon covers its top.
    const QPointF C(Random.bounded(double(kPageWidth)), kPageHeight * (0.05 + Random.bounded(0.45)));
    const double R = 70 + Random.bounded(50.0);
    Painter.setPen(QPen(QColor(120, 120, 130, 160), 3));
    Painter.drawLine(C + QPointF(0, R * 1.2), C + QPointF(Random.bounded(60.0) - 30, R * 4));
    // The gradient centre is moved up and left, and its colour is half white, to make a highlight.
    QRadialGradient G(C - QPointF(R * 0.3, R * 0.4), R * 1.4);
    G.setColorAt(0, mix(Colors[I % 5], Qt::white, 0.5));
    G.setColorAt(1, Colors[I % 5]);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(G);
    Painter.drawEllipse(C, R, R * 1.2);
  }
}

void garland(QPainter& Painter, QRandomGenerator& Random) {
  const QColor Colors[] = {QColor(255, 90, 90), QColor(255, 220, 90), QColor(110, 220, 140), QColor(110, 170, 255)};
  for (int Row = 0; Row < 2; ++Row) {
    QPainterPath Wire;
    // Two wires at y 180 and 340 sag 220 in the middle and extend 20 px past both edges.
    const double Y = 180 + Row * 160;
    Wire.moveTo(-20, Y);
    Wire.cubicTo(kPageWidth * 0.3, Y + 220, kPageWidth * 0.7, Y + 220, kPageWidth + 20, Y);
    Painter.setPen(QPen(QColor(40, 60, 40), 5));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPath(Wire);
    for (int I = 1; I < 16; ++I) {
      // 15 bulbs at sixteenths of the wire's length. A glow of radius 48 is drawn under each bulb,
      // and colours shift by Row so the rows differ.
      const QPointF P = Wire.pointAtPercent(I / 16.0);
      softSpot(Painter, P + QPointF(0, 22), 48, withAlpha(Colors[(I + Row) % 4], 120));
      Painter.setBrush(Colors[(I + Row) % 4]);
      Painter.drawEllipse(P + QPointF(0, 22), 12, 18);
    }
  }
  // garland takes the generator only to match the Extra signature and draws no random values from
  // it.
  Q_UNUSED(Random);
}

std::vector<BackgroundRecipe> backgroundRecipes() {
  std::vector<BackgroundRecipe> All;
  // Group arrives as a Latin-1 literal and is converted. Name is already a QString.
  const auto Add = [&All](const char* Group, const QString& Name, std::function<QImage(quint32)> Paint) {
    All.push_back({QString::fromLatin1(Group), Name, std::move(Paint)});
  };
  const std::pair<QColor, QColor> Papers[] = {{QColor(253, 248, 236), QColor(232, 218, 190)}, {QColor(255, 255, 252), QColor(232, 232, 226)},
                                              {QColor(252, 238, 242), QColor(236, 204, 214)}, {QColor(236, 244, 252), QColor(200, 218, 238)},
                                              {QColor(238, 246, 232), QColor(204, 222, 190)}, {QColor(214, 180, 130), QColor(170, 130, 86)}};
  for (std::size_t I = 0; I < std::size(Papers); ++I) {
    // The pair is captured by value, giving Paper1 … Paper6.
    Add("Paper", QStringLiteral("Paper%1").arg(I + 1), [P = Papers[I]](quint32 Seed) { return paperPage(P.first, P.second, Seed); });
  }
  const std::vector<std::vector<QColor>> Skies = {{QColor(30, 20, 60), QColor(110, 40, 90)}, {QColor(10, 30, 70), QColor(20, 80, 120)},
                                                  {QColor(255, 240, 245), QColor(250, 200, 215)}, {QColor(250, 245, 230), QColor(240, 210, 160)},
                                                  {QColor(20, 50, 40), QColor(60, 110, 80)}, {QColor(60, 20, 30), QColor(150, 40, 60)}};
  const std::vector<std::vector<QColor>> Lights = {{QColor(255, 200, 120), QColor(255, 120, 160)}, {QColor(120, 220, 255), QColor(255, 255, 255)},
                                                   {QColor(255, 255, 255), QColor(255, 160, 190)}, {QColor(255, 220, 140), QColor(255, 255, 255)},
                                                   {QColor(255, 230, 150), QColor(200, 255, 200)}, {QColor(255, 210, 120), QColor(255, 140, 140)}};
  for (std::size_t I = 0; I < Skies.size(); ++I) {
    // Skies and Lights are paired by index; both have six entries, giving Bokeh1 … Bokeh6.
    Add("Festive", QStringLiteral("Bokeh%1").arg(I + 1), [S = Skies[I], L = Lights[I]](quint32 Seed) { return bokehPage(S, L, Seed); });
  }
  const std::vector<QColor> Bright = {QColor(240, 80, 100), QColor(250, 200, 60), QColor(70, 170, 230), QColor(110, 200, 120), QColor(190, 110, 220)};
  Add("Festive", "Confetti1", [=](quint32 Seed) { return scatterPage({QColor(255, 255, 255), QColor(255, 246, 236)}, Bright, 900, confettiMotif, 34, Seed); });
  Add("Festive", "Confetti2", [=](quint32 Seed) { return scatterPage({QColor(30, 30, 50), QColor(60, 40, 80)}, Bright, 900, confettiMotif, 34, Seed); });
  Add("Festive", "Confetti3", [=](quint32 Seed) { return scatterPage({QColor(255, 250, 235), QColor(255, 230, 240)}, Bright, 1400, dotMotif, 20, Seed); });
  Add("Festive", "Stars1", [](quint32 Seed) { return scatterPage({QColor(12, 20, 60), QColor(40, 30, 90)}, {QColor(255, 230, 140), QColor(255, 255, 255)}, 500, starMotif, 30, Seed); });
  Add("Festive", "Stars2", [](quint32 Seed) { return scatterPage({QColor(255, 250, 240), QColor(250, 240, 215)}, {QColor(230, 180, 60), QColor(240, 210, 120)}, 260, starMotif, 44, Seed); });
  Add("Love", "Hearts1", [](quint32 Seed) { return scatterPage({QColor(255, 246, 248), QColor(252, 224, 232)}, {QColor(240, 100, 130, 200), QColor(250, 170, 190, 200)}, 260, heartMotif, 70, Seed); });
  Add("Love", "Hearts2", [](quint32 Seed) { return scatterPage({QColor(140, 10, 40), QColor(90, 0, 30)}, {QColor(255, 120, 150, 160), QColor(255, 200, 210, 120)}, 300, heartMotif, 60, Seed); });
  Add("Love", "Blush", [](quint32 Seed) { return bokehPage({QColor(255, 236, 240), QColor(255, 214, 222)}, {QColor(255, 255, 255), QColor(255, 180, 200)}, Seed); });
  Add("Winter", "Snow1", [](quint32 Seed) { return scatterPage({QColor(20, 50, 110), QColor(60, 120, 190)}, {QColor(255, 255, 255, 230), QColor(210, 230, 255, 190)}, 260, flakeMotif, 70, Seed); });
  Add("Winter", "Snow2", [](quint32 Seed) { return scatterPage({QColor(230, 242, 255), QColor(190, 215, 240)}, {QColor(255, 255, 255), QColor(160, 190, 230)}, 220, flakeMotif, 80, Seed); });
  Add("Winter", "Snow3", [](quint32 Seed) { return scatterPage({QColor(120, 20, 30), QColor(70, 10, 20)}, {QColor(255, 255, 255, 220)}, 240, flakeMotif, 64, Seed); });
  Add("Winter", "Snowfall", [](quint32 Seed) {
    return scenePage({QColor(20, 40, 90), QColor(90, 130, 190)}, {QColor(236, 244, 255), QColor(255, 255, 255)}, QColor(0, 0, 0, 0), Seed,
                     [](QPainter& P, QRandomGenerator& R) { fallingSnow(P, R); });
  });
  Add("Winter", "WinterForest", [](quint32 Seed) {
    return scenePage({QColor(170, 200, 235), QColor(235, 242, 252)}, {QColor(230, 240, 252), QColor(255, 255, 255)}, QColor(255, 250, 220, 160), Seed,
                     [](QPainter& P, QRandomGenerator& R) { firs(P, R); fallingSnow(P, R); });
  });
  Add("Winter", "NewYearLights", [](quint32 Seed) {
    return scenePage({QColor(8, 16, 48), QColor(30, 50, 110)}, {QColor(220, 232, 250)}, QColor(0, 0, 0, 0), Seed,
                     [](QPainter& P, QRandomGenerator& R) { garland(P, R); fallingSnow(P, R); });
  });
  const std::pair<QColor, QColor> StripeSets[] = {{QColor(255, 248, 240), QColor(250, 214, 200)}, {QColor(244, 250, 255), QColor(200, 224, 246)},
                                                  {QColor(248, 255, 246), QColor(206, 236, 200)}, {QColor(255, 252, 236), QColor(246, 226, 160)}};
  for (std::size_t I = 0; I < std::size(StripeSets); ++I) {
    // Each colour pair gives one stripes page and one dots page. Stripes are diagonal for even I
    // (Stripes1 and Stripes3), and the tile painter is built again on each call.
    Add("Patterns", QStringLiteral("Stripes%1").arg(I + 1), [S = StripeSets[I], I](quint32 Seed) { return tiledPage(stripesTile(S.first, S.second, I % 2 == 0), Seed, 1.4); });
    Add("Patterns", QStringLiteral("Dots%1").arg(I + 1), [S = StripeSets[I]](quint32 Seed) { return tiledPage(dotsTile(S.first, S.second, 14), Seed, 1.2); });
  }
  const std::pair<QColor, std::vector<QColor>> Washes[] = {
      {QColor(255, 252, 248), {QColor(240, 140, 160), QColor(250, 190, 140)}}, {QColor(250, 252, 255), {QColor(110, 170, 230), QColor(130, 210, 200)}},
      {QColor(252, 255, 248), {QColor(150, 200, 110), QColor(230, 220, 110)}}, {QColor(255, 250, 255), {QColor(180, 140, 220), QColor(240, 160, 200)}},
      {QColor(255, 253, 245), {QColor(240, 190, 90), QColor(230, 120, 80)}},   {QColor(248, 250, 252), {QColor(150, 160, 180), QColor(190, 200, 220)}}};
  for (std::size_t I = 0; I < std::size(Washes); ++I) {
    // Each paper colour is paired with its own two wash colours, giving Watercolor1 … Watercolor6.
    Add("Watercolor", QStringLiteral("Watercolor%1").arg(I + 1), [W = Washes[I]](quint32 Seed) { return watercolourPage(W.first, W.second, Seed); });
  }
  Add("Seasons", "SpringMeadow", [](quint32 Seed) {
    return scenePage({QColor(170, 215, 250), QColor(235, 248, 255)}, {QColor(150, 210, 110), QColor(110, 185, 80)}, QColor(255, 240, 170, 200), Seed,
                     [](QPainter& P, QRandomGenerator& R) { flowers(P, R, {QColor(255, 255, 255), QColor(255, 160, 190), QColor(250, 220, 90)}); });
  });
  Add("Seasons", "Tulips", [](quint32 Seed) {
    return scenePage({QColor(255, 226, 236), QColor(255, 248, 250)}, {QColor(160, 210, 130), QColor(120, 190, 100)}, QColor(0, 0, 0, 0), Seed,
                     [](QPainter& P, QRandomGenerator& R) { flowers(P, R, {QColor(240, 70, 110), QColor(250, 140, 170), QColor(200, 60, 150)}); });
  });
  Add("Seasons", "SummerSea", [](quint32 Seed) {
    // The second "hill" is sand in front of the sea; nothing is drawn on top.
    return scenePage({QColor(90, 170, 240), QColor(200, 235, 255)}, {QColor(40, 140, 200), QColor(240, 220, 170)}, QColor(255, 250, 200, 230), Seed,
                     [](QPainter&, QRandomGenerator&) {});
  });
  Add("Seasons", "AutumnLeaves", [](quint32 Seed) {
    return scenePage({QColor(255, 236, 200), QColor(250, 210, 160)}, {QColor(210, 140, 70)}, QColor(0, 0, 0, 0), Seed,
                     [](QPainter& P, QRandomGenerator& R) { leaves(P, R); });
  });
  Add("Seasons", "Birthday", [](quint32 Seed) {
    // With no hills, only the sky and balloons are drawn, and balloons draw the generator's first
    // values.
    return scenePage({QColor(200, 236, 255), QColor(255, 250, 240)}, {}, QColor(0, 0, 0, 0), Seed,
                     [](QPainter& P, QRandomGenerator& R) { balloons(P, R); });
  });
  Add("Seasons", "Defender", [](quint32 Seed) {
    return scatterPage({QColor(40, 60, 40), QColor(90, 110, 70)}, {QColor(200, 40, 40, 200), QColor(230, 200, 120, 180)}, 160, starMotif, 60, Seed);
  });
  Add("Seasons", "Wedding", [](quint32 Seed) {
    return bokehPage({QColor(255, 253, 246), QColor(246, 236, 214)}, {QColor(255, 255, 255), QColor(240, 215, 160)}, Seed);
  });
  return All;
}

// Pairs each Group key used by the recipes with a Cyrillic label. All seven keys used in
// backgroundRecipes appear here, and the array is handed to Context.groups.
const std::pair<const char*, const char*> kBackgroundGroups[] = {
    {"Paper", "Бумага"},   {"Festive", "Праздничные"}, {"Love", "Любовь"},       {"Winter", "Зима и Новый год"},
    {"Patterns", "Узоры"}, {"Watercolor", "Акварель"}, {"Seasons", "Времена года и праздники"}};

}  // namespace

void makeFixedImages(ContentContext& Context) {
  // A plain placeholder and a hatched variant in warmer tones.
  Context.saveImage(blankPhoto(QColor(222, 228, 236), QColor(150, 162, 180), false), "Image/Blank.png");
  Context.saveImage(blankPhoto(QColor(236, 230, 222), QColor(176, 160, 140), true), "Image/DrawBlank.png");
  Context.saveImage(twoPage(), "Image/TwoPage.png");
  // Empty kinds still exist as folders once unpacked.
  for (const char* Empty : {"Wallpaper/.keep", "Data/.keep"}) {
    // Opening WriteOnly creates an empty file; nothing is written to it.
    QFile Keep(Context.stagePath(QString::fromLatin1(Empty)));
    if (!Keep.open(QIODevice::WriteOnly)) Context.fail(QStringLiteral("cannot write %1").arg(Keep.fileName()));
  }
}

void makeTextures(ContentContext& Context) {
  const std::vector<TextureRecipe>& Recipes = textureRecipes();
  ContentContext::parallel(Context.count(int(Recipes.size())), [&](int I) {
    QImage Tile = canvas(512, 512);
    // The canvas starts transparent, but every texture recipe fills or shades all pixels first, so
    // that never shows.
    Recipes[std::size_t(I)].Paint(Tile, quint32(1000 + I));
    // Tiles are saved as JPEG files named after the recipe, with 88 as the third argument.
    Context.saveImage(Tile, QStringLiteral("Texture/%1.jpg").arg(QString::fromLatin1(Recipes[std::size_t(I)].Name)), 88);
  });
}

void makeBackgrounds(ContentContext& Context) {
  // The groups are passed to Context before any background is painted.
  Context.groups(QStringLiteral("Background"), kBackgroundGroups);
  // Unlike the texture table, this list is rebuilt on every call.
  std::vector<BackgroundRecipe> Recipes = backgroundRecipes();
  ContentContext::parallel(Context.count(int(Recipes.size())), [&](int I) {
    const BackgroundRecipe& Recipe = Recipes[std::size_t(I)];
    QImage Page = Recipe.Paint(quint32(2000 + I));
    // Reduced output still paints the full page and then quarters it, to 438 × 620, using the
    // default fast scaling.
    if (Context.reduced()) Page = Page.scaled(Page.width() / 4, Page.height() / 4);
    Context.saveImage(Page, QStringLiteral("Background/%1/%2.jpg").arg(Recipe.Group, Recipe.Name), 82);
  });
}
