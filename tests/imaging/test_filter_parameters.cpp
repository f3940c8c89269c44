// The parameter declarations the filter settings window is built from: which classes have settings,
// that each declared parameter is the one the filter stores under that tag, undoes under that key,
// starts at the declared default and survives the slider's position round trip.
#include <gtest/gtest.h>

#include "imaging/filter.h"
#include "imaging/filter_list.h"
#include "imaging/filter_parameters.h"
#include "storage/son.h"

namespace {

// Minimal filter owner whose history is switched on in the constructor, so every parameter change
// made through a filter becomes an undo step the test can reverse; rebuild and progress callbacks
// do nothing and paint-to mode is off.
class HistoryOwner : public FilterOwner {
 public:
  HistoryOwner() { History.SetEnable(true); }
  TGR32_History* filterHistory() override { return &History; }
  void rebuildFilters() override {}
  void filterProgress() override {}
  bool paintToMode() const override { return false; }
  TGR32_History History;
};

// Equal only when the numeric forms differ by less than 1e-6 and the boolean forms agree, so one
// helper can compare doubles, ints, bools and colours.
bool sameValue(const QVariant& A, const QVariant& B) {
  return std::abs(A.toDouble() - B.toDouble()) < 1e-6 && A.toBool() == B.toBool();
}

// The value, as the filter's own tags store it, of the child named Name.
QString storedTag(const TGR32_CoreFilter& Filter, const char* Name) {
  vyx::SonDocument Doc;
  Doc.root().setName(Filter.ClassName());
  Filter.SaveSonTags(&Doc.root(), {});
  const vyx::SonTag* Tag = Doc.root().findTag(QString::fromLatin1(Name));
  return Tag ? Tag->value() : QStringLiteral("<none>");
}

// A value different from V within the declared range.
QVariant otherValue(const FilterParameter& P, const QVariant& V) {
  // Check boxes flip and colours toggle some bits. Any other control jumps to the slider end the
  // value is not at: a value at Maximum goes to Minimum and anything else goes to Maximum. That
  // differs from the start whenever Minimum and Maximum differ.
  if (P.Control == FilterControl::CheckBox) return !V.toBool();
  // An exclusive-or with a nonzero constant always gives a different colour.
  if (P.Control == FilterControl::Colour) return uint(V.toUInt() ^ 0x00FF8040u);
  const int Position = P.position(V) == P.Maximum ? P.Minimum : P.Maximum;
  return P.fromPosition(Position);
}

}  // namespace

// Each registered class must report settings exactly when it is not one of the five listed here,
// and an unknown class name must report none.
TEST(FilterParameters, ClassesWithSettingsAreTheOnesTheWindowOffers) {
  const QStringList Without = {"TGR32_AutoContrastFilter", "TGR32_NegativeFilter", "TGR32_GrayScaleFilter",
                               "TGR32_SharpenFilter", "TGR32_FishEyeFilter"};
  for (const FilterClass& Class : filterClassList())
    EXPECT_EQ(filterHasSettings(Class.Name), !Without.contains(Class.Name)) << Class.Name.toStdString();
  EXPECT_FALSE(filterHasSettings(QStringLiteral("TGR32_NoSuchFilter")));
}

// A fresh owner, collection and filter for each parameter keep one parameter's undo step from
// reaching the next. The change must alter the tag named P.Name, and a single Undo must restore
// both the default and the exact stored text.
TEST(FilterParameters, EachDeclarationMatchesTheFiltersTagsUndoAndDefault) {
  for (const FilterClass& Class : filterClassList()) {
    for (const FilterParameter& P : filterParameters(Class.Name)) {
      SCOPED_TRACE(Class.Name.toStdString() + "." + P.Name);
      HistoryOwner Owner;
      TGR32_FilterCollection Collection(&Owner);
      TGR32_CoreFilter* Filter = Class.Create(&Collection);
      EXPECT_TRUE(sameValue(P.Get(*Filter), P.Default));
      EXPECT_FALSE(P.Caption.isEmpty());
      // Only sliders have a position range, and the default must map inside Minimum..Maximum.
      if (P.Control == FilterControl::Slider) {
        EXPECT_LE(P.Minimum, P.position(P.Default));
        EXPECT_GE(P.Maximum, P.position(P.Default));
      }
      const QString Before = storedTag(*Filter, P.Name);
      ASSERT_NE(Before, QStringLiteral("<none>"));

      const QVariant Changed = otherValue(P, P.Get(*Filter));
      P.Set(*Filter, Changed);
      EXPECT_TRUE(sameValue(P.Get(*Filter), Changed));
      // Reading back after a set must land on the same slider position as the requested value.
      if (P.Control == FilterControl::Slider) {
        EXPECT_EQ(P.position(P.Get(*Filter)), P.position(Changed));
      }
      EXPECT_NE(storedTag(*Filter, P.Name), Before) << "the tag named like the parameter follows it";

      // One Undo is enough because the Set above is the only recorded change on this fresh filter.
      Owner.History.Undo();
      EXPECT_TRUE(sameValue(P.Get(*Filter), P.Default)) << "undo restores the key named like the parameter";
      EXPECT_EQ(storedTag(*Filter, P.Name), Before);
    }
  }
}

// Positions are the value times the divisor, rounded to nearest. For gamma, 1.234 gives 123.4, so
// 123, and 1.236 gives 123.6, so 124; position 250 maps back to 2.5. Hue positions equal its
// values, negatives included. The second ancient-photo parameter names DrawPaper as the parameter
// that enables it.
TEST(FilterParameters, PositionsAreTheParameterTimesTheDivisorRounded) {
  const FilterParameter& Gamma = filterParameters(QStringLiteral("TGR32_GammaFilter")).front();
  EXPECT_EQ(Gamma.position(1.234), 123);
  EXPECT_EQ(Gamma.position(1.236), 124);
  EXPECT_DOUBLE_EQ(Gamma.fromPosition(250).toDouble(), 2.5);
  const FilterParameter& Hue = filterParameters(QStringLiteral("TGR32_HSLCorrectFilter")).front();
  EXPECT_EQ(Hue.position(-180), -180);
  EXPECT_EQ(Hue.fromPosition(-17).toInt(), -17);
  const auto& Paper = filterParameters(QStringLiteral("TGR32_AncientPhotoFilter"));
  EXPECT_STREQ(Paper[1].EnabledBy, "DrawPaper");
}
