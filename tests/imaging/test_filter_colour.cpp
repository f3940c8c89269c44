// Exact pixel results of the colour filters for chosen inputs, and the old-photo mask lookup.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "imaging/colour_filters.h"
#include "imaging/filter_list.h"

namespace {

struct PixelCase {
  const char* what;
  std::function<std::unique_ptr<TGR32_CoreFilter>()> make;
  std::vector<TColor32> input;  // one row
  std::vector<TColor32> expected;
};

template <class F>
std::function<std::unique_ptr<TGR32_CoreFilter>()> with(std::function<void(F&)> Setup = {}) {
  return [Setup] {
    auto Filter = std::make_unique<F>();
    if (Setup) Setup(*Filter);
    return std::unique_ptr<TGR32_CoreFilter>(std::move(Filter));
  };
}

template <class F>
std::function<std::unique_ptr<TGR32_CoreFilter>()> amount(int A) {
  return with<F>([A](F& Filter) { Filter.SetAmount(A); });
}

std::vector<TColor32> run(TGR32_CoreFilter& Filter, const std::vector<TColor32>& Input) {
  TGR32_Bitmap B;
  B.SetSize(int(Input.size()), 1);
  std::copy(Input.begin(), Input.end(), B.Bits());
  Filter.DoPaint(B);
  return {B.Bits(), B.Bits() + Input.size()};
}

void check(const std::vector<PixelCase>& Cases) {
  for (const PixelCase& C : Cases) {
    auto Filter = C.make();
    EXPECT_EQ(run(*Filter, C.input), C.expected) << C.what;
  }
}

constexpr TColor32 argb(unsigned A, unsigned R, unsigned G, unsigned B) {
  return Color32(std::uint8_t(R), std::uint8_t(G), std::uint8_t(B), std::uint8_t(A));
}

}  // namespace

TEST(ColourFilters, ToneFiltersKeepAlphaAndFollowTheirRules) {
  check({
      {"negative", with<TGR32_NegativeFilter>(), {argb(0x80, 0x10, 0x20, 0x30)}, {argb(0x80, 0xEF, 0xDF, 0xCF)}},
      {"contrast 255 clamps", amount<TGR32_ContrastFilter>(255), {argb(0x40, 200, 100, 127)},
       {argb(0x40, 255, 73, 127)}},
      {"contrast 100 truncates toward zero", amount<TGR32_ContrastFilter>(100), {argb(9, 50, 200, 0)},
       {argb(9, 20, 228, 0)}},
      {"fresh contrast keeps", amount<TGR32_ContrastFilter>(0), {argb(7, 1, 2, 3)}, {argb(7, 1, 2, 3)}},
      {"fresh saturation greys", amount<TGR32_SaturationFilter>(0), {argb(0x33, 10, 20, 40)},
       {argb(0x33, 23, 23, 23)}},
      {"saturation 128", amount<TGR32_SaturationFilter>(128), {argb(0xFF, 10, 20, 40)}, {argb(0xFF, 17, 22, 31)}},
      {"lightness", amount<TGR32_LightnessFilter>(100), {argb(0x10, 55, 255, 0)}, {argb(0x10, 133, 255, 100)}},
      {"darkness", amount<TGR32_DarknessFilter>(100), {argb(0x10, 200, 0, 255)}, {argb(0x10, 122, 0, 155)}},
      {"gamma 1 keeps", with<TGR32_GammaFilter>(), {argb(0x20, 0, 77, 255)}, {argb(0x20, 0, 77, 255)}},
      {"gamma 2", with<TGR32_GammaFilter>([](auto& F) { F.SetGamma(2.0f); }), {argb(0x20, 64, 0, 255)},
       {argb(0x20, 128, 0, 255)}},
      {"gamma 0 acts as 0.01", with<TGR32_GammaFilter>([](auto& F) { F.SetGamma(0.0f); }), {argb(1, 254, 0, 0)},
       {argb(1, 172, 0, 0)}},
      {"grey: 126.5 rounds to even", with<TGR32_GrayScaleFilter>(), {argb(0x44, 10, 200, 50)},
       {argb(0x44, 126, 126, 126)}},
  });
}

TEST(ColourFilters, MonochromeSplitsAtTheLevelAndWeighsByAlpha) {
  const auto Mono = with<TGR32_MonochromeFilter>([](auto& F) {
    F.SetAColor(argb(0x00, 250, 240, 230));  // the colours' alpha is not used
    F.SetBColor(argb(0x00, 5, 6, 7));
  });
  check({{"level 127",
          Mono,
          {argb(255, 128, 128, 128), argb(255, 127, 127, 127), argb(0, 128, 128, 128), argb(128, 200, 200, 200)},
          {argb(255, 250, 240, 230), argb(255, 5, 6, 7), argb(0, 128, 128, 128), argb(128, 225, 220, 215)}}});
}

TEST(ColourFilters, AutoContrastStretchesEachChannel) {
  check({
      {"red spans 100..228",
       with<TGR32_AutoContrastFilter>(),
       {argb(0x80, 100, 0, 0), argb(0x80, 164, 128, 0), argb(0x10, 228, 255, 255)},
       {argb(0xFF, 0, 0, 0), argb(0xFF, 128, 128, 0), argb(0xFF, 255, 255, 255)}},
      {"full range: nothing changes, alpha included",
       with<TGR32_AutoContrastFilter>(),
       {argb(0x80, 0, 0, 0), argb(0x10, 255, 255, 255), argb(0x20, 30, 40, 50)},
       {argb(0x80, 0, 0, 0), argb(0x10, 255, 255, 255), argb(0x20, 30, 40, 50)}},
      {"ranges found across whole vectors of pixels and the leftovers",
       with<TGR32_AutoContrastFilter>(),
       {argb(1, 50, 10, 0), argb(1, 60, 20, 0), argb(1, 70, 30, 0), argb(1, 80, 40, 0), argb(1, 90, 50, 0),
        argb(1, 82, 60, 2)},
       {argb(255, 0, 0, 0), argb(255, 63, 51, 0), argb(255, 127, 102, 0), argb(255, 191, 153, 0),
        argb(255, 255, 204, 0), argb(255, 204, 255, 255)}},
      {"a channel of one value is kept",
       with<TGR32_AutoContrastFilter>(),
       {argb(0x80, 0, 90, 0), argb(0x80, 255, 90, 255)},
       {argb(0xFF, 0, 90, 0), argb(0xFF, 255, 90, 255)}},
  });
}

TEST(ColourFilters, ColourCorrections) {
  check({
      {"HSL of grey only maps the lightness",
       with<TGR32_HSLCorrectFilter>([](auto& F) {
         F.SetHue(90);
         F.SetSaturation(200);
         F.SetLightness(100);
       }),
       {argb(0x60, 100, 100, 100)},
       {argb(0x60, 160, 160, 160)}},
      {"HSL zero keeps grey and alpha; red goes through the integer conversion",
       with<TGR32_HSLCorrectFilter>([](auto& F) {
         F.SetHue(0);
         F.SetSaturation(0);
         F.SetLightness(0);
       }),
       {argb(0x60, 90, 90, 90), argb(0x20, 255, 0, 0)},
       {argb(0x60, 90, 90, 90), argb(0x20, 254, 0, 0)}},
      {"BCS zero keeps colours and makes opaque",
       with<TGR32_BCSCorrectFilter>([](auto& F) {
         F.SetBrightness(0);
         F.SetContrast(0);
         F.SetSaturation(0);
       }),
       {argb(0x10, 1, 128, 254), argb(0, 0, 0, 0)},
       {argb(0xFF, 1, 128, 254), argb(0xFF, 0, 0, 0)}},
      {"colourise white at luminosity 1",
       with<TGR32_ColorizeFilter>([](auto& F) { F.SetLuminosity(1.0); }),
       {argb(0x10, 255, 255, 255)},
       {argb(0xFF, 255, 234, 126)}},
      {"colourise saturation 0 is the scaled luminance",
       with<TGR32_ColorizeFilter>([](auto& F) {
         F.SetSaturation(0);
         F.SetLuminosity(1.0);
       }),
       {argb(0x10, 0, 0, 0), argb(0x10, 128, 128, 128)},
       {argb(0xFF, 0, 0, 0), argb(0xFF, 129, 129, 129)}},  // Y = 50 of 99
      {"sharpen with neighbourhood 1 multiplies by 1 + intensity / 10",
       with<TGR32_SharpenFilter>([](auto& F) { F.SetNeighbourhood(1); }),
       {argb(0x10, 10, 50, 100)},
       {argb(0xFF, 30, 150, 255)}},
  });
}

TEST(ColourFilters, BcsContrastOf100ActsAs99) {
  std::vector<TColor32> Input;
  for (unsigned V = 160; V < 181; ++V) Input.push_back(argb(255, V, V, V));  // around the pivot 170
  const auto Contrast = [&](int C) {
    TGR32_BCSCorrectFilter F;
    F.SetBrightness(0);
    F.SetSaturation(0);
    F.SetContrast(C);
    return run(F, Input);
  };
  EXPECT_EQ(Contrast(100), Contrast(99));
  EXPECT_NE(Contrast(98), Contrast(99));
}

TEST(ColourFilters, SharpenAveragesTheWindowWithoutThePixelsRowAndColumn) {
  // 3 x 3: corners 10, edges 50, centre 100; neighbourhood 3 (radius 1), intensity 10 (factor 1).
  TGR32_Bitmap B;
  B.SetSize(3, 3);
  const int V[9] = {10, 50, 10, 50, 100, 50, 10, 50, 10};
  for (int I = 0; I < 9; ++I) B.Bits()[I] = argb(0x40, V[I], V[I], V[I]);
  TGR32_SharpenFilter F;
  F.SetIntensity(10);
  F.SetNeighbourhood(3);
  F.DoPaint(B);
  EXPECT_EQ(B.Pixel(1, 1), argb(255, 190, 190, 190));  // corners average 10: 90 + 100
  EXPECT_EQ(B.Pixel(0, 0), argb(255, 0, 0, 0));        // only the centre counts: -90 + 10
  EXPECT_EQ(B.Pixel(1, 0), argb(255, 50, 50, 50));     // (0,1) and (2,1) average 50
}

TEST(ColourFilters, EmptyBuffersAreLeftAlone) {
  for (const FilterClass& Class : filterClassList()) {
    std::unique_ptr<TGR32_CoreFilter> Filter(Class.Create(nullptr));
    TGR32_Bitmap Empty;
    Filter->DoPaint(Empty);
    EXPECT_TRUE(Empty.Empty()) << Class.Name.toStdString();
  }
}

class AncientPhoto : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    // Masks: "Smile" dark left half / white right half; "Big" all white.
    writeMask("AncientPhoto/Smile/2.jpg", [](int X) { return X < 8 ? 0 : 255; });
    writeMask("AncientPhoto/Big/2.jpg", [](int) { return 255; });
    const QString Folder = Dir.path() + '/';
    setFilterFolderProvider([Folder] { return Folder; });
  }
  void TearDown() override { setFilterFolderProvider({}); }

  void writeMask(const QString& Name, std::function<int(int)> Grey) {
    QImage Mask(16, 4, QImage::Format_RGB32);
    for (int Y = 0; Y < 4; ++Y)
      for (int X = 0; X < 16; ++X) Mask.setPixel(X, Y, qRgb(Grey(X), Grey(X), Grey(X)));
    QDir().mkpath(QFileInfo(Dir.filePath(Name)).path());
    ASSERT_TRUE(Mask.save(Dir.filePath(Name), "JPG", 100));
  }

  QTemporaryDir Dir;
};

// A layer stand-in that tells whether the page is painted at release size.
class ReleaseSwitch : public FilterOwner {
 public:
  TGR32_CoreLayer* filterLayer() override { return nullptr; }
  TGR32_CorePage* filterPage() override { return nullptr; }
  TGR32_CoreProject* filterProject() override { return nullptr; }
  TGR32_History* filterHistory() override { return nullptr; }
  void rebuildFilters() override {}
  void filterProgress() override {}
  bool paintToMode() const override { return Release; }
  bool Release = false;
};

TEST_F(AncientPhoto, TintsThenLaysThePaperWhereTheMaskIsDark) {
  ReleaseSwitch Layer;
  TGR32_FilterCollection Collection(&Layer);
  auto* F = new TGR32_AncientPhotoFilter(&Collection);
  F->SetImageIndex(2);
  F->SetPaperColor(argb(255, 10, 20, 30));
  EXPECT_EQ(F->MaskPath(), Dir.path() + "/AncientPhoto/Smile/2.jpg");

  TGR32_Bitmap B;
  B.SetSize(32, 8);  // the mask is stretched to the buffer
  B.Clear(argb(0x80, 255, 255, 255));
  F->DoPaint(B);
  const TColor32 Tint = argb(255, 126, 116, 64);  // colourise at luminosity 0.5: V = 49
  EXPECT_EQ(B.Pixel(31, 4), Tint);
  EXPECT_NEAR(RedComponent(B.Pixel(0, 4)), 10, 2);
  EXPECT_NEAR(BlueComponent(B.Pixel(0, 4)), 30, 2);
  EXPECT_EQ(AlphaComponent(B.Pixel(0, 4)), 255);

  Layer.Release = true;  // release size: the all-white "Big" mask keeps the tint
  EXPECT_EQ(F->MaskPath(), Dir.path() + "/AncientPhoto/Big/2.jpg");
  B.Clear(argb(0x80, 255, 255, 255));
  F->DoPaint(B);
  EXPECT_EQ(B.Pixel(0, 4), Tint);
}

TEST_F(AncientPhoto, WithoutPaperTheDarkMaskMakesPixelsTransparent) {
  TGR32_AncientPhotoFilter F;
  F.SetImageIndex(2);
  F.SetDrawPaper(false);
  TGR32_Bitmap B;
  B.SetSize(16, 4);
  B.Clear(clWhite32);
  F.DoPaint(B);
  EXPECT_LE(AlphaComponent(B.Pixel(0, 1)), 2);
  EXPECT_EQ(AlphaComponent(B.Pixel(15, 1)), 255);
}

TEST_F(AncientPhoto, AMissingMaskLeavesTheTintedPicture) {
  TGR32_AncientPhotoFilter F;
  F.SetImageIndex(99);
  TGR32_Bitmap B;
  B.SetSize(4, 4);
  B.Clear(clWhite32);
  F.DoPaint(B);
  EXPECT_EQ(B.Pixel(0, 0), argb(255, 126, 116, 64));
  EXPECT_TRUE(missingFileList().contains(F.MaskPath()));
}
