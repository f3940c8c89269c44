// Resamplers: how a bitmap is read at real-valued positions (transformations) and how a rectangle of
// it is stretched onto another rectangle (stretched draws). Each TBitmap32 owns one; they are looked
// up by class name ("TNearestResampler", "TLinearResampler", "TDraftResampler", "TKernelResampler").
//
// Coordinates of GetSampleFloat are pixel-centre coordinates: pixel (i, j) is sampled exactly at
// (i, j). Transformations work in area coordinates, where pixel (i, j) covers [i, i+1) x [j, j+1), and
// subtract half a pixel before sampling.
//
// Pixel-access modes for samples outside the bitmap: pamSafe repeats the edge pixels, pamWrap tiles
// the bitmap, pamTransparentEdge reads the edge pixels with alpha 0 so that edges fade out. pamUnsafe
// promises that the caller stays inside; as the mode is also read from settings files, it is served
// like pamSafe so that a wrong promise never reads outside the pixel buffer.
//
// Stretched draws read only the source rectangle: near its edges the filter weights are renormalised
// over the pixels inside, so a stretched image keeps solid edges whatever the access mode.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "raster/bitmap32.h"
#include "raster/blend.h"
#include "raster/kernels.h"

class KernelSampler;  // resamplers_p.h

class TCustomResampler {
 public:
  virtual ~TCustomResampler() = default;
  virtual QString ClassName() const = 0;
  // A resampler of the same class and settings, not attached to a bitmap.
  virtual std::unique_ptr<TCustomResampler> Clone() const = 0;

  // The bitmap this resampler reads (set by TBitmap32::SetResampler).
  const TBitmap32* Bitmap() const { return FBitmap; }
  void SetBitmap(const TBitmap32* Value) { FBitmap = Value; }

  TPixelAccessMode PixelAccessMode() const { return FPixelAccessMode; }
  void SetPixelAccessMode(TPixelAccessMode Value) { FPixelAccessMode = Value; }

  // Colour of the attached bitmap at (X, Y) in pixel-centre coordinates; transparent when no
  // bitmap or an empty one is attached.
  virtual TColor32 GetSampleFloat(double X, double Y) const = 0;

  // Draws SrcRect of Src stretched onto DstRect of Dst, only inside DstClip (within Dst's bounds),
  // combined through State. SrcRect lies inside Src and neither rectangle is empty.
  virtual void Resample(TBitmap32& Dst, const QRect& DstRect, const QRect& DstClip, const TBitmap32& Src,
                        const QRect& SrcRect, const DrawState& State) const = 0;

 protected:
  TCustomResampler() = default;
  TCustomResampler(const TCustomResampler& Other) : FPixelAccessMode(Other.FPixelAccessMode) {}

 private:
  const TBitmap32* FBitmap = nullptr;
  TPixelAccessMode FPixelAccessMode = pamSafe;
};

class TNearestResampler : public TCustomResampler {
 public:
  static constexpr const char* Name = "TNearestResampler";
  QString ClassName() const override { return QString::fromLatin1(Name); }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TNearestResampler>(*this); }
  TColor32 GetSampleFloat(double X, double Y) const override;
  void Resample(TBitmap32& Dst, const QRect& DstRect, const QRect& DstClip, const TBitmap32& Src,
                const QRect& SrcRect, const DrawState& State) const override;
};

// Bilinear sampling; stretched draws use a tent filter that widens when shrinking.
class TLinearResampler : public TCustomResampler {
 public:
  static constexpr const char* Name = "TLinearResampler";
  QString ClassName() const override { return QString::fromLatin1(Name); }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TLinearResampler>(*this); }
  TColor32 GetSampleFloat(double X, double Y) const override;
  void Resample(TBitmap32& Dst, const QRect& DstRect, const QRect& DstClip, const TBitmap32& Src,
                const QRect& SrcRect, const DrawState& State) const override;
};

// Fast: box averaging along a shrinking axis, linear interpolation along a growing one; bilinear
// point samples.
class TDraftResampler : public TCustomResampler {
 public:
  static constexpr const char* Name = "TDraftResampler";
  QString ClassName() const override { return QString::fromLatin1(Name); }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TDraftResampler>(*this); }
  TColor32 GetSampleFloat(double X, double Y) const override;
  void Resample(TBitmap32& Dst, const QRect& DstRect, const QRect& DstClip, const TBitmap32& Src,
                const QRect& SrcRect, const DrawState& State) const override;
};

// Convolution with a kernel (TBoxKernel by default), widened by the scale when shrinking so that
// downscaled images do not alias.
class TKernelResampler : public TCustomResampler {
 public:
  static constexpr const char* Name = "TKernelResampler";
  TKernelResampler();
  TKernelResampler(const TKernelResampler& Other);
  ~TKernelResampler() override;
  QString ClassName() const override { return QString::fromLatin1(Name); }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TKernelResampler>(*this); }

  const TCustomKernel* Kernel() const { return FKernel.get(); }
  void SetKernel(std::unique_ptr<TCustomKernel> Value);  // nullptr is ignored
  QString KernelClassName() const { return FKernel->ClassName(); }
  // Replaces the kernel by a new one of that registered class name; false (kernel kept) if unknown.
  bool SetKernelClassName(const QString& ClassName);

  TColor32 GetSampleFloat(double X, double Y) const override;
  void Resample(TBitmap32& Dst, const QRect& DstRect, const QRect& DstClip, const TBitmap32& Src,
                const QRect& SrcRect, const DrawState& State) const override;
  // The tabulated kernel that serves point samples.
  const KernelSampler& Sampler() const { return *FSampler; }

 private:
  std::unique_ptr<TCustomKernel> FKernel;
  std::unique_ptr<KernelSampler> FSampler;
};

// Registry: a new resampler of that class name, nullptr for an unknown name.
std::unique_ptr<TCustomResampler> createResampler(const QString& ClassName);
QStringList resamplerClassNames();
