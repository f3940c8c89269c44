/*
 * Builds, once, the table of each filter class's settings parameters. The helper templates turn a
 * filter's getter and setter member pointers into Get and Set lambdas that work on the base
 * filter. The slider and colour helpers add a range, divisor and default. declareParameters maps
 * each class name to its list. filterParameters builds that map on its first call, and position
 * and fromPosition convert between slider positions and parameter values through Divisor.
 */
#include "imaging/filter_parameters.h"

#include <cmath>
#include <map>
#include <type_traits>

#include "imaging/colour_filters.h"
#include "imaging/distortion_filters.h"

namespace {

// Parameters travel as int, double, bool or (colours) uint.
template <class R>
QVariant toVariant(R Value) {
  // bool is tested first so a check-box value stays a bool rather than falling into the int
  // branch; a TColor32 becomes uint rather than int.
  if constexpr (std::is_same_v<R, bool>)
    return QVariant(Value);
  else if constexpr (std::is_floating_point_v<R>)
    return QVariant(double(Value));
  else if constexpr (std::is_same_v<R, TColor32>)
    return QVariant(uint(Value));
  else
    return QVariant(int(Value));
}

template <class F, class R, class A>
FilterParameter parameter(const char* Name, const QString& Caption, FilterControl Control, R (F::*Getter)() const,
                          void (F::*Setter)(A)) {
  FilterParameter P;
  P.Name = Name;
  P.Caption = Caption;
  P.Control = Control;
  // The static_cast is unchecked, so Get and Set must only be given a filter of the class the
  // entry is listed under.
  P.Get = [Getter](const TGR32_CoreFilter& Filter) { return toVariant((static_cast<const F&>(Filter).*Getter)()); };
  // The value is converted to the decayed argument type, so setters taking either a value or a
  // const reference can be used.
  P.Set = [Setter](TGR32_CoreFilter& Filter, const QVariant& Value) {
    (static_cast<F&>(Filter).*Setter)(qvariant_cast<std::decay_t<A>>(Value));
  };
  return P;
}

template <class F, class R, class A>
FilterParameter slider(const char* Name, const QString& Caption, int Minimum, int Maximum, int Divisor,
                       QVariant Default, R (F::*Getter)() const, void (F::*Setter)(A)) {
  // Divisor scales positions to values: the tint's Luminosity slider runs 0..100 with Divisor 100,
  // i.e. 0.0..1.0, and its default 0.5 sits at position 50.
  FilterParameter P = parameter(Name, Caption, FilterControl::Slider, Getter, Setter);
  P.Minimum = Minimum;
  P.Maximum = Maximum;
  P.Divisor = Divisor;
  P.Default = std::move(Default);
  return P;
}

template <class F>
FilterParameter colour(const char* Name, const QString& Caption, TColor32 Default, TColor32 (F::*Getter)() const,
                       void (F::*Setter)(TColor32), const char* EnabledBy = nullptr) {
  FilterParameter P = parameter(Name, Caption, FilterControl::Colour, Getter, Setter);
  // Colours are stored in the default as uint, matching what Get returns through toVariant.
  P.Default = uint(Default);
  P.EnabledBy = EnabledBy;
  return P;
}

std::vector<FilterParameter> tint() {
  return {slider("Hue", QStringLiteral(u"Оттенок"), 0, 360, 1, 50, &TintFilter::Hue, &TintFilter::SetHue),
          slider("Saturation", QStringLiteral(u"Насыщенность"), 0, 100, 1, 50, &TintFilter::Saturation,
                 &TintFilter::SetSaturation),
          slider("Luminosity", QStringLiteral(u"Освещенность"), 0, 100, 100, 0.5, &TintFilter::Luminosity,
                 &TintFilter::SetLuminosity)};
}

std::vector<FilterParameter> ancientPhoto() {
  FilterParameter Paper = parameter("DrawPaper", QStringLiteral(u"Рисовать фон"), FilterControl::CheckBox,
                                    &TGR32_AncientPhotoFilter::DrawPaper, &TGR32_AncientPhotoFilter::SetDrawPaper);
  Paper.Default = true;
  std::vector<FilterParameter> List = {
      Paper, colour("PaperColor", QStringLiteral(u"Цвет фона"), 0xFFFFFFFFu, &TGR32_AncientPhotoFilter::PaperColor,
                    &TGR32_AncientPhotoFilter::SetPaperColor, "DrawPaper")};
  // The paper check box and its colour come first, then the three tint sliders, which is the order
  // the window shows them.
  for (FilterParameter& P : tint()) List.push_back(std::move(P));
  return List;
}

std::vector<FilterParameter> amount() {
  return {slider("Amount", QStringLiteral(u"Значение"), 0, 255, 1, 0, &AmountFilter::Amount, &AmountFilter::SetAmount)};
}

std::vector<FilterParameter> scale(int Minimum, int Maximum, double Default) {
  return {slider("Scale", QStringLiteral(u"Значение"), Minimum, Maximum, 100, Default, &ScaleFilter::Scale,
                 &ScaleFilter::SetScale)};
}

// Several classes share one list from amount() or scale(); each of those entries casts the filter
// to AmountFilter or ScaleFilter. For example, the Twirl slider's positions 0..50 over Divisor 100
// give values 0..0.5, and its default 0.01 is position 1.
std::map<QString, std::vector<FilterParameter>> declareParameters() {
  using HSL = TGR32_HSLCorrectFilter;
  using BCS = TGR32_BCSCorrectFilter;
  using Mono = TGR32_MonochromeFilter;
  const QString Saturation = QStringLiteral(u"Насыщенность");
  return {
      {QStringLiteral("TGR32_HSLCorrectFilter"),
       {slider("Hue", QStringLiteral(u"Оттенок"), -180, 180, 1, 15, &HSL::Hue, &HSL::SetHue),
        slider("Saturation", Saturation, -255, 255, 1, 10, &HSL::Saturation, &HSL::SetSaturation),
        slider("Lightness", QStringLiteral(u"Свечение"), -255, 255, 1, 5, &HSL::Lightness, &HSL::SetLightness)}},
      {QStringLiteral("TGR32_BCSCorrectFilter"),
       {slider("Brightness", QStringLiteral(u"Яркость"), 0, 255, 1, 15, &BCS::Brightness, &BCS::SetBrightness),
        slider("Contrast", QStringLiteral(u"Контраст"), 0, 100, 1, 10, &BCS::Contrast, &BCS::SetContrast),
        slider("Saturation", Saturation, 0, 255, 1, 5, &BCS::Saturation, &BCS::SetSaturation)}},
      {QStringLiteral("TGR32_GammaFilter"),
       {slider("Gamma", QStringLiteral(u"Значение"), 0, 700, 100, 1.0, &TGR32_GammaFilter::Gamma,
               &TGR32_GammaFilter::SetGamma)}},
      {QStringLiteral("TGR32_ColorizeFilter"), tint()},
      {QStringLiteral("TGR32_AncientPhotoFilter"), ancientPhoto()},
      {QStringLiteral("TGR32_ContrastFilter"), amount()},
      {QStringLiteral("TGR32_SaturationFilter"), amount()},
      {QStringLiteral("TGR32_LightnessFilter"), amount()},
      {QStringLiteral("TGR32_DarknessFilter"), amount()},
      {QStringLiteral("TGR32_MonochromeFilter"),
       {colour("AColor", QStringLiteral(u"Основной цвет"), 0xFFFFFFFFu, &Mono::AColor, &Mono::SetAColor),
        colour("BColor", QStringLiteral(u"Дополнительный цвет"), 0xFF000000u, &Mono::BColor, &Mono::SetBColor),
        slider("Level", QStringLiteral(u"Уровень"), 0, 255, 1, 127, &Mono::Level, &Mono::SetLevel)}},
      {QStringLiteral("TGR32_BloatFilter"), scale(-10, 50, 0.5)},
      {QStringLiteral("TGR32_DisturbanceFilter"), scale(100, 1100, 10.0)},
      {QStringLiteral("TGR32_TwirlFilter"), scale(0, 50, 0.01)},
      {QStringLiteral("TGR32_GausianBlurFilter"),
       {slider("Radius", QStringLiteral(u"Радиус"), 0, 100, 100, 0.1, &TGR32_GausianBlurFilter::Radius,
               &TGR32_GausianBlurFilter::SetRadius)}},
  };
}

}  // namespace

int FilterParameter::position(const QVariant& Value) const {
  // Value times Divisor, rounded by lrint in the current rounding mode: a Gamma of 1.0 with
  // Divisor 100 gives position 100.
  return int(std::lrint(Value.toDouble() * Divisor));
}

QVariant FilterParameter::fromPosition(int Position) const {
  // With a divisor of 1 the position itself is returned as an int, so integer parameters never
  // become doubles. Otherwise the result is a double: position 250 with Divisor 100 gives 2.5.
  if (Divisor == 1) return Position;
  return double(Position) / Divisor;
}

const std::vector<FilterParameter>& filterParameters(const QString& ClassName) {
  // The table is built on the first call only, as a function-local static. The empty None is
  // static too, so the returned reference stays valid for every caller.
  static const std::map<QString, std::vector<FilterParameter>> Table = declareParameters();
  static const std::vector<FilterParameter> None;
  const auto It = Table.find(ClassName);
  return It == Table.end() ? None : It->second;
}

bool filterHasSettings(const QString& ClassName) { return !filterParameters(ClassName).empty(); }
