// The glyph engine of text blocks: a font made from a face name, a pixel height and a style byte,
// lines of text measured and turned into closed outline polygons (Qt's glyph outlines) under a glyph
// scale, skew and rotation. Engines are cheap to make; texts make one per measure or draw.
#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>
#include <QTransform>
#include <cstdint>

#include "raster/fixed.h"

// The style byte of a font: bold 1, italic 2, underline 4, strike-out 8.
enum TFontStyleBit : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

// The face every text falls back to when its own face cannot be used.
QString defaultFontName();

// True when a scalable face of that name is installed (or added as a private font), or when the
// font configuration maps the name onto a face of its own (metric-compatible aliases such as
// "Arial"), rather than onto the generic default that any unknown name gets.
bool isUsableFace(const QString& FontName);

class GlyphEngine {
 public:
  // A face that isUsableFace refuses is replaced by the default face; heights below 1 become 1.
  GlyphEngine(const QString& FontName, int PixelHeight, TFontStyles Style);

  const QFont& font() const { return FFont; }

  // Horizontal and vertical glyph scale, skew factors (a positive X skew leans the tops of the
  // glyphs to the right, a positive Y skew lifts their right side) and the rotation in degrees,
  // counter-clockwise on a screen whose y axis points down.
  void setScale(TFloatPoint Value) { FScale = Value; }
  void setSkew(TFloatPoint Value) { FSkew = Value; }
  void setAngle(float Value) { FAngle = Value; }

  // The box a line takes for a baseline origin at (0, 0): its advance width and the font's ascent
  // and descent, scaled and skewed (the angle is not applied). Top is negative above the baseline.
  TFloatRect lineBounds(const QString& Line) const;

  // The line's glyph contours (with underline and strike-out bars) with the baseline origin at
  // Origin, then mapped through Place (a reflection of the whole block, identity normally).
  TArrayOfArrayOfFloatPoint lineOutline(const QString& Line, TFloatPoint Origin,
                                        const QTransform& Place = QTransform()) const;

 private:
  // The unscaled outline and advance of a line, baseline origin at (0, 0).
  QPainterPath linePath(const QString& Line, qreal& Advance) const;
  // Scale and skew, then rotation.
  QTransform glyphTransform(bool Rotated) const;

  QFont FFont;
  TFloatPoint FScale{1, 1};
  TFloatPoint FSkew{0, 0};
  float FAngle = 0;
};
