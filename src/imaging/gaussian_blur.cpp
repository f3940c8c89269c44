#include "imaging/gaussian_blur.h"

#include <QRect>
#include <algorithm>
#include <bit>

#include "raster/parallel.h"

namespace {

// The lane loops once more for processors with AVX-512 (x86-64-v4) and with AVX2, picked when the
// program starts: sixteen or eight lanes to an instruction instead of four. The same integer sums and
// the same exact division, so the same bytes. GCC only: clang's clones of member templates do not link.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VELMINO_BLUR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define VELMINO_BLUR_CLONES
#endif

constexpr int Block = 16;  // lines blurred side by side
constexpr int PixelBytes = sizeof(TColor32);

// Lines of Length pixels in one parallel band: whole blocks, about kParallelBandPixels pixels.
int linesPerBand(int Length) { return std::max(1, parallelRowBand(Length) / Block) * Block; }

// The running sums of the lanes of a line: S1, S2 of the bytes and of w times the bytes.
template <std::size_t Lanes>
struct RunningSums {
  std::uint32_t S1[Lanes] = {}, S2[Lanes] = {}, WeightedS1[Lanes] = {}, WeightedS2[Lanes] = {};

  // Takes the next bytes of the lanes; w * byte is a product of two 16-bit numbers.
  void add(const std::uint8_t* __restrict In, std::int16_t W) {
    for (std::size_t K = 0; K < Lanes; ++K) {
      S1[K] += In[K];
      WeightedS1[K] += std::uint32_t(std::int32_t(W) * std::int32_t(std::int16_t(In[K])));
    }
  }

  // Writes the next row of the ring (S3, then w S2) from the one before it.
  void advance(const std::uint32_t* __restrict Before, std::uint32_t* __restrict Row) {
    for (std::size_t K = 0; K < Lanes; ++K) {
      S2[K] += S1[K];
      Row[K] = Before[K] + S2[K];
      WeightedS2[K] += WeightedS1[K];
      Row[Lanes + K] = WeightedS2[K];
    }
  }
};

template <std::size_t Lanes>
void negate(std::uint32_t* __restrict Acc, const std::uint32_t* __restrict Row) {
  for (std::size_t K = 0; K < Lanes; ++K) Acc[K] = 0u - Row[K];
}

template <std::size_t Lanes>
void addRow(std::uint32_t* __restrict Acc, const std::uint32_t* __restrict Row) {
  for (std::size_t K = 0; K < Lanes; ++K) Acc[K] += Row[K];
}

template <std::size_t Lanes>
void subtractRow(std::uint32_t* __restrict Acc, const std::uint32_t* __restrict Row) {
  for (std::size_t K = 0; K < Lanes; ++K) Acc[K] -= Row[K];
}

// Out[k] = Sum[k] div D, truncated, for every lane. The quotient comes from single-precision floats
// (four or eight lanes to an instruction) and is then corrected by one step where it rounds across:
// a quotient is at most 255 (a weighted mean of bytes), so the float's relative error of about 2^-23
// puts the estimate within one of it. The sum is converted in two exact 16-bit halves, since it may
// exceed 2^31. The remainder is computed modulo 2^32 and lies within one D of 0, so it fits 32 bits.
template <std::size_t Lanes>
void divideLanes(const std::uint32_t* Sum, std::int32_t D, std::uint8_t* Out) {
  const float Inverse = 1.0f / float(D);
  for (std::size_t K = 0; K < Lanes; ++K) {
    const std::uint32_t Num = Sum[K];
    const float Value = float(std::int32_t(Num >> 16)) * 65536.0f + float(std::int32_t(Num & 0xFFFFu));
    std::int32_t Q = std::int32_t(Value * Inverse);
    const auto Rem = std::int32_t(Num - std::uint32_t(Q) * std::uint32_t(D));
    Q += std::int32_t(Rem >= D) - std::int32_t(Rem < 0);
    Out[K] = std::uint8_t(Q);
  }
}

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
  // Third difference of the weights g(s), s = -r..r: non-zero only next to -r, 0 and r. It is 1 at
  // two places next to -r (or one, for r = 1), -1 at as many next to r, and -w, w at 1 and 2, w = 4r
  // (3 for r = 1). The pair weighs the difference of two neighbouring S3, which is S2: -w S2[x - 1].
  const auto G = [&](int S) { return S < -R || S > R ? 0 : FKernel[std::size_t(S + R)]; };
  FAddedTaps.clear();
  FSubtractedTaps.clear();
  for (int S = -R; S <= R + 3; ++S) {
    const std::int64_t D = G(S) - 3 * G(S - 1) + 3 * G(S - 2) - G(S - 3);
    if (D == 1) FAddedTaps.push_back(S);
    if (D == -1) FSubtractedTaps.push_back(S);
    if (D < -1) {
      FPairOffset = S;
      FPairWeight = std::int32_t(-D);
    }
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
// triple running sums S3 of In, that sum is the sum over the taps of d(s) * S3[x - s], computed
// modulo 2^32 (see the header): the taps of weight 1 and -1 are added and subtracted, and the pair of
// weight w is w times a double running sum, kept as running sums of w * In so that no lane needs a
// 32-bit multiplication (which the vector units lack before SSE4.1). The sums are kept in a ring of
// rows just long enough for the taps of one position, filled as the positions advance: the taps of
// x read the line up to x + r, which x's own result, written in place, does not reach. All lanes
// are summed side by side, so the inner loops run over contiguous memory with a fixed count.
template <int Lanes>
VELMINO_BLUR_CLONES void TGausianBlur::BlurLanes(std::uint8_t* Data, std::ptrdiff_t Stride, int Length,
                             const std::vector<std::int64_t>& WeightSum, std::vector<std::uint32_t>& Ring) const {
  constexpr std::size_t L = Lanes;
  const std::ptrdiff_t Pad = FRadius + 3;  // row i of the ring holds the sums at position i - Pad
  // The taps of one position span 2r + 4 rows; the row before the newest is read to extend the sums.
  const std::size_t Mask = std::bit_ceil(std::size_t(2 * FRadius + 5)) - 1;
  Ring.assign((Mask + 1) * 2 * L, 0);  // each row: S3 of the lanes, then w S2; the rows before the line are 0
  const auto row = [&](std::ptrdiff_t I) { return Ring.data() + (std::size_t(I) & Mask) * 2 * L; };
  RunningSums<L> Sums;
  std::ptrdiff_t Next = Pad;  // the next row of the ring to compute
  for (int X = 0; X < Length; ++X) {
    for (const std::ptrdiff_t Last = X + Pad + FRadius; Next <= Last; ++Next) {
      const std::ptrdiff_t M = Next - Pad;
      if (M < Length) Sums.add(Data + M * Stride, std::int16_t(FPairWeight));
      Sums.advance(row(Next - 1), row(Next));
    }
    std::uint32_t Acc[L];
    negate<L>(Acc, row(X + Pad - FPairOffset) + L);
    for (const int Offset : FAddedTaps) addRow<L>(Acc, row(X + Pad - Offset));
    for (const int Offset : FSubtractedTaps) subtractRow<L>(Acc, row(X + Pad - Offset));
    divideLanes<L>(Acc, std::int32_t(WeightSum[std::size_t(X)]), Data + std::ptrdiff_t(X) * Stride);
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
    std::vector<std::uint32_t> Ring;
    std::vector<TColor32> Scratch(std::size_t(Width) * Block);
    auto* ScratchBytes = reinterpret_cast<std::uint8_t*>(Scratch.data());
    int Row = Begin;
    for (; Row + Block <= End; Row += Block) {
      for (int R = 0; R < Block; ++R) {
        const TColor32* Src = rowPixels(Row + R);
        for (int I = 0; I < Width; ++I) Scratch[std::size_t(I) * Block + std::size_t(R)] = Src[I];
      }
      BlurLanes<Block * PixelBytes>(ScratchBytes, Block * PixelBytes, Width, RowSums, Ring);
      for (int R = 0; R < Block; ++R) {
        TColor32* Dst = rowPixels(Row + R);
        for (int I = 0; I < Width; ++I) Dst[I] = Scratch[std::size_t(I) * Block + std::size_t(R)];
      }
    }
    for (; Row < End; ++Row) BlurLanes<PixelBytes>(Origin + Row * RowBytes, PixelBytes, Width, RowSums, Ring);
  });
  parallelFor(Width, linesPerBand(Height), Work, [&](int Begin, int End) {
    std::vector<std::uint32_t> Ring;
    int Col = Begin;
    for (; Col + Block <= End; Col += Block)
      BlurLanes<Block * PixelBytes>(Origin + std::ptrdiff_t(Col) * PixelBytes, RowBytes, Height, ColumnSums, Ring);
    for (; Col < End; ++Col)
      BlurLanes<PixelBytes>(Origin + std::ptrdiff_t(Col) * PixelBytes, RowBytes, Height, ColumnSums, Ring);
  });
}
