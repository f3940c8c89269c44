// 16.16 fixed-point numbers and the plain point, rectangle and point-list types that polygons, lines,
// layers and the geometry helpers share. All are value types.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// 16.16 fixed point: the value times 65536 in a 32-bit integer.
using TFixed = std::int32_t;

constexpr TFixed FixedOne = 0x10000;
constexpr TFixed FixedHalf = 0x8000;

// Value × 65536 rounded to nearest (ties to even); saturates at the ends of the range, NaN gives 0.
inline TFixed Fixed(double Value) {
  const double Scaled = Value * 65536.0;
  if (!(Scaled == Scaled)) return 0;
  if (Scaled >= double(std::numeric_limits<TFixed>::max())) return std::numeric_limits<TFixed>::max();
  if (Scaled <= double(std::numeric_limits<TFixed>::min())) return std::numeric_limits<TFixed>::min();
  return TFixed(std::lrint(Scaled));
}

constexpr float FixedToFloat(TFixed Value) { return float(Value) / 65536.0f; }

struct TFixedPoint {
  TFixed X = 0;
  TFixed Y = 0;
  friend constexpr bool operator==(const TFixedPoint&, const TFixedPoint&) = default;
};

struct TFloatPoint {
  float X = 0;
  float Y = 0;
  friend constexpr bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

// A rectangle of singles; Right < Left or Bottom < Top is allowed (a mirrored box).
struct TFloatRect {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  constexpr float Width() const { return Right - Left; }
  constexpr float Height() const { return Bottom - Top; }
  friend constexpr bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

inline TFixedPoint FixedPoint(float X, float Y) { return {Fixed(X), Fixed(Y)}; }
inline TFixedPoint FixedPoint(const TFloatPoint& P) { return {Fixed(P.X), Fixed(P.Y)}; }
constexpr TFloatPoint FloatPoint(const TFixedPoint& P) { return {FixedToFloat(P.X), FixedToFloat(P.Y)}; }

using TArrayOfFixedPoint = std::vector<TFixedPoint>;
using TArrayOfArrayOfFixedPoint = std::vector<TArrayOfFixedPoint>;
using TArrayOfFloatPoint = std::vector<TFloatPoint>;
using TArrayOfArrayOfFloatPoint = std::vector<TArrayOfFloatPoint>;
