#include "imaging/distortions_p.h"

#include <cmath>
#include <numbers>

namespace {

// The centre and half axes of the ellipse inscribed in a rectangle.
struct Ellipse {
  double cx, cy, a, b;
  explicit Ellipse(const QRectF& R) : cx(R.center().x()), cy(R.center().y()), a(R.width() / 2), b(R.height() / 2) {}
  bool usable() const { return a > 0 && b > 0; }
};

// Moves (X, Y) along its ray from the centre of the ellipse by Scale(q^2), where q is the point's
// normalised radius; points on or outside the ellipse, and the centre, stay put.
template <class ScaleFn>
QPointF radialPoint(const Ellipse& E, double X, double Y, const ScaleFn& Scale) {
  const double Dx = X - E.cx, Dy = Y - E.cy;
  const double U = Dx / E.a, V = Dy / E.b;
  const double Q2 = U * U + V * V;  // coordinates are far from overflow: no need for hypot
  if (!(Q2 > 0 && Q2 < 1)) return {X, Y};
  const double K = Scale(Q2);
  return {E.cx + Dx * K, E.cy + Dy * K};
}

template <class ScaleFn>
QPointF radialMap(const QRectF& Rect, double X, double Y, const ScaleFn& Scale) {
  const Ellipse E(Rect);
  return E.usable() ? radialPoint(E, X, Y, Scale) : QPointF(X, Y);
}

// Writes Map(x, y) of the pixel centres of a row; Map is inlined, so the row costs no virtual calls.
template <class MapFn>
void mapRow(int X0, int Y, int Count, double* U, double* V, const MapFn& Map) {
  const double Yc = Y + 0.5;
  for (int I = 0; I < Count; ++I) {
    const QPointF P = Map(X0 + I + 0.5, Yc);
    U[I] = P.x();
    V[I] = P.y();
  }
}

template <class ScaleFn>
void radialRow(const QRectF& Rect, int X0, int Y, int Count, double* U, double* V, const ScaleFn& Scale) {
  const Ellipse E(Rect);
  if (!E.usable()) return mapRow(X0, Y, Count, U, V, [](double X, double Yc) { return QPointF(X, Yc); });
  mapRow(X0, Y, Count, U, V, [&](double X, double Yc) { return radialPoint(E, X, Yc, Scale); });
}

double fishEyeScale(double Q2) {
  const double Q = std::sqrt(Q2);
  return std::asin(Q) * 2 / std::numbers::pi / Q;
}

// q ^ Power from q^2, without the square root.
double bloatScale(double Q2, double Power) { return std::exp(0.5 * Power * std::log(Q2)); }

// Sine and cosine together, within 1e-13 for |A| < 2^20: the angle is reduced by the nearest multiple
// of pi/2 (pi/2 split in two so that the product is exact) and the series are summed to the 13th and
// 14th power, whose remainders on [-pi/4, pi/4] lie below 3e-14.
// A plain polynomial, several times cheaper than the library's functions; larger angles use those.
void sinCos(double A, double& S, double& C) {
  if (!(std::abs(A) < 1048576.0)) {
    S = std::sin(A);
    C = std::cos(A);
    return;
  }
  constexpr double PiO2Hi = 1.57079632673412561417e+00, PiO2Lo = 6.07710050650619224932e-11;
  const double K = std::nearbyint(A * (2 / std::numbers::pi));
  const double R = (A - K * PiO2Hi) - K * PiO2Lo, R2 = R * R;
  const double SinR = R * (1 + R2 * (-1.0 / 6 + R2 * (1.0 / 120 + R2 * (-1.0 / 5040 + R2 * (1.0 / 362880 +
                       R2 * (-1.0 / 39916800 + R2 * (1.0 / 6227020800)))))));
  const double CosR = 1 + R2 * (-1.0 / 2 + R2 * (1.0 / 24 + R2 * (-1.0 / 720 + R2 * (1.0 / 40320 +
                      R2 * (-1.0 / 3628800 + R2 * (1.0 / 479001600 + R2 * (-1.0 / 87178291200)))))));
  switch (int(std::int64_t(K) & 3)) {
    case 0: S = SinR, C = CosR; break;
    case 1: S = CosR, C = -SinR; break;
    case 2: S = -SinR, C = -CosR; break;
    default: S = -CosR, C = SinR; break;
  }
}

// Turns (Sin, Cos) on by a small angle D (|D| < 0.05: the series' remainder D^9 / 9! stays below
// 1e-17).
void turnBy(double D, double& Sin, double& Cos) {
  const double D2 = D * D;
  const double SinD = D * (1 + D2 * (-1.0 / 6 + D2 * (1.0 / 120 + D2 * (-1.0 / 5040))));
  const double CosD = 1 + D2 * (-1.0 / 2 + D2 * (1.0 / 24 + D2 * (-1.0 / 720 + D2 * (1.0 / 40320))));
  const double Next = Sin * CosD + Cos * SinD;
  Cos = Cos * CosD - Sin * SinD;
  Sin = Next;
}

// The twirl of a point about a centre.
struct Twirler {
  double cx, cy, twirl;
  double angle(double Dx, double Dy) const { return twirl * std::sqrt(Dx * Dx + Dy * Dy); }
  QPointF turned(double Dx, double Dy, double Sin, double Cos) const {
    return {cx + Dx * Cos - Dy * Sin, cy + Dx * Sin + Dy * Cos};
  }
  QPointF operator()(double X, double Y) const {
    const double Dx = X - cx, Dy = Y - cy;
    double Sin, Cos;
    sinCos(angle(Dx, Dy), Sin, Cos);
    return turned(Dx, Dy, Sin, Cos);
  }
};

Twirler twirler(const QRectF& Rect, float Twirl) { return {Rect.center().x(), Rect.center().y(), Twirl}; }

// The ripple's amplitude and angular step (radians per pixel); nothing moves for a wavelength that
// is not positive and finite.
bool ripple(float Disturbance, double& Amplitude, double& Step) {
  const double L = Disturbance;
  if (!(L > 0) || !std::isfinite(L)) return false;
  Amplitude = L / 20;
  Step = 2 * std::numbers::pi / L;
  return true;
}

}  // namespace

QPointF TFishEyeTransformation::ReverseTransform(double X, double Y) const {
  return radialMap(SrcRect(), X, Y, fishEyeScale);
}

void TFishEyeTransformation::ReverseTransformRow(int X0, int Y, int Count, double* U, double* V) const {
  radialRow(SrcRect(), X0, Y, Count, U, V, fishEyeScale);
}

QPointF TBloatTransformation::ReverseTransform(double X, double Y) const {
  const double Power = FBloatPower;
  return radialMap(SrcRect(), X, Y, [Power](double Q2) { return bloatScale(Q2, Power); });
}

void TBloatTransformation::ReverseTransformRow(int X0, int Y, int Count, double* U, double* V) const {
  const double Power = FBloatPower;
  radialRow(SrcRect(), X0, Y, Count, U, V, [Power](double Q2) { return bloatScale(Q2, Power); });
}

QPointF TDisturbanceTransformation::ReverseTransform(double X, double Y) const {
  double Amplitude, Step;
  if (!ripple(FDisturbance, Amplitude, Step)) return {X, Y};
  return {X + Amplitude * std::sin(Y * Step), Y + Amplitude * std::sin(X * Step)};
}

// The x shift is the same along a row; the y shift's sine advances by a constant angle from pixel to
// pixel, so it is rotated on (restarted from the library's sine every 64 pixels to bound the drift).
void TDisturbanceTransformation::ReverseTransformRow(int X0, int Y, int Count, double* U, double* V) const {
  double Amplitude, Step;
  const double Yc = Y + 0.5;
  if (!ripple(FDisturbance, Amplitude, Step)) return TTransformation::ReverseTransformRow(X0, Y, Count, U, V);
  const double Dx = Amplitude * std::sin(Yc * Step), StepSin = std::sin(Step), StepCos = std::cos(Step);
  double Sin = 0, Cos = 1;
  for (int I = 0; I < Count; ++I) {
    const double X = X0 + I + 0.5;
    if (I % 64 == 0) {
      Sin = std::sin(X * Step);
      Cos = std::cos(X * Step);
    }
    U[I] = X + Dx;
    V[I] = Yc + Amplitude * Sin;
    const double Next = Sin * StepCos + Cos * StepSin;
    Cos = Cos * StepCos - Sin * StepSin;
    Sin = Next;
  }
}

QPointF TTwirlTransformation::ReverseTransform(double X, double Y) const {
  if (!std::isfinite(FTwirl)) return {X, Y};
  return twirler(SrcRect(), FTwirl)(X, Y);
}

// Along a row the angle changes little from pixel to pixel: sine and cosine are turned on by the
// change, and computed afresh at the start of the row and wherever the change is large.
void TTwirlTransformation::ReverseTransformRow(int X0, int Y, int Count, double* U, double* V) const {
  if (!std::isfinite(FTwirl)) return TTransformation::ReverseTransformRow(X0, Y, Count, U, V);
  const Twirler T = twirler(SrcRect(), FTwirl);
  const double Dy = Y + 0.5 - T.cy;
  double Angle = 0, Sin = 0, Cos = 1;
  for (int I = 0; I < Count; ++I) {
    const double Dx = X0 + I + 0.5 - T.cx, Next = T.angle(Dx, Dy);
    if (I > 0 && std::abs(Next - Angle) < 0.05)
      turnBy(Next - Angle, Sin, Cos);
    else
      sinCos(Next, Sin, Cos);
    Angle = Next;
    const QPointF P = T.turned(Dx, Dy, Sin, Cos);
    U[I] = P.x();
    V[I] = P.y();
  }
}
