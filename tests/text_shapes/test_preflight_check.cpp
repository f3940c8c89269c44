// The pre-flight check: one card per kind of warning, built through the model, and a clean card that
// gives none.
#include <gtest/gtest.h>

#include <algorithm>

#include "../library/qstring_printer.h"
#include "../model/test_layer_support.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "text_shapes/preflight_check.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text_layer.h"

namespace {

constexpr QRgb kGreen = 0xFF20A040u;

// Pages of 800 × 600 pixels at 96 dpi: 3 mm is 11.3 pixels.
class PreflightTest : public LayerTest {
 protected:
  TGR32_TextLayer* text(const TFloatRect& Box, TGR32_CorePage* On = nullptr) {
    auto* Layer = add<TGR32_TextLayer>(On);
    Layer->SetStretch(false);
    Layer->Text().SetText(QStringLiteral("С праздником"));
    Layer->SetLocation(Box);
    return Layer;
  }
  // A photo of W × H pixels in a box of 200 × 150 pixels (2.08 × 1.56 inches).
  TGR32_PictureLayer* photo(int W, int H, const TFloatRect& Box = {300, 200, 500, 350}) {
    auto* Layer = add<TGR32_PictureLayer>();
    Layer->Picture().SetName(writeSolidPng(QStringLiteral("photo%1x%2.png").arg(W).arg(H), W, H, kGreen));
    Layer->SetLocation(Box);
    return Layer;
  }
  std::vector<PreflightKind> kinds() const {
    std::vector<PreflightKind> Kinds;
    for (const PreflightWarning& Warning : preflightCheck(*Project)) Kinds.push_back(Warning.Kind);
    return Kinds;
  }
};

using Kinds = std::vector<PreflightKind>;

TEST_F(PreflightTest, ACleanCardHasNoWarnings) {
  ASSERT_EQ(Page->Width(), 800);
  text({200, 60, 600, 160});
  photo(640, 480);
  auto* Clipart = add<TGR32_ClipartLayer>();
  Clipart->Picture().SetName(writeSolidPng(QStringLiteral("star.png"), 40, 40, kGreen));
  Clipart->SetLocation({100, 400, 200, 500});
  // A picture that covers the whole page is a background: its edges are meant to be cut.
  add<TGR32_PictureLayer>()->LocationFull();
  EXPECT_EQ(kinds(), Kinds{});
}

TEST_F(PreflightTest, APhotoBelow150DpiAtItsPrintedSizeIsReported) {
  struct Case {
    int W, H;
    bool AutoCrop;
    TFloatRect Crop;
    int Dpi;  // 0: no warning
  };
  // The box prints 2.08 inches wide: 313 source pixels across it make 150 dpi.
  const Case Cases[] = {
      {640, 480, true, {0, 0, 1, 1}, 0},
      {200, 150, true, {0, 0, 1, 1}, 96},
      // Only the part of the photo that is shown counts.
      {640, 480, false, {0, 0, 0.25f, 0.25f}, 77},
      {640, 480, false, {0.1f, 0.1f, 0.9f, 0.9f}, 0},
      // Cut to the layer's shape: a wide photo in a box of 4 : 3 keeps its full height.
      {1200, 240, true, {0, 0, 1, 1}, 0},  // 154 dpi
      {1200, 200, true, {0, 0, 1, 1}, 128},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.W << "x" << C.H << " auto crop " << C.AutoCrop);
    auto* Layer = photo(C.W, C.H);
    Layer->SetAutoCrop(C.AutoCrop);
    if (!C.AutoCrop) Layer->SetCropRect(C.Crop);
    const std::vector<PreflightWarning> Warnings = preflightCheck(*Project);
    if (C.Dpi == 0) {
      EXPECT_TRUE(Warnings.empty());
    } else {
      ASSERT_EQ(Warnings.size(), 1u);
      EXPECT_EQ(Warnings[0].Kind, PreflightKind::LowResolution);
      EXPECT_EQ(Warnings[0].Layer, Layer);
      EXPECT_TRUE(Warnings[0].Message.contains(QStringLiteral("%1 dpi").arg(C.Dpi))) << Warnings[0].Message.toStdString();
    }
    Layer->Delete();
  }
}

TEST_F(PreflightTest, ThePrintedSizeFollowsThePageFormatNotItsPixels) {
  // The same 800 pixels as 8 inches instead of 8.33: 200 source pixels over 2 inches.
  Page->PageFormat().SetQuality(100);
  photo(200, 150);
  const std::vector<PreflightWarning> Warnings = preflightCheck(*Project);
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_TRUE(Warnings[0].Message.contains(QStringLiteral("100 dpi")));
  EXPECT_DOUBLE_EQ(effectivePhotoDpi(600, 300, 0.5, 1, 2, 1), 150);
  EXPECT_EQ(effectivePhotoDpi(0, 300, 1, 1, 2, 1), 0);
}

TEST_F(PreflightTest, ALayerWithin3MmOfTheTrimIsReportedWhenItMatters) {
  struct Case {
    const char* What;
    TFloatRect Box;
    bool Warned;
  };
  const Case Cases[] = {
      {"5 px from the left", {5, 200, 300, 300}, true},
      {"5 px from the bottom", {300, 300, 500, 595}, true},
      {"20 px from every side", {20, 20, 780, 580}, false},
      {"a wide box in the middle", {50, 270, 750, 330}, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    TGR32_TextLayer* Layer = text(C.Box);
    EXPECT_EQ(kinds(), C.Warned ? Kinds{PreflightKind::NearTrim} : Kinds{});
    Layer->Delete();
  }
  // Turned by 52°, the same box reaches within 3 mm of the top and bottom (6 pixels from them).
  TGR32_TextLayer* Turned = text({50, 270, 750, 330});
  Turned->SetAngle(52);
  EXPECT_EQ(kinds(), Kinds{PreflightKind::NearTrim});
  Turned->Delete();
  // A shape is a decoration: it may run up to the edge.
  add<TGR32_ShapeLayer>()->SetLocation({5, 200, 300, 300});
  EXPECT_EQ(kinds(), Kinds{});
}

TEST_F(PreflightTest, OnAFoldedCardALayerAcrossTheFoldIsReportedAndTheFoldIsNoTrim) {
  // Four pages: sheet 0 is page 3 | page 0, sheet 1 is page 1 | page 2.
  for (int I = 1; I < 4; ++I) addPage(800, 600);
  TGR32_CorePage* Front = Project->Pages()[0];
  TGR32_CorePage* Back = Project->Pages()[3];
  TGR32_TextLayer* AcrossFront = text({-40, 200, 300, 300}, Front);
  text({5, 400, 300, 500}, Front);  // close to the fold: fine
  TGR32_TextLayer* AcrossBack = text({600, 200, 830, 300}, Back);
  const std::vector<PreflightWarning> Warnings = preflightCheck(*Project);
  ASSERT_EQ(Warnings.size(), 2u);
  EXPECT_EQ(Warnings[0].Kind, PreflightKind::CrossesFold);
  EXPECT_EQ(Warnings[0].PageIndex, 0);
  EXPECT_EQ(Warnings[0].Layer, AcrossFront);
  EXPECT_EQ(Warnings[1].Kind, PreflightKind::CrossesFold);
  EXPECT_EQ(Warnings[1].PageIndex, 3);
  EXPECT_EQ(Warnings[1].Layer, AcrossBack);
  // The outer side of the same page is a trim.
  text({-40, 400, 300, 500}, Back);
  EXPECT_EQ(kinds(), (Kinds{PreflightKind::CrossesFold, PreflightKind::CrossesFold, PreflightKind::OutsidePage}));
}

TEST_F(PreflightTest, APlaceholderLeftInPlaceOfAPhotoIsReported) {
  auto* Layer = add<TGR32_PictureLayer>();
  Layer->Picture().SetName(writeSolidPng(QStringLiteral("Blank.png"), 8, 8, kGreen));
  Layer->SetLocation({300, 200, 500, 350});
  const std::vector<PreflightWarning> Warnings = preflightCheck(*Project);
  // Its tiny size is not a second warning: the photo is still to be chosen.
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Kind, PreflightKind::Placeholder);
  EXPECT_EQ(Warnings[0].LayerIndex, Layer->Index());
  EXPECT_TRUE(Warnings[0].Message.contains(QStringLiteral("«Blank.png»")));
}

TEST_F(PreflightTest, AFaceThatIsNotInstalledIsReported) {
  TGR32_TextLayer* Layer = text({200, 200, 600, 300});
  Layer->Text().SetFontName(QStringLiteral("Velmino Missing Face 91"));
  const std::vector<PreflightWarning> Warnings = preflightCheck(*Project);
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Kind, PreflightKind::FontFallback);
  EXPECT_EQ(Warnings[0].LayerName, QStringLiteral("С праздником"));
  EXPECT_TRUE(Warnings[0].Message.contains(QStringLiteral("«Velmino Missing Face 91»")));
}

TEST_F(PreflightTest, LayersOutsideThePageAreReportedUnlessHiddenOrDeleted) {
  TGR32_TextLayer* Partly = text({600, 200, 900, 300});
  TGR32_TextLayer* Wholly = text({850, 200, 1000, 300});
  // A tall box turned on its side no longer fits the page's height.
  TGR32_TextLayer* Turned = text({50, 250, 750, 350});
  Turned->SetAngle(90);
  text({-300, 0, -100, 100})->SetVisible(false);
  text({-300, 0, -100, 100})->Delete();
  const std::vector<PreflightWarning> Warnings = preflightCheck(*Project);
  ASSERT_EQ(Warnings.size(), 3u);
  const TGR32_CoreLayer* Expected[] = {Partly, Wholly, Turned};
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Warnings[std::size_t(I)].Kind, PreflightKind::OutsidePage);
    EXPECT_EQ(Warnings[std::size_t(I)].Layer, Expected[I]);
  }
  EXPECT_TRUE(Warnings[0].Message.contains(QStringLiteral("частично")));
  EXPECT_TRUE(Warnings[1].Message.contains(QStringLiteral("целиком")));
}

}  // namespace
