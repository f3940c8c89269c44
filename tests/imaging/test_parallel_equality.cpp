// Every parallel path gives the same bits on one thread and on several: each case runs on a fresh
// copy of one noisy picture with one thread, then with four and with eight, and the bitmaps are
// compared byte for byte. The pictures are larger than the inline limit, so the bands really go to
// the pool; the sizes are odd so that the last band is a short one.
#include <gtest/gtest.h>

#include <QRect>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "imaging/distortion_filters.h"
#include "imaging/filter_pixels_p.h"
#include "imaging/gaussian_blur.h"
#include "imaging/png_writer_p.h"
#include "imaging/soft_shadow.h"
#include "raster/bitmap_ops.h"
#include "raster/parallel.h"
#include "raster/resamplers.h"
#include "raster/transforms.h"

namespace {

constexpr int kWidth = 523, kHeight = 397;  // 207,631 pixels: several bands of every kind

// Random colours with alpha runs: opaque, transparent and partly transparent stretches.
void fillNoise(TBitmap32& B, unsigned Seed) {
  // The fixed seed makes every call with the same seed paint the same bytes, so the one-thread run
  // and each many-thread run in runOn start from identical input.
  std::mt19937 Rng(Seed);
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) {
      // Alpha is chosen per 37 x 29 tile by (X / 37 + Y / 29) % 3: 0 gives opaque, 1 gives
      // transparent, 2 gives random. For example, X = 40, Y = 0 gives 1 + 0 = 1, so transparent.
      // Rng is drawn for alpha only in random tiles, but the sequence stays deterministic.
      const TColor32 Alpha = (X / 37 + Y / 29) % 3 == 0 ? 0xFF : (X / 37 + Y / 29) % 3 == 1 ? 0 : Rng() & 0xFF;
      // The colour is random in every tile, including transparent ones, so the RGB bytes under
      // zero alpha also take part in the comparison.
      B.PixelPtr(X, Y) = (Alpha << 24) | (TColor32(Rng()) & 0xFFFFFF);
    }
}

// Copies Width x Height x 4 bytes read contiguously from Bits(). The sizes are widened to size_t
// before multiplying.
std::vector<std::uint8_t> bytesOf(const TBitmap32& B) {
  const auto* P = reinterpret_cast<const std::uint8_t*>(B.Bits());
  return {P, P + std::size_t(B.Width()) * std::size_t(B.Height()) * sizeof(TColor32)};
}

// Draws Src stretched or transformed over a half-transparent background.
void setBackground(TBitmap32& B, int W, int H) {
  // Seed 7 differs from the source's seeds, so blended or uncovered pixels depend on both
  // pictures.
  B.SetSize(W, H);
  fillNoise(B, 7);
}

// Scales first, then rotates about the centre of the scaled picture. With Scale 0.6 on 523 x 397
// that centre is (156.9, 119.1).
std::unique_ptr<TAffineTransformation> rotation(const TBitmap32& Src, double Degrees, double Scale) {
  auto T = std::make_unique<TAffineTransformation>();
  T->Scale(Scale, Scale);
  T->Rotate(Src.Width() * Scale / 2, Src.Height() * Scale / 2, Degrees);
  return T;
}

void transformWith(TBitmap32& B, const QString& Resampler, double Degrees, double Scale) {
  // The resampler is set by class name on the source bitmap B, not on the destination.
  B.SetResamplerClassName(Resampler);
  TBitmap32 Dst;
  // Dst keeps B's size, so corners rotated out are lost and uncovered areas show the background.
  setBackground(Dst, B.Width(), B.Height());
  Transform(Dst, B, *rotation(B, Degrees, Scale));
  // Copies the result back so runOn reads the transformed pixels from B.
  B.Assign(Dst);
}

void stretchWith(TBitmap32& B, const QString& Resampler, int W, int H) {
  B.SetResamplerClassName(Resampler);
  TBitmap32 Dst;
  setBackground(Dst, W, H);
  // Draws all of B over all of Dst, so W and H alone decide the stretch. For example, 1100 x 813
  // from 523 x 397 is roughly 2.1 times larger each way.
  Dst.Draw(Dst.BoundsRect(), B.BoundsRect(), B);
  B.Assign(Dst);
}

void drawBlended(TBitmap32& B, TCombineMode Mode) {
  B.SetDrawMode(dmBlend);
  B.SetCombineMode(Mode);
  B.SetMasterAlpha(180);
  TBitmap32 Dst;
  // Dst is 554 x 414 and the source lands at (9, 5). That leaves 9 background columns on the left
  // and 22 on the right, and 5 rows above and 12 below.
  setBackground(Dst, B.Width() + 31, B.Height() + 17);
  Dst.Draw(9, 5, B);
  B.Assign(Dst);
}

void distortWith(TBitmap32& B, ScaleFilter& Filter, float Scale) {
  Filter.SetScale(Scale);
  // The transformation is sized by filterSizeUnit of the source picture.
  const std::unique_ptr<TTransformation> T = Filter.CreateTransformation(filterSizeUnit(B.Width(), B.Height()));
  TBitmap32 Dst;
  Dst.SetSize(B.Width(), B.Height());
  Transform(Dst, B, *T);
  B.Assign(Dst);
}

// One named operation that changes a bitmap in place. The name labels failures and the generated
// test name.
struct Case {
  const char* name;
  std::function<void(TBitmap32&)> run;
};

const std::vector<Case>& cases() {
  // Built once on first use. The parameter range and the test names index this vector, so its
  // order fixes each test's index.
  static const std::vector<Case> Cases = {
      {"stretch up, kernel", [](TBitmap32& B) { stretchWith(B, "TKernelResampler", 1100, 813); }},
      {"stretch down, kernel", [](TBitmap32& B) { stretchWith(B, "TKernelResampler", 301, 377); }},
      {"stretch, linear", [](TBitmap32& B) { stretchWith(B, "TLinearResampler", 700, 611); }},
      {"stretch, draft", [](TBitmap32& B) { stretchWith(B, "TDraftResampler", 400, 900); }},
      {"stretch, nearest", [](TBitmap32& B) { stretchWith(B, "TNearestResampler", 777, 555); }},
      {"draw, blend", [](TBitmap32& B) { drawBlended(B, cmBlend); }},
      {"draw, merge", [](TBitmap32& B) { drawBlended(B, cmMerge); }},
      {"rotate, linear", [](TBitmap32& B) { transformWith(B, "TLinearResampler", 17, 1.0); }},
      {"rotate, kernel", [](TBitmap32& B) { transformWith(B, "TKernelResampler", -31, 1.0); }},
      {"rotate and shrink", [](TBitmap32& B) { transformWith(B, "TLinearResampler", 45, 0.6); }},
      {"axis-aligned kernel", [](TBitmap32& B) { transformWith(B, "TKernelResampler", 0, 1.7); }},
      {"bloat", [](TBitmap32& B) {
         TGR32_BloatFilter F;
         distortWith(B, F, 0.7f);
       }},
      {"disturbance", [](TBitmap32& B) {
         TGR32_DisturbanceFilter F;
         distortWith(B, F, 2.0f);
       }},
      {"blur radius 5", [](TBitmap32& B) { TGausianBlur(5).Execute(B, 0, 0, B.Width(), B.Height()); }},
      {"blur radius 40, part", [](TBitmap32& B) { TGausianBlur(40).Execute(B, 13, 21, 400, 350); }},
      {"soft shadow", [](TBitmap32& B) { DrawShadow(B, 0x00204060u, 3, 30, 4); }},
      {"soft shadow, wide", [](TBitmap32& B) { DrawShadow(B, 0x00000000u, 5, 200, 12); }},
      {"hsl", [](TBitmap32& B) { hslCorrectPixels(B, 40, -30, 20); }},
      {"brightness, contrast", [](TBitmap32& B) { bcsCorrectPixels(B, 20, 35, -40); }},
      {"gamma", [](TBitmap32& B) { gammaPixels(B, 1.7f); }},
      {"colorize", [](TBitmap32& B) { colorizePixels(B, 200, 60, 0.8); }},
      {"saturation", [](TBitmap32& B) { saturationPixels(B, 90); }},
      {"monochrome", [](TBitmap32& B) { monochromePixels(B, 120, 0xFF102030u, 0xFFE0D0C0u); }},
      {"sharpen", [](TBitmap32& B) { sharpenPixels(B, 12, 5); }},
  };
  return Cases;
}

// The parameter is an index into cases().
class ParallelEquality : public ::testing::TestWithParam<std::size_t> {
 protected:
  // Zero returns to the default count, as ThreadCountFollowsTheSetterAndTheEnvironment checks, so
  // later tests do not inherit a setting.
  void TearDown() override { setParallelThreadCount(0); }
};

std::vector<std::uint8_t> runOn(int Threads, const Case& C) {
  // The count is set before the input is built, and every run rebuilds the bitmap from seed 42, so
  // only the thread count varies between runs.
  setParallelThreadCount(Threads);
  TBitmap32 B;
  B.SetSize(kWidth, kHeight);
  fillNoise(B, 42);
  C.run(B);
  return bytesOf(B);
}

}  // namespace

TEST_P(ParallelEquality, SameBitsOnOneAndOnManyThreads) {
  const Case& C = cases()[GetParam()];
  // The single-thread bytes are the reference for both 4 and 8 threads.
  const std::vector<std::uint8_t> One = runOn(1, C);
  for (int Threads : {4, 8}) {
    const std::vector<std::uint8_t> Many = runOn(Threads, C);
    // The size check is an ASSERT so that bitmaps of different sizes are never compared.
    ASSERT_EQ(One.size(), Many.size()) << C.name;
    EXPECT_TRUE(One == Many) << C.name << " differs on " << Threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ParallelEquality, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const auto& Info) {
                           // Characters other than letters and digits become '_', since test names
                           // allow only those. "stretch up, kernel" becomes "stretch_up__kernel".
                           std::string Name = cases()[Info.param].name;
                           for (char& Ch : Name)
                             if (!std::isalnum(static_cast<unsigned char>(Ch))) Ch = '_';
                           return Name;
                         });

TEST(ParallelEquality, PngFilesAreTheSameBytesOnOneAndOnManyThreads) {
  TBitmap32 B;
  // 523 x 1191 = 622,893 pixels, about 1.9 MB as RGB and 2.5 MB as RGBA.
  B.SetSize(kWidth, 3 * kHeight);  // two and three compressed bands of a megabyte (RGB and RGBA)
  fillNoise(B, 9);
  const QImage Image = B.ToImage();
  for (bool Alpha : {false, true}) {
    setParallelThreadCount(1);
    // The same QImage is encoded on one thread and then on four, and the whole files must match
    // byte for byte.
    const std::optional<QByteArray> One = encodePng(Image, Alpha);
    setParallelThreadCount(4);
    const std::optional<QByteArray> Many = encodePng(Image, Alpha);
    ASSERT_TRUE(One && Many);
    EXPECT_TRUE(*One == *Many) << (Alpha ? "RGBA" : "RGB");
  }
  setParallelThreadCount(0);
}

TEST(ParallelFor, CoversEveryItemOnceInFixedBands) {
  for (int Threads : {1, 3, 8}) {
    setParallelThreadCount(Threads);
    // {1, 1} is a single item. {1000, 7} gives 143 bands, the last holding 6 items. {999, 1000} is
    // one band wider than the count. {4096, 64} is exactly 64 full bands.
    for (const auto& [Count, Band] : std::vector<std::pair<int, int>>{{1, 1}, {1000, 7}, {999, 1000}, {4096, 64}}) {
      std::vector<int> Hits(std::size_t(Count), 0);
      // There are ceiling(Count / Band) slots. Each band records itself at Begin / Band, so a band
      // that started off a multiple of Band would land in the wrong slot.
      std::vector<std::pair<int, int>> Bands(std::size_t((Count + Band - 1) / Band));
      parallelFor(Count, Band, kParallelInlinePixels, [&](int Begin, int End) {
        Bands[std::size_t(Begin / Band)] = {Begin, End};
        for (int I = Begin; I < End; ++I) ++Hits[std::size_t(I)];
      });
      EXPECT_EQ(std::vector<int>(std::size_t(Count), 1), Hits) << Count << " items on " << Threads;
      for (std::size_t K = 0; K < Bands.size(); ++K)
        EXPECT_EQ(std::make_pair(int(K) * Band, std::min(Count, int(K + 1) * Band)), Bands[K]);
    }
  }
  setParallelThreadCount(0);
}

TEST(ParallelFor, NestedJobsRunAndAnExceptionReachesTheCaller) {
  setParallelThreadCount(4);
  std::vector<int> Sums(64, 0), Counts(64, 0);
  parallelFor(64, 1, kParallelInlinePixels, [&](int Begin, int) {
    // Each outer item runs ten inner bands of ten. Their lengths must add up to 100, which shows
    // every inner band ran once even when started from inside a job.
    parallelFor(100, 10, kParallelInlinePixels, [&](int B, int E) { Sums[std::size_t(Begin)] += E - B; });
    Counts[std::size_t(Begin)] = parallelThreadCount();  // answers inside a job too
  });
  EXPECT_EQ(std::vector<int>(64, 100), Sums);
  EXPECT_EQ(std::vector<int>(64, 4), Counts);
  // Only band 17 throws, and the exception must come out of parallelFor to this caller.
  EXPECT_THROW(parallelFor(50, 1, kParallelInlinePixels,
                           [](int Begin, int) {
                             if (Begin == 17) throw std::runtime_error("band 17");
                           }),
               std::runtime_error);
  // The pool still serves jobs after a failed one.
  std::atomic<int> Count{0};
  // The counter is atomic because bands may run at the same time.
  parallelFor(50, 1, kParallelInlinePixels, [&](int B, int E) { Count += E - B; });
  EXPECT_EQ(50, Count.load());
  setParallelThreadCount(0);
}

TEST(ParallelFor, ThreadCountFollowsTheSetterAndTheEnvironment) {
  // At least 1, since hardware_concurrency may return 0.
  const int Cores = int(std::max(1u, std::thread::hardware_concurrency()));
  const struct {
    const char* value;
    int expected;
  } Values[] = {{"3", 3}, {"1", 1}, {"0", Cores}, {"-2", Cores}, {"4x", Cores}, {"", Cores}};
  for (const auto& V : Values) {
    setenv("VELMINO_THREADS", V.value, 1);
    EXPECT_EQ(V.expected, defaultParallelThreadCount()) << '"' << V.value << '"';
  }
  unsetenv("VELMINO_THREADS");
  EXPECT_EQ(Cores, defaultParallelThreadCount());
  // The setter overrides the default, and 0 returns to it.
  setParallelThreadCount(3);
  EXPECT_EQ(3, parallelThreadCount());
  setParallelThreadCount(0);
  EXPECT_EQ(Cores, parallelThreadCount());
}
