#include "imaging/distortions.h"

#include <cmath>
#include <numbers>

namespace {

// Moves (X, Y) along its ray from the centre of the inscribed ellipse of Rect by Scale(q), where q is
// the point's normalised radius; points on or outside the ellipse, and the centre, stay put.
template <class ScaleFn>
QPointF radialMap(const QRectF& Rect, double X, double Y, ScaleFn&& Scale) {
  const double A = Rect.width() / 2, B = Rect.height() / 2;
  if (!(A > 0 && B > 0)) return {X, Y};
  const QPointF C = Rect.center();
  const double Dx = X - C.x(), Dy = Y - C.y();
  const double U = Dx / A, V = Dy / B;
  const double Q = std::sqrt(U * U + V * V);  // coordinates are far from overflow: no need for hypot
  if (!(Q > 0 && Q < 1)) return {X, Y};
  const double K = Scale(Q);
  return {C.x() + Dx * K, C.y() + Dy * K};
}

}  // namespace

QPointF TFishEyeTransformation::ReverseTransform(double X, double Y) const {
  return radialMap(SrcRect(), X, Y, [](double Q) { return std::asin(Q) * 2 / std::numbers::pi / Q; });
}

QPointF TBloatTransformation::ReverseTransform(double X, double Y) const {
  const double Power = FBloatPower;
  return radialMap(SrcRect(), X, Y, [Power](double Q) { return std::pow(Q, Power); });
}

QPointF TDisturbanceTransformation::ReverseTransform(double X, double Y) const {
  const double L = FDisturbance;
  if (!(L > 0) || !std::isfinite(L)) return {X, Y};
  const double Amplitude = L / 20, Step = 2 * std::numbers::pi / L;
  return {X + Amplitude * std::sin(Y * Step), Y + Amplitude * std::sin(X * Step)};
}

QPointF TTwirlTransformation::ReverseTransform(double X, double Y) const {
  if (!std::isfinite(FTwirl)) return {X, Y};
  const QPointF C = SrcRect().center();
  const double Dx = X - C.x(), Dy = Y - C.y();
  const double Angle = FTwirl * std::sqrt(Dx * Dx + Dy * Dy);
  const double Cos = std::cos(Angle), Sin = std::sin(Angle);
  return {C.x() + Dx * Cos - Dy * Sin, C.y() + Dx * Sin + Dy * Cos};
}
