// Filter costs on an A4 page at 300 dpi (2480 x 3508): the blur at radius 5 and at the limit 248
// (the two should take about as long), and the per-pixel colour filters against a plain copy of the
// buffer. Compare the reported times within one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "imaging/colour_filters.h"
#include "imaging/distortion_filters.h"
#include "imaging/filter_list.h"
#include "imaging/gaussian_blur.h"

namespace {

constexpr int PageW = 2480, PageH = 3508;

void fillPhoto(TBitmap32& B) {
  B.SetSize(PageW, PageH);
  std::mt19937 Rng(5);
  for (int Y = 0; Y < PageH; ++Y)
    for (int X = 0; X < PageW; ++X)
      B.PixelPtr(X, Y) = Color32(std::uint8_t(X / 10 + (Rng() & 15)), std::uint8_t(Y / 14), std::uint8_t(Rng()), 0xFF);
}

void BM_Memcpy(benchmark::State& State) {
  TBitmap32 Src, Dst(PageW, PageH);
  fillPhoto(Src);
  const std::size_t Bytes = std::size_t(PageW) * PageH * sizeof(TColor32);
  for (auto _ : State) {
    std::memcpy(Dst.Bits(), Src.Bits(), Bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_Blur(benchmark::State& State) {
  TBitmap32 B;
  fillPhoto(B);
  const TGausianBlur Blur(int(State.range(0)));
  for (auto _ : State) {
    Blur.Execute(B, 0, 0, PageW, PageH);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Blur)->Arg(5)->Arg(248)->Unit(benchmark::kMillisecond);

// Every filter of the class list with its default parameters; arg = index in the list.
void BM_Filter(benchmark::State& State) {
  const FilterClass& Class = filterClassList()[std::size_t(State.range(0))];
  std::unique_ptr<TGR32_CoreFilter> Filter(Class.Create(nullptr));
  TGR32_Bitmap B;
  fillPhoto(B);
  State.SetLabel(Class.Name.toStdString());
  for (auto _ : State) {
    Filter->DoPaint(B);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Filter)->DenseRange(0, 18)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
