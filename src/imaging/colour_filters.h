// The fourteen colour filters. Each parameter has a setter that acts on a changed value and a
// protected DoSet… that records the change in the history, stores it and notifies; parameters are
// saved as child tags named after them. The pixel work is in filter_pixels_p.h.
#pragma once

#include <QString>
#include <functional>

#include "imaging/filter.h"

using TGR32_CorrectHue = qint16;         // -180..180
using TGR32_CorrectSaturation = qint16;  // -255..255
using TGR32_CorrectLightness = qint16;   // -255..255

// The folder of the content kind "Filter" (ending in a slash), where the old-photo masks live under
// "AncientPhoto/Big/" and "AncientPhoto/Smile/". Set by bootstrapVelmino (editing/bootstrap.h); without
// a provider the folder is empty and masks are looked up relative to the working directory.
void setFilterFolderProvider(std::function<QString()> Provider);

// Has no parameters of its own: it overrides none of the copy, history or tag methods, so only its
// DoPaint differs from TGR32_CoreFilter.
class TGR32_AutoContrastFilter : public TGR32_CoreFilter {
 public:
  explicit TGR32_AutoContrastFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_AutoContrastFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;
};

class TGR32_NegativeFilter : public TGR32_CoreFilter {
 public:
  explicit TGR32_NegativeFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_NegativeFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;
};

// Its three corrections are kept in qint16 fields, narrower than the int its setters take; the
// clamp in each setter keeps a value such as 40000 from being narrowed into an unrelated qint16.
class TGR32_HSLCorrectFilter : public TGR32_CoreFilter {
 public:
  explicit TGR32_HSLCorrectFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_HSLCorrectFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;

  // The setters clamp into the type's range before comparing.
  TGR32_CorrectHue Hue() const { return FHue; }
  // SetHue(200) clamps to 180 first, so when Hue is already 180 the call records and notifies
  // nothing; likewise SetSaturation(-300) becomes -255.
  void SetHue(int Value);
  TGR32_CorrectSaturation Saturation() const { return FSaturation; }
  void SetSaturation(int Value);
  TGR32_CorrectLightness Lightness() const { return FLightness; }
  void SetLightness(int Value);

 protected:
  // Receives values already clamped and compared by the public setter; a subclass calling it
  // directly skips both.
  virtual void DoSetHue(TGR32_CorrectHue Value);
  virtual void DoSetSaturation(TGR32_CorrectSaturation Value);
  virtual void DoSetLightness(TGR32_CorrectLightness Value);
  void AssignParameters(const TGR32_CoreFilter& Source) override;
  void RestoreParameters(const TGR32_HistoryNote& Note) override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

 private:
  // The starting values 15, 10 and 5 all lie inside their clamping ranges.
  TGR32_CorrectHue FHue = 15;
  TGR32_CorrectSaturation FSaturation = 10;
  TGR32_CorrectLightness FLightness = 5;
};

class TGR32_BCSCorrectFilter : public TGR32_CoreFilter {
 public:
  explicit TGR32_BCSCorrectFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_BCSCorrectFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;

  // Plain int, with no range type like the HSL filter's, though the three start from the same 15,
  // 10 and 5.
  int Brightness() const { return FBrightness; }
  void SetBrightness(int Value);
  int Contrast() const { return FContrast; }
  void SetContrast(int Value);
  int Saturation() const { return FSaturation; }
  void SetSaturation(int Value);

 protected:
  virtual void DoSetBrightness(int Value);
  virtual void DoSetContrast(int Value);
  virtual void DoSetSaturation(int Value);
  void AssignParameters(const TGR32_CoreFilter& Source) override;
  void RestoreParameters(const TGR32_HistoryNote& Note) override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

 private:
  int FBrightness = 15;
  int FContrast = 10;
  int FSaturation = 5;
};

class TGR32_GammaFilter : public TGR32_CoreFilter {
 public:
  explicit TGR32_GammaFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_GammaFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;

  float Gamma() const { return FGamma; }
  void SetGamma(float Value);

 protected:
  virtual void DoSetGamma(float Value);
  void AssignParameters(const TGR32_CoreFilter& Source) override;
  void RestoreParameters(const TGR32_HistoryNote& Note) override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

 private:
  float FGamma = 1.0f;
};

// Hue, saturation and luminosity of a tint: the parameters the colourise and old-photo filters share.
class TintFilter : public TGR32_CoreFilter {
 public:
  // TintFilter has only protected inherited constructors, so it is made only through a subclass,
  // which takes over these three parameters with their history and tags.
  int Hue() const { return FHue; }
  void SetHue(int Value);
  int Saturation() const { return FSaturation; }
  void SetSaturation(int Value);
  double Luminosity() const { return FLuminosity; }
  void SetLuminosity(double Value);

 protected:
  using TGR32_CoreFilter::TGR32_CoreFilter;
  virtual void DoSetHue(int Value);
  virtual void DoSetSaturation(int Value);
  virtual void DoSetLuminosity(double Value);
  void AssignParameters(const TGR32_CoreFilter& Source) override;
  void RestoreParameters(const TGR32_HistoryNote& Note) override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;
  // Const and protected: it reads the three tint fields and writes only Buffer, so each subclass's
  // DoPaint can apply the tint to its own buffer.
  void Tint(TBitmap32& Buffer) const;

 private:
  int FHue = 50;
  int FSaturation = 50;
  double FLuminosity = 0.5;
};

// Adds nothing to TintFilter but DoPaint, so its history and saved tags are the three tint
// parameters.
class TGR32_ColorizeFilter : public TintFilter {
 public:
  explicit TGR32_ColorizeFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_ColorizeFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;
};

class TGR32_SharpenFilter : public TGR32_CoreFilter {
 public:
  explicit TGR32_SharpenFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_SharpenFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;

  int Intensity() const { return FIntensity; }
  void SetIntensity(int Value);
  int Neighbourhood() const { return FNeighbourhood; }
  void SetNeighbourhood(int Value);

 protected:
  virtual void DoSetIntensity(int Value);
  virtual void DoSetNeighbourhood(int Value);
  void AssignParameters(const TGR32_CoreFilter& Source) override;
  void RestoreParameters(const TGR32_HistoryNote& Note) override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

 private:
  int FIntensity = 20;
  int FNeighbourhood = 10;
};

// Tints the picture, then lays a mask image of the content library over it: "Big" masks while the
// page is painted at release size, "Smile" masks on screen.
class TGR32_AncientPhotoFilter : public TintFilter {
 public:
  // Three parameters of its own come on top of the hue, saturation and luminosity inherited from
  // TintFilter.
  explicit TGR32_AncientPhotoFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_AncientPhotoFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;

  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  bool DrawPaper() const { return FDrawPaper; }
  void SetDrawPaper(bool Value);
  TColor32 PaperColor() const { return FPaperColor; }
  void SetPaperColor(TColor32 Value);
  // The mask file DoPaint uses now.
  QString MaskPath() const;

 protected:
  virtual void DoSetImageIndex(int Value);
  virtual void DoSetDrawPaper(bool Value);
  virtual void DoSetPaperColor(TColor32 Value);
  void AssignParameters(const TGR32_CoreFilter& Source) override;
  void RestoreParameters(const TGR32_HistoryNote& Note) override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

 private:
  int FImageIndex = 1;
  bool FDrawPaper = true;
  TColor32 FPaperColor = 0xFFFFFFFFu;
};

// The four tone filters with a single "Amount" (0..255 in the editor, default 0).
class AmountFilter : public TGR32_CoreFilter {
 public:
  // An int, not a quint8, so the type itself does not hold Amount to the editor's 0..255.
  int Amount() const { return FAmount; }
  void SetAmount(int Value);

 protected:
  using TGR32_CoreFilter::TGR32_CoreFilter;
  // Virtual so a subclass can react to a change of Amount; none of the four tone filters here
  // overrides it.
  virtual void DoSetAmount(int Value);
  void AssignParameters(const TGR32_CoreFilter& Source) override;
  void RestoreParameters(const TGR32_HistoryNote& Note) override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

 private:
  int FAmount = 0;
};

// Amount, its history entry and its tag all come from AmountFilter; only painting is this class's
// own, as for the next three.
class TGR32_ContrastFilter : public AmountFilter {
 public:
  explicit TGR32_ContrastFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_ContrastFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;
};

class TGR32_SaturationFilter : public AmountFilter {
 public:
  explicit TGR32_SaturationFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_SaturationFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;
};

class TGR32_LightnessFilter : public AmountFilter {
 public:
  explicit TGR32_LightnessFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_LightnessFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;
};

class TGR32_DarknessFilter : public AmountFilter {
 public:
  explicit TGR32_DarknessFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_DarknessFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;
};

// Like the auto-contrast and negative filters it has no parameters, so nothing is saved for it
// beyond what TGR32_CoreFilter saves.
class TGR32_GrayScaleFilter : public TGR32_CoreFilter {
 public:
  explicit TGR32_GrayScaleFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_GrayScaleFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;
};

class TGR32_MonochromeFilter : public TGR32_CoreFilter {
 public:
  explicit TGR32_MonochromeFilter(TGR32_FilterCollection* Owner = nullptr);
  QString ClassName() const override { return QStringLiteral("TGR32_MonochromeFilter"); }
  void DoPaint(TGR32_Bitmap& Buffer) override;

  quint8 Level() const { return FLevel; }
  // Takes a quint8 itself, unlike the HSL setters that take int and clamp: an int 300 passed here
  // is narrowed by the call to 44 (300 - 256), not clamped to 255.
  void SetLevel(quint8 Value);
  TColor32 AColor() const { return FAColor; }
  void SetAColor(TColor32 Value);
  TColor32 BColor() const { return FBColor; }
  void SetBColor(TColor32 Value);

 protected:
  virtual void DoSetLevel(quint8 Value);
  virtual void DoSetAColor(TColor32 Value);
  virtual void DoSetBColor(TColor32 Value);
  void AssignParameters(const TGR32_CoreFilter& Source) override;
  void RestoreParameters(const TGR32_HistoryNote& Note) override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

 private:
  // Level starts at 127, the middle of quint8's 0..255.
  quint8 FLevel = 127;
  TColor32 FAColor = 0xFFFFFFFFu;
  TColor32 FBColor = 0xFF000000u;
};
