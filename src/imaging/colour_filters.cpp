/*
 * Implements the concrete colour filters of a filter collection, each painting a bitmap through a
 * pixel routine with its current parameters. Every parameter follows the same path: a public
 * setter drops unchanged values (the HSL setters also clamp), and its DoSet stores the value
 * through StoreParameter under a name key. RestoreParameters reads the same keys back from a
 * history note. AssignParameters copies through the setters, and the SON load and save overrides
 * read or write tags under those same names, mostly after running the base class. TintFilter and
 * AmountFilter hold parameters shared by several filters.
 */
#include "imaging/colour_filters.h"

#include <algorithm>

#include "imaging/filter_pixels_p.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// Empty until setFilterFolderProvider installs one; it is a function-local static, so it exists
// before any filter asks for it.
std::function<QString()>& folderProvider() {
  static std::function<QString()> Provider;
  return Provider;
}

template <class T>
const T& sameClass(const TGR32_CoreFilter& Source) {
  return static_cast<const T&>(Source);  // AssignParameters is only called for the filter's own class
}

// Converts the tag text with textToInt and narrows the result to int.
int readInt(const vyx::SonTag* Tag) { return int(textToInt(Tag->value())); }

// Without a provider the folder is empty, and mask paths start directly with AncientPhoto/.
QString filterFolder() { return folderProvider() ? folderProvider()() : QString(); }

}  // namespace

// Replaces any earlier provider; an empty function brings back the empty folder.
void setFilterFolderProvider(std::function<QString()> Provider) { folderProvider() = std::move(Provider); }

// ---- filters without parameters ----

TGR32_AutoContrastFilter::TGR32_AutoContrastFilter(TGR32_FilterCollection* Owner) : TGR32_CoreFilter(Owner) {
  SetDescription(QStringLiteral(u"Автоконтраст"));
}
// The parameterless filters only set a description and hand the buffer straight to their pixel
// routine.
void TGR32_AutoContrastFilter::DoPaint(TGR32_Bitmap& Buffer) { autoContrastPixels(Buffer); }

TGR32_NegativeFilter::TGR32_NegativeFilter(TGR32_FilterCollection* Owner) : TGR32_CoreFilter(Owner) {
  SetDescription(QStringLiteral(u"Негатив"));
}
void TGR32_NegativeFilter::DoPaint(TGR32_Bitmap& Buffer) { negativePixels(Buffer); }

TGR32_GrayScaleFilter::TGR32_GrayScaleFilter(TGR32_FilterCollection* Owner) : TGR32_CoreFilter(Owner) {
  SetDescription(QStringLiteral(u"Обесцветить"));
}
void TGR32_GrayScaleFilter::DoPaint(TGR32_Bitmap& Buffer) { grayScalePixels(Buffer); }

// ---- HSL correction ----

TGR32_HSLCorrectFilter::TGR32_HSLCorrectFilter(TGR32_FilterCollection* Owner) : TGR32_CoreFilter(Owner) {
  SetDescription(QStringLiteral(u"Оттенки"));
}

// The three fields go to the routine as stored, already clamped by the setters.
void TGR32_HSLCorrectFilter::DoPaint(TGR32_Bitmap& Buffer) { hslCorrectPixels(Buffer, FHue, FSaturation, FLightness); }

void TGR32_HSLCorrectFilter::SetHue(int Value) {
  // The value is clamped before the comparison, so SetHue(250) stores 180 and a later SetHue(300)
  // is dropped as unchanged.
  const auto V = TGR32_CorrectHue(std::clamp(Value, -180, 180));
  if (V != FHue) DoSetHue(V);
}
void TGR32_HSLCorrectFilter::SetSaturation(int Value) {
  const auto V = TGR32_CorrectSaturation(std::clamp(Value, -255, 255));
  if (V != FSaturation) DoSetSaturation(V);
}
void TGR32_HSLCorrectFilter::SetLightness(int Value) {
  const auto V = TGR32_CorrectLightness(std::clamp(Value, -255, 255));
  if (V != FLightness) DoSetLightness(V);
}
// The key given to StoreParameter must match the one RestoreParameters reads and the tag name used
// on load and save.
void TGR32_HSLCorrectFilter::DoSetHue(TGR32_CorrectHue Value) { StoreParameter("Hue", FHue, Value); }
void TGR32_HSLCorrectFilter::DoSetSaturation(TGR32_CorrectSaturation Value) {
  StoreParameter("Saturation", FSaturation, Value);
}
void TGR32_HSLCorrectFilter::DoSetLightness(TGR32_CorrectLightness Value) {
  StoreParameter("Lightness", FLightness, Value);
}

void TGR32_HSLCorrectFilter::AssignParameters(const TGR32_CoreFilter& Source) {
  const auto& S = sameClass<TGR32_HSLCorrectFilter>(Source);
  // Goes through the clamping setters, so only fields that differ from this filter's values are
  // stored.
  SetHue(S.FHue);
  SetSaturation(S.FSaturation);
  SetLightness(S.FLightness);
}

void TGR32_HSLCorrectFilter::RestoreParameters(const TGR32_HistoryNote& Note) {
  // Writes the fields directly, skipping the setters, so there is no clamping and no new
  // StoreParameter call.
  RestoreParameter(Note, "Hue", FHue);
  RestoreParameter(Note, "Saturation", FSaturation);
  RestoreParameter(Note, "Lightness", FLightness);
}

void TGR32_HSLCorrectFilter::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  // The base handles its own tags first; a tag of any other name falls through every branch and is
  // ignored here.
  TGR32_CoreFilter::LoadSonTagsUnknown(Tag, Props);
  if (Tag->name() == QLatin1String("Hue"))
    SetHue(readInt(Tag));
  else if (Tag->name() == QLatin1String("Saturation"))
    SetSaturation(readInt(Tag));
  else if (Tag->name() == QLatin1String("Lightness"))
    SetLightness(readInt(Tag));
}

void TGR32_HSLCorrectFilter::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  TGR32_CoreFilter::SaveSonTagsUnknown(Parent, Props);
  // Written as integers, which the load side reads back through readInt and the clamping setters.
  Parent->createTag(QStringLiteral("Hue"), intToText(FHue));
  Parent->createTag(QStringLiteral("Saturation"), intToText(FSaturation));
  Parent->createTag(QStringLiteral("Lightness"), intToText(FLightness));
}

// ---- brightness, contrast, saturation ----

TGR32_BCSCorrectFilter::TGR32_BCSCorrectFilter(TGR32_FilterCollection* Owner) : TGR32_CoreFilter(Owner) {
  SetDescription(QStringLiteral(u"Яркость..."));
}

void TGR32_BCSCorrectFilter::DoPaint(TGR32_Bitmap& Buffer) {
  bcsCorrectPixels(Buffer, FBrightness, FContrast, FSaturation);
}

// Unlike the HSL setters there is no clamping, so any int reaches bcsCorrectPixels.
void TGR32_BCSCorrectFilter::SetBrightness(int Value) {
  if (Value != FBrightness) DoSetBrightness(Value);
}
void TGR32_BCSCorrectFilter::SetContrast(int Value) {
  if (Value != FContrast) DoSetContrast(Value);
}
void TGR32_BCSCorrectFilter::SetSaturation(int Value) {
  if (Value != FSaturation) DoSetSaturation(Value);
}
void TGR32_BCSCorrectFilter::DoSetBrightness(int Value) { StoreParameter("Brightness", FBrightness, Value); }
void TGR32_BCSCorrectFilter::DoSetContrast(int Value) { StoreParameter("Contrast", FContrast, Value); }
void TGR32_BCSCorrectFilter::DoSetSaturation(int Value) { StoreParameter("Saturation", FSaturation, Value); }

void TGR32_BCSCorrectFilter::AssignParameters(const TGR32_CoreFilter& Source) {
  const auto& S = sameClass<TGR32_BCSCorrectFilter>(Source);
  SetBrightness(S.FBrightness);
  SetContrast(S.FContrast);
  SetSaturation(S.FSaturation);
}

void TGR32_BCSCorrectFilter::RestoreParameters(const TGR32_HistoryNote& Note) {
  RestoreParameter(Note, "Brightness", FBrightness);
  RestoreParameter(Note, "Contrast", FContrast);
  RestoreParameter(Note, "Saturation", FSaturation);
}

// Uses the same dispatch as the HSL filter, with no range limit on the loaded values.
void TGR32_BCSCorrectFilter::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  TGR32_CoreFilter::LoadSonTagsUnknown(Tag, Props);
  if (Tag->name() == QLatin1String("Brightness"))
    SetBrightness(readInt(Tag));
  else if (Tag->name() == QLatin1String("Contrast"))
    SetContrast(readInt(Tag));
  else if (Tag->name() == QLatin1String("Saturation"))
    SetSaturation(readInt(Tag));
}

void TGR32_BCSCorrectFilter::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  TGR32_CoreFilter::SaveSonTagsUnknown(Parent, Props);
  Parent->createTag(QStringLiteral("Brightness"), intToText(FBrightness));
  Parent->createTag(QStringLiteral("Contrast"), intToText(FContrast));
  Parent->createTag(QStringLiteral("Saturation"), intToText(FSaturation));
}

// ---- gamma ----

TGR32_GammaFilter::TGR32_GammaFilter(TGR32_FilterCollection* Owner) : TGR32_CoreFilter(Owner) {
  SetDescription(QStringLiteral(u"Гамма"));
}

void TGR32_GammaFilter::DoPaint(TGR32_Bitmap& Buffer) { gammaPixels(Buffer, FGamma); }

void TGR32_GammaFilter::SetGamma(float Value) {
  // Exact float comparison: only an equal value is skipped, and a NaN always differs, so it is
  // stored.
  if (Value != FGamma) DoSetGamma(Value);
}
void TGR32_GammaFilter::DoSetGamma(float Value) { StoreParameter("Gamma", FGamma, Value); }

// Through the setter, so that undoing the assignment restores the gamma and the layer rebuilds.
void TGR32_GammaFilter::AssignParameters(const TGR32_CoreFilter& Source) {
  SetGamma(sameClass<TGR32_GammaFilter>(Source).FGamma);
}

void TGR32_GammaFilter::RestoreParameters(const TGR32_HistoryNote& Note) { RestoreParameter(Note, "Gamma", FGamma); }

void TGR32_GammaFilter::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  TGR32_CoreFilter::LoadSonTagsUnknown(Tag, Props);
  // textToFloat's result is narrowed to float before SetGamma compares it.
  if (Tag->name() == QLatin1String("Gamma")) SetGamma(float(textToFloat(Tag->value())));
}

void TGR32_GammaFilter::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  TGR32_CoreFilter::SaveSonTagsUnknown(Parent, Props);
  Parent->createTag(QStringLiteral("Gamma"), floatToText(FGamma));
}

// ---- tint: colourise and old photo ----

void TintFilter::SetHue(int Value) {
  if (Value != FHue) DoSetHue(Value);
}
void TintFilter::SetSaturation(int Value) {
  if (Value != FSaturation) DoSetSaturation(Value);
}
// Luminosity is a double; it is written with floatToText and read back with textToFloat.
void TintFilter::SetLuminosity(double Value) {
  if (Value != FLuminosity) DoSetLuminosity(Value);
}
void TintFilter::DoSetHue(int Value) { StoreParameter("Hue", FHue, Value); }
void TintFilter::DoSetSaturation(int Value) { StoreParameter("Saturation", FSaturation, Value); }
void TintFilter::DoSetLuminosity(double Value) { StoreParameter("Luminosity", FLuminosity, Value); }

void TintFilter::AssignParameters(const TGR32_CoreFilter& Source) {
  // An unchecked cast like sameClass, so the source must be a TintFilter subclass.
  const auto& S = static_cast<const TintFilter&>(Source);
  SetHue(S.FHue);
  SetSaturation(S.FSaturation);
  SetLuminosity(S.FLuminosity);
}

void TintFilter::RestoreParameters(const TGR32_HistoryNote& Note) {
  RestoreParameter(Note, "Hue", FHue);
  RestoreParameter(Note, "Saturation", FSaturation);
  RestoreParameter(Note, "Luminosity", FLuminosity);
}

void TintFilter::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  TGR32_CoreFilter::LoadSonTagsUnknown(Tag, Props);
  if (Tag->name() == QLatin1String("Hue"))
    SetHue(readInt(Tag));
  else if (Tag->name() == QLatin1String("Saturation"))
    SetSaturation(readInt(Tag));
  else if (Tag->name() == QLatin1String("Luminosity"))
    SetLuminosity(textToFloat(Tag->value()));
}

void TintFilter::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  TGR32_CoreFilter::SaveSonTagsUnknown(Parent, Props);
  Parent->createTag(QStringLiteral("Hue"), intToText(FHue));
  Parent->createTag(QStringLiteral("Saturation"), intToText(FSaturation));
  Parent->createTag(QStringLiteral("Luminosity"), floatToText(FLuminosity));
}

// Shared by colourise and old photo; colourise paints only this, while old photo lays its mask
// over the tinted result.
void TintFilter::Tint(TBitmap32& Buffer) const { colorizePixels(Buffer, FHue, FSaturation, FLuminosity); }

TGR32_ColorizeFilter::TGR32_ColorizeFilter(TGR32_FilterCollection* Owner) : TintFilter(Owner) {
  SetDescription(QStringLiteral(u"Колоризация"));
}

void TGR32_ColorizeFilter::DoPaint(TGR32_Bitmap& Buffer) { Tint(Buffer); }

TGR32_AncientPhotoFilter::TGR32_AncientPhotoFilter(TGR32_FilterCollection* Owner) : TintFilter(Owner) {
  SetDescription(QStringLiteral(u"Старинное фото"));
}

QString TGR32_AncientPhotoFilter::MaskPath() const {
  // Release means the collection exists and is in paint-to mode, which takes masks from Big/;
  // otherwise they come from Smile/.
  const bool Release = FilterCollection() && FilterCollection()->PaintToMode();
  // No separator is inserted after the provider's folder, so it must end with one: folder F/ and
  // index 3 outside paint-to mode give F/AncientPhoto/Smile/3.jpg.
  return filterFolder() + QStringLiteral("AncientPhoto/") + (Release ? QStringLiteral("Big/") : QStringLiteral("Smile/")) +
         QString::number(FImageIndex) + QStringLiteral(".jpg");
}

void TGR32_AncientPhotoFilter::DoPaint(TGR32_Bitmap& Buffer) {
  // An empty buffer is left untouched, skipping both the tint and the mask.
  if (Buffer.Empty()) return;
  Tint(Buffer);
  // The mask stretched to the buffer; a missing one stays empty (and is listed as missing), so the
  // buffer keeps the tinted picture.
  TGR32_Bitmap Mask;
  Mask.ApplyResampler(Buffer);
  const QPoint Size(Buffer.Width(), Buffer.Height());
  Mask.LoadImageEn(MaskPath(), Size, Size);
  // Only with FDrawPaper does DrawMask receive the paper colour.
  if (FDrawPaper)
    Buffer.DrawMask(Mask, FPaperColor, true);
  else
    Buffer.DrawMask(Mask, false);
}

// The index goes straight into the file name, so any int is accepted, even one with no matching
// image.
void TGR32_AncientPhotoFilter::SetImageIndex(int Value) {
  if (Value != FImageIndex) DoSetImageIndex(Value);
}
void TGR32_AncientPhotoFilter::SetDrawPaper(bool Value) {
  if (Value != FDrawPaper) DoSetDrawPaper(Value);
}
void TGR32_AncientPhotoFilter::SetPaperColor(TColor32 Value) {
  if (Value != FPaperColor) DoSetPaperColor(Value);
}
void TGR32_AncientPhotoFilter::DoSetImageIndex(int Value) { StoreParameter("ImageIndex", FImageIndex, Value); }
void TGR32_AncientPhotoFilter::DoSetDrawPaper(bool Value) { StoreParameter("DrawPaper", FDrawPaper, Value); }
void TGR32_AncientPhotoFilter::DoSetPaperColor(TColor32 Value) { StoreParameter("PaperColor", FPaperColor, Value); }

// Every parameter through its setter, so that undoing the assignment restores all of them.
void TGR32_AncientPhotoFilter::AssignParameters(const TGR32_CoreFilter& Source) {
  const auto& S = sameClass<TGR32_AncientPhotoFilter>(Source);
  // The tint fields are copied last, through TintFilter's own setters.
  SetImageIndex(S.FImageIndex);
  SetDrawPaper(S.FDrawPaper);
  SetPaperColor(S.FPaperColor);
  TintFilter::AssignParameters(Source);
}

void TGR32_AncientPhotoFilter::RestoreParameters(const TGR32_HistoryNote& Note) {
  // Restores in the same order as AssignParameters: the mask fields first, then the tint.
  RestoreParameter(Note, "ImageIndex", FImageIndex);
  RestoreParameter(Note, "DrawPaper", FDrawPaper);
  RestoreParameter(Note, "PaperColor", FPaperColor);
  TintFilter::RestoreParameters(Note);
}

void TGR32_AncientPhotoFilter::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  // TintFilter runs the core base and the tint names; the mask names are then matched against the
  // same tag.
  TintFilter::LoadSonTagsUnknown(Tag, Props);
  // DrawPaper is read as an integer, and any non-zero value means true.
  if (Tag->name() == QLatin1String("ImageIndex"))
    SetImageIndex(readInt(Tag));
  else if (Tag->name() == QLatin1String("DrawPaper"))
    SetDrawPaper(readInt(Tag) != 0);
  else if (Tag->name() == QLatin1String("PaperColor"))
    SetPaperColor(textToColor(Tag->value()));
}

// Table order: the mask parameters, then the tint.
void TGR32_AncientPhotoFilter::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  // The core filter's own tags land between these mask tags and the tint tags, since TintFilter
  // writes the base before its fields.
  Parent->createTag(QStringLiteral("ImageIndex"), intToText(FImageIndex));
  Parent->createTag(QStringLiteral("DrawPaper"), boolToText(FDrawPaper));
  Parent->createTag(QStringLiteral("PaperColor"), colorToText(FPaperColor));
  TintFilter::SaveSonTagsUnknown(Parent, Props);
}

// ---- sharpen ----

TGR32_SharpenFilter::TGR32_SharpenFilter(TGR32_FilterCollection* Owner) : TGR32_CoreFilter(Owner) {
  SetDescription(QStringLiteral("Sharpen"));
}

// Intensity and neighbourhood reach sharpenPixels unclamped.
void TGR32_SharpenFilter::DoPaint(TGR32_Bitmap& Buffer) { sharpenPixels(Buffer, FIntensity, FNeighbourhood); }

void TGR32_SharpenFilter::SetIntensity(int Value) {
  if (Value != FIntensity) DoSetIntensity(Value);
}
void TGR32_SharpenFilter::SetNeighbourhood(int Value) {
  if (Value != FNeighbourhood) DoSetNeighbourhood(Value);
}
void TGR32_SharpenFilter::DoSetIntensity(int Value) { StoreParameter("Intensity", FIntensity, Value); }
void TGR32_SharpenFilter::DoSetNeighbourhood(int Value) { StoreParameter("Neighbourhood", FNeighbourhood, Value); }

void TGR32_SharpenFilter::AssignParameters(const TGR32_CoreFilter& Source) {
  const auto& S = sameClass<TGR32_SharpenFilter>(Source);
  SetIntensity(S.FIntensity);
  SetNeighbourhood(S.FNeighbourhood);
}

// Writes both fields directly from the note, without the setters.
void TGR32_SharpenFilter::RestoreParameters(const TGR32_HistoryNote& Note) {
  RestoreParameter(Note, "Intensity", FIntensity);
  RestoreParameter(Note, "Neighbourhood", FNeighbourhood);
}

void TGR32_SharpenFilter::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  TGR32_CoreFilter::LoadSonTagsUnknown(Tag, Props);
  if (Tag->name() == QLatin1String("Intensity"))
    SetIntensity(readInt(Tag));
  else if (Tag->name() == QLatin1String("Neighbourhood"))
    SetNeighbourhood(readInt(Tag));
}

void TGR32_SharpenFilter::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  TGR32_CoreFilter::SaveSonTagsUnknown(Parent, Props);
  Parent->createTag(QStringLiteral("Intensity"), intToText(FIntensity));
  Parent->createTag(QStringLiteral("Neighbourhood"), intToText(FNeighbourhood));
}

// ---- the amount filters ----

void AmountFilter::SetAmount(int Value) {
  // One Amount field serves contrast, saturation, lightness and darkness, each passing Amount() to
  // its own pixel routine.
  if (Value != FAmount) DoSetAmount(Value);
}
void AmountFilter::DoSetAmount(int Value) { StoreParameter("Amount", FAmount, Value); }

void AmountFilter::AssignParameters(const TGR32_CoreFilter& Source) {
  // An unchecked cast: the source must be an AmountFilter subclass.
  SetAmount(static_cast<const AmountFilter&>(Source).FAmount);
}

void AmountFilter::RestoreParameters(const TGR32_HistoryNote& Note) { RestoreParameter(Note, "Amount", FAmount); }

void AmountFilter::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  TGR32_CoreFilter::LoadSonTagsUnknown(Tag, Props);
  if (Tag->name() == QLatin1String("Amount")) SetAmount(readInt(Tag));
}

void AmountFilter::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  TGR32_CoreFilter::SaveSonTagsUnknown(Parent, Props);
  Parent->createTag(QStringLiteral("Amount"), intToText(FAmount));
}

TGR32_ContrastFilter::TGR32_ContrastFilter(TGR32_FilterCollection* Owner) : AmountFilter(Owner) {
  SetDescription(QStringLiteral(u"Контраст"));
}
void TGR32_ContrastFilter::DoPaint(TGR32_Bitmap& Buffer) { contrastPixels(Buffer, Amount()); }

TGR32_SaturationFilter::TGR32_SaturationFilter(TGR32_FilterCollection* Owner) : AmountFilter(Owner) {
  SetDescription(QStringLiteral(u"Насыщенность"));
}
void TGR32_SaturationFilter::DoPaint(TGR32_Bitmap& Buffer) { saturationPixels(Buffer, Amount()); }

TGR32_LightnessFilter::TGR32_LightnessFilter(TGR32_FilterCollection* Owner) : AmountFilter(Owner) {
  SetDescription(QStringLiteral(u"Осветлить"));
}
void TGR32_LightnessFilter::DoPaint(TGR32_Bitmap& Buffer) { lightnessPixels(Buffer, Amount()); }

TGR32_DarknessFilter::TGR32_DarknessFilter(TGR32_FilterCollection* Owner) : AmountFilter(Owner) {
  SetDescription(QStringLiteral(u"Затемнить"));
}
void TGR32_DarknessFilter::DoPaint(TGR32_Bitmap& Buffer) { darknessPixels(Buffer, Amount()); }

// ---- monochrome ----

TGR32_MonochromeFilter::TGR32_MonochromeFilter(TGR32_FilterCollection* Owner) : TGR32_CoreFilter(Owner) {
  SetDescription(QStringLiteral(u"Монохромный"));
}

void TGR32_MonochromeFilter::DoPaint(TGR32_Bitmap& Buffer) { monochromePixels(Buffer, FLevel, FAColor, FBColor); }

void TGR32_MonochromeFilter::SetLevel(quint8 Value) {
  if (Value != FLevel) DoSetLevel(Value);
}
void TGR32_MonochromeFilter::SetAColor(TColor32 Value) {
  if (Value != FAColor) DoSetAColor(Value);
}
void TGR32_MonochromeFilter::SetBColor(TColor32 Value) {
  if (Value != FBColor) DoSetBColor(Value);
}
// quint8 limits the level to 0–255 by type, so the setter needs no clamping.
void TGR32_MonochromeFilter::DoSetLevel(quint8 Value) { StoreParameter("Level", FLevel, Value); }
void TGR32_MonochromeFilter::DoSetAColor(TColor32 Value) { StoreParameter("AColor", FAColor, Value); }
void TGR32_MonochromeFilter::DoSetBColor(TColor32 Value) { StoreParameter("BColor", FBColor, Value); }

void TGR32_MonochromeFilter::AssignParameters(const TGR32_CoreFilter& Source) {
  const auto& S = sameClass<TGR32_MonochromeFilter>(Source);
  SetLevel(S.FLevel);
  SetAColor(S.FAColor);
  SetBColor(S.FBColor);
}

void TGR32_MonochromeFilter::RestoreParameters(const TGR32_HistoryNote& Note) {
  RestoreParameter(Note, "Level", FLevel);
  RestoreParameter(Note, "AColor", FAColor);
  RestoreParameter(Note, "BColor", FBColor);
}

void TGR32_MonochromeFilter::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  TGR32_CoreFilter::LoadSonTagsUnknown(Tag, Props);
  // Only the low byte is kept, so text 300 gives 44 and -1 gives 255.
  if (Tag->name() == QLatin1String("Level"))
    SetLevel(quint8(textToInt(Tag->value()) & 0xFF));
  else if (Tag->name() == QLatin1String("AColor"))
    SetAColor(textToColor(Tag->value()));
  else if (Tag->name() == QLatin1String("BColor"))
    SetBColor(textToColor(Tag->value()));
}

void TGR32_MonochromeFilter::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  TGR32_CoreFilter::SaveSonTagsUnknown(Parent, Props);
  // The level is saved as a plain integer 0–255, which the byte mask on load reads back unchanged.
  Parent->createTag(QStringLiteral("Level"), intToText(FLevel));
  Parent->createTag(QStringLiteral("AColor"), colorToText(FAColor));
  Parent->createTag(QStringLiteral("BColor"), colorToText(FBColor));
}
