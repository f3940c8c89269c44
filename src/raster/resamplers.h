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
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/bitmap32.h"
#include "raster/blend.h"
#include "raster/kernels.h"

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

// A kernel's weights tabulated at 256 sub-pixel phases, for point samples at 16.16 fixed-point
// positions (pixel-centre coordinates): no kernel evaluation per sample.
class KernelSampler {
 public:
  explicit KernelSampler(const TCustomKernel& Kernel);
  // Kernel-weighted, alpha-weighted mix of the taps around (X, Y), read through the access mode.
  TColor32 sample(const TBitmap32& Src, std::int32_t X, std::int32_t Y, TPixelAccessMode Mode) const;

  int Radius() const { return FRadius; }
  // The 2 * Radius() tap weights of a phase (0 to 255, in 1/256 of a pixel).
  const float* Weights(int Phase) const { return &FWeights[std::size_t(Phase * 2 * FRadius)]; }

 private:
  int FRadius;                  // taps run from -FRadius + 1 to FRadius around the pixel below
  std::vector<float> FWeights;  // 256 phases x 2 * FRadius taps, each phase summing to 1
};

// Rows of kernel samples where every row samples the same source columns (axis-aligned draws): each
// source row is filtered along x once, for every column, and kept while the next destination rows
// need it; a destination row then only mixes its few filtered rows. The sums are formed in the
// order KernelSampler::sample forms them, so the samples are the same.
class KernelRowSampler {
 public:
  // Columns: 16.16 fixed-point x positions (pixel-centre coordinates), one per sample of a row.
  KernelRowSampler(const KernelSampler& Kernel, const std::vector<std::int32_t>& Columns);
  // The samples of one row at the 16.16 position Y into Out (one per column), read through Mode.
  void row(const TBitmap32& Src, std::int32_t Y, TPixelAccessMode Mode, TColor32* Out);

 private:
  using Mix = float __attribute__((vector_size(16)));  // premultiplied alpha, red, green, blue
  const Mix* filteredRow(const TBitmap32& Src, int Y, TPixelAccessMode Mode);

  const KernelSampler& FKernel;
  int FTaps;
  std::vector<int> FFirst;     // first source column of each sample's taps
  std::vector<int> FPhase;     // horizontal phase of each sample
  int FLo = 0;                 // first source column any tap reads
  std::vector<Mix> FSource;    // one source row, premultiplied, from column FLo on
  std::vector<Mix> FRing;      // FTaps filtered rows of one value per column
  std::vector<int> FRingRow;   // the source row each slot holds
  std::vector<const Mix*> FTapRows;  // the rows and weights of the row being sampled
  std::vector<float> FTapWeights;
};

// Convolution with a kernel (TBoxKernel by default), widened by the scale when shrinking so that
// downscaled images do not alias.
class TKernelResampler : public TCustomResampler {
 public:
  static constexpr const char* Name = "TKernelResampler";
  TKernelResampler();
  TKernelResampler(const TKernelResampler& Other);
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
  const KernelSampler& Sampler() const { return FSampler; }

 private:
  std::unique_ptr<TCustomKernel> FKernel;
  KernelSampler FSampler;
};

// Registry: a new resampler of that class name, nullptr for an unknown name.
std::unique_ptr<TCustomResampler> createResampler(const QString& ClassName);
QStringList resamplerClassNames();

// Pixel (X, Y) of a non-empty bitmap read through an access mode (see above).
inline TColor32 pixelAt(const TBitmap32& Src, int X, int Y, TPixelAccessMode Mode) {
  const int W = Src.Width(), H = Src.Height();
  if (X >= 0 && Y >= 0 && X < W && Y < H) return Src.Pixel(X, Y);
  if (Mode == pamWrap) {
    X %= W;
    Y %= H;
    return Src.Pixel(X < 0 ? X + W : X, Y < 0 ? Y + H : Y);
  }
  const TColor32 Edge = Src.Pixel(std::clamp(X, 0, W - 1), std::clamp(Y, 0, H - 1));
  return Mode == pamTransparentEdge ? Edge & 0x00FFFFFFu : Edge;
}

// Nearest pixel at a 16.16 fixed-point position in pixel-centre coordinates.
inline TColor32 sampleNearestFixed(const TBitmap32& Src, std::int32_t X, std::int32_t Y, TPixelAccessMode Mode) {
  return pixelAt(Src, (X + 0x8000) >> 16, (Y + 0x8000) >> 16, Mode);
}

// Bilinear sample at a 16.16 fixed-point position in pixel-centre coordinates. Neighbours of equal
// alpha are mixed channel by channel; otherwise colours are weighted by their alpha, so transparent
// neighbours do not darken the result.
// Mix of two pixels, all four channels, weight W (0..256) for B, rounded; two channels per multiply.
inline TColor32 lerpPacked(TColor32 A, TColor32 B, std::uint32_t W) {
  const std::uint32_t V = 256 - W;
  const std::uint32_t RB = (((A & 0x00FF00FFu) * V + (B & 0x00FF00FFu) * W + 0x00800080u) >> 8) & 0x00FF00FFu;
  const std::uint32_t AG = (((A >> 8) & 0x00FF00FFu) * V + ((B >> 8) & 0x00FF00FFu) * W + 0x00800080u) & 0xFF00FF00u;
  return AG | RB;
}

TColor32 sampleLinearFixed(const TBitmap32& Src, std::int32_t X, std::int32_t Y, TPixelAccessMode Mode);

// 16.16 fixed point of a real coordinate, saturated to a range that cannot overflow the arithmetic.
inline std::int32_t toFixed(double V) {
  return std::int32_t(std::lrint(std::clamp(V, -30000.0, 30000.0) * 65536.0));
}
