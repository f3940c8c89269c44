#include "imaging/gaussian_blur.h"

#include <QRect>
#include <algorithm>
#include <array>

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
// triple running sums S3 of In, that sum is sum over the taps of d(s) * S3[x - s] (exact modulo 2^64,
// and the true value is small).
void TGausianBlur::BlurLine(const std::uint8_t* In, int Length, const std::vector<std::int64_t>& WeightSum,
                            const std::vector<double>& Reciprocal, std::uint8_t* Out, std::ptrdiff_t OutStride,
                            std::vector<std::uint64_t>& Sums) const {
  const int Pad = FRadius + 3;  // Sums[i] holds S3 at position i - Pad
  const std::size_t Total = std::size_t(Length) + std::size_t(FRadius) + std::size_t(Pad);
  Sums.resize(Total);
  std::fill(Sums.begin(), Sums.begin() + Pad, 0);
  std::uint64_t S1 = 0, S2 = 0, S3 = 0;
  for (std::size_t I = std::size_t(Pad); I < Total; ++I) {
    const std::size_t M = I - std::size_t(Pad);
    S1 += M < std::size_t(Length) ? In[M] : 0;
    S2 += S1;
    S3 += S2;
    Sums[I] = S3;
  }
  for (int X = 0; X < Length; ++X) {
    std::uint64_t N = 0;
    const std::uint64_t* Base = Sums.data() + X + Pad;
    for (const Tap& T : FTaps) N += std::uint64_t(T.weight) * Base[-T.offset];
    // Truncating division through the reciprocal, corrected by one step where it rounds across.
    const auto Num = std::int64_t(N);
    const std::int64_t D = WeightSum[std::size_t(X)];
    std::int64_t Q = std::int64_t(double(Num) * Reciprocal[std::size_t(X)]);
    const std::int64_t Rem = Num - Q * D;
    if (Rem < 0)
      --Q;
    else if (Rem >= D)
      ++Q;
    Out[std::ptrdiff_t(X) * OutStride] = std::uint8_t(Q);
  }
}

void TGausianBlur::Execute(TBitmap32& Bitmap, int X, int Y, int W, int H) const {
  const QRect Area = QRect(X, Y, W, H).intersected(Bitmap.BoundsRect());
  if (Area.isEmpty()) return;
  const int Width = Area.width(), Height = Area.height();
  const auto reciprocals = [](const std::vector<std::int64_t>& Sums) {
    std::vector<double> R(Sums.size());
    for (std::size_t I = 0; I < Sums.size(); ++I) R[I] = 1.0 / double(Sums[I]);
    return R;
  };
  const std::vector<std::int64_t> RowSums = WeightSums(Width), ColumnSums = WeightSums(Height);
  const std::vector<double> RowInv = reciprocals(RowSums), ColumnInv = reciprocals(ColumnSums);
  std::vector<std::uint64_t> Sums;
  constexpr int Shift[4] = {24, 16, 8, 0};  // alpha, red, green, blue

  // Horizontal pass into four planes stored column by column, so that the vertical pass reads
  // contiguous lines.
  std::array<std::vector<std::uint8_t>, 4> Planes;
  for (auto& P : Planes) P.resize(std::size_t(Width) * std::size_t(Height));
  std::vector<std::uint8_t> Line(std::size_t(std::max(Width, Height)));
  for (int Row = 0; Row < Height; ++Row) {
    const TColor32* Src = Bitmap.ScanLine(Area.top() + Row) + Area.left();
    for (int C = 0; C < 4; ++C) {
      for (int I = 0; I < Width; ++I) Line[std::size_t(I)] = std::uint8_t(Src[I] >> Shift[C]);
      BlurLine(Line.data(), Width, RowSums, RowInv, Planes[std::size_t(C)].data() + Row, Height, Sums);
    }
  }
  // Vertical pass, back into the bitmap.
  std::array<std::vector<std::uint8_t>, 4> Column;
  for (auto& P : Column) P.resize(std::size_t(Height));
  for (int Col = 0; Col < Width; ++Col) {
    for (int C = 0; C < 4; ++C)
      BlurLine(Planes[std::size_t(C)].data() + std::size_t(Col) * std::size_t(Height), Height, ColumnSums, ColumnInv,
               Column[std::size_t(C)].data(), 1, Sums);
    for (int Row = 0; Row < Height; ++Row) {
      const std::size_t I = std::size_t(Row);
      Bitmap.PixelPtr(Area.left() + Col, Area.top() + Row) =
          (TColor32(Column[0][I]) << 24) | (TColor32(Column[1][I]) << 16) | (TColor32(Column[2][I]) << 8) | Column[3][I];
    }
  }
}
