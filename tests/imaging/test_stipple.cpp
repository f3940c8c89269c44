/*
 * Checks the stipple object, which holds a colour pattern, a step and a counter. It covers loading
 * from and saving to SON files, copying its state into a bitmap, and taking state from other
 * objects. Loading is checked through files and directly from a tag tree, and drawing a line after
 * Apply shows the pattern reaching the bitmap.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "imaging/gradient.h"
#include "imaging/stipple.h"
#include "raster/lines.h"
#include "storage/son.h"
#include "test_support.h"

namespace {

using velmino::test::writeFile;

TEST(Stipple, FileOfTwoWhiteTwoBlackDrawsThatDash) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("CoreLayerStipple.son");
  // The root tag is spelled "Stripple". The fourth pattern is a plain decimal number without the
  // "$" prefix, and the expected pixels show that both notations load.
  ASSERT_TRUE(writeFile(Path,
                        "<Stripple><Pattern v=\"$FFFFFFFF\"/><Pattern v=\"$FFFFFFFF\"/><Pattern v=\"$FF000000\"/>"
                        "<Pattern v=\"4278190080\"/><Step v=\"1\"/><Counter v=\"0\"/></Stripple>"));
  TGR32_BitmapStripple Stipple;
  ASSERT_TRUE(Stipple.LoadSon(Path, {}));
  ASSERT_EQ(Stipple.Pattern().size(), 4u);

  TBitmap32 Buffer(10, 1);
  Buffer.Clear(clTransparent32);
  // Apply hands pattern, step and counter to the buffer before drawing. With step 1 and counter 0
  // each pixel takes the next entry, so the four entries repeat: W W B B W W B B W W.
  Stipple.Apply(Buffer);
  HorzLineTSP(Buffer, 0, 0, 9);
  const TColor32 W = clWhite32, B = clBlack32;
  const TColor32 Expected[10] = {W, W, B, B, W, W, B, B, W, W};
  for (int X = 0; X < 10; ++X) EXPECT_EQ(Buffer.Pixel(X, 0), Expected[X]) << X;
}

TEST(Stipple, ApplyCopiesPatternStepAndCounterUnlessEmpty) {
  TGR32_BitmapStripple Stipple;
  TBitmap32 Buffer(2, 2);
  Buffer.SetStipple({0xFF112233u});
  Buffer.SetStippleStep(0.25f);
  Stipple.Apply(Buffer);  // empty pattern: the buffer keeps its own
  EXPECT_EQ(Buffer.Stipple(), (std::vector<TColor32>{0xFF112233u}));
  EXPECT_FLOAT_EQ(Buffer.StippleStep(), 0.25f);

  Stipple.SetPatternArray({clWhite32, clBlack32, 0x00FFFFFFu});
  Stipple.SetStep(2);
  Stipple.SetCounter(1.5f);
  Stipple.Apply(Buffer);
  EXPECT_EQ(Buffer.Stipple(), Stipple.Pattern());
  EXPECT_FLOAT_EQ(Buffer.StippleStep(), 2);
  EXPECT_FLOAT_EQ(Buffer.StippleCounter(), 1.5f);
}

TEST(Stipple, AssignAndAttachCopyFromStipplesOnly) {
  TGR32_BitmapStripple Source;
  Source.SetPattern({clWhite32, clBlack32});
  Source.SetStep(0.5f);
  Source.SetCounter(3);
  TGR32_BitmapStripple Assigned, Attached;
  EXPECT_TRUE(Assigned.Assign(Source));
  Attached.Attach(Source);
  for (const TGR32_BitmapStripple* S : {&Assigned, &Attached}) {
    EXPECT_EQ(S->Pattern(), Source.Pattern());
    EXPECT_FLOAT_EQ(S->Step(), 0.5f);
    EXPECT_FLOAT_EQ(S->Counter(), 3);
  }
  TGR32_Gradient Other;
  // Assign reports a foreign source by returning false, while Attach returns nothing and simply
  // leaves the pattern as it was.
  EXPECT_FALSE(Assigned.Assign(Other));
  Attached.Attach(Other);
  EXPECT_EQ(Attached.Pattern(), Source.Pattern());
}

TEST(Stipple, FilesRoundTripAndForeignOrMissingFilesChangeNothing) {
  QTemporaryDir Dir;
  TGR32_BitmapStripple Stipple;
  Stipple.SetPatternArray({0xFF00FF00u, 0x0000ABCDu});
  Stipple.SetStep(0.75f);
  Stipple.SetCounter(1);
  const QString Path = Dir.filePath("Marker.son");
  ASSERT_TRUE(Stipple.SaveSon(Path, {}));
  vyx::SonDocument Doc;
  ASSERT_TRUE(Doc.loadFrom(Path));
  EXPECT_EQ(Doc.root().name(), "Stripple");
  std::vector<QString> Names;
  for (const auto& Tag : Doc.root().children()) Names.push_back(Tag->name() + '=' + Tag->value());
  // Colours are written as hex after "$" without leading zeros, so 0x0000ABCD becomes "$ABCD". The
  // step uses a comma as decimal separator, 0.75 giving "0,75".
  EXPECT_EQ(Names, (std::vector<QString>{"Pattern=$FF00FF00", "Pattern=$ABCD", "Step=0,75", "Counter=1"}));

  TGR32_BitmapStripple Loaded;
  Loaded.SetPatternArray({clWhite32, clWhite32, clWhite32});  // replaced, not appended to
  ASSERT_TRUE(Loaded.LoadSon(Path, {}));
  EXPECT_EQ(Loaded.Pattern(), Stipple.Pattern());
  EXPECT_FLOAT_EQ(Loaded.Step(), 0.75f);
  EXPECT_FLOAT_EQ(Loaded.Counter(), 1);

  const QString Foreign = Dir.filePath("Gradient.son");
  ASSERT_TRUE(writeFile(Foreign, "<Gradient><Pattern v=\"$FF000000\"/></Gradient>"));
  const QString Broken = Dir.filePath("Broken.son");
  ASSERT_TRUE(writeFile(Broken, "<Stripple><Pattern"));
  // A file with another root tag, a file that is not well-formed and a file that does not exist
  // must each fail and keep the pattern loaded above.
  for (const QString& Name : {Foreign, Broken, Dir.filePath("missing.son")}) {
    EXPECT_FALSE(Loaded.LoadSon(Name, {})) << Name.toStdString();
    EXPECT_EQ(Loaded.Pattern(), Stipple.Pattern());
  }
}

TEST(Stipple, StepsAndCountersThatAreNotNumbersAreSkipped) {
  vyx::SonTag Root;
  Root.createTag("Pattern", "$FFFFFFFF");
  Root.createTag("Step", "NAN");
  Root.createTag("Counter", "INF");
  TGR32_BitmapStripple Stipple;
  // Values that read as NAN or INF are dropped, so step and counter keep a fresh object's 1 and 0
  // while the pattern still loads.
  Stipple.LoadSonTags(&Root, {});
  EXPECT_EQ(Stipple.Pattern().size(), 1u);
  EXPECT_FLOAT_EQ(Stipple.Step(), 1);
  EXPECT_FLOAT_EQ(Stipple.Counter(), 0);
}

}  // namespace
