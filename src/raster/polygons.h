// Antialiased polygon filling and polyline stroking on a TBitmap32.
//
// Polygons are filled by an exact-area scanline rasteriser: every pixel gets the share of its area
// that the shape covers (0 to 255). A poly-polygon is one shape with several contours, filled by the
// even-odd (pfAlternate) or non-zero (pfWinding) rule. Points are float pixels or 16.16 fixed point;
// pixel (x, y) is the square from (x, y) to (x + 1, y + 1).
//
// The solid fills merge the colour "over" the destination at alpha × coverage (non-premultiplied,
// correct on transparent pixels). The optional ClipRect limits the fill further; an empty ClipRect
// means the whole bitmap.
#pragma once

#include <QRect>
#include <cstdint>
#include <functional>

#include "raster/bitmap32.h"
#include "raster/color32.h"
#include "raster/fixed.h"

enum TPolyFillMode { pfAlternate = 0, pfWinding = 1 };
enum TJoinStyle { jsMiter = 0, jsBevel = 1, jsRound = 2 };
enum TEndStyle { esButt = 0, esSquare = 1, esRound = 2 };

// Receives the covered pixels of one row: Count pixels from (X, Y) rightwards, Coverage[i] in 1..255.
using TSpanFiller = std::function<void(int X, int Y, int Count, const std::uint8_t* Coverage)>;
// The colour of a pixel for fills by a colour source (gradients, textures).
using TColorSource = std::function<TColor32(int X, int Y)>;

// Rasterises inside ClipRect (nothing for an empty one) and hands every covered span to Filler, rows
// top to bottom, spans left to right.
void RasterizePolyPolygon(const TArrayOfArrayOfFloatPoint& Points, TPolyFillMode FillMode, const QRect& ClipRect,
                          const TSpanFiller& Filler);
void RasterizePolyPolygon(const TArrayOfArrayOfFixedPoint& Points, TPolyFillMode FillMode, const QRect& ClipRect,
                          const TSpanFiller& Filler);

void PolygonFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 Color,
               TPolyFillMode FillMode = pfAlternate, const QRect& ClipRect = QRect());
void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, TColor32 Color,
                   TPolyFillMode FillMode = pfAlternate, const QRect& ClipRect = QRect());
void PolyPolygonFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Points, const TColorSource& Source,
                   TPolyFillMode FillMode = pfAlternate, const QRect& ClipRect = QRect());

void PolygonXS(TBitmap32& Bitmap, const TArrayOfFixedPoint& Points, TColor32 Color,
               TPolyFillMode FillMode = pfAlternate, const QRect& ClipRect = QRect());
void PolyPolygonXS(TBitmap32& Bitmap, const TArrayOfArrayOfFixedPoint& Points, TColor32 Color,
                   TPolyFillMode FillMode = pfAlternate, const QRect& ClipRect = QRect());
void PolyPolygonXS(TBitmap32& Bitmap, const TArrayOfArrayOfFixedPoint& Points, const TColorSource& Source,
                   TPolyFillMode FillMode = pfAlternate, const QRect& ClipRect = QRect());

// The contour grown outwards by Delta pixels (shrunk for a negative Delta) whatever its orientation;
// corners get mitres (bevelled beyond MiterLimit × Delta), bevels or arcs.
TArrayOfFloatPoint Grow(const TArrayOfFloatPoint& Points, float Delta, TJoinStyle JoinStyle = jsMiter,
                        float MiterLimit = 4.0f);

// The area that a pen of width StrokeWidth covers along the polylines (closed ones return to their
// first point), as contours to be filled with pfWinding: one per segment, join and cap, all turning
// the same way, so that their union has no gaps or seams. Mitres longer than MiterLimit × half the
// width are bevelled.
TArrayOfArrayOfFloatPoint BuildPolyPolylineOutline(const TArrayOfArrayOfFloatPoint& Lines, bool Closed,
                                                   float StrokeWidth, TJoinStyle JoinStyle = jsMiter,
                                                   TEndStyle EndStyle = esButt, float MiterLimit = 4.0f);

void PolylineFS(TBitmap32& Bitmap, const TArrayOfFloatPoint& Points, TColor32 Color, bool Closed, float StrokeWidth,
                TJoinStyle JoinStyle = jsMiter, TEndStyle EndStyle = esButt, float MiterLimit = 4.0f);
void PolyPolylineFS(TBitmap32& Bitmap, const TArrayOfArrayOfFloatPoint& Lines, TColor32 Color, bool Closed,
                    float StrokeWidth, TJoinStyle JoinStyle = jsMiter, TEndStyle EndStyle = esButt,
                    float MiterLimit = 4.0f);
