// Small plane-geometry helpers in single precision, screen coordinates (y points down).
#pragma once

#include "raster/fixed.h"

// Sign of the cross product (B - A) x (P - A): 1, 0 or -1.
int PointSide(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& P);
// Strictly inside the triangle: points on an edge or a vertex are outside.
bool PointInTriangle(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& C, const TFloatPoint& P);
// Angle at V from the ray V->P1 to the ray V->P2, in degrees 0 to 360.
float VertexAngle(const TFloatPoint& P1, const TFloatPoint& V, const TFloatPoint& P2);
// P rotated about the origin by Angle degrees.
TFloatPoint RotatePoint(const TFloatPoint& P, float Angle);
