/*
 * Tests the gradient, where a colour list, shift and reverse build a table indexed 0 to 255. Each
 * style has an index map whose values select table entries, and Draw stretches that map, rotated
 * by the angle, over a rectangle of a bitmap. A sampler returns the same colours span by span.
 * Setters bring values into range, record undo steps in an optional history and fire the rebuild
 * callback. Tags and SON files round-trip the settings.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "imaging/gradient.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "test_support.h"

namespace {

constexpr TColor32 kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// One table check: the colour list, shift and reverse to build with, the entry read and the colour
// expected there.
struct TableCase {
  std::vector<TColor32> Colors;
  float Shift;
  bool Reverse;
  int Entry;
  TColor32 Expected;
};

TEST(GradientTable, EntriesFollowColoursShiftAndReverse) {
  const std::vector<TColor32> BW = {clBlack32, clWhite32};
  const std::vector<TColor32> RGB = {kRed, kGreen, kBlue};
  // Entry i lies i/256 of the way along the run times the shift, and channels are truncated. With
  // shift 2, entry 64 is 128/256 of the way, giving 0x7F grey, and from entry 128 on the last
  // colour holds. With an infinite shift, entry 1 is already white. Reverse mirrors the run, so
  // with three colours the middle entry stays green; an empty list gives transparent.
  const TableCase Cases[] = {
      {BW, 1, false, 0, clBlack32},
      {BW, 1, false, 128, 0xFF7F7F7Fu},   // half way: 127.5 truncated
      {BW, 1, false, 255, 0xFFFEFEFEu},   // 255/256 of the way; alpha stays 255
      {BW, 1, true, 0, clWhite32},
      {BW, 1, true, 255, clBlack32},   // 255/256 of the way back to black
      {BW, 2, false, 64, 0xFF7F7F7Fu},    // the run is complete at entry 128
      {BW, 2, false, 128, clWhite32},
      {BW, 2, false, 255, clWhite32},
      {BW, 0.5f, false, 255, 0xFF7F7F7Fu},  // only the first half of the run is used
      {RGB, 1, false, 128, kGreen},
      {RGB, 1, true, 128, kGreen},        // the middle colour stays in the middle
      {RGB, 1, true, 0, kBlue},
      {RGB, 1, false, 64, 0xFF7F7F00u},
      {{kRed}, 1, false, 200, kRed},      // one colour everywhere
      {{0x80FF0000u, 0x00FF0000u}, 1, false, 128, 0x40FF0000u},  // alpha is interpolated too
      {BW, std::numeric_limits<float>::infinity(), false, 0, clBlack32},
      {BW, std::numeric_limits<float>::infinity(), false, 1, clWhite32},
      {{}, 1, false, 10, clTransparent32},
  };
  for (const TableCase& C : Cases) {
    const TGradientTable Table = buildGradientTable(C.Colors, C.Shift, C.Reverse);
    EXPECT_EQ(Table[std::size_t(C.Entry)], C.Expected)
        << "shift " << C.Shift << " reverse " << C.Reverse << " entry " << C.Entry << " of " << C.Colors.size();
  }
}

// The gradient drawn over a bitmap twice the size of the style's map: map pixel (Mx, My) covers the
// four bitmap pixels from (2 Mx, 2 My).
struct StyleCase {
  // Mx and My are map coordinates; Entry is the table index the map holds there.
  TGR32_GradientStyle Style;
  int Mx, My;
  int Entry;
};

// Each bitmap is exactly twice the map size, so both diagonal pixels of a map pixel's 2 x 2 block
// must show its entry. Linear H takes entry Mx, reflected H is 0 on the middle rows 255 and 256
// and 255 on rows 0 and 511, and the centre of radial C is 0 with corners at 255.
TEST(GradientDraw, EveryStylePutsItsColoursWhereItsMapSays) {
  const StyleCase Cases[] = {
      {gsRadialC, 181, 181, 0},   {gsRadialC, 180, 180, 0},   {gsRadialC, 0, 0, 255},    {gsRadialC, 361, 361, 255},
      {gsRadialC, 181, 0, 180},   {gsRadialT, 180, 0, 0},     {gsRadialT, 0, 180, 255},  {gsRadialB, 181, 180, 0},
      {gsRadialB, 361, 0, 255},   {gsRadialL, 0, 180, 0},     {gsRadialL, 180, 0, 255},  {gsRadialR, 180, 181, 0},
      {gsRadialR, 0, 361, 255},   {gsRadialTL, 0, 0, 0},      {gsRadialTL, 180, 180, 255}, {gsRadialTL, 100, 0, 100},
      {gsRadialTR, 180, 0, 0},    {gsRadialTR, 0, 180, 255},  {gsRadialBL, 0, 180, 0},   {gsRadialBL, 180, 0, 255},
      {gsRadialBR, 180, 180, 0},  {gsRadialBR, 0, 0, 255},    {gsLinearH, 0, 0, 0},      {gsLinearH, 255, 0, 255},
      {gsLinearH, 77, 0, 77},     {gsLinearV, 0, 0, 0},       {gsLinearV, 0, 255, 255},  {gsReflectedH, 0, 255, 0},
      {gsReflectedH, 0, 256, 0},  {gsReflectedH, 0, 0, 255},  {gsReflectedH, 0, 511, 255}, {gsReflectedV, 255, 0, 0},
      {gsReflectedV, 0, 0, 255},  {gsReflectedV, 511, 0, 255}, {gsDiagonalLF, 0, 0, 0}, {gsDiagonalLF, 127, 128, 255},
      {gsDiagonalLB, 127, 0, 0},  {gsDiagonalLB, 0, 128, 255}, {gsDiagonalRF, 0, 255, 0}, {gsDiagonalRF, 0, 0, 255},
      {gsDiagonalRF, 255, 255, 255}, {gsDiagonalRB, 100, 100, 0}, {gsDiagonalRB, 255, 0, 255}, {gsArrowL, 128, 127, 0},
      {gsArrowL, 0, 0, 255},      {gsArrowL, 0, 255, 255},    {gsArrowR, 0, 127, 0},     {gsArrowR, 128, 0, 255},
      {gsArrowR, 128, 255, 255},  {gsArrowU, 127, 128, 0},    {gsArrowU, 0, 0, 255},     {gsArrowU, 255, 0, 255},
      {gsArrowD, 127, 0, 0},      {gsArrowD, 0, 128, 255},    {gsArrowD, 255, 128, 255}, {gsDiamond, 127, 127, 1},
      {gsDiamond, 128, 128, 1},   {gsDiamond, 0, 0, 255},     {gsDiamond, 255, 255, 255}, {gsDiamond, 255, 0, 255},
      {gsButterfly, 0, 127, 1},   {gsButterfly, 0, 0, 128},   {gsButterfly, 127, 0, 255}, {gsButterfly, 255, 255, 128},
      {gsButterfly, 128, 255, 255}, {gsButterfly, 0, 128, 0},
  };
  TGR32_Gradient Gradient;
  Gradient.SetColors({kRed, kBlue});
  // Shift 1 and no reverse match the gradient's defaults, so the table predicts Draw's colours.
  const TGradientTable Table = buildGradientTable(Gradient.Colors(), 1, false);
  for (const StyleCase& C : Cases) {
    Gradient.SetStyle(C.Style);
    const GradientIndexMap Map = buildGradientIndexMap(C.Style);
    TBitmap32 Bitmap(2 * Map.Width, 2 * Map.Height);
    Gradient.Draw(Bitmap);
    for (int D : {0, 1})
      EXPECT_EQ(Bitmap.Pixel(2 * C.Mx + D, 2 * C.My + D), Table[std::size_t(C.Entry)])
          << "style " << C.Style << " at map " << C.Mx << "," << C.My;
  }
}

// The defaults are black to white with style linear V. Over rows 100 to 399, the top row is entry
// 0 (black) and row 399 is entry 255, 0xFEFEFE.
TEST(GradientDraw, DefaultIsBlackAtTheTopAndAlmostWhiteAtTheBottom) {
  TGR32_Gradient Gradient;
  TBitmap32 Bitmap(30, 500);
  Bitmap.Clear(kRed);
  Gradient.Draw(Bitmap, QRect(5, 100, 20, 300));
  EXPECT_EQ(Bitmap.Pixel(5, 100), clBlack32);
  EXPECT_EQ(Bitmap.Pixel(24, 100), clBlack32);
  EXPECT_EQ(Bitmap.Pixel(10, 399), 0xFFFEFEFEu);
  // The run grows downwards and stays constant across a row.
  for (int Y = 101; Y < 400; ++Y) {
    EXPECT_GE(RedComponent(Bitmap.Pixel(10, Y)), RedComponent(Bitmap.Pixel(10, Y - 1)));
    EXPECT_EQ(Bitmap.Pixel(5, Y), Bitmap.Pixel(24, Y));
  }
  // Only the rectangle is painted.
  for (QPoint P : {QPoint(4, 200), QPoint(25, 200), QPoint(10, 99), QPoint(10, 400)})
    EXPECT_EQ(Bitmap.Pixel(P.x(), P.y()), kRed) << P.x() << "," << P.y();
}

// Draw writes table colours with their alpha instead of blending: entry 0 has alpha 0 over the
// red, and entry 255 of the 0x00-to-0x80 run is 0x7FFEFEFE.
TEST(GradientDraw, TableAlphaReplacesThePixels) {
  TGR32_Gradient Gradient;
  Gradient.SetColors({0x00000000u, 0x80FFFFFFu});
  TBitmap32 Bitmap(4, 256);
  Bitmap.Clear(kRed);
  Gradient.Draw(Bitmap);
  EXPECT_EQ(Bitmap.Pixel(0, 0), 0x00000000u);
  EXPECT_EQ(Bitmap.Pixel(3, 255), 0x7FFEFEFEu);
}

// A rectangle with right before left, one of zero width, one outside the bitmap and an empty
// colour list each leave all 64 pixels red.
TEST(GradientDraw, NothingForAnEmptyRectangleOrColourList) {
  TBitmap32 Bitmap(8, 8);
  Bitmap.Clear(kRed);
  TGR32_Gradient Gradient;
  Gradient.Draw(Bitmap, QRect(QPoint(4, 4), QPoint(3, 7)));  // right before left
  Gradient.Draw(Bitmap, QRect(2, 2, 0, 5));
  Gradient.Draw(Bitmap, QRect(20, 20, 5, 5));  // outside the bitmap
  Gradient.SetColors({});
  Gradient.Draw(Bitmap);
  for (int I = 0; I < 64; ++I) EXPECT_EQ(Bitmap.Bits()[I], kRed);
}

// The 512-wide bitmap is twice the 256-wide map, so X 128 reads entry 64, halfway with shift 2;
// from X 256, entry 128, every pixel is white.
TEST(GradientDraw, ShiftTwoCompletesTheRunHalfWay) {
  TGR32_Gradient Gradient;
  Gradient.SetStyle(gsLinearH);
  Gradient.SetShift(2);
  TBitmap32 Bitmap(512, 2);
  Gradient.Draw(Bitmap);
  EXPECT_EQ(Bitmap.Pixel(0, 0), clBlack32);
  EXPECT_EQ(Bitmap.Pixel(128, 0), 0xFF7F7F7Fu);
  for (int X = 256; X < 512; ++X) ASSERT_EQ(Bitmap.Pixel(X, 1), clWhite32) << X;
}

struct AngleCase {
  float Angle;
  QPoint First, Last;  // where the first and the last colour show on a 64 x 64 bitmap
};

TEST(GradientDraw, AngleRotatesTheMapCounterClockwise) {
  const AngleCase Cases[] = {
      {0, {0, 32}, {63, 32}},
      {90, {32, 63}, {32, 0}},   // the left-to-right run turns into a bottom-to-top one
      {180, {63, 32}, {0, 32}},
      {270, {32, 0}, {32, 63}},
  };
  for (const AngleCase& C : Cases) {
    TGR32_Gradient Gradient;
    Gradient.SetStyle(gsLinearH);
    Gradient.SetColors({kRed, kBlue});
    Gradient.SetAngle(C.Angle);
    TBitmap32 Bitmap(64, 64);
    Gradient.Draw(Bitmap);
    const TColor32 First = Bitmap.Pixel(C.First.x(), C.First.y()), Last = Bitmap.Pixel(C.Last.x(), C.Last.y());
    EXPECT_GE(RedComponent(First), 250) << C.Angle;
    EXPECT_GE(BlueComponent(Last), 250) << C.Angle;
  }
  // At 90 degrees every row is one colour.
  TGR32_Gradient Gradient;
  Gradient.SetStyle(gsLinearH);
  Gradient.SetAngle(90);
  TBitmap32 Bitmap(40, 64);
  Gradient.Draw(Bitmap);
  for (int Y = 0; Y < 64; ++Y) EXPECT_EQ(Bitmap.Pixel(0, Y), Bitmap.Pixel(39, Y)) << Y;
}

TEST(GradientDraw, RotatedMapTilesItsBoundingBox) {
  // At 45 degrees the corners of the box lie outside the rotated map: they repeat it, never stay empty.
  TGR32_Gradient Gradient;
  Gradient.SetStyle(gsRadialC);
  Gradient.SetAngle(45);
  TBitmap32 Bitmap(100, 100);
  Bitmap.Clear(clTransparent32);
  Gradient.Draw(Bitmap);
  for (int I = 0; I < 100 * 100; ++I) ASSERT_EQ(AlphaComponent(Bitmap.Bits()[I]), 255) << I;
  // The centre of the radial pattern stays in the centre.
  EXPECT_LE(RedComponent(Bitmap.Pixel(50, 50)), 5);
}

// Inside the rect the span matches the drawn pixels, and columns outside repeat the nearest edge
// column. colorSource clamps rows the same way, so row 0 reads the top row 20. An empty rect makes
// the sampler invalid.
TEST(GradientSampler, SpansMatchTheDrawingAndRepeatTheEdgesOutside) {
  TGR32_Gradient Gradient;
  Gradient.SetStyle(gsDiamond);
  Gradient.SetAngle(30);
  Gradient.SetColors({kRed, kGreen, kBlue});
  const QRect Rect(10, 20, 70, 50);
  TBitmap32 Bitmap(100, 100);
  Gradient.Draw(Bitmap, Rect);
  const GradientSampler Sampler(Gradient, Rect);
  ASSERT_TRUE(Sampler.isValid());
  std::vector<TColor32> Span(100);
  Sampler.fillSpan(0, 40, 100, Span.data());
  for (int X = Rect.left(); X <= Rect.right(); ++X) EXPECT_EQ(Span[std::size_t(X)], Bitmap.Pixel(X, 40)) << X;
  for (int X = 0; X < Rect.left(); ++X) EXPECT_EQ(Span[std::size_t(X)], Bitmap.Pixel(Rect.left(), 40));
  for (int X = Rect.right() + 1; X < 100; ++X) EXPECT_EQ(Span[std::size_t(X)], Bitmap.Pixel(Rect.right(), 40));
  const TColorSource Source = Sampler.colorSource();
  EXPECT_EQ(Source(33, 44), Bitmap.Pixel(33, 44));
  EXPECT_EQ(Source(33, 0), Bitmap.Pixel(33, Rect.top()));
  EXPECT_FALSE(GradientSampler(Gradient, QRect()).isValid());
}

struct AngleValue {
  float Value, Stored;
};

// Each case first sets 33, so NaN and infinity storing 0 shows they replace the angle rather than
// being ignored. Examples: -400 + 720 gives 320, and 1e6 minus 2777 turns of 360 gives 280. A
// negative or NaN shift becomes 0.01 while 0 stays 0. Style 99 leaves the style at gsLinearV.
TEST(GradientSetters, AngleAndShiftAreBroughtIntoRange) {
  const float Inf = std::numeric_limits<float>::infinity(), NaN = std::numeric_limits<float>::quiet_NaN();
  const AngleValue Angles[] = {{-30, 330}, {720, 360}, {721, 1}, {360, 360}, {45.5f, 45.5f},
                               {-400, 320}, {-360, 0}, {NaN, 0},  {Inf, 0},   {1e6f, 280}};
  for (const AngleValue& A : Angles) {
    TGR32_Gradient Gradient;
    Gradient.SetAngle(33);
    Gradient.SetAngle(A.Value);
    EXPECT_NEAR(Gradient.Angle(), A.Stored, 1e-3) << A.Value;
  }
  const AngleValue Shifts[] = {{-1, 0.01f}, {NaN, 0.01f}, {0, 0}, {2.5f, 2.5f}};
  for (const AngleValue& S : Shifts) {
    TGR32_Gradient Gradient;
    Gradient.SetShift(S.Value);
    EXPECT_FLOAT_EQ(Gradient.Shift(), S.Stored) << S.Value;
  }
  TGR32_Gradient Gradient;
  Gradient.SetStyle(TGR32_GradientStyle(99));
  EXPECT_EQ(Gradient.Style(), gsLinearV);
}

// AddColor appends black to the default black and white and returns its index 2. Removing index 0
// leaves white and black, and index 7 changes nothing. None of these fire the rebuild callback.
TEST(GradientSetters, WorkingCopyEditsOfTheColourList) {
  TGR32_Gradient Gradient;
  int Rebuilds = 0;
  Gradient.SetOnRebuild([&](TObject*) { ++Rebuilds; });
  EXPECT_EQ(Gradient.AddColor(), 2);
  Gradient.RemoveColor(0);
  Gradient.RemoveColor(7);
  EXPECT_EQ(Gradient.Colors(), (std::vector<TColor32>{clWhite32, clBlack32}));
  EXPECT_EQ(Rebuilds, 0);
}

class GradientHistory : public ::testing::Test {
 protected:
  // Enabling history and counting callbacks lets tests check that every recorded step and every
  // undo rebuilds once.
  void SetUp() override {
    History.SetEnable(true);
    Gradient.SetOnRebuild([this](TObject*) { ++Rebuilds; });
  }
  TGR32_History History;
  TGR32_Gradient Gradient{&History};
  int Rebuilds = 0;
};

// Six changing setters give six steps and six rebuilds, and the undo adds a seventh rebuild. The
// angle -30 is stored as 330, as redo shows.
TEST_F(GradientHistory, EverySetterIsUndoneAndRedone) {
  const std::vector<TColor32> Three = {kRed, kGreen, kBlue};
  Gradient.SetColors(Three);
  Gradient.SetStyle(gsDiamond);
  Gradient.SetShift(1.5f);
  Gradient.SetAngle(-30);
  Gradient.SetReverse(true);
  Gradient.SetColors({kRed, kBlue});
  ASSERT_EQ(History.Count(), 6);
  EXPECT_EQ(Rebuilds, 6);

  History.Undo();
  EXPECT_EQ(Gradient.Colors(), Three);  // three colours come back, length included
  EXPECT_EQ(Rebuilds, 7);
  for (int I = 0; I < 5; ++I) History.Undo();
  EXPECT_EQ(Gradient.Colors(), (std::vector<TColor32>{clBlack32, clWhite32}));
  EXPECT_EQ(Gradient.Style(), gsLinearV);
  EXPECT_FLOAT_EQ(Gradient.Shift(), 1);
  EXPECT_FLOAT_EQ(Gradient.Angle(), 0);
  EXPECT_FALSE(Gradient.Reverse());

  for (int I = 0; I < 6; ++I) History.Redo();
  EXPECT_EQ(Gradient.Colors(), (std::vector<TColor32>{kRed, kBlue}));
  EXPECT_EQ(Gradient.Style(), gsDiamond);
  EXPECT_FLOAT_EQ(Gradient.Shift(), 1.5f);
  EXPECT_FLOAT_EQ(Gradient.Angle(), 330);
  EXPECT_TRUE(Gradient.Reverse());
}

// Giving back the list Colors() returned, and a style and angle equal to the current ones, record
// nothing; a separately held equal copy records one step.
TEST_F(GradientHistory, SameListRecordsNothingButAnEqualCopyDoes) {
  Gradient.SetColors(Gradient.Colors());
  Gradient.SetStyle(gsLinearV);
  Gradient.SetAngle(0);
  EXPECT_EQ(History.Count(), 0);
  const std::vector<TColor32> Copy = Gradient.Colors();
  Gradient.SetColors(Copy);
  EXPECT_EQ(History.Count(), 1);
}

// Assign copies every property as a single undo step, and assigning from an object that is not a
// gradient returns false.
TEST_F(GradientHistory, AssignIsOneStep) {
  TGR32_Gradient Source;
  Source.SetColors({kRed, kGreen, kBlue});
  Source.SetStyle(gsButterfly);
  Source.SetShift(3);
  Source.SetAngle(90);
  Source.SetReverse(true);
  EXPECT_TRUE(Gradient.Assign(Source));
  EXPECT_EQ(History.Count(), 1);
  EXPECT_EQ(Gradient.Colors(), Source.Colors());
  EXPECT_EQ(Gradient.Style(), gsButterfly);
  History.Undo();
  EXPECT_EQ(Gradient.Style(), gsLinearV);
  EXPECT_EQ(Gradient.Colors().size(), 2u);
  TGR32_History Other;
  EXPECT_FALSE(Gradient.Assign(Other));
}

// Destroying a gradient removes its own steps from the shared history and leaves the other
// gradient's, so the undo restores angle 0.
TEST_F(GradientHistory, AFreedGradientLeavesNoStepBehind) {
  {
    TGR32_Gradient Temporary(&History);
    Temporary.SetAngle(10);
    Gradient.SetAngle(20);
    EXPECT_EQ(History.Count(), 2);
  }
  EXPECT_EQ(History.Count(), 1);
  History.Undo();
  EXPECT_FLOAT_EQ(Gradient.Angle(), 0);
}

// Child names in stored order.
std::vector<QString> childNames(const vyx::SonTag& Tag) {
  std::vector<QString> Names;
  for (const auto& Child : Tag.children()) Names.push_back(Child->name());
  return Names;
}

// Children are saved in fixed order. Colours are written as "$" hex without leading zeros, so
// 0x0000ABCD gives "$ABCD". The style is written as its number, decimals use a comma and true is
// written as "1".
TEST(GradientTags, SavedInOrderAndReadBack) {
  TGR32_Gradient Gradient;
  Gradient.SetColors({0xFF000000u, 0x0000ABCDu, kRed});
  Gradient.SetStyle(gsArrowD);
  Gradient.SetShift(1.25f);
  Gradient.SetAngle(12.5f);
  Gradient.SetReverse(true);
  vyx::SonTag Root(QStringLiteral("Fill"));
  Gradient.SaveSonTags(&Root, {});
  EXPECT_EQ(childNames(Root), (std::vector<QString>{"Colors", "Style", "Shift", "Angle", "Reverse"}));
  const vyx::SonTag* Colors = Root.findTag("Colors");
  EXPECT_EQ(childNames(*Colors), (std::vector<QString>{"Color", "Color", "Color"}));
  EXPECT_EQ(Colors->children()[0]->value(), "$FF000000");
  EXPECT_EQ(Colors->children()[1]->value(), "$ABCD");
  EXPECT_EQ(Root.findTag("Style")->value(), "20");
  EXPECT_EQ(Root.findTag("Shift")->value(), "1,25");
  EXPECT_EQ(Root.findTag("Reverse")->value(), "1");

  TGR32_Gradient Copy;
  Copy.LoadSonTags(&Root, {});
  EXPECT_EQ(Copy.Colors(), Gradient.Colors());
  EXPECT_EQ(Copy.Style(), gsArrowD);
  EXPECT_FLOAT_EQ(Copy.Shift(), 1.25f);
  EXPECT_FLOAT_EQ(Copy.Angle(), 12.5f);
  EXPECT_TRUE(Copy.Reverse());
}

// Children of Colors not named Color are skipped, a plain decimal value is accepted, and an
// unknown style is ignored. An empty Colors tag clears the list, after which Draw paints nothing.
// A shift that is not a number throws EConvertError rather than being skipped.
TEST(GradientTags, ReadingIsForgivingOnlyWhereItIsSafe) {
  vyx::SonTag Root;
  vyx::SonTag* Colors = Root.createTag("Colors");
  Colors->createTag("Color", "$FF00FF00");
  Colors->createTag("Note", "$FFFFFFFF");  // not a colour: ignored
  Colors->createTag("Color", "4278190335");
  Root.createTag("Style", "99");  // no such style: ignored
  TGR32_Gradient Gradient;
  Gradient.LoadSonTags(&Root, {});
  EXPECT_EQ(Gradient.Colors(), (std::vector<TColor32>{kGreen, kBlue}));
  EXPECT_EQ(Gradient.Style(), gsLinearV);

  vyx::SonTag Empty;
  Empty.createTag("Colors");
  Gradient.LoadSonTags(&Empty, {});
  EXPECT_TRUE(Gradient.Colors().empty());
  TBitmap32 Bitmap(3, 3);
  Bitmap.Clear(kRed);
  Gradient.Draw(Bitmap);
  EXPECT_EQ(Bitmap.Pixel(1, 1), kRed);

  vyx::SonTag Bad;
  Bad.createTag("Shift", "abc");
  EXPECT_THROW(Gradient.LoadSonTags(&Bad, {}), EConvertError);
}

// Records the data folder the load properties carry when a tag unknown to the gradient is met.
class RecordingGradient : public TGR32_Gradient {
 public:
  QString SeenDataFolder;

 protected:
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override {
    SeenDataFolder = Props.DataFolder;
  }
};

// The file is saved with a root named Gradient and loaded back intact. A file with another root or
// a missing file returns false and changes nothing. While a file is read, its own folder with a
// trailing slash replaces the caller's data folder.
TEST(GradientFiles, RoundTripAndForeignFiles) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("sub/Sunset.son");
  ASSERT_TRUE(velmino::test::writeFile(Path, {}));
  TGR32_Gradient Gradient;
  Gradient.SetColors({kRed, kGreen});
  Gradient.SetStyle(gsRadialBR);
  Gradient.SetAngle(200);
  ASSERT_TRUE(Gradient.SaveSon(Path, {}));
  vyx::SonDocument Doc;
  ASSERT_TRUE(Doc.loadFrom(Path));
  EXPECT_EQ(Doc.root().name(), "Gradient");

  TGR32_Gradient Loaded;
  ASSERT_TRUE(Loaded.LoadSon(Path, {}));
  EXPECT_EQ(Loaded.Colors(), Gradient.Colors());
  EXPECT_EQ(Loaded.Style(), gsRadialBR);
  EXPECT_FLOAT_EQ(Loaded.Angle(), 200);

  // A file of another kind and a missing file leave the gradient as it was.
  const QString Foreign = Dir.filePath("Foreign.son");
  ASSERT_TRUE(velmino::test::writeFile(Foreign, "<Stripple><Style v=\"3\"/></Stripple>"));
  EXPECT_FALSE(Loaded.LoadSon(Foreign, {}));
  EXPECT_FALSE(Loaded.LoadSon(Dir.filePath("missing.son"), {}));
  EXPECT_EQ(Loaded.Style(), gsRadialBR);

  // The file's own folder is the data folder while it is read.
  const QString Extra = Dir.filePath("Extra.son");
  ASSERT_TRUE(velmino::test::writeFile(Extra, "<Gradient><Texture v=\"x\"/></Gradient>"));
  RecordingGradient Recording;
  TGR32_LoadProperty Props;
  Props.DataFolder = "/elsewhere/";
  ASSERT_TRUE(Recording.LoadSon(Extra, Props));
  EXPECT_EQ(Recording.SeenDataFolder, Dir.path() + '/');
}

}  // namespace
