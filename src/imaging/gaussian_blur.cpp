#include "imaging/gaussian_blur.h"

#include <QRect>
#include <algorithm>

#include "raster/parallel.h"

namespace {

constexpr int Block = 16;  // lines blurred side by side
constexpr int PixelBytes = sizeof(TColor32);

// Lines of Length pixels in one parallel band: whole blocks, about kParallelBandPixels pixels.
int linesPerBand(int Length) { return std::max(1, parallelRowBand(Length) / Block) * Block; }

}  // namespace

TGausianBlur::TGausianBlur(int Radius) { SetRadius(Radius); }

void TGausianBlur::SetRadius(int Radius) {
  const int R = std::clamp(Radius, 1, MaxRadius);
  if (R == FRadius) return;
  FRadius = R;
  FKernelSize = 2 * R + 1;
  FKernel.assign(std::size_t(FKernelSize), 0);
  for (int J = 0; J < FKernelSize; ++J) {
    const std::int64_t D = R - std::abs(J - R);
    FKernel[std::size_t(J)] = D * D;
  }
  FCumulative.assign(std::size_t(FKernelSize) + 1, 0);
  for (int J = 0; J < FKernelSize; ++J) FCumulative[std::size_t(J) + 1] = FCumulative[std::size_t(J)] + FKernel[std::size_t(J)];
  // Third difference of the weights g(s), s = -r..r: non-zero only next to -r, 0 and r.
  const auto G = [&](int S) { return S < -R || S > R ? 0 : FKernel[std::size_t(S + R)]; };
  FTaps.clear();
  for (int S = -R; S <= R + 3; ++S) {
    const std::int64_t D = G(S) - 3 * G(S - 1) + 3 * G(S - 2) - G(S - 3);
    if (D != 0) FTaps.push_back({S, D});
  }
}

std::vector<std::int64_t> TGausianBlur::WeightSums(int Length) const {
  std::vector<std::int64_t> Sums(static_cast<std::size_t>(Length));
  for (int X = 0; X < Length; ++X) {
    // Taps t = max(-r, -x) .. min(r, Length - 1 - x), i.e. kernel indices t + r.
    const int First = std::max(-FRadius, -X) + FRadius, Last = std::min(FRadius, Length - 1 - X) + FRadius;
    Sums[std::size_t(X)] = FCumulative[std::size_t(Last) + 1] - FCumulative[std::size_t(First)];
  }
  return Sums;
}

// Out[x] = (sum over t of g(t) * In[x + t]) div WeightSum[x], with In = 0 outside the line. With the
// triple running sums S3 of In, that sum is sum over the taps of d(s) * S3[x - s], computed modulo
// 2^32 (see the header). All lanes are summed side by side, so the inner loops run over contiguous
// memory with a fixed count.
template <int Lanes>
void TGausianBlur::BlurLanes(std::uint8_t* Data, std::ptrdiff_t Stride, int Length,
                             const std::vector<std::int64_t>& WeightSum, std::vector<std::uint32_t>& Sums) const {
  constexpr std::size_t L = Lanes;
  const int Pad = FRadius + 3;  // row i of Sums holds S3 at position i - Pad
  const std::size_t Rows = std::size_t(Length) + std::size_t(FRadius) + std::size_t(Pad);
  Sums.assign(Rows * L, 0);
  std::uint32_t S1[L] = {}, S2[L] = {};
  for (std::size_t I = std::size_t(Pad); I < Rows; ++I) {
    const std::ptrdiff_t M = std::ptrdiff_t(I) - Pad;
    std::uint32_t* S3 = Sums.data() + I * L;
    const std::uint32_t* Prev = S3 - L;
    if (M < Length) {
      const std::uint8_t* In = Data + M * Stride;
      for (std::size_t K = 0; K < L; ++K) S1[K] += In[K];
    }
    for (std::size_t K = 0; K < L; ++K) {
      S2[K] += S1[K];
      S3[K] = Prev[K] + S2[K];
    }
  }
  for (int X = 0; X < Length; ++X) {
    std::uint32_t Acc[L] = {};
    for (const Tap& T : FTaps) {
      const std::uint32_t* Row = Sums.data() + std::size_t(X + Pad - T.offset) * L;
      const auto W = std::uint32_t(T.weight);
      for (std::size_t K = 0; K < L; ++K) Acc[K] += W * Row[K];
    }
    // Truncating division through the reciprocal, corrected by one step where it rounds across. All
    // in 32 bits (the sum is below 2^32, the weight sum below 2^25, the remainder within one weight
    // sum of 0), so that the lanes divide side by side.
    const auto D = std::int32_t(WeightSum[std::size_t(X)]);
    const double Inverse = 1.0 / double(D);
    std::uint8_t* Out = Data + std::ptrdiff_t(X) * Stride;
    for (std::size_t K = 0; K < L; ++K) {
      const std::uint32_t Num = Acc[K];
      const double Exact = double(std::int32_t(Num ^ 0x80000000u)) + 2147483648.0;  // Num, converted signed
      std::int32_t Q = std::int32_t(Exact * Inverse);
      const auto Rem = std::int32_t(Num - std::uint32_t(Q) * std::uint32_t(D));
      Q += std::int32_t(Rem >= D) - std::int32_t(Rem < 0);
      Out[K] = std::uint8_t(Q);
    }
  }
}

// Every byte of a pixel is a channel blurred alike, alpha included. Lines are blurred in blocks of 16
// side by side (64 byte lanes): blocks of rows go through a scratch copy that puts pixel x of each row
// next to each other; blocks of columns are side by side already. Leftovers go one by one. Each line
// is blurred on its own, so the blocks run in parallel bands of whole blocks.
void TGausianBlur::Execute(TBitmap32& Bitmap, int X, int Y, int W, int H) const {
  const QRect Area = QRect(X, Y, W, H).intersected(Bitmap.BoundsRect());
  if (Area.isEmpty()) return;
  const int Width = Area.width(), Height = Area.height();
  const std::vector<std::int64_t> RowSums = WeightSums(Width), ColumnSums = WeightSums(Height);
  auto* Origin = reinterpret_cast<std::uint8_t*>(Bitmap.ScanLine(Area.top()) + Area.left());
  const std::ptrdiff_t RowBytes = std::ptrdiff_t(Bitmap.Width()) * PixelBytes;
  const auto rowPixels = [&](int Row) { return reinterpret_cast<TColor32*>(Origin + Row * RowBytes); };
  const std::int64_t Work = std::int64_t(Width) * Height;
  parallelFor(Height, linesPerBand(Width), Work, [&](int Begin, int End) {
    std::vector<std::uint32_t> Sums;
    std::vector<TColor32> Scratch(std::size_t(Width) * Block);
    auto* ScratchBytes = reinterpret_cast<std::uint8_t*>(Scratch.data());
    int Row = Begin;
    for (; Row + Block <= End; Row += Block) {
      for (int R = 0; R < Block; ++R) {
        const TColor32* Src = rowPixels(Row + R);
        for (int I = 0; I < Width; ++I) Scratch[std::size_t(I) * Block + std::size_t(R)] = Src[I];
      }
      BlurLanes<Block * PixelBytes>(ScratchBytes, Block * PixelBytes, Width, RowSums, Sums);
      for (int R = 0; R < Block; ++R) {
        TColor32* Dst = rowPixels(Row + R);
        for (int I = 0; I < Width; ++I) Dst[I] = Scratch[std::size_t(I) * Block + std::size_t(R)];
      }
    }
    for (; Row < End; ++Row) BlurLanes<PixelBytes>(Origin + Row * RowBytes, PixelBytes, Width, RowSums, Sums);
  });
  parallelFor(Width, linesPerBand(Height), Work, [&](int Begin, int End) {
    std::vector<std::uint32_t> Sums;
    int Col = Begin;
    for (; Col + Block <= End; Col += Block)
      BlurLanes<Block * PixelBytes>(Origin + std::ptrdiff_t(Col) * PixelBytes, RowBytes, Height, ColumnSums, Sums);
    for (; Col < End; ++Col)
      BlurLanes<PixelBytes>(Origin + std::ptrdiff_t(Col) * PixelBytes, RowBytes, Height, ColumnSums, Sums);
  });
}
