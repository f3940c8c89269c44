// Geometric transformations of bitmaps. Coordinates are area coordinates: pixel (i, j) covers
// [i, i+1) x [j, j+1). Transform maps source to destination, ReverseTransform destination to source.
//
// Transform(Dst, Src, T) fills every destination pixel of T's transformed bounds (clipped to Dst) whose
// centre maps back into the source rectangle: the sample is read through Src's resampler and
// pixel-access mode and combined by Src's draw mode, combine mode and master alpha. With pamWrap every
// pixel of the bounds is filled (samples beyond an edge come from the opposite edge); with
// pamTransparentEdge the half pixel around the source rectangle is included so that edges fade.
// An affine transformation that shrinks the source is drawn without aliasing by every resampler except
// TNearestResampler: the source is first stretched down with the resampler's filtered stretch.
#pragma once

#include <QPointF>
#include <QRectF>

#include "raster/bitmap32.h"

class TTransformation {
 public:
  virtual ~TTransformation() = default;

  // The part of the source that is transformed; an empty rectangle means the whole source bitmap.
  QRectF SrcRect() const { return FSrcRect; }
  void SetSrcRect(const QRectF& Value) { FSrcRect = Value; }

  // Forward mapping. The default inverts ReverseTransform numerically (Newton steps from the point
  // itself), for transformations that only define the reverse mapping.
  virtual QPointF Transform(double X, double Y) const;
  virtual QPointF ReverseTransform(double X, double Y) const = 0;
  // Reverse mapping of the centres (X0 + I + 0.5, Y + 0.5) of Count pixels of row Y into U[I], V[I].
  // Transform draws non-affine transformations through it, one call per row; the default calls
  // ReverseTransform per point, and transformations override it with a loop free of virtual calls.
  virtual void ReverseTransformRow(int X0, int Y, int Count, double* U, double* V) const;
  // Destination rectangle covered by ASrcRect; by default the rectangle itself (distortions that
  // keep the image in place).
  virtual QRectF GetTransformedBounds(const QRectF& ASrcRect) const { return ASrcRect; }
  QRectF GetTransformedBounds() const { return GetTransformedBounds(FSrcRect); }

 private:
  QRectF FSrcRect;
};

// x' = M[0][0]*x + M[0][1]*y + M[0][2], y' = M[1][0]*x + M[1][1]*y + M[1][2]. Each operation is
// applied after the ones before it.
class TAffineTransformation : public TTransformation {
 public:
  using TMatrix = double[3][3];

  TAffineTransformation() { Clear(); }

  void Clear();  // identity
  void Translate(double Dx, double Dy);
  void Scale(double Sx, double Sy);
  // Rotation by Alpha degrees about (Cx, Cy); positive angles turn counter-clockwise as seen on the
  // screen (y pointing down).
  void Rotate(double Cx, double Cy, double Alpha);
  // Shear: x' = x + Fx*y, y' = y + Fy*x.
  void Skew(double Fx, double Fy);

  const TMatrix& Matrix() const { return FMatrix; }
  void SetMatrix(const TMatrix& Value);
  // The reverse mapping's matrix; a singular transformation maps everything far outside.
  bool Invertible() const;
  void InverseMatrix(TMatrix& Out) const;

  QPointF Transform(double X, double Y) const override;
  QPointF ReverseTransform(double X, double Y) const override;
  using TTransformation::GetTransformedBounds;
  QRectF GetTransformedBounds(const QRectF& ASrcRect) const override;
  QRectF TransformedBounds() const { return GetTransformedBounds(); }

 private:
  void multiplyBy(const TMatrix& Op);  // M := Op * M
  TMatrix FMatrix;
};

void Transform(TBitmap32& Dst, const TBitmap32& Src, TTransformation& T);
