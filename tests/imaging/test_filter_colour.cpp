// Exact pixel results of the colour filters for chosen inputs, and the old-photo mask lookup.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "imaging/colour_filters.h"
#include "imaging/filter_list.h"
#include "imaging/filter_pixels_p.h"

namespace {

// One single-row case: a factory for a freshly set-up filter, the input pixels, and the exact
// pixels expected after painting.
struct PixelCase {
  const char* what;
  std::function<std::unique_ptr<TGR32_CoreFilter>()> make;
  std::vector<TColor32> input;  // one row
  std::vector<TColor32> expected;
};

// Builds a new F on every call and runs Setup on it when one is given, so no case sees state left
// behind by another.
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
  // Shortcut for filters whose only setting is an amount.
  return with<F>([A](F& Filter) { Filter.SetAmount(A); });
}

// Copies Input into a one-row bitmap, paints the filter over it in place and returns the row.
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
    // Whole rows are compared, so one wrong pixel fails the case, and the message names it by its
    // what.
    EXPECT_EQ(run(*Filter, C.input), C.expected) << C.what;
  }
}

// Takes alpha first so literals read as ARGB, then reorders to Color32's red, green, blue, alpha
// arguments.
constexpr TColor32 argb(unsigned A, unsigned R, unsigned G, unsigned B) {
  return Color32(std::uint8_t(R), std::uint8_t(G), std::uint8_t(B), std::uint8_t(A));
}

}  // namespace

TEST(ColourFilters, ToneFiltersKeepAlphaAndFollowTheirRules) {
  // Negative gives 255 - v (0x10 to 0xEF). Contrast 255 keeps 127 and doubles distances from it:
  // 100 goes to 73, and 200 to 273, clamped to 255. Lightness 100 adds 100·(255 - v)/255, so 0
  // becomes 100 and 55 becomes 133. Darkness 100 subtracts 100·v/255, so 255 becomes 155 and 200
  // becomes 122. Gamma g gives 255·(v/255)^(1/g), rounded: 64 at g = 2 gives 127.75, shown as 128,
  // and 254 at g = 0.01 gives 255·(254/255)^100 ≈ 172.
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
  // A pixel above the level takes colour A and one at or below it takes colour B; the pixel's
  // alpha then weighs that result against the original colour.
  const auto Mono = with<TGR32_MonochromeFilter>([](auto& F) {
    F.SetAColor(argb(0x00, 250, 240, 230));  // the colours' alpha is not used
    F.SetBColor(argb(0x00, 5, 6, 7));
  });
  // 128 is above 127 and takes A, while 127 takes B. Alpha 0 keeps the pixel. Alpha 128 over 200
  // gives (250·128 + 200·128)/256 = 225, then 220 and 215, and alpha itself is unchanged.
  check({{"level 127",
          Mono,
          {argb(255, 128, 128, 128), argb(255, 127, 127, 127), argb(0, 128, 128, 128), argb(128, 200, 200, 200)},
          {argb(255, 250, 240, 230), argb(255, 5, 6, 7), argb(0, 128, 128, 128), argb(128, 225, 220, 215)}}});
}

TEST(ColourFilters, AutoContrastStretchesEachChannel) {
  // Each channel's own minimum and maximum are stretched to 0..255 and the pixels made opaque.
  // When every channel already spans 0..255, pixels are returned untouched, alpha too. In the
  // third case, red 60 of 50..90 maps to 63. The last pixel alone sets green's maximum 60 and
  // blue's maximum 2, so a scan that skipped leftovers would find other ranges.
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
  // Grey 100 has no saturation, so only lightness acts: 100 + (100·155)>>8 = 160. Pure red gives L
  // = 127, S = 255 and t1 = (255 + 255)·127 = 64770, so red returns as 64770/255 = 254. Sharpen at
  // neighbourhood 1 has radius 0 and no neighbours, so the average is 0 and each channel becomes
  // v·3, meaning the default intensity is 20: 10 becomes 30, 50 becomes 150, and 100 becomes 300,
  // clamped to 255.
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
  // Contrast 100 must equal 99 while 98 still differs, so the limit sits exactly at 99.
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

// Straightforward renderings of the HSL and sharpen rules, step by step, to hold the table-driven
// procedures to.
namespace reference {

int clamp255(int V) { return std::clamp(V, 0, 255); }

TColor32 hsl(TColor32 C, int Hue, int Saturation, int Lightness) {
  // The parameters clamp to these ranges, so out-of-range sets such as 500, 300, -400 compare
  // equal to the limits.
  const int h = std::clamp(Hue, -180, 180), s = std::clamp(Saturation, -255, 255);
  const int l = std::clamp(Lightness, -255, 255);
  // Positive saturation grows steeply: s = 255 gives 10^1.7·14.5 ≈ 727, so S can rise almost
  // fourfold before clamping. Negative s is used as it is, and -255 drives S to 0.
  const int f = s > 0 ? int(std::nearbyint(std::pow(s / 25.5, 1.7) * 14.5)) : s;
  // Lightness is applied last, per output channel. A negative l moves i toward 0 by i·(-l)/256; a
  // positive l moves it toward 255 by l·(255 - i)/256.
  const auto Lt = [l](int i) { return clamp255(l < 0 ? i - ((i * -l) >> 8) : i + ((l * (255 - i)) >> 8)); };
  const int R = RedComponent(C), G = GreenComponent(C), B = BlueComponent(C);
  // Starts by assuming green is the largest. Base is the hue of the largest channel (0 red, 120
  // green, 240 blue), and d, the difference of the other two times 60, becomes the offset from it.
  int min = R, max = G, base = 120, d = (B - R) * 60;
  if (G < R) min = G, max = R, base = 0, d = (G - B) * 60;
  // Blue replaces the maximum only when it is larger than both others; otherwise it may still be
  // the minimum.
  if (max < B)
    max = B, base = 240, d = (R - G) * 60;
  else if (B < min)
    min = B;
  const int sum = max + min, delta = max - min;
  int L = sum >> 1, H, S;
  if (delta == 0) {
    H = h, S = 0;
  } else {
    // Saturation divides delta by the sum, or by 512 - sum in the upper half of lightness, scaled
    // to 0..255.
    S = (delta * 255) / (sum > 255 ? 512 - sum : sum);
    // d/delta lies within ±60 and is truncated toward zero; the shift h and the base are then
    // added.
    H = d / delta + h + base;
    S = S + (S * f) / 255;
  }
  L = clamp255(L), S = clamp255(S);
  // h lies in -180..180 and the rest in -60..300, so one wrap of 360 brings any hue into 0..359.
  if (H > 359) H -= 360;
  if (H < 0) H += 360;
  int Rn, Gn, Bn;
  if (S == 0) {
    Rn = Gn = Bn = L;
  } else {
    // t1 is 255 times the highest output channel and t2 is 255 times the lowest; their sum is
    // 511·L.
    const int t1 = L < 128 ? (S + 255) * L : (L + S) * 255 - L * S, t2 = 511 * L - t1;
    const int hi = t1 / 255, lo = t2 / 255;
    // Since 15300 = 60·255, ramp runs from lo at k = 0 to hi at k = 60; each 60-degree sextant of
    // hue pairs one ramp with the fixed hi and lo.
    const auto ramp = [&](int k) { return (60 * t2 + (t1 - t2) * k) / 15300; };
    if (H < 60) Rn = hi, Gn = ramp(H), Bn = lo;
    else if (H < 120) Rn = ramp(120 - H), Gn = hi, Bn = lo;
    else if (H < 180) Rn = lo, Gn = hi, Bn = ramp(H - 120);
    else if (H < 240) Rn = lo, Gn = ramp(240 - H), Bn = hi;
    else if (H < 300) Rn = ramp(H - 240), Gn = lo, Bn = hi;
    else Rn = hi, Gn = lo, Bn = ramp(360 - H);
  }
  // Alpha passes through untouched.
  return Color32(std::uint8_t(Lt(clamp255(Rn))), std::uint8_t(Lt(clamp255(Gn))), std::uint8_t(Lt(clamp255(Bn))),
                 AlphaComponent(C));
}

std::vector<TColor32> sharpen(const std::vector<TColor32>& In, int W, int H, int Intensity, int Neighbourhood) {
  // Neighbourhood n gives radius n/2, so 3 and 2 both give 1, while 0 and 1 give 0.
  const int r = Neighbourhood / 2;
  const double factor = Intensity / 10.0;
  std::vector<TColor32> Out(In.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The window is cut at the bitmap edges, not wrapped or padded.
      const int x0 = std::max(0, x - r), x1 = std::min(W - 1, x + r);
      const int y0 = std::max(0, y - r), y1 = std::min(H - 1, y + r);
      std::int64_t sums[3] = {0, 0, 0};
      for (int v = y0; v <= y1; ++v)
        for (int u = x0; u <= x1; ++u) {
          // Every pixel in the centre pixel's row or column, the centre included, is left out of
          // the sums.
          if (v == y || u == x) continue;
          const TColor32 P = In[std::size_t(v * W + u)];
          sums[0] += RedComponent(P), sums[1] += GreenComponent(P), sums[2] += BlueComponent(P);
        }
      // The centre always lies inside its window, so dropping its row and column leaves (rows -
      // 1)·(columns - 1) pixels. With radius 0 or a one-pixel-wide image that count is 0, and the
      // average is taken as 0.
      const std::int64_t count = std::int64_t(y1 - y0) * (x1 - x0);
      const TColor32 P = In[std::size_t(y * W + x)];
      const int C[3] = {RedComponent(P), GreenComponent(P), BlueComponent(P)};
      int N[3];
      for (int k = 0; k < 3; ++k) {
        const std::int64_t avg = count == 0 ? 0 : sums[k] / count;
        // The new value is v + (v - average)·factor, truncated toward zero and clamped; the output
        // is opaque whatever the input alpha.
        N[k] = clamp255(int(std::trunc(double(C[k] - avg) * factor + C[k])));
      }
      Out[std::size_t(y * W + x)] = Color32(std::uint8_t(N[0]), std::uint8_t(N[1]), std::uint8_t(N[2]));
    }
  return Out;
}

}  // namespace reference

// Random pixels with random alpha, then every mix of the channel values at the edges of the ranges.
std::vector<TColor32> testPixels(std::mt19937& Rng, std::size_t Random) {
  std::vector<TColor32> P;
  for (std::size_t I = 0; I < Random; ++I) P.push_back(TColor32(Rng()));
  // Values at both ends and the middle of the byte range, in every combination, give 729 pixels,
  // with alpha R ^ B varying alongside.
  const int Edges[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
  for (int R : Edges)
    for (int G : Edges)
      for (int B : Edges) P.push_back(Color32(std::uint8_t(R), std::uint8_t(G), std::uint8_t(B), std::uint8_t(R ^ B)));
  return P;
}

TEST(ColourFilters, HslCorrectionMatchesThePlainArithmetic) {
  std::mt19937 Rng(11);
  const std::vector<TColor32> Input = testPixels(Rng, 20000);
  // Hue, saturation, lightness: defaults, each limit, out-of-range values that clamp, mixed signs.
  const int Params[][3] = {{15, 10, 5},    {0, 0, 0},       {180, 255, 255},  {-180, -255, -255}, {-37, 200, -120},
                           {90, -100, 60}, {1, 1, -1},      {500, 300, -400}, {-179, 254, 254},   {120, -1, 0}};
  for (const auto& P : Params) {
    TBitmap32 B(int(Input.size()), 1);
    std::copy(Input.begin(), Input.end(), B.Bits());
    hslCorrectPixels(B, P[0], P[1], P[2]);
    int Mismatches = 0;
    // Every parameter set starts from the same input. ++Mismatches runs only for a mismatching
    // pixel, so at most three failures per set are reported.
    for (std::size_t I = 0; I < Input.size(); ++I)
      if (B.Bits()[I] != reference::hsl(Input[I], P[0], P[1], P[2]) && ++Mismatches <= 3)
        ADD_FAILURE() << "h " << P[0] << " s " << P[1] << " l " << P[2] << std::hex << ": pixel " << Input[I]
                      << " gives " << B.Bits()[I] << ", the rule " << reference::hsl(Input[I], P[0], P[1], P[2]);
  }
}

TEST(ColourFilters, SharpenMatchesTheFullWindowScan) {
  struct Case {
    int w, h, intensity, neighbourhood;
    int lo, hi;  // channel values drawn from lo..hi
  };
  // The cases cover one-pixel images, single rows and columns, neighbourhoods 0 and 2 (radius 0
  // and 1), negative and zero intensity, and windows larger than the image.
  const Case Cases[] = {
      {1, 1, 20, 10, 0, 255},    {1, 9, 20, 3, 0, 255},     {9, 1, 20, 3, 0, 255},   {13, 9, 20, 0, 0, 255},
      {13, 9, 7, 2, 0, 255},     {40, 31, 20, 10, 0, 255},  {40, 31, -15, 5, 0, 255}, {40, 31, 33, 25, 0, 255},
      {23, 17, 0, 4, 0, 255},    {6, 50, 20, 11, 0, 255},
      // Wide enough to be cut into bands of rows that start their sums afresh.
      {2600, 45, 20, 3, 0, 255}, {2600, 60, 25, 5, 0, 255}, {4100, 30, 20, 7, 0, 255},
      // Windows near the largest that packs its sums, at the top of the channel range, and beyond it.
      {90, 90, 20, 89, 250, 255}, {92, 91, 20, 91, 250, 255}, {30, 20, 20, 2147483647, 0, 255},
  };
  std::mt19937 Rng(3);
  for (const Case& C : Cases) {
    std::uniform_int_distribution<int> Value(C.lo, C.hi);
    std::vector<TColor32> Input(std::size_t(C.w) * std::size_t(C.h));
    // Channels are drawn from lo..hi and alpha from a full random byte; lo 250 keeps the window
    // sums near their largest.
    for (TColor32& P : Input)
      P = Color32(std::uint8_t(Value(Rng)), std::uint8_t(Value(Rng)), std::uint8_t(Value(Rng)), std::uint8_t(Rng()));
    TBitmap32 B(C.w, C.h);
    std::copy(Input.begin(), Input.end(), B.Bits());
    // The reference reads the untouched Input for every window, so a procedure that read pixels it
    // had already rewritten would give a different result.
    sharpenPixels(B, C.intensity, C.neighbourhood);
    EXPECT_EQ(std::vector<TColor32>(B.Bits(), B.Bits() + Input.size()),
              reference::sharpen(Input, C.w, C.h, C.intensity, C.neighbourhood))
        << C.w << " x " << C.h << ", intensity " << C.intensity << ", neighbourhood " << C.neighbourhood;
  }
}

TEST(ColourFilters, EmptyBuffersAreLeftAlone) {
  // Every listed class is created without an owner and painted onto an empty bitmap, which must
  // stay empty.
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
    // Points the filters' folder lookup at the temporary directory; TearDown resets it so later
    // tests get the default lookup.
    setFilterFolderProvider([Folder] { return Folder; });
  }
  void TearDown() override { setFilterFolderProvider({}); }

  // Masks are 16 by 4 greys that vary by column only, saved as JPEG at quality 100; JPEG is lossy,
  // so the tests allow a small error on dark pixels.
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
  TGR32_History* filterHistory() override { return nullptr; }
  void rebuildFilters() override {}
  void filterProgress() override {}
  // Release decides which mask set the filter looks up.
  bool paintToMode() const override { return Release; }
  bool Release = false;
};

TEST_F(AncientPhoto, TintsThenLaysThePaperWhereTheMaskIsDark) {
  ReleaseSwitch Layer;
  TGR32_FilterCollection Collection(&Layer);
  auto* F = new TGR32_AncientPhotoFilter(&Collection);
  // Image index 2 selects the masks written as 2.jpg in SetUp.
  F->SetImageIndex(2);
  F->SetPaperColor(argb(255, 10, 20, 30));
  EXPECT_EQ(F->MaskPath(), Dir.path() + "/AncientPhoto/Smile/2.jpg");

  TGR32_Bitmap B;
  B.SetSize(32, 8);  // the mask is stretched to the buffer
  B.Clear(argb(0x80, 255, 255, 255));
  F->DoPaint(B);
  const TColor32 Tint = argb(255, 126, 116, 64);  // colourise at luminosity 0.5: V = 49
  // Column 31 of 32 maps to the white right half of the mask, where the tint is kept as it is.
  EXPECT_EQ(B.Pixel(31, 4), Tint);
  // Column 0 maps to the dark half, where the paper colour 10, 20, 30 replaces the tint and alpha
  // becomes 255; the tolerance absorbs JPEG error.
  EXPECT_NEAR(RedComponent(B.Pixel(0, 4)), 10, 2);
  EXPECT_NEAR(BlueComponent(B.Pixel(0, 4)), 30, 2);
  EXPECT_EQ(AlphaComponent(B.Pixel(0, 4)), 255);

  Layer.Release = true;  // release size: the all-white "Big" mask keeps the tint
  EXPECT_EQ(F->MaskPath(), Dir.path() + "/AncientPhoto/Big/2.jpg");
  B.Clear(argb(0x80, 255, 255, 255));
  F->DoPaint(B);
  // Under the all-white mask, even the left column keeps the tint.
  EXPECT_EQ(B.Pixel(0, 4), Tint);
}

TEST_F(AncientPhoto, WithoutPaperTheDarkMaskMakesPixelsTransparent) {
  // A filter with no collection still finds its masks through the folder provider.
  TGR32_AncientPhotoFilter F;
  F.SetImageIndex(2);
  F.SetDrawPaper(false);
  TGR32_Bitmap B;
  B.SetSize(16, 4);
  B.Clear(clWhite32);
  F.DoPaint(B);
  // Without paper, dark mask columns leave alpha at 2 or less, while white columns keep it at 255.
  EXPECT_LE(AlphaComponent(B.Pixel(0, 1)), 2);
  EXPECT_EQ(AlphaComponent(B.Pixel(15, 1)), 255);
}

TEST_F(AncientPhoto, AMissingMaskLeavesTheTintedPicture) {
  TGR32_AncientPhotoFilter F;
  // No mask file exists for index 99.
  F.SetImageIndex(99);
  TGR32_Bitmap B;
  B.SetSize(4, 4);
  B.Clear(clWhite32);
  F.DoPaint(B);
  // The tint is still applied, and the missing path is recorded in missingFileList.
  EXPECT_EQ(B.Pixel(0, 0), argb(255, 126, 116, 64));
  EXPECT_TRUE(missingFileList().contains(F.MaskPath()));
}
