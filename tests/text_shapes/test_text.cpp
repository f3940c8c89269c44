// Text blocks: properties with undo, line splitting, assignment, measuring, fitting and tags.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <cmath>
#include <functional>

#include "history/history.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "text_shapes/text.h"

namespace {

// Every persistent property of a text as tag-file bytes: a change anywhere shows up here.
QByteArray snapshot(TGR32_Text& Text) {
  // Saves the text under a root tag named T and returns the bytes. Equal bytes stand for equal
  // persistent state across all the tests below.
  vyx::SonDocument Document;
  Document.root().setName(QStringLiteral("T"));
  TGR32_SaveProperty Props;
  Props.GenerationName = false;  // texture names as they are, not freshly generated ones
  Text.SaveSonTags(&Document.root(), Props);
  return Document.toBytes();
}

struct HistoryFixture : testing::Test {
  HistoryFixture() { History.SetEnable(true); }
  TGR32_History History;
};

using TextHistory = HistoryFixture;

}  // namespace

// A text without history has an empty history name; a history-backed one gets a non-empty name in
// a later test.
TEST(Text, NewTextHasDefaultsAndNoLines) {
  TGR32_Text Text;
  EXPECT_EQ(Text.FontName(), QStringLiteral("Arial"));
  EXPECT_EQ(Text.FontHeight(), 10.0f);
  EXPECT_EQ(Text.FontScale(), (TFloatPoint{1, 1}));
  EXPECT_EQ(Text.CoreLineOffset(), -0.25f);
  EXPECT_EQ(Text.CoreHAlign(), tahCenter);
  EXPECT_EQ(Text.CoreVAlign(), tavCenter);
  EXPECT_EQ(Text.FillMode(), tfmGradient);
  EXPECT_EQ(Text.FillGradient()->Colors(), (std::vector<TColor32>{0xFFFF97CBu, 0xFF400080u}));
  EXPECT_TRUE(Text.ContureEnable());
  EXPECT_EQ(Text.ContureColor(), 0xFF1A1A1Au);
  EXPECT_EQ(Text.FillTextureScale(), 45.0f);
  EXPECT_TRUE(Text.StringList().isEmpty());
  EXPECT_TRUE(Text.HistoryName().isEmpty());

  float W = -1, H = -1;
  // With no lines the measured size is 0x0, and AdaptiveRect hands the rect back unchanged without
  // touching the font height.
  Text.CallSize(W, H, true);
  EXPECT_EQ(W, 0.0f);
  EXPECT_EQ(H, 0.0f);
  const TFloatRect Rect{3, 4, 300, 200};
  EXPECT_EQ(Text.AdaptiveRect(Rect), Rect);
  EXPECT_EQ(Text.FontHeight(), 10.0f);
}

// "\n", "\r\n" and a lone "\r" each break a line. A single trailing break adds no empty line, so
// "a\n" is one line, "\n" is one empty line and "a\r\n\r\nb\r" is three lines.
TEST(Text, SplitsLinesAtEveryKindOfBreak) {
  const struct {
    QString Text;
    QStringList Lines;
  } Cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n", {"a"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"a\r\n\r\nb\r", {"a", "", "b"}},
  };
  for (const auto& C : Cases) EXPECT_EQ(splitTextLines(C.Text), C.Lines) << C.Text.toStdString();
}

TEST(Text, BlankTextIsOneSpaceMeasuredAsASpace) {
  for (const QString& Value : {QString(""), QString("   "), QString(" \r\n\t ")}) {
    TGR32_Text Text;
    // Setting "x" first makes each blank value a change from the current text, not a repeat.
    Text.SetText("x");
    Text.SetText(Value);
    // Any whitespace-only value, including empty, is stored as a single-space line, while Text()
    // keeps the value as given.
    EXPECT_EQ(Text.StringList(), QStringList{" "}) << Value.toStdString();
    EXPECT_EQ(Text.Text(), Value);
  }
  TGR32_Text Blank, Word;
  Blank.SetText("x");
  Blank.SetText("  ");
  Word.SetText("x x");
  float BW = 0, BH = 0, WW = 0, WH = 0;
  Blank.CallSize(BW, BH, false);
  Word.CallSize(WW, WH, false);
  EXPECT_GT(BW, 0.0f);
  // The blank block has some width, but less than half of "x x", which holds the same space plus
  // two letters.
  EXPECT_LT(BW, WW / 2);
  EXPECT_FLOAT_EQ(BH, WH);  // one line of the same face: the same height
}

TEST_F(TextHistory, EverySetterIsOneUndoableStep) {
  const std::vector<std::pair<const char*, std::function<void(TGR32_Text&)>>> Changes = {
      {"FontName", [](TGR32_Text& T) { T.SetFontName("DejaVu Serif"); }},
      {"FontHeight", [](TGR32_Text& T) { T.SetFontHeight(33.5f); }},
      {"FontStyle", [](TGR32_Text& T) { T.SetFontStyle(fsBold | fsUnderline); }},
      {"FontScale", [](TGR32_Text& T) { T.SetFontScale({2, 0.5f}); }},
      {"FontSkew", [](TGR32_Text& T) { T.SetFontSkew({0.25f, -0.125f}); }},
      {"CoreAngle", [](TGR32_Text& T) { T.SetCoreAngle(45); }},
      {"CoreLineOffset", [](TGR32_Text& T) { T.SetCoreLineOffset(0.5f); }},
      {"CoreHAlign", [](TGR32_Text& T) { T.SetCoreHAlign(tahRight); }},
      {"CoreVAlign", [](TGR32_Text& T) { T.SetCoreVAlign(tavBottom); }},
      {"FillMode", [](TGR32_Text& T) { T.SetFillMode(tfmTexture); }},
      {"FillSolid", [](TGR32_Text& T) { T.SetFillSolid(0x80FF0000u); }},
      {"ContureEnable", [](TGR32_Text& T) { T.SetContureEnable(false); }},
      {"ContureLength", [](TGR32_Text& T) { T.SetContureLength(12); }},
      {"ContureColor", [](TGR32_Text& T) { T.SetContureColor(0xFF00FF00u); }},
      {"Text", [](TGR32_Text& T) { T.SetText("two\nlines"); }},
      {"Gradient", [](TGR32_Text& T) { T.FillGradient()->SetAngle(90); }},
  };
  // Each case uses a fresh text on the shared fixture history. Counts are taken relative to Steps,
  // so earlier cases' steps do not matter.
  for (const auto& [Name, Change] : Changes) {
    TGR32_Text Text(&History);
    // The starting text is set before Steps and Before are taken, so its step is not counted and
    // the "Text" case is a real change.
    Text.SetText("start");
    int Notified = 0;
    Text.SetOnRebuild([&Notified](TObject*) { ++Notified; });
    const int Steps = History.Count();
    const QByteArray Before = snapshot(Text);
    Change(Text);
    const QByteArray After = snapshot(Text);
    EXPECT_NE(After, Before) << Name;
    EXPECT_EQ(History.Count(), Steps + 1) << Name;
    EXPECT_EQ(Notified, 1) << Name;
    Change(Text);  // the same value again changes nothing
    EXPECT_EQ(History.Count(), Steps + 1) << Name;
    EXPECT_EQ(Notified, 1) << Name;
    History.Undo();
    EXPECT_EQ(snapshot(Text), Before) << Name;
    // Undo sends one more rebuild notification, making two.
    EXPECT_EQ(Notified, 2) << Name;
    History.Redo();
    EXPECT_EQ(snapshot(Text), After) << Name;
  }
}

TEST_F(TextHistory, UndoingToAnEmptyTextLeavesNoLines) {
  TGR32_Text Text(&History);
  EXPECT_FALSE(Text.HistoryName().isEmpty());
  Text.SetText("Hello");
  // Undoing the first SetText restores a truly empty text with no lines, not the single space the
  // blank rule would give.
  History.Undo();
  EXPECT_TRUE(Text.Text().isEmpty());
  EXPECT_TRUE(Text.StringList().isEmpty());
  History.Redo();
  EXPECT_EQ(Text.StringList(), QStringList{"Hello"});
}

TEST_F(TextHistory, AssignCopiesEverythingInOneStepAndStyleKeepsTextHeightAndScale) {
  TGR32_Text Source;
  Source.SetFontName("DejaVu Serif");
  Source.SetFontHeight(42);
  Source.SetFontStyle(fsItalic);
  Source.SetFontScale({1.5f, 2});
  Source.SetFontSkew({0.1f, 0.2f});
  Source.SetCoreAngle(10);
  Source.SetCoreHAlign(tahLeft);
  Source.SetFillMode(tfmSolid);
  Source.SetFillSolid(0xFF123456u);
  Source.SetContureLength(7);
  Source.SetText("copied");
  Source.FillGradient()->SetStyle(gsRadialC);
  Source.FillTexture()->SetName("/textures/paper.jpg");

  TGR32_Text Full(&History);
  const int Steps = History.Count();
  // Assign returns true and copies every persistent property in one step, so the snapshots match.
  ASSERT_TRUE(Full.Assign(Source));
  EXPECT_EQ(History.Count(), Steps + 1);
  EXPECT_EQ(snapshot(Full), snapshot(Source));
  History.Undo();
  // The texture keeps no history: only its name stays as assigned.
  TGR32_Text Fresh;
  Fresh.FillTexture()->SetName("/textures/paper.jpg");
  // After the undo, Full matches a fresh text whose texture name alone was set. Every property but
  // the texture name went back to its default.
  EXPECT_EQ(snapshot(Full), snapshot(Fresh));

  TGR32_Text Styled(&History);
  Styled.SetText("mine");
  Styled.SetFontHeight(20);
  Styled.SetFontScale({3, 4});
  // AssignStyle copies font name, skew, fills, gradient and texture, but keeps the target's own
  // text, font height and scale.
  ASSERT_TRUE(Styled.AssignStyle(Source));
  EXPECT_EQ(Styled.Text(), QStringLiteral("mine"));
  EXPECT_EQ(Styled.FontHeight(), 20.0f);
  EXPECT_EQ(Styled.FontScale(), (TFloatPoint{3, 4}));
  EXPECT_EQ(Styled.FontName(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(Styled.FontSkew(), (TFloatPoint{0.1f, 0.2f}));
  EXPECT_EQ(Styled.FillSolid(), 0xFF123456u);
  EXPECT_EQ(Styled.FillGradient()->Style(), gsRadialC);
  EXPECT_EQ(Styled.FillTexture()->Name(), QStringLiteral("/textures/paper.jpg"));

  TGR32_Gradient NotAText;
  // Assign refuses a source that is not a text and returns false.
  EXPECT_FALSE(Styled.Assign(NotAText));
}

TEST(Text, FullSizeAddsTheContourToBothSides) {
  TGR32_Text Text;
  Text.SetText("Contour");
  Text.SetFontHeight(100);
  float W = 0, H = 0, FW = 0, FH = 0;
  Text.CallSize(W, H, true);
  Text.FullSize(FW, FH, true);
  // At font height 100 the full size exceeds the measured size by 5 in each direction.
  EXPECT_FLOAT_EQ(FW - W, 5.0f);
  EXPECT_FLOAT_EQ(FH - H, 5.0f);
  Text.SetFontScale({1, 2});
  Text.FullSize(FW, FH, false);
  Text.CallSize(W, H, false);
  // Measured without scale, the height difference stays 5. With the Y scale of 2 applied below it
  // doubles to 10.
  EXPECT_FLOAT_EQ(FH - H, 5.0f);  // unscaled: the plain font height counts
  Text.FullSize(FW, FH, true);
  Text.CallSize(W, H, true);
  EXPECT_FLOAT_EQ(FH - H, 10.0f);
  Text.SetContureEnable(false);
  Text.FullSize(FW, FH, true);
  // With the contour disabled, full size and measured size are equal.
  EXPECT_EQ(FW, W);
  EXPECT_EQ(FH, H);
}

TEST(Text, ScaleStretchesTheMeasuredBlock) {
  TGR32_Text Text;
  Text.SetText("Scale me\nsecond line");
  Text.SetFontHeight(50);
  float W = 0, H = 0, SW = 0, SH = 0;
  Text.CallSize(W, H, true);
  Text.SetFontScale({2, 3});
  Text.CallSize(SW, SH, true);
  EXPECT_NEAR(SW, 2 * W, 0.01);
  // Scale (2,3) multiplies the measured width by 2 and height by 3, while the unscaled measure
  // ignores it.
  EXPECT_NEAR(SH, 3 * H, 0.01);
  Text.CallSize(SW, SH, false);
  EXPECT_FLOAT_EQ(SW, W);
  // Lines overlap by a quarter of the line height by default; a wider offset adds to every gap.
  Text.SetFontScale({1, 1});
  Text.SetCoreLineOffset(0.75f);
  Text.CallSize(SW, SH, true);
  // Two lines have one gap. Moving the offset from -0.25 to 0.75 adds one full line height to that
  // gap: 1.0 × 50 = 50.
  EXPECT_NEAR(SH - H, 50.0f, 0.01);
}

TEST(Text, FitsOneAndTwoLinesIntoARectangle) {
  for (const QString& Value : {QString("Fit"), QString("Fit\nme")}) {
    const int Lines = int(Value.count('\n')) + 1;
    TGR32_Text Text;
    Text.SetText(Value);
    const TFloatRect Rect{10, 20, 410, 120};
    const TFloatRect Result = Text.AdaptiveRect(Rect);
    // The rect is 400x100. One line gets font height 400/1 = 400, two lines get 400/4 = 100.
    EXPECT_FLOAT_EQ(Text.FontHeight(), 400.0f / float(Lines * Lines));

    TGR32_Text Unscaled;
    Unscaled.SetText(Value);
    Unscaled.SetFontHeight(Text.FontHeight());
    float UW = 0, UH = 0, W = 0, H = 0;
    Unscaled.CallSize(UW, UH, false);
    // The scale then stretches the unscaled block onto the rect: X = 400 / unscaled width, Y = 100
    // / unscaled height.
    EXPECT_FLOAT_EQ(Text.FontScale().X, 400 / UW);
    EXPECT_FLOAT_EQ(Text.FontScale().Y, 100 / UH);
    Text.CallSize(W, H, true);
    EXPECT_NEAR(W, 400, 1);
    EXPECT_NEAR(H, 100, 1);
    EXPECT_EQ(Result, Rect);

    // Now the block agrees with the rectangle within a pixel: nothing changes any more.
    const TFloatPoint Scale = Text.FontScale();
    // Edges off by 0.6 and 0.8 pixels are within a pixel, so the rect is returned as given and
    // scale and height stay put.
    EXPECT_EQ(Text.AdaptiveRect({10.6f, 20, 410, 120.8f}), (TFloatRect{10.6f, 20, 410, 120.8f}));
    EXPECT_EQ(Text.FontScale(), Scale);
    EXPECT_FLOAT_EQ(Text.FontHeight(), 400.0f / float(Lines * Lines));
  }
}

TEST(Text, FittingIntoATinyRectangleKeepsHeightOneAndCentresTheBlock) {
  TGR32_Text Text;
  Text.SetText("a\nb\nc\nd");
  // Four lines into an 8x4 rect: the font height stays at 1 rather than shrinking, the scale stays
  // (1,1), and the result is the block's own size centred at (4,2).
  const TFloatRect Result = Text.AdaptiveRect({0, 0, 8, 4});
  EXPECT_EQ(Text.FontHeight(), 1.0f);
  EXPECT_EQ(Text.FontScale(), (TFloatPoint{1, 1}));
  float W = 0, H = 0;
  Text.CallSize(W, H, false);
  EXPECT_FLOAT_EQ(Result.Right - Result.Left, W);
  EXPECT_FLOAT_EQ(Result.Bottom - Result.Top, H);
  EXPECT_FLOAT_EQ((Result.Left + Result.Right) / 2, 4);
  EXPECT_FLOAT_EQ((Result.Top + Result.Bottom) / 2, 2);
}

TEST(Text, AdaptiveFontHeightDividesByTheSquareOfTheLineCount) {
  TGR32_Text Text;
  Text.SetText("1\n2\n3");
  int Notified = 0;
  Text.SetOnRebuild([&Notified](TObject*) { ++Notified; });
  // Three lines give 90 / 3² = 10. This sets the height without a rebuild notification.
  Text.AdaptiveFontHeight(90);
  EXPECT_FLOAT_EQ(Text.FontHeight(), 10);
  EXPECT_EQ(Notified, 0);
}

TEST(Text, UnusableFaceFallsBackToTheDefaultWithoutChangingTheName) {
  TGR32_Text Missing, Default;
  Missing.SetFontName("No Such Face At All");
  for (TGR32_Text* T : {&Missing, &Default}) {
    T->SetText("Fallback Шрифт");
    T->SetFontHeight(40);
  }
  float MW = 0, MH = 0, DW = 0, DH = 0;
  Missing.CallSize(MW, MH, true);
  Default.CallSize(DW, DH, true);
  // A face name that cannot be used measures exactly like the default face, while FontName still
  // reports the stored name.
  EXPECT_FLOAT_EQ(MW, DW);
  EXPECT_FLOAT_EQ(MH, DH);
  EXPECT_EQ(Missing.FontName(), QStringLiteral("No Such Face At All"));

  // The default face name is served by a metric-compatible face of the font configuration.
  EXPECT_TRUE(isUsableFace("Arial"));
  EXPECT_FALSE(isUsableFace("No Such Face At All"));
  EXPECT_FALSE(isUsableFace(""));
  // The glyph engine serves "Arial" and unknown names with Liberation Sans, while an installed
  // face such as DejaVu Serif resolves as itself.
  EXPECT_EQ(QFontInfo(GlyphEngine("Arial", 20, 0).font()).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(QFontInfo(GlyphEngine("No Such Face At All", 20, 0).font()).family(),
            QStringLiteral("Liberation Sans"));
  EXPECT_EQ(QFontInfo(GlyphEngine("DejaVu Serif", 20, 0).font()).family(), QStringLiteral("DejaVu Serif"));
}

TEST(Text, TextureTileFollowsTheShorterSideOfTheBuffer) {
  const struct {
    QSize Texture, Buffer, Tile;
  } Cases[] = {
      {{200, 100}, {300, 200}, {180, 90}},
      {{200, 100}, {200, 300}, {90, 45}},
      {{100, 100}, {10, 10}, {4, 4}},     // 4.5 rounds to even
      {{1000, 1}, {300, 200}, {90000, 90}},
      {{1, 1000}, {300, 200}, {1, 90}},   // never thinner than a pixel
      {{0, 100}, {300, 200}, {}},
      {{200, 100}, {0, 0}, {}},
  };
  // The tile side along the buffer's shorter axis is 45% of that side, and the other side follows
  // the texture's aspect. A 300x200 buffer gives height 90, so a 200x100 texture tiles at 180x90.
  // An empty texture or buffer gives an empty size.
  for (const auto& C : Cases)
    EXPECT_EQ(textureTileSize(C.Texture, C.Buffer, 45), C.Tile)
        << C.Texture.width() << "x" << C.Texture.height() << " in " << C.Buffer.width() << "x" << C.Buffer.height();
}

TEST(TextTags, RoundTripKeepsEveryPropertyAndTheTileScaleStaysDefault) {
  TGR32_Text Source;
  Source.SetFontName("DejaVu Sans");
  Source.SetFontHeight(12.75f);
  Source.SetFontStyle(fsBold | fsStrikeOut);
  Source.SetFontScale({1.25f, 0.5f});
  Source.SetFontSkew({0.3f, -0.7f});
  Source.SetCoreAngle(271.5f);
  Source.SetCoreVAlign(tavTop);
  Source.SetFillSolid(0x00000080u);
  Source.SetContureEnable(false);
  Source.SetText("Строка 1\r\nLine 2");
  Source.FillGradient()->SetColors({0xFF010203u, 0xFF040506u, 0xFF070809u});

  vyx::SonDocument Document;
  Document.root().setName("Text");
  Source.SaveSonTags(&Document.root(), TGR32_SaveProperty{});
  const vyx::SonTag& Root = Document.root();
  QStringList Names;
  for (const auto& Tag : Root.children()) Names << Tag->name();
  // Tags are written in this fixed order, with the text last.
  EXPECT_EQ(Names, (QStringList{"FontName", "FontHeight", "FontStyle", "FontScale", "FontSkew", "CoreAngle",
                                "CoreLineOffset", "CoreHAlign", "CoreVAlign", "FillMode", "FillSolid",
                                "FillGradient", "FillTexture", "ContureEnable", "ContureLength", "ContureColor",
                                "Text"}));
  // Colours are written as "$" hex, floats use a comma as decimal separator, and bold|strikeout is
  // written as 9.
  EXPECT_EQ(Root.findTag("FillSolid")->value(), QStringLiteral("$0080"));
  EXPECT_EQ(Root.findTag("ContureColor")->value(), QStringLiteral("$FF1A1A1A"));
  EXPECT_EQ(Root.findTag("FontHeight")->value(), QStringLiteral("12,75"));
  EXPECT_EQ(Root.findTag("FontStyle")->value(), QStringLiteral("9"));
  // The float -0.7 is written with the digits of its double widening, yet it loads back as exactly
  // the same float.
  EXPECT_EQ(Root.findTag("FontSkew")->findTag("Y")->value(), QStringLiteral("-0,699999988079071"));

  TGR32_Text Loaded;
  Loaded.LoadSonTags(&Document.root(), TGR32_LoadProperty{});
  EXPECT_EQ(snapshot(Loaded), snapshot(Source));
  EXPECT_EQ(Loaded.FontSkew(), (TFloatPoint{0.3f, -0.7f}));
  EXPECT_EQ(Loaded.StringList(), (QStringList{"Строка 1", "Line 2"}));
  // The texture tile scale is not among the saved tags and stays at its default of 45.
  EXPECT_EQ(Loaded.FillTextureScale(), 45.0f);
}

TEST(TextTags, ColoursReadHexOrDecimalAndMissingTagsKeepValues) {
  vyx::SonDocument Document;
  Document.root().createTag("FillSolid", "$80");
  // "$80" reads as hex 0x80.
  Document.root().createTag("ContureColor", "$1FF00FF00");  // 64-bit: the low 32 bits are kept
  Document.root().createTag("FontScale")->createTag("Y", "2");
  TGR32_Text Text;
  Text.LoadSonTags(&Document.root(), TGR32_LoadProperty{});
  EXPECT_EQ(Text.FillSolid(), 0x00000080u);
  EXPECT_EQ(Text.ContureColor(), 0xFF00FF00u);
  // Tags that are absent leave the defaults untouched.
  EXPECT_EQ(Text.FontScale(), (TFloatPoint{0, 2}));  // a point tag starts from (0, 0)
  EXPECT_EQ(Text.FontHeight(), 10.0f);
  EXPECT_EQ(Text.FontName(), QStringLiteral("Arial"));
}

TEST(TextTags, MalformedNumberThrowsAndUnknownTagsReachTheHook) {
  // Collects the names of tags the loader does not recognise.
  struct Recording : TGR32_Text {
    QStringList Unknown;
    void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty&) override { Unknown << Tag->name(); }
  };
  vyx::SonDocument Document;
  Document.root().createTag("Extra", "1");
  Document.root().createTag("CoreHAlign", "7");  // no such alignment: ignored
  Document.root().createTag("FillMode", "3");    // no such fill: ignored
  Recording Text;
  Text.LoadSonTags(&Document.root(), TGR32_LoadProperty{});
  EXPECT_EQ(Text.Unknown, QStringList{"Extra"});
  // Out-of-range enum values leave the defaults in place.
  EXPECT_EQ(Text.CoreHAlign(), tahCenter);
  EXPECT_EQ(Text.FillMode(), tfmGradient);

  Document.root().createTag("FontHeight", "tall");
  // The same document with a non-numeric FontHeight added makes the whole load throw
  // EConvertError.
  EXPECT_THROW(Text.LoadSonTags(&Document.root(), TGR32_LoadProperty{}), EConvertError);
}

// A single line of a million characters once took 11 GB in glyph outlining: a stored text is capped.
TEST(TextTags, ATextLongerThanTheCapIsRefused) {
  // A text exactly at kMaxTextLength loads. Anything longer throws and leaves the text empty.
  for (const int Length : {kMaxTextLength, kMaxTextLength + 1, 1'000'000}) {
    vyx::SonDocument Document;
    Document.root().createTag("Text", QString(Length, u'ж'));
    TGR32_Text Text;
    if (Length <= kMaxTextLength) {
      Text.LoadSonTags(&Document.root(), TGR32_LoadProperty{});
      EXPECT_EQ(Text.Text().size(), Length);
    } else {
      EXPECT_THROW(Text.LoadSonTags(&Document.root(), TGR32_LoadProperty{}), EConvertError) << Length;
      EXPECT_TRUE(Text.Text().isEmpty());
    }
  }
}

// A font height or scale of 1e9 in a file once meant glyph outlines millions of pixels long: both
// are refused outside a sane range, before anything is measured or drawn.
TEST(TextTags, FontHeightAndScaleOutsideTheirRangeAreRefused) {
  struct Case {
    const char* Height;
    const char* ScaleX;
    const char* ScaleY;
    bool Accepted;
  };
  // Heights from 0 to 32767 and scales within ±100 are accepted. 32768, negative heights, 1e9,
  // nan, inf, and scales beyond ±100 throw. Decimals use a comma, as in "12,5".
  const Case Cases[] = {
      {"0", "0", "0", true},         {"32767", "100", "-100", true}, {"12,5", "0,25", "3", true},
      {"1e9", "1", "1", false},      {"32768", "1", "1", false},     {"-1", "1", "1", false},
      {"nan", "1", "1", false},      {"inf", "1", "1", false},       {"10", "1e9", "1", false},
      {"10", "1", "-100,5", false},  {"10", "nan", "1", false},      {"10", "1", "-inf", false},
  };
  for (const Case& C : Cases) {
    vyx::SonDocument Document;
    Document.root().createTag("FontHeight", C.Height);
    vyx::SonTag* Scale = Document.root().createTag("FontScale");
    Scale->createTag("X", C.ScaleX);
    Scale->createTag("Y", C.ScaleY);
    TGR32_Text Text;
    const QString Trace = QStringLiteral("%1 %2 %3").arg(C.Height, C.ScaleX, C.ScaleY);
    if (C.Accepted) {
      EXPECT_NO_THROW(Text.LoadSonTags(&Document.root(), TGR32_LoadProperty{})) << Trace.toStdString();
      // Accepted values are stored exactly as textToFloat parses them.
      EXPECT_EQ(Text.FontHeight(), float(textToFloat(C.Height))) << Trace.toStdString();
      EXPECT_EQ(Text.FontScale(), (TFloatPoint{float(textToFloat(C.ScaleX)), float(textToFloat(C.ScaleY))}));
    } else {
      EXPECT_THROW(Text.LoadSonTags(&Document.root(), TGR32_LoadProperty{}), EConvertError) << Trace.toStdString();
    }
  }
}

TEST(TextTags, TextureNameResolvesAgainstTheDataFolderAndOnlyOutsideFilesArePacked) {
  vyx::SonDocument Document;
  // The "$DataFolder$" prefix is replaced by the load property's DataFolder.
  Document.root().createTag("FillTexture")->createTag("Name", "$DataFolder$Texture/paper.jpg");
  TGR32_LoadProperty Load;
  Load.DataFolder = "/data/";
  TGR32_Text Text;
  Text.LoadSonTags(&Document.root(), Load);
  EXPECT_EQ(Text.FillTexture()->Name(), QStringLiteral("/data/Texture/paper.jpg"));

  TGR32_SaveProperty Save;
  Save.DataFolder = "/data/";
  QStringList Files;
  Text.GetUsesFile(Files, Save);
  // A texture inside the data folder adds nothing to the used files.
  EXPECT_TRUE(Files.isEmpty());
  Text.FillTexture()->SetName("/home/me/wood.png");
  Text.GetUsesFile(Files, Save);
  // A texture outside the data folder adds two entries, the first being its path.
  ASSERT_EQ(Files.size(), 2);
  EXPECT_EQ(Files[0], QStringLiteral("/home/me/wood.png"));
}

TEST_F(TextHistory, FittingABlockOfEmptyLinesLeavesTheScaleFinite) {
  // Undo restores a text without the blank rule, so a block can hold only empty lines: no width.
  TGR32_Text Text(&History);
  Text.SetText("\n");
  Text.SetText("a");
  History.Undo();
  // Undo brings back the single empty line, which the blank rule never produces.
  ASSERT_EQ(Text.StringList(), QStringList{""});
  const TFloatRect Rect{0, 0, 200, 100};
  // Fitting hands the rect back unchanged and keeps both scale factors finite, even though the
  // block has no width.
  EXPECT_EQ(Text.AdaptiveRect(Rect), Rect);
  EXPECT_TRUE(std::isfinite(Text.FontScale().X));
  EXPECT_TRUE(std::isfinite(Text.FontScale().Y));
}
