// Imaging benchmarks: the drop shadow and gradient fills on an A4 page at 300 dpi (2480 x 3508).
#include <benchmark/benchmark.h>

#include "imaging/gradient.h"
#include "imaging/soft_shadow.h"

namespace {

constexpr int kA4W = 2480, kA4H = 3508;

// An RGBA picture: an opaque rounded-corner card with a transparent surround, like a cut-out photo.
void makeCutout(TBitmap32& Bitmap) {
  Bitmap.SetSize(kA4W, kA4H);
  Bitmap.Clear(clTransparent32);
  const int M = 120;
  for (int Y = M; Y < kA4H - M; ++Y) {
    TColor32* Row = Bitmap.ScanLine(Y);
    for (int X = M; X < kA4W - M; ++X) Row[X] = Color32(std::uint8_t(X), std::uint8_t(Y), 0x80);
  }
}

// Args: Length and Smooth in tenths (the shadow dialog's slider values).
void BM_DrawShadowA4(benchmark::State& State) {
  TBitmap32 Source, Bitmap;
  makeCutout(Source);
  const float Length = float(State.range(0)) / 10.0f, Smooth = float(State.range(1)) / 10.0f;
  for (auto _ : State) {
    State.PauseTiming();
    Bitmap.Assign(Source);
    State.ResumeTiming();
    DrawShadow(Bitmap, clBlack32, Length, -45, Smooth);
    benchmark::DoNotOptimize(Bitmap.Bits());
  }
  State.SetItemsProcessed(State.iterations() * kA4W * kA4H);
}
BENCHMARK(BM_DrawShadowA4)->Args({5, 20})->Args({50, 100})->Unit(benchmark::kMillisecond);

void BM_GradientFillA4(benchmark::State& State) {
  TGR32_Gradient Gradient;
  Gradient.SetColors({0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu});
  Gradient.SetStyle(TGR32_GradientStyle(State.range(0)));
  Gradient.SetAngle(float(State.range(1)));
  TBitmap32 Bitmap(kA4W, kA4H);
  for (auto _ : State) {
    Gradient.Draw(Bitmap);
    benchmark::DoNotOptimize(Bitmap.Bits());
  }
  State.SetItemsProcessed(State.iterations() * kA4W * kA4H);
}
BENCHMARK(BM_GradientFillA4)
    ->Args({gsLinearV, 0})
    ->Args({gsRadialC, 0})
    ->Args({gsRadialC, 30})
    ->Args({gsButterfly, 45})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
