// The geometry of shapes: fitting an outline into a rectangle (with mirroring and rotation) and the
// polygons of the three contour types. Pure functions on 16.16 and float point lists.
#pragma once

#include "raster/fixed.h"
#include "text_shapes/shape.h"

// The contour width for Rect: Length × (|width| + 2 × |height|) / 100.
float shapeContureWidth(const TFloatRect& Rect, float Length);

// Figure scaled so that its bounding box maps onto Rect (a figure with an empty bounding box is not
// scaled), mirrored where Rect is reversed (keeping the figure's orientation), then turned by Angle
// degrees (counter-clockwise on screen) about the centre of Rect.
TArrayOfFixedPoint fitShapeOutline(const TArrayOfFixedPoint& Figure, const TFloatRect& Rect, float Angle);

// The contour polygons of Outline for a band of Width pixels, to be filled with the even-odd rule.
// The bands lie on the side that the outline's turning puts on the right of each edge (the inside
// of the figures that the builders make); empty for Width <= 0 or fewer than two points.
TArrayOfArrayOfFixedPoint buildShapeConture(const TArrayOfFixedPoint& Outline, TGR32_ShapeContureType Type,
                                            float Width);

// The closed figures cut into open dashes of length Dash with gaps of the same length.
TArrayOfArrayOfFloatPoint dashShapeOutline(const TArrayOfArrayOfFloatPoint& Figures, float Dash);
// Line closed into a band of width Width on the side of its normals (dy, -dx): the line, then its
// offset points walked back, mitred (bevelled at sharp turns).
TArrayOfFloatPoint widenShapeDash(const TArrayOfFloatPoint& Line, float Width);
