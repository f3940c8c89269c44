/*
 * Orientation tests rest on the sign of one cross product, while the angle and rotation helpers
 * compute in double and convert between degrees and radians at their edges.
 */
#include "imaging/geometry.h"

#include <cmath>
#include <numbers>

int PointSide(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& P) {
  const float Cross = (B.X - A.X) * (P.Y - A.Y) - (B.Y - A.Y) * (P.X - A.X);
  return Cross > 0 ? 1 : (Cross < 0 ? -1 : 0);
}

bool PointInTriangle(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& C, const TFloatPoint& P) {
  const int S1 = PointSide(A, B, P);
  const int S2 = PointSide(B, C, P);
  // The product is below 1 when the two signs differ or either is 0, so a point on the line of an
  // edge is rejected before the third side is tested.
  if (S1 * S2 < 1) return false;
  return S2 * PointSide(C, A, P) > 0;
}

float VertexAngle(const TFloatPoint& P1, const TFloatPoint& V, const TFloatPoint& P2) {
  const double Ux = P1.X - V.X, Uy = P1.Y - V.Y;
  const double Wx = P2.X - V.X, Wy = P2.Y - V.Y;
  double Lengths = std::hypot(Ux, Uy) * std::hypot(Wx, Wy);
  // A zero-length ray leaves the dot product at 0, so the angle comes out as 90 instead of NaN.
  if (Lengths == 0) Lengths = 1;
  double C = (Ux * Wx + Uy * Wy) / Lengths;
  // Rounding can push C just past 1 or -1, where acos returns NaN; snapping gives exactly 0 or
  // 180.
  if (std::fabs(C) > 1 - 1e-12) C = C > 0 ? 1 : -1;
  double A = std::acos(C);
  // acos covers only 0 to 180, so a negative cross product takes the long way round: 90 becomes
  // 270.
  if (Uy * Wx - Ux * Wy < 0) A = 2 * std::numbers::pi - A;
  return float(A * 180 / std::numbers::pi);
}

TFloatPoint RotatePoint(const TFloatPoint& P, float Angle) {
  const double A = double(Angle) * std::numbers::pi / 180;
  const float Cos = float(std::cos(A));
  const float Sin = float(std::sin(A));
  return {P.X * Cos - P.Y * Sin, P.X * Sin + P.Y * Cos};
}
