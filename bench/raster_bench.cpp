// Timings of the raster engine at print sizes (A4 at 300 dpi is 2480 x 3508).
#include <benchmark/benchmark.h>

#include <QRectF>
#include <cmath>
#include <random>

#include "raster/bitmap32.h"
#include "raster/resamplers.h"
#include "raster/transforms.h"

namespace {

void fillNoise(TBitmap32& B) {
  std::mt19937 Rng(1);
  for (std::size_t I = 0, N = std::size_t(B.Width()) * B.Height(); I < N; ++I) B.Bits()[I] = Rng() | 0xFF000000u;
}

// A 24-megapixel photo shrunk to an A4-at-300-dpi width with the release-quality resampler.
void BM_StretchShrinkCubic(benchmark::State& State) {
  TBitmap32 Src(6000, 4000);
  fillNoise(Src);
  Src.SetResamplerClassName("TKernelResampler");
  static_cast<TKernelResampler*>(Src.Resampler())->SetKernelClassName("TCubicKernel");
  TBitmap32 Dst(2480, 1653);
  for (auto _ : State) {
    Dst.Draw(Dst.BoundsRect(), Src.BoundsRect(), Src);
    benchmark::DoNotOptimize(Dst.Bits());
  }
  State.SetItemsProcessed(State.iterations() * Dst.Width() * Dst.Height());
}
BENCHMARK(BM_StretchShrinkCubic)->Unit(benchmark::kMillisecond);

// An A4 page rotated by 17 degrees onto its rotated bounds, as a layer is rendered: bilinear
// (argument 0) or through the release-quality cubic kernel (argument 1).
void BM_Rotate(benchmark::State& State) {
  TBitmap32 Src(2480, 3508);
  fillNoise(Src);
  if (State.range(0) == 0) {
    Src.SetResamplerClassName("TLinearResampler");
  } else {
    Src.SetResamplerClassName("TKernelResampler");
    static_cast<TKernelResampler*>(Src.Resampler())->SetKernelClassName("TCubicKernel");
  }
  Src.Resampler()->SetPixelAccessMode(pamTransparentEdge);
  TAffineTransformation T;
  T.Rotate(Src.Width() / 2.0, Src.Height() / 2.0, 17);
  const QRectF Bounds = T.GetTransformedBounds(QRectF(Src.BoundsRect()));
  T.Translate(-Bounds.left(), -Bounds.top());
  TBitmap32 Dst(int(std::ceil(Bounds.width())), int(std::ceil(Bounds.height())));
  for (auto _ : State) {
    Transform(Dst, Src, T);
    benchmark::DoNotOptimize(Dst.Bits());
  }
  State.SetItemsProcessed(State.iterations() * Dst.Width() * Dst.Height());
}
BENCHMARK(BM_Rotate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
