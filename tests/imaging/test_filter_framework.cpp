// The filter collection and the filter base: creation and deletion with undo, caption and enable,
// painting order, the class list, tags and preset files.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "imaging/colour_filters.h"
#include "imaging/distortion_filters.h"
#include "imaging/filter_list.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "test_support.h"

namespace {

// A layer stand-in: counts rebuild requests and progress calls.
class FakeLayer : public FilterOwner {
 public:
  // History is enabled at construction, so every change made in these tests records an undo step.
  FakeLayer() { History.SetEnable(true); }
  TGR32_History* filterHistory() override { return &History; }
  void rebuildFilters() override { ++Rebuilds; }
  void filterProgress() override { ++Progress; }
  bool paintToMode() const override { return Release; }

  TGR32_History History;
  int Rebuilds = 0;
  int Progress = 0;
  bool Release = false;
};

int captionNumber(const TGR32_CoreFilter& F) {
  // Reads the number after the caption prefix; toInt gives 0 when none follows.
  return F.Caption().mid(QStringLiteral(u"Еффект №").size()).toInt();
}

// The collection's tags as XML text, for comparing whole trees.
QByteArray tagsOf(const TGR32_FilterCollection& C) {
  vyx::SonDocument Doc;
  Doc.root().setName(QStringLiteral("Filters"));
  // toBytes serialises the whole tree, so two collections that save alike compare equal byte for
  // byte.
  C.SaveSonTags(&Doc.root(), {});
  return Doc.toBytes();
}

}  // namespace

TEST(FilterFramework, ClassListHoldsTheNineteenClassesInOrder) {
  const QStringList Expected = {
      "TGR32_AutoContrastFilter", "TGR32_NegativeFilter",    "TGR32_HSLCorrectFilter",  "TGR32_BCSCorrectFilter",
      "TGR32_GammaFilter",        "TGR32_ColorizeFilter",    "TGR32_SharpenFilter",     "TGR32_AncientPhotoFilter",
      "TGR32_ContrastFilter",     "TGR32_SaturationFilter",  "TGR32_LightnessFilter",   "TGR32_DarknessFilter",
      "TGR32_GrayScaleFilter",    "TGR32_MonochromeFilter",  "TGR32_FishEyeFilter",     "TGR32_BloatFilter",
      "TGR32_DisturbanceFilter",  "TGR32_TwirlFilter",       "TGR32_GausianBlurFilter"};
  QStringList Names;
  TGR32_FilterCollection Collection;
  for (const FilterClass& Class : filterClassList()) {
    Names << Class.Name;
    // Creating each class's filter in the collection adds it there, which is why the count ends at
    // 19.
    EXPECT_EQ(Class.Create(&Collection)->ClassName(), Class.Name);
    // findFilterClass returns the list's own entry, so its address matches.
    EXPECT_EQ(findFilterClass(Class.Name), &Class);
  }
  EXPECT_EQ(Names, Expected);
  EXPECT_EQ(Collection.Count(), 19);
  // The base class is not in the list.
  EXPECT_EQ(findFilterClass("TGR32_CoreFilter"), nullptr);
}

TEST(FilterFramework, CaptionsCountEveryConstructionInTheRun) {
  FakeLayer LayerA, LayerB;
  TGR32_FilterCollection A(&LayerA), B(&LayerB);
  auto* First = new TGR32_NegativeFilter(&A);
  auto* Second = new TGR32_GammaFilter(&B);
  TGR32_GrayScaleFilter Free;
  EXPECT_TRUE(First->Caption().startsWith(QStringLiteral(u"Еффект №")));
  // Caption numbers count constructions across collections and free filters alike: the second
  // filter, in another collection, is one higher, and the free filter two higher.
  EXPECT_EQ(captionNumber(*Second), captionNumber(*First) + 1);
  EXPECT_EQ(captionNumber(Free), captionNumber(*First) + 2);
  EXPECT_EQ(First->Description(), QStringLiteral(u"Негатив"));
  // Index and FiltersCount refer to the owning collection, and both are -1 for a filter without
  // one.
  EXPECT_EQ(Second->Index(), 0);
  EXPECT_EQ(Second->FiltersCount(), 1);
  EXPECT_EQ(Free.Index(), -1);
  EXPECT_EQ(Free.FiltersCount(), -1);
}

TEST(FilterFramework, UndoingCreationDisablesAndRedoEnables) {
  FakeLayer Layer;
  TGR32_FilterCollection Collection(&Layer);
  auto* Filter = new TGR32_NegativeFilter(&Collection);
  ASSERT_TRUE(Layer.History.UndoEnable());
  // Undoing a creation only disables the filter; it stays in the collection.
  Layer.History.Undo();
  EXPECT_EQ(Collection.Count(), 1);
  EXPECT_FALSE(Filter->Enable());
  Layer.History.Redo();
  EXPECT_TRUE(Filter->Enable());
}

TEST(FilterFramework, DeleteIsUndoableAndDeletedFiltersAreNeitherPaintedNorSaved) {
  FakeLayer Layer;
  TGR32_FilterCollection Collection(&Layer);
  auto* Keep = new TGR32_LightnessFilter(&Collection);
  auto* Gone = new TGR32_DarknessFilter(&Collection);
  Gone->SetAmount(77);
  const int Rebuilds = Layer.Rebuilds;
  // Delete marks and disables the filter, keeps it in the collection and asks the owner for a
  // rebuild.
  Gone->Delete();
  EXPECT_GT(Layer.Rebuilds, Rebuilds);
  EXPECT_TRUE(Gone->Deleted());
  EXPECT_FALSE(Gone->Enable());
  EXPECT_EQ(Collection.Count(), 2);

  TGR32_Bitmap B;
  B.SetSize(1, 1);
  B.Clear(Color32(200, 200, 200));
  Collection.DoPaint(B);  // lightness 0 keeps it, the deleted darkness would change it
  EXPECT_EQ(B.Pixel(0, 0), Color32(200, 200, 200));

  TGR32_FilterCollection Reloaded;
  vyx::SonDocument Doc;
  Collection.SaveSonTags(&Doc.root(), {});
  // Saving skips deleted filters, so the reloaded collection holds only the lightness filter.
  Reloaded.LoadSonTags(&Doc.root(), {});
  ASSERT_EQ(Reloaded.Count(), 1);
  EXPECT_EQ(Reloaded.Filters(0)->ClassName(), Keep->ClassName());

  // Undoing the delete restores both the flag and the enable, and the amount set before it
  // survives.
  Layer.History.Undo();
  EXPECT_FALSE(Gone->Deleted());
  EXPECT_TRUE(Gone->Enable());
  EXPECT_EQ(Gone->Amount(), 77);
  Layer.History.Redo();
  EXPECT_TRUE(Gone->Deleted());
  EXPECT_FALSE(Gone->Enable());
}

TEST(FilterFramework, CaptionAndEnableChangesAreUndoneOneStepEach) {
  FakeLayer Layer;
  TGR32_FilterCollection Collection(&Layer);
  auto* Filter = new TGR32_NegativeFilter(&Collection);
  const QString Original = Filter->Caption();
  const int Steps = Layer.History.Count();
  Filter->SetCaption(QStringLiteral(u"Мой эффект"));
  Filter->SetCaption(QStringLiteral(u"Мой эффект"));  // unchanged: no step
  Filter->SetEnable(false);
  // Two steps: the first caption change and the enable change.
  EXPECT_EQ(Layer.History.Count(), Steps + 2);
  Layer.History.Undo();
  EXPECT_TRUE(Filter->Enable());
  EXPECT_EQ(Filter->Caption(), QStringLiteral(u"Мой эффект"));
  Layer.History.Undo();
  EXPECT_EQ(Filter->Caption(), Original);
  Layer.History.Redo();
  Layer.History.Redo();
  EXPECT_EQ(Filter->Caption(), QStringLiteral(u"Мой эффект"));
  EXPECT_FALSE(Filter->Enable());
}

TEST(FilterFramework, DestroyingAFilterDropsItsHistoryAndLeavesTheCollection) {
  FakeLayer Layer;
  TGR32_FilterCollection Collection(&Layer);
  auto* Other = new TGR32_NegativeFilter(&Collection);
  auto* Filter = new TGR32_GammaFilter(&Collection);
  Filter->SetGamma(2.0f);
  // Three steps: two creations and the gamma change.
  EXPECT_EQ(Layer.History.Count(), 3);
  // Destroying the object removes it from the collection and drops its own two steps, leaving only
  // the other filter's creation.
  delete Filter;
  EXPECT_EQ(Collection.Count(), 1);
  EXPECT_EQ(Collection.Filters(0), Other);
  EXPECT_EQ(Layer.History.Count(), 1);
  Layer.History.Undo();  // only the other filter's creation is left
  EXPECT_FALSE(Other->Enable());
}

TEST(FilterFramework, PaintRunsEnabledFiltersInOrderWithProgressBeforeEach) {
  FakeLayer Layer;
  TGR32_FilterCollection Collection(&Layer);
  auto* Light = new TGR32_LightnessFilter(&Collection);
  Light->SetAmount(255);                        // everything white
  new TGR32_NegativeFilter(&Collection);        // then black
  TGR32_Bitmap B;
  B.SetSize(2, 1);
  B.Clear(Color32(10, 20, 30, 0x80));
  Collection.DoPaint(B);
  // The negative of white is black, and alpha 0x80 stays untouched throughout.
  EXPECT_EQ(B.Pixel(0, 0), Color32(0, 0, 0, 0x80));
  // Progress is reported once for each filter.
  EXPECT_EQ(Layer.Progress, 2);

  Light->SetEnable(false);
  B.Clear(Color32(10, 20, 30, 0x80));
  Collection.DoPaint(B);
  // 245, 235, 225 are 255 minus 10, 20 and 30: only the negative ran.
  EXPECT_EQ(B.Pixel(1, 0), Color32(245, 235, 225, 0x80));
  EXPECT_EQ(Layer.Progress, 4);  // called for the disabled filter too
}

TEST(FilterFramework, IndexCannotReorderFilters) {
  TGR32_FilterCollection Collection;
  auto* A = new TGR32_NegativeFilter(&Collection);
  auto* B = new TGR32_GammaFilter(&Collection);
  // SetIndex calls leave positions in creation order, even for an index beyond the end.
  B->SetIndex(0);
  A->SetIndex(99);
  EXPECT_EQ(A->Index(), 0);
  EXPECT_EQ(B->Index(), 1);
}

TEST(FilterFramework, AssignCopiesEveryFilterAsOneStep) {
  FakeLayer Layer;
  TGR32_FilterCollection Source, Target(&Layer);
  auto* Gamma = new TGR32_GammaFilter(&Source);
  Gamma->SetGamma(2.5f);
  Gamma->SetCaption("Gamma");
  auto* Deleted = new TGR32_MonochromeFilter(&Source);
  Deleted->SetLevel(9);
  Deleted->Delete();
  new TGR32_NegativeFilter(&Target);
  const int Steps = Layer.History.Count();

  // Assign clears the target first, so its negative filter and that filter's step go.
  ASSERT_TRUE(Target.Assign(Source));
  ASSERT_EQ(Target.Count(), 2);
  const auto* CopiedGamma = dynamic_cast<const TGR32_GammaFilter*>(Target.Filters(0));
  const auto* CopiedMono = dynamic_cast<const TGR32_MonochromeFilter*>(Target.Filters(1));
  ASSERT_TRUE(CopiedGamma && CopiedMono);
  EXPECT_EQ(CopiedGamma->Gamma(), 2.5f);
  EXPECT_EQ(CopiedGamma->Caption(), "Gamma");
  EXPECT_EQ(CopiedGamma->Description(), QStringLiteral(u"Гамма"));
  EXPECT_EQ(CopiedMono->Level(), 9);
  EXPECT_FALSE(CopiedMono->Enable());
  // The deleted source filter arrives as a live but disabled copy that keeps its level.
  EXPECT_FALSE(CopiedMono->Deleted());
  // Clearing dropped the old filter's steps; the copies were created inside one step.
  EXPECT_EQ(Layer.History.Count(), Steps);
  // Undoing that step undoes the creations: no copy is left active, not even one whose Enable the
  // step also changed.
  Layer.History.Undo();
  EXPECT_FALSE(Target.Filters(0)->Enable());
  EXPECT_FALSE(Target.Filters(1)->Enable());
  Layer.History.Redo();
  EXPECT_TRUE(Target.Filters(0)->Enable());
  // Redo restores each copy's own Enable: the gamma copy is on, and the monochrome copy stays off
  // as in its source.
  EXPECT_FALSE(Target.Filters(1)->Enable());
}

TEST(FilterFramework, AssigningParametersIsUndoneWithTheStep) {
  struct Case {
    const char* name;
    std::function<void(TGR32_CoreFilter&)> edit;  // gives the source non-default parameters
    std::function<bool(const TGR32_CoreFilter&)> hasDefaults;
  };
  const Case Cases[] = {
      {"TGR32_GammaFilter", [](auto& F) { static_cast<TGR32_GammaFilter&>(F).SetGamma(3.0f); },
       [](const auto& F) { return static_cast<const TGR32_GammaFilter&>(F).Gamma() == 1.0f; }},
      {"TGR32_AncientPhotoFilter",
       [](auto& F) {
         auto& A = static_cast<TGR32_AncientPhotoFilter&>(F);
         A.SetDrawPaper(false);
         A.SetPaperColor(0xFF102030);
         A.SetHue(200);
       },
       [](const auto& F) {
         const auto& A = static_cast<const TGR32_AncientPhotoFilter&>(F);
         return A.DrawPaper() && A.PaperColor() == 0xFFFFFFFFu && A.Hue() == 50;
       }},
  };
  for (const Case& C : Cases) {
    FakeLayer Layer;
    TGR32_FilterCollection Collection(&Layer);
    // The source has no collection, so editing it records nothing; only the target's Assign can
    // add a step.
    std::unique_ptr<TGR32_CoreFilter> Source(findFilterClass(C.name)->Create(nullptr));
    C.edit(*Source);
    TGR32_CoreFilter* Target = findFilterClass(C.name)->Create(&Collection);
    const int Rebuilds = Layer.Rebuilds;
    // Assign copies the parameters as one step and asks for a rebuild.
    Target->Assign(*Source);
    EXPECT_FALSE(C.hasDefaults(*Target)) << C.name;
    EXPECT_GT(Layer.Rebuilds, Rebuilds) << C.name;
    // One undo reverts only the assignment.
    Layer.History.Undo();
    EXPECT_TRUE(C.hasDefaults(*Target)) << C.name;
    EXPECT_TRUE(Target->Enable()) << C.name;  // the creation step is still done
  }
}

TEST(FilterFramework, AFilterOfAnotherClassGivesOnlyCaptionAndEnable) {
  TGR32_ContrastFilter Source;
  Source.SetAmount(50);
  Source.SetEnable(false);
  TGR32_LightnessFilter Target;
  ASSERT_TRUE(Target.Assign(Source));
  EXPECT_EQ(Target.Amount(), 0);
  EXPECT_FALSE(Target.Enable());
  EXPECT_EQ(Target.Caption(), Source.Caption());
}

TEST(FilterFramework, TagsRoundTripForEveryClass) {
  TGR32_FilterCollection Original;
  // The class list order fixes the indices used below: 2 HSL, 3 BCS, 4 gamma, 5 colourise, 6
  // sharpen, 7 ancient photo, 9 saturation, 13 monochrome, 17 twirl, 18 blur.
  for (const FilterClass& Class : filterClassList()) Class.Create(&Original)->SetCaption(Class.Name + " x");
  static_cast<TGR32_HSLCorrectFilter*>(Original.Filters(2))->SetHue(-33);
  static_cast<TGR32_BCSCorrectFilter*>(Original.Filters(3))->SetContrast(100);
  static_cast<TGR32_GammaFilter*>(Original.Filters(4))->SetGamma(2.25f);
  static_cast<TGR32_ColorizeFilter*>(Original.Filters(5))->SetLuminosity(0.73);
  static_cast<TGR32_SharpenFilter*>(Original.Filters(6))->SetNeighbourhood(4);
  auto* Ancient = static_cast<TGR32_AncientPhotoFilter*>(Original.Filters(7));
  Ancient->SetImageIndex(3);
  Ancient->SetDrawPaper(false);
  Ancient->SetPaperColor(0x80A0B0C0);
  static_cast<TGR32_SaturationFilter*>(Original.Filters(9))->SetAmount(200);
  auto* Mono = static_cast<TGR32_MonochromeFilter*>(Original.Filters(13));
  Mono->SetLevel(200);
  Mono->SetAColor(0x00FF0000);
  static_cast<TGR32_TwirlFilter*>(Original.Filters(17))->SetScale(0.37f);
  auto* Blur = static_cast<TGR32_GausianBlurFilter*>(Original.Filters(18));
  Blur->SetRadius(0.55f);
  Blur->SetKernelSize(7);
  Original.Filters(0)->SetEnable(false);

  const QByteArray Saved = tagsOf(Original);
  // Colours are written as $ and hex digits without leading zeros, fractions with a decimal comma,
  // and booleans as 0 or 1.
  EXPECT_TRUE(Saved.contains("<PaperColor v=\"$80A0B0C0\"/>"));
  EXPECT_TRUE(Saved.contains("<AColor v=\"$FF0000\"/>"));
  EXPECT_TRUE(Saved.contains("<Luminosity v=\"0,73\"/>"));
  EXPECT_TRUE(Saved.contains("<DrawPaper v=\"0\"/>"));

  vyx::SonDocument Doc;
  ASSERT_TRUE(Doc.loadFromBytes(Saved));
  TGR32_FilterCollection Loaded;
  Loaded.LoadSonTags(&Doc.root(), {});
  // The reloaded collection must save back to the same bytes, so no value is lost or reformatted.
  EXPECT_EQ(tagsOf(Loaded), Saved);
  // 0.73 must read back as the identical double.
  EXPECT_EQ(static_cast<TGR32_ColorizeFilter*>(Loaded.Filters(5))->Luminosity(), 0.73);
  EXPECT_FALSE(Loaded.Filters(0)->Enable());
}

TEST(FilterFramework, LoadingClampsHslSkipsUnknownClassesAndRejectsBadNumbers) {
  vyx::SonDocument Doc;
  vyx::SonTag* Hsl = Doc.root().createTag("TGR32_HSLCorrectFilter");
  // Hue 500 and saturation -300 are clamped on load to 180 and -255, and the unknown Future child
  // is ignored.
  Hsl->createTag("Hue", "500");
  Hsl->createTag("Saturation", "-300");
  Hsl->createTag("Future", "1");
  // A tag whose class is not in the list is skipped, which leaves two filters.
  Doc.root().createTag("TGR32_FilterFromTheFuture")->createTag("Caption", "?");
  vyx::SonTag* Mono = Doc.root().createTag("TGR32_MonochromeFilter");
  Mono->createTag("Level", "257");  // the low 8 bits
  // The colour has nine hex digits, and only the low 32 bits, 0xFF00FF00, are kept.
  Mono->createTag("BColor", "$1FF00FF00");
  TGR32_FilterCollection Collection;
  Collection.LoadSonTags(&Doc.root(), {});
  ASSERT_EQ(Collection.Count(), 2);
  const auto* H = static_cast<const TGR32_HSLCorrectFilter*>(Collection.Filters(0));
  EXPECT_EQ(H->Hue(), 180);
  EXPECT_EQ(H->Saturation(), -255);
  const auto* M = static_cast<const TGR32_MonochromeFilter*>(Collection.Filters(1));
  EXPECT_EQ(M->Level(), 1);
  EXPECT_EQ(M->BColor(), 0xFF00FF00u);

  vyx::SonDocument Bad;
  Bad.root().createTag("TGR32_GammaFilter")->createTag("Gamma", "abc");
  // A value that is not a number throws EConvertError rather than loading a default.
  EXPECT_THROW(Collection.LoadSonTags(&Bad.root(), {}), EConvertError);
}

TEST(FilterFramework, PresetFilesRoundTripAndOtherFilesAreRefused) {
  QTemporaryDir Dir;
  const QString Preset = Dir.filePath("preset.son");
  TGR32_FilterCollection Saved;
  auto* Contrast = new TGR32_ContrastFilter(&Saved);
  Contrast->SetAmount(40);
  new TGR32_NegativeFilter(&Saved);
  // LoadSon of this file must reproduce the same tags as the saved collection.
  ASSERT_TRUE(Saved.SaveSon(Preset, {}));

  TGR32_FilterCollection Loaded;
  ASSERT_TRUE(Loaded.LoadSon(Preset, {}));
  EXPECT_EQ(tagsOf(Loaded), tagsOf(Saved));

  const QString Other = Dir.filePath("other.son");
  ASSERT_TRUE(velmino::test::writeFile(Other, "<TGR32_PageFormat><Width v=\"1\"/></TGR32_PageFormat>"));
  // A file whose root tag is another type is refused, as is a missing file, and neither refusal
  // changes the loaded collection.
  EXPECT_FALSE(Loaded.LoadSon(Other, {}));
  EXPECT_FALSE(Loaded.LoadSon(Dir.filePath("missing.son"), {}));
  EXPECT_EQ(Loaded.Count(), 2);
  // Saving into a folder that does not exist returns false.
  EXPECT_FALSE(Saved.SaveSon(Dir.filePath("no/such/folder/x.son"), {}));
}
