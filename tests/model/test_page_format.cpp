/*
 * Tests how the page format derives its pixel sizes from width, height, units, resolution and
 * orientation. They also check that each change goes through an attached history as one undoable
 * step with one rebuild, how the format writes and reads its tags, and how a rebuild event holds
 * back and merges notifications. The history tests share a fixture that builds the format on an
 * enabled history and counts every rebuild callback.
 */
#include <gtest/gtest.h>

#include "model/page_format.h"
#include "model/rebuild_event.h"
#include "model/screen.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// One row per case: the page sides in Units, the format's Quality, the orientation, a Dpi for
// OriginalSize (zero leaves Quality in force), and the expected pixel size W x H.
struct SizeCase {
  float Width, Height;
  TGR32_PageFormatUnits Units;
  float Quality;
  TGR32_PageFormatOrientation Orientation;
  float Dpi;
  int W, H;
};

TEST(PageFormat, ReleaseSizes) {
  const SizeCase Cases[] = {
      {297, 210, pfuMm, 300, pfoPortrait, 0, 2480, 3508},
      {297, 210, pfuMm, 300, pfoLandscape, 0, 3508, 2480},
      {10, 15, pfuCm, 96, pfoLandscape, 0, 378, 567},
      {4, 6, pfuInch, 72, pfoLandscape, 0, 288, 432},
      {4, 6, pfuInch, 72, pfoLandscape, 150, 600, 900},  // Dpi overrides Quality
      {800, 600, pfuPx, 96, pfoLandscape, 300, 800, 600},
      {800, 600, pfuPx, 0, pfoLandscape, 0, 800, 600},    // no division by a zero resolution
      {100, 100, pfuMm, 0, pfoLandscape, 0, 0, 0},
      {-5, 0, pfuMm, 300, pfoLandscape, 0, -59, 0},
  };
  // Worked case: 297 mm at 300 dpi is 297 / 25.4 * 300 = 3507.9, so 3508. Portrait exchanges the
  // sides to 2480 x 3508, landscape keeps them, and -5 mm gives -59.
  for (const SizeCase& C : Cases) {
    TGR32_PageFormat Format;
    Format.SetWidth(C.Width);
    Format.SetHeight(C.Height);
    Format.SetUnits(C.Units);
    Format.SetQuality(C.Quality);
    Format.SetOrientation(C.Orientation);
    // Both start at -1, so a case whose expected size is zero shows that OriginalSize wrote them.
    int W = -1, H = -1;
    Format.OriginalSize(W, H, C.Dpi);
    EXPECT_EQ(W, C.W) << C.Width << "x" << C.Height << " units " << C.Units;
    EXPECT_EQ(H, C.H) << C.Width << "x" << C.Height << " units " << C.Units;
  }
}

TEST(PageFormat, DesignSizeFitsTheScreenBox) {
  ASSERT_EQ(ScreenSize(), kHeadlessScreenSize);
  TGR32_PageFormat Format;
  int W = 0, H = 0;
  // The default 800 x 600 page is scaled to 864 x 648, keeping 4:3.
  Format.DisignSize(W, H, 60);
  EXPECT_EQ(W, 864);
  EXPECT_EQ(H, 648);
  Format.SetOrientation(pfoPortrait);  // the box is not swapped: the page may be taller than it
  Format.DisignSize(W, H, 60);
  EXPECT_EQ(W, 648);
  EXPECT_EQ(H, 864);
  Format.SetWidth(0);
  Format.SetOrientation(pfoLandscape);
  Format.DisignSize(W, H, 60);
  EXPECT_EQ(W, 1152);
  EXPECT_EQ(H, 648);
}

class PageFormatHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    History.SetEnable(true);
    // Counts each rebuild the format reports, so the tests can compare it with the number of
    // history steps.
    Format.SetOnRebuild([this](TObject*) { ++Rebuilds; });
  }
  TGR32_History History;
  TGR32_PageFormat Format{&History};
  int Rebuilds = 0;
};

TEST_F(PageFormatHistory, EachSetterIsOneUndoableStep) {
  Format.SetWidth(210.5f);
  Format.SetUnits(pfuMm);
  Format.SetOrientation(pfoPortrait);
  EXPECT_EQ(History.Count(), 3);
  EXPECT_EQ(Rebuilds, 3);
  // Undoing two of the three steps rebuilds twice more and keeps the width from the first step.
  History.Undo();
  History.Undo();
  EXPECT_EQ(Format.Units(), pfuPx);
  EXPECT_EQ(Format.Orientation(), pfoLandscape);
  EXPECT_FLOAT_EQ(Format.Width(), 210.5f);
  EXPECT_EQ(Rebuilds, 5);  // one rebuild per undone step
  History.Redo();
  EXPECT_EQ(Format.Units(), pfuMm);
}

TEST_F(PageFormatHistory, SettingTheCurrentValueDoesNothing) {
  Format.SetWidth(800);
  Format.SetOrientation(pfoLandscape);
  EXPECT_EQ(History.Count(), 0);
  EXPECT_EQ(Rebuilds, 0);
}

TEST_F(PageFormatHistory, AssignIsOneStep) {
  TGR32_PageFormat Other;
  Other.SetWidth(297);
  Other.SetHeight(210);
  Other.SetUnits(pfuMm);
  Other.SetQuality(300);
  // Four fields differ from the defaults, yet they form a single step, and one undo restores all
  // of them.
  ASSERT_TRUE(Format.Assign(Other));
  EXPECT_EQ(History.Count(), 1);
  History.Undo();
  EXPECT_FLOAT_EQ(Format.Width(), 800);
  EXPECT_FLOAT_EQ(Format.Quality(), 96);
  EXPECT_EQ(Format.Units(), pfuPx);
}

TEST_F(PageFormatHistory, AssignFromAnEqualFormatRecordsNothing) {
  TGR32_PageFormat Equal;
  const int Before = Rebuilds;
  ASSERT_TRUE(Format.Assign(Equal));
  EXPECT_EQ(History.Count(), 0);
  EXPECT_EQ(Rebuilds, Before);
}

TEST(PageFormat, TagsRoundTripInOrder) {
  TGR32_PageFormat Saved;
  Saved.SetWidth(210.5f);
  Saved.SetHeight(297);
  Saved.SetUnits(pfuMm);
  Saved.SetQuality(300);
  Saved.SetOrientation(pfoPortrait);
  vyx::SonDocument Doc;
  vyx::SonTag* Tag = Doc.root().createTag("PageFormat");
  Saved.SaveSonTags(Tag, TGR32_SaveProperty());
  QStringList Names, Values;
  for (vyx::SonTag* Child = Tag->firstTag(); Child; Child = Child->next()) {
    Names << Child->name();
    Values << Child->value();
  }
  EXPECT_EQ(Names, QStringList({"Width", "Height", "Units", "Quality", "Orientation"}));
  // Width is written with a decimal comma, and both millimetres and portrait are written as 1.
  EXPECT_EQ(Values, QStringList({"210,5", "297", "1", "300", "1"}));

  TGR32_PageFormat Loaded;
  Loaded.LoadSonTags(Tag, TGR32_LoadProperty());
  EXPECT_FLOAT_EQ(Loaded.Width(), 210.5f);
  EXPECT_FLOAT_EQ(Loaded.Height(), 297);
  EXPECT_EQ(Loaded.Units(), pfuMm);
  EXPECT_FLOAT_EQ(Loaded.Quality(), 300);
  EXPECT_EQ(Loaded.Orientation(), pfoPortrait);
}

TEST(PageFormat, MalformedNumberRaisesTheConversionError) {
  vyx::SonDocument Doc;
  Doc.root().createTag("Width", "abc");
  TGR32_PageFormat Format;
  // The tags are read straight from the root, so the malformed Width is the only tag the format
  // finds.
  EXPECT_THROW(Format.LoadSonTags(&Doc.root(), TGR32_LoadProperty()), EConvertError);
}

TEST(RebuildEvent, DeliversOnceAndKeepsCountWhileDisabled) {
  TGR32_RebuildEvent Event;
  int Calls = 0;
  TObject* Sender = nullptr;
  Event.SetEvent([&](TObject* S) {
    ++Calls;
    Sender = S;
  });
  Event.DoRebuild();
  EXPECT_EQ(Calls, 0);  // nothing pending
  // Two requests before one delivery collapse into a single call, whose sender is the event
  // itself.
  Event.Rebuild();
  Event.Rebuild();
  Event.DoRebuild();
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(Sender, &Event);
  Event.SetEnable(false);
  Event.Rebuild();
  Event.DoRebuild();
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(Event.Count(), 1);
  Event.SetEnable(true);
  Event.DoRebuild();
  EXPECT_EQ(Calls, 2);
  EXPECT_EQ(Event.Count(), 0);
}

}  // namespace
