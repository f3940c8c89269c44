/*
 * Implements the distortion filters and the Gaussian blur filter. ScaleFilter::DoPaint computes
 * the size unit k from the buffer, asks the subclass for a transformation built from Scale and k,
 * and maps a copy of the buffer back into it; subclasses differ only in CreateTransformation and
 * WrapEdges. A parameter change goes through the public setter, which calls DoSet… only on a
 * changed value, and then StoreParameter. Undo writes fields through RestoreParameter, and each
 * parameter is loaded from and saved to a tag named after it. The blur turns Radius into a pixel
 * radius with PixelRadius and blurs the whole buffer.
 */
#include "imaging/distortion_filters.h"

#include <cmath>

#include "imaging/distortions_p.h"
#include "imaging/gaussian_blur.h"
#include "raster/resamplers.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// Code that ran before (image codecs) may leave the upper halves of the vector registers dirty; the
// SSE code of the per-pixel mapping (and the sines it calls) then runs several times slower.
void clearUpperVectorState() {
#if defined(__x86_64__)
  // vzeroupper is an AVX instruction and faults on a processor without AVX, so it runs only when
  // the processor reports support.
  if (__builtin_cpu_supports("avx")) asm volatile("vzeroupper");
#endif
}

}  // namespace

// Example: an 800 x 600 buffer gives 2 * 1400 / 100 = 28, so k grows with the perimeter and a
// strength tied to k scales with the image.
float filterSizeUnit(int Width, int Height) { return float(2 * (Width + Height)) / 100.0f; }

// ---- distortions ----

ScaleFilter::ScaleFilter(TGR32_FilterCollection* Owner, float Scale) : TGR32_CoreFilter(Owner), FScale(Scale) {}

void ScaleFilter::DoPaint(TGR32_Bitmap& Buffer) {
  // An empty buffer or a NaN or infinite Scale leaves the pixels untouched; SetScale lets NaN
  // through, so this check is what stops it.
  if (Buffer.Empty() || !std::isfinite(FScale)) return;
  clearUpperVectorState();
  // With the default Disturbance Scale of 10 on 800 x 600, k is 28 and the disturbance is 280.
  const std::unique_ptr<TTransformation> T = CreateTransformation(filterSizeUnit(Buffer.Width(), Buffer.Height()));
  T->SetSrcRect(QRectF(0, 0, Buffer.Width(), Buffer.Height()));
  // The copy replaces the pixels it covers: blending it over the buffer would leave a ghost of the
  // undistorted picture wherever the image is semi-transparent.
  TBitmap32 Copy;
  // The copy is the source the transformation samples, so reads never see pixels already rewritten
  // in Buffer.
  Copy.Assign(Buffer);
  Copy.SetDrawMode(dmOpaque);
  // Wrapping is set on the copy's resampler because that is where the samples are read.
  if (WrapEdges()) Copy.Resampler()->SetPixelAccessMode(pamWrap);
  Transform(Buffer, Copy, *T);
}

void ScaleFilter::SetScale(float Value) {
  // The comparison is exact, and NaN is unequal to everything, so SetScale(NaN) always reaches
  // DoSetScale.
  if (Value != FScale) DoSetScale(Value);
}
void ScaleFilter::DoSetScale(float Value) { StoreParameter("Scale", FScale, Value); }

void ScaleFilter::AssignParameters(const TGR32_CoreFilter& Source) {
  // Source must be a ScaleFilter for the cast to hold; going through SetScale records only a
  // differing value.
  SetScale(static_cast<const ScaleFilter&>(Source).FScale);
}

void ScaleFilter::RestoreParameters(const TGR32_HistoryNote& Note) { RestoreParameter(Note, "Scale", FScale); }

void ScaleFilter::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  TGR32_CoreFilter::LoadSonTagsUnknown(Tag, Props);
  // The base sees the tag first; a tag named Scale also goes through SetScale, so loading an
  // unchanged value records nothing.
  if (Tag->name() == QLatin1String("Scale")) SetScale(float(textToFloat(Tag->value())));
}

void ScaleFilter::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  TGR32_CoreFilter::SaveSonTagsUnknown(Parent, Props);
  Parent->createTag(QStringLiteral("Scale"), floatToText(FScale));
}

// Starting scales differ per filter: 0.5 here and for bloat, 10 for disturbance, 0.01 for twirl.
TGR32_FishEyeFilter::TGR32_FishEyeFilter(TGR32_FilterCollection* Owner) : ScaleFilter(Owner, 0.5f) {
  SetDescription(QStringLiteral(u"Рыбий глаз"));
}
std::unique_ptr<TTransformation> TGR32_FishEyeFilter::CreateTransformation(float) const {
  return std::make_unique<TFishEyeTransformation>();
}

TGR32_BloatFilter::TGR32_BloatFilter(TGR32_FilterCollection* Owner) : ScaleFilter(Owner, 0.5f) {
  SetDescription(QStringLiteral(u"Раздуть"));
}
std::unique_ptr<TTransformation> TGR32_BloatFilter::CreateTransformation(float) const {
  auto T = std::make_unique<TBloatTransformation>();
  T->SetBloatPower(Scale());
  return T;
}

TGR32_DisturbanceFilter::TGR32_DisturbanceFilter(TGR32_FilterCollection* Owner) : ScaleFilter(Owner, 10.0f) {
  SetDescription(QStringLiteral(u"Волнение"));
}
std::unique_ptr<TTransformation> TGR32_DisturbanceFilter::CreateTransformation(float K) const {
  auto T = std::make_unique<TDisturbanceTransformation>();
  T->SetDisturbance(Scale() * K);
  return T;
}

TGR32_TwirlFilter::TGR32_TwirlFilter(TGR32_FilterCollection* Owner) : ScaleFilter(Owner, 0.01f) {
  SetDescription(QStringLiteral(u"Закручивание"));
}
std::unique_ptr<TTransformation> TGR32_TwirlFilter::CreateTransformation(float K) const {
  auto T = std::make_unique<TTwirlTransformation>();
  // Dividing by k weakens the twirl on larger buffers: 0.01 / 28 at 800 x 600; k is never zero
  // here because DoPaint returns on an empty buffer first.
  T->SetTwirl(Scale() / K);
  return T;
}

// ---- blur ----

TGR32_GausianBlurFilter::TGR32_GausianBlurFilter(TGR32_FilterCollection* Owner) : TGR32_CoreFilter(Owner) {
  SetDescription(QStringLiteral(u"Размытие"));
}

int TGR32_GausianBlurFilter::PixelRadius(int Width, int Height) const {
  // Example: Radius 0.1 at 800 x 600 gives 2.8, rounded to 3.
  const float R = FRadius * filterSizeUnit(Width, Height);
  // Values beyond the limit (or not numbers, from hand-edited files) must not reach the conversion.
  if (!(R > 0)) return 1;
  if (R >= float(TGausianBlur::MaxRadius)) return TGausianBlur::MaxRadius;
  // The max keeps a small R such as 0.3, which rounds to 0, at 1.
  return std::max(1, int(std::lrint(R)));
}

void TGR32_GausianBlurFilter::DoPaint(TGR32_Bitmap& Buffer) {
  if (Buffer.Empty()) return;
  TGausianBlur Blur(0);
  Blur.SetRadius(PixelRadius(Buffer.Width(), Buffer.Height()));
  Blur.Execute(Buffer, 0, 0, Buffer.Width(), Buffer.Height());
}

void TGR32_GausianBlurFilter::SetRadius(float Value) {
  if (Value != FRadius) DoSetRadius(Value);
}
void TGR32_GausianBlurFilter::SetKernelSize(int Value) {
  if (Value != FKernelSize) DoSetKernelSize(Value);
}
void TGR32_GausianBlurFilter::DoSetRadius(float Value) { StoreParameter("Radius", FRadius, Value); }
void TGR32_GausianBlurFilter::DoSetKernelSize(int Value) { StoreParameter("KernelSize", FKernelSize, Value); }

void TGR32_GausianBlurFilter::AssignParameters(const TGR32_CoreFilter& Source) {
  const auto& S = static_cast<const TGR32_GausianBlurFilter&>(Source);
  // Both go through the setters, so only values that differ from this filter's are recorded.
  SetRadius(S.FRadius);
  SetKernelSize(S.FKernelSize);
}

void TGR32_GausianBlurFilter::RestoreParameters(const TGR32_HistoryNote& Note) {
  RestoreParameter(Note, "Radius", FRadius);
  RestoreParameter(Note, "KernelSize", FKernelSize);
}

void TGR32_GausianBlurFilter::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  TGR32_CoreFilter::LoadSonTagsUnknown(Tag, Props);
  // Radius is read as a float and KernelSize as an int, matching how they are saved below.
  if (Tag->name() == QLatin1String("Radius"))
    SetRadius(float(textToFloat(Tag->value())));
  else if (Tag->name() == QLatin1String("KernelSize"))
    SetKernelSize(int(textToInt(Tag->value())));
}

void TGR32_GausianBlurFilter::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  TGR32_CoreFilter::SaveSonTagsUnknown(Parent, Props);
  Parent->createTag(QStringLiteral("Radius"), floatToText(FRadius));
  Parent->createTag(QStringLiteral("KernelSize"), intToText(FKernelSize));
}
