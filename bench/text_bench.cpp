// Text drawing: a greeting fitted to an A4 page at 300 dpi (2480 x 3508) with a gradient fill and a
// contour, next to QPainter stroking and filling the same string in the same face into a QImage of
// the same size in the same run.
#include <benchmark/benchmark.h>

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "text_shapes/text.h"

namespace {

constexpr int kA4W = 2480, kA4H = 3508;
const QString kGreeting = QStringLiteral("С днём\nрождения!");

// The text as a layer makes it: fitted to the page less the contour, two gradient colours top to
// bottom.
void setUpText(TGR32_Text& Text) {
  Text.SetText(kGreeting);
  Text.FillGradient()->SetStyle(gsLinearV);
  Text.AdaptiveRect({0, 0, float(kA4W) * 0.95f, float(kA4H) * 0.95f});
}

void BM_TextDrawA4(benchmark::State& State) {
  TGR32_Text Text;
  setUpText(Text);
  TGR32_Bitmap Buffer;
  Buffer.SetSize(kA4W, kA4H);
  float W = 0, H = 0;
  Text.CallSize(W, H, true);
  for (auto _ : State) {
    Buffer.Clear(clTransparent32);
    Text.Draw(Buffer, {0, 0, W, H});
    benchmark::DoNotOptimize(Buffer.Bits());
  }
  State.SetItemsProcessed(State.iterations() * kA4W * kA4H);
}
BENCHMARK(BM_TextDrawA4)->Unit(benchmark::kMillisecond);

// The same lines in the same face, height and scale, centred, stroked with a round-joined pen of the
// contour's width and filled with a linear gradient over the image.
void BM_QPainterTextA4(benchmark::State& State) {
  TGR32_Text Text;
  setUpText(Text);
  QFont Font(Text.FontName());
  Font.setPixelSize(int(std::lrint(Text.FontHeight())));
  const QFontMetricsF Metrics(Font);
  QPainterPath Path;
  const QStringList Lines = Text.StringList();
  for (qsizetype I = 0; I < Lines.size(); ++I) {
    const qreal X = -Metrics.horizontalAdvance(Lines[I]) / 2;
    Path.addText(X, Metrics.ascent() + qreal(I) * Metrics.height() * 0.75, Font, Lines[I]);
  }
  const QRectF Box = Path.boundingRect();
  const QTransform Place = QTransform::fromTranslate(-Box.center().x(), -Box.center().y()) *
                           QTransform::fromScale(Text.FontScale().X, Text.FontScale().Y) *
                           QTransform::fromTranslate(kA4W / 2.0, kA4H / 2.0);
  Path = Place.map(Path);
  const qreal Contour = Text.FontHeight() * Text.FontScale().Y / 100 * Text.ContureLength();
  QLinearGradient Gradient(0, 0, 0, kA4H);
  Gradient.setColorAt(0, QColor::fromRgba(0xFFFF97CBu));
  Gradient.setColorAt(1, QColor::fromRgba(0xFF400080u));
  const QPen Pen(QColor::fromRgba(Text.ContureColor()), Contour, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  QImage Image(kA4W, kA4H, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    Image.fill(Qt::transparent);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.strokePath(Path, Pen);
    Painter.fillPath(Path, Gradient);
    Painter.end();
    benchmark::DoNotOptimize(Image.bits());
  }
  State.SetItemsProcessed(State.iterations() * kA4W * kA4H);
}
BENCHMARK(BM_QPainterTextA4)->Unit(benchmark::kMillisecond);

}  // namespace
