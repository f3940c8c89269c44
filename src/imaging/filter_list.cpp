/*
 * Holds the process-wide table that maps each stored filter class name to a factory building that
 * filter inside a given collection.
 */
#include "imaging/filter_list.h"

#include "imaging/colour_filters.h"
#include "imaging/distortion_filters.h"

namespace {

template <class T>
FilterClass entry(const char* Name) {
  // The factory's constructor call passes Owner, and the constructor adds the new filter to Owner
  // itself, so the collection owns the returned pointer whenever Owner is non-null.
  return {QString::fromLatin1(Name), [](TGR32_FilterCollection* Owner) -> TGR32_CoreFilter* { return new T(Owner); }};
}

}  // namespace

const std::vector<FilterClass>& filterClassList() {
  // Built once, on the first call. These names are the tag names preset files carry, so renaming
  // one leaves older files' filters unread.
  static const std::vector<FilterClass> List = {
      entry<TGR32_AutoContrastFilter>("TGR32_AutoContrastFilter"),
      entry<TGR32_NegativeFilter>("TGR32_NegativeFilter"),
      entry<TGR32_HSLCorrectFilter>("TGR32_HSLCorrectFilter"),
      entry<TGR32_BCSCorrectFilter>("TGR32_BCSCorrectFilter"),
      entry<TGR32_GammaFilter>("TGR32_GammaFilter"),
      entry<TGR32_ColorizeFilter>("TGR32_ColorizeFilter"),
      entry<TGR32_SharpenFilter>("TGR32_SharpenFilter"),
      entry<TGR32_AncientPhotoFilter>("TGR32_AncientPhotoFilter"),
      entry<TGR32_ContrastFilter>("TGR32_ContrastFilter"),
      entry<TGR32_SaturationFilter>("TGR32_SaturationFilter"),
      entry<TGR32_LightnessFilter>("TGR32_LightnessFilter"),
      entry<TGR32_DarknessFilter>("TGR32_DarknessFilter"),
      entry<TGR32_GrayScaleFilter>("TGR32_GrayScaleFilter"),
      entry<TGR32_MonochromeFilter>("TGR32_MonochromeFilter"),
      entry<TGR32_FishEyeFilter>("TGR32_FishEyeFilter"),
      entry<TGR32_BloatFilter>("TGR32_BloatFilter"),
      entry<TGR32_DisturbanceFilter>("TGR32_DisturbanceFilter"),
      entry<TGR32_TwirlFilter>("TGR32_TwirlFilter"),
      entry<TGR32_GausianBlurFilter>("TGR32_GausianBlurFilter"),
  };
  return List;
}

const FilterClass* findFilterClass(const QString& Name) {
  // Linear search in list order; callers skip names that give nullptr.
  for (const FilterClass& Class : filterClassList())
    if (Class.Name == Name) return &Class;
  return nullptr;
}
