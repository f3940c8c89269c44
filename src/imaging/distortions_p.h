// The non-linear distortions of the distortion filters, as reverse mappings (destination point to
// source point) for the raster engine's transformed draw. Each keeps the picture in place: the
// transformed bounds are the source rectangle, and a strength of 0 maps every point to itself.
//
// Fish-eye and bloat act inside the ellipse inscribed in the source rectangle; with the normalised
// radius q = |((x - cx) / a, (y - cy) / b)| < 1 of a destination point, the source point lies on the
// same ray from the centre at the distance scaled by
//   fish-eye: asin(q) * 2 / pi / q   (the centre is magnified, the rim stays put),
//   bloat:    q ^ BloatPower         (positive powers swell the centre, negative ones pinch it).
// Disturbance: a ripple with a wavelength of Disturbance pixels and an amplitude of a twentieth of
// it; x is shifted by A * sin(2 pi y / L), y by A * sin(2 pi x / L).
// Twirl: a point at distance d from the centre is read from the point turned by Twirl * d radians
// about the centre.
//
// Internal to the imaging library: included by its sources and its tests only.
#pragma once

#include "raster/transforms.h"

class TFishEyeTransformation : public TTransformation {
 public:
  QPointF ReverseTransform(double X, double Y) const override;
  void ReverseTransformRow(int X0, int Y, int Count, double* U, double* V) const override;
};

class TBloatTransformation : public TTransformation {
 public:
  float BloatPower() const { return FBloatPower; }
  void SetBloatPower(float Value) { FBloatPower = Value; }
  QPointF ReverseTransform(double X, double Y) const override;
  void ReverseTransformRow(int X0, int Y, int Count, double* U, double* V) const override;

 private:
  float FBloatPower = 0.3f;
};

class TDisturbanceTransformation : public TTransformation {
 public:
  float Disturbance() const { return FDisturbance; }
  void SetDisturbance(float Value) { FDisturbance = Value; }
  QPointF ReverseTransform(double X, double Y) const override;
  void ReverseTransformRow(int X0, int Y, int Count, double* U, double* V) const override;

 private:
  float FDisturbance = 0.0f;
};

class TTwirlTransformation : public TTransformation {
 public:
  float Twirl() const { return FTwirl; }
  void SetTwirl(float Value) { FTwirl = Value; }
  QPointF ReverseTransform(double X, double Y) const override;
  void ReverseTransformRow(int X0, int Y, int Count, double* U, double* V) const override;

 private:
  float FTwirl = 0.03f;
};
