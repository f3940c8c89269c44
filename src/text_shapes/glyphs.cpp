#include "text_shapes/glyphs.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A name no font configuration knows: what it resolves to is the generic default face.
const QString kUnknownFace = QStringLiteral("Velmino Unknown Face 7f3a");

QString resolvedFamily(const QString& Name) {
  QFont Font(Name);
  Font.setStyleHint(QFont::AnyStyle, QFont::ForceOutline);
  return QFontInfo(Font).family();
}

// Twice the signed area of the polygons together (the sign tells the turning direction).
double signedArea2(const QList<QPolygonF>& Polygons) {
  double Area = 0;
  for (const QPolygonF& P : Polygons)
    for (qsizetype I = 0, N = P.size(); I < N; ++I) {
      const QPointF& A = P[I];
      const QPointF& B = P[(I + 1) % N];
      Area += A.x() * B.y() - B.x() * A.y();
    }
  return Area;
}

// A bar from x 0 to Width, Top to Top + Height, turning the same way as the glyph outlines so that
// the non-zero rule adds it to overlapping glyphs instead of cutting them out.
void addBar(QPainterPath& Path, qreal Width, qreal Top, qreal Height, bool Positive) {
  QPolygonF Bar;
  Bar << QPointF(0, Top) << QPointF(Width, Top) << QPointF(Width, Top + Height) << QPointF(0, Top + Height);
  if (!Positive) std::reverse(Bar.begin(), Bar.end());
  Bar << Bar.first();
  Path.addPolygon(Bar);
  Path.closeSubpath();
}

// Lays the layout's text out as one unwrapped line at (0, 0), with unhinted design metrics so that
// glyph positions scale with the font height instead of snapping to whole pixels.
QTextLine layOutLine(QTextLayout& Layout) {
  QTextOption Option;
  Option.setWrapMode(QTextOption::NoWrap);
  Option.setUseDesignMetrics(true);
  Layout.setTextOption(Option);
  Layout.beginLayout();
  QTextLine TextLine = Layout.createLine();
  if (TextLine.isValid()) TextLine.setPosition(QPointF(0, 0));
  Layout.endLayout();
  return TextLine;
}

}  // namespace

QString defaultFontName() { return QStringLiteral("Arial"); }

bool isUsableFace(const QString& FontName) {
  if (FontName.trimmed().isEmpty()) return false;
  if (QFontDatabase::families().contains(FontName, Qt::CaseInsensitive))
    return QFontDatabase::isScalable(FontName);
  const QString Resolved = resolvedFamily(FontName);
  return Resolved.compare(resolvedFamily(kUnknownFace), Qt::CaseInsensitive) != 0 &&
         QFontDatabase::isScalable(Resolved);
}

GlyphEngine::GlyphEngine(const QString& FontName, int PixelHeight, TFontStyles Style)
    : FFont(isUsableFace(FontName) ? FontName : defaultFontName()) {
  FFont.setPixelSize(std::max(PixelHeight, 1));
  FFont.setBold(Style & fsBold);
  FFont.setItalic(Style & fsItalic);
  FFont.setUnderline(Style & fsUnderline);
  FFont.setStrikeOut(Style & fsStrikeOut);
  FFont.setKerning(true);
  FFont.setHintingPreference(QFont::PreferNoHinting);
  FFont.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferAntialias));
}

QTransform GlyphEngine::glyphTransform(bool Rotated) const {
  // Scale and skew: x1 = sx (x - kx y), y1 = sy (y - ky x).
  const double Axx = FScale.X, Axy = -double(FScale.X) * FSkew.X;
  const double Ayx = -double(FScale.Y) * FSkew.Y, Ayy = FScale.Y;
  const double A = Rotated ? double(FAngle) * std::numbers::pi / 180.0 : 0.0;
  const double C = std::cos(A), S = std::sin(A);
  // Rotation: x2 = x1 cos a + y1 sin a, y2 = -x1 sin a + y1 cos a.
  const double Mxx = C * Axx + S * Ayx, Mxy = C * Axy + S * Ayy;
  const double Myx = -S * Axx + C * Ayx, Myy = -S * Axy + C * Ayy;
  return QTransform(Mxx, Myx, Mxy, Myy, 0, 0);
}

QPainterPath GlyphEngine::linePath(const QString& Line, qreal& Advance) const {
  QTextLayout Layout(Line, FFont);
  const QTextLine TextLine = layOutLine(Layout);
  Advance = TextLine.isValid() ? TextLine.horizontalAdvance() : 0;

  QPainterPath Path;
  Path.setFillRule(Qt::WindingFill);
  if (!TextLine.isValid()) return Path;
  const qreal Baseline = TextLine.ascent();
  for (const QGlyphRun& Run : TextLine.glyphRuns()) {
    const QRawFont Raw = Run.rawFont();
    const QList<quint32> Indexes = Run.glyphIndexes();
    const QList<QPointF> Positions = Run.positions();
    for (qsizetype I = 0; I < Indexes.size(); ++I) {
      QPainterPath Glyph = Raw.pathForGlyph(Indexes[I]);
      Glyph.translate(Positions[I].x(), Positions[I].y() - Baseline);
      Path.addPath(Glyph);
    }
  }
  if (FFont.underline() || FFont.strikeOut()) {
    const QFontMetricsF Metrics(FFont);
    const qreal Thickness = std::max<qreal>(Metrics.lineWidth(), 1.0);
    const bool Positive = signedArea2(Path.toSubpathPolygons()) >= 0;
    if (FFont.underline()) addBar(Path, Advance, Metrics.underlinePos(), Thickness, Positive);
    if (FFont.strikeOut()) addBar(Path, Advance, -Metrics.strikeOutPos() - Thickness / 2, Thickness, Positive);
  }
  return Path;
}

TFloatRect GlyphEngine::lineBounds(const QString& Line) const {
  QTextLayout Layout(Line, FFont);
  const QTextLine TextLine = layOutLine(Layout);
  const qreal Advance = TextLine.isValid() ? TextLine.horizontalAdvance() : 0;
  const QFontMetricsF Metrics(FFont);
  const QRectF Box(QPointF(0, -Metrics.ascent()), QPointF(Advance, Metrics.descent()));
  const QRectF Mapped = glyphTransform(false).mapRect(Box);
  return {float(Mapped.left()), float(Mapped.top()), float(Mapped.right()), float(Mapped.bottom())};
}

TArrayOfArrayOfFloatPoint GlyphEngine::lineOutline(const QString& Line, TFloatPoint Origin,
                                                   const QTransform& Place) const {
  qreal Advance = 0;
  const QPainterPath Path = linePath(Line, Advance);
  const QTransform Full = glyphTransform(true) * QTransform::fromTranslate(Origin.X, Origin.Y) * Place;
  TArrayOfArrayOfFloatPoint Out;
  for (const QPolygonF& Polygon : Path.toSubpathPolygons(Full)) {
    TArrayOfFloatPoint Points;
    Points.reserve(std::size_t(Polygon.size()));
    for (const QPointF& P : Polygon) Points.push_back({float(P.x()), float(P.y())});
    // The closing point repeats the first one; the fillers and the stroker close contours themselves.
    if (Points.size() > 1 && Points.front() == Points.back()) Points.pop_back();
    if (Points.size() >= 3) Out.push_back(std::move(Points));
  }
  return Out;
}
