// The distortion filters and the blur filter. Their strengths are relative to the image: the size
// unit k of a w x h buffer is one hundredth of its perimeter, so a layer looks the same on screen and
// at release size.
#pragma once

#include <memory>

#include "imaging/filter.h"

class TTransformation;

// k = 2 (w + h) / 100, in single precision.
float filterSizeUnit(int Width, int Height);

// The distortions, each with one "Scale" parameter: the picture is redrawn through a transformation
// built from Scale and the size unit.
class ScaleFilter : public TGR32_CoreFilter {
 public:
  void DoPaint(TGR32_Bitmap& Buffer) override;

  float Scale() const { return FScale; }
  void SetScale(float Value);

  // The transformation for a buffer of size unit K, its strength set from Scale.
  virtual std::unique_ptr<TTransformation> CreateTransformation(float K) const = 0;

 protected:
  ScaleFilter(TGR32_FilterCollection* Owner, float Scale);
  virtual void DoSetScale(float Value);
  // Whether samples beyond an edge come from the opposite edge.
  virtual bool WrapEdges() const { return false; }
  void AssignParameters(const TGR32_CoreFilter& Source) override;
  void RestoreParameters(const TGR32_HistoryNote& Note) override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

 private:
  float FScale;
};

// Scale is kept and saved but does not change the picture.
class TGR32_FishEyeFilter : public ScaleFilter {
 public:
  explicit TGR32_FishEyeFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_FishEyeFilter"); }
  std::unique_ptr<TTransformation> CreateTransformation(float K) const override;
};

// BloatPower = Scale.
class TGR32_BloatFilter : public ScaleFilter {
 public:
  explicit TGR32_BloatFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_BloatFilter"); }
  std::unique_ptr<TTransformation> CreateTransformation(float K) const override;
};

// Disturbance = Scale * k.
class TGR32_DisturbanceFilter : public ScaleFilter {
 public:
  explicit TGR32_DisturbanceFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_DisturbanceFilter"); }
  std::unique_ptr<TTransformation> CreateTransformation(float K) const override;
};

// Twirl = Scale / k; the picture wraps around its edges.
class TGR32_TwirlFilter : public ScaleFilter {
 public:
  explicit TGR32_TwirlFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_TwirlFilter"); }
  std::unique_ptr<TTransformation> CreateTransformation(float K) const override;

 protected:
  bool WrapEdges() const override { return true; }
};

// Blurs with radius Round(Radius * k) (1..248). KernelSize is kept and saved; the blur always uses
// 2r + 1 taps.
class TGR32_GausianBlurFilter : public TGR32_CoreFilter {
 public:
  explicit TGR32_GausianBlurFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_GausianBlurFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;

  float Radius() const { return FRadius; }
  void SetRadius(float Value);
  int KernelSize() const { return FKernelSize; }
  void SetKernelSize(int Value);
  // The blur radius used for a buffer of that size.
  int PixelRadius(int Width, int Height) const;

 protected:
  virtual void DoSetRadius(float Value);
  virtual void DoSetKernelSize(int Value);
  void AssignParameters(const TGR32_CoreFilter& Source) override;
  void RestoreParameters(const TGR32_HistoryNote& Note) override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

 private:
  float FRadius = 0.1f;
  int FKernelSize = 3;
};
