#include "imaging/filter_pixels_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "raster/parallel.h"

namespace {

using Table = std::array<std::uint8_t, 256>;

constexpr int clamp255(int V) { return V < 0 ? 0 : (V > 255 ? 255 : V); }

constexpr int red(TColor32 C) { return int((C >> 16) & 0xFF); }
constexpr int green(TColor32 C) { return int((C >> 8) & 0xFF); }
constexpr int blue(TColor32 C) { return int(C & 0xFF); }
constexpr TColor32 withChannels(TColor32 Alpha, int R, int G, int B) {
  return (Alpha & 0xFF000000u) | (TColor32(R) << 16) | (TColor32(G) << 8) | TColor32(B);
}

// Runs Op(pixel) -> new pixel over every pixel, in parallel bands of rows (Op reads nothing else).
template <class Op>
void forEachPixel(TBitmap32& Buffer, const Op& Operation) {
  if (Buffer.Empty()) return;
  const int W = Buffer.Width();
  parallelRows(Buffer.Height(), W, [&](int Begin, int End) {
    TColor32* P = Buffer.ScanLine(Begin);
    const std::size_t N = std::size_t(End - Begin) * std::size_t(W);
    for (std::size_t I = 0; I < N; ++I) P[I] = Operation(P[I]);
  });
}

// Maps R, G and B through their tables; alpha kept or made opaque. The tables are combined into two
// of 65536 entries, one for each half of a pixel (alpha and red, green and blue), so that a pixel
// takes two look-ups.
void mapChannels(TBitmap32& Buffer, const Table& R, const Table& G, const Table& B, bool Opaque) {
  if (Buffer.Empty()) return;
  std::vector<std::uint16_t> High(65536), Low(65536);
  for (unsigned Hi = 0; Hi < 256; ++Hi)
    for (unsigned Lo = 0; Lo < 256; ++Lo) {
      High[Hi << 8 | Lo] = std::uint16_t((Opaque ? 0xFF00u : Hi << 8) | R[Lo]);
      Low[Hi << 8 | Lo] = std::uint16_t(unsigned(G[Hi]) << 8 | B[Lo]);
    }
  forEachPixel(Buffer, [&](TColor32 C) { return TColor32(High[C >> 16]) << 16 | Low[C & 0xFFFF]; });
}

void mapChannels(TBitmap32& Buffer, const Table& T, bool Opaque) { mapChannels(Buffer, T, T, T, Opaque); }

template <class F>
Table makeTable(F&& Entry) {
  Table T{};
  for (int I = 0; I < 256; ++I) T[std::size_t(I)] = std::uint8_t(clamp255(Entry(I)));
  return T;
}

int roundToInt(double V) { return int(std::lrint(V)); }

// Nearest integer of N / 100 for N >= 0, halves to even.
constexpr int roundHundredths(int N) {
  const int Q = N / 100, R = N % 100;
  return R > 50 || (R == 50 && (Q & 1)) ? Q + 1 : Q;
}

// Y = Round(0.3 R + 0.59 G + 0.11 B), computed exactly in hundredths.
constexpr int greyLevel(TColor32 C) { return roundHundredths(30 * red(C) + 59 * green(C) + 11 * blue(C)); }

// Round(W / 255 * K + (1 - W / 255) * C): the tie cannot occur since 255 is odd.
constexpr int mixByAlpha(int W, int K, int C) { return (W * K + (255 - W) * C + 127) / 255; }

// Exact N div D by one multiplication with M = ceil(2^Shift / D): N * M / 2^Shift exceeds N / D by
// N * (M * D - 2^Shift) / (D * 2^Shift) < N / 2^Shift, which stays below the gap of at least 1 / D to
// the next integer while N * D <= 2^Shift (and N * M must fit 64 bits). D = 0 gives 0.
template <int Shift>
struct Reciprocal {
  std::uint64_t multiplier = 0;
  Reciprocal() = default;
  explicit Reciprocal(std::uint64_t D) : multiplier(D == 0 ? 0 : ((std::uint64_t(1) << Shift) + D - 1) / D) {}
  unsigned operator()(std::uint64_t N) const { return unsigned((N * multiplier) >> Shift); }
};

// ---- HSL correction ----

// Where a hue lands in the HSL-to-RGB step: the ramp's angle and the bit positions of hi, ramp and lo
// in the result pixel.
struct HueSector {
  std::uint8_t angle;
  std::uint8_t hiShift, rampShift, loShift;
};

// What the HSL-to-RGB step needs of a pixel's (max, min), i.e. of its lightness and corrected
// saturation, packed into 64 bits: hi and lo already mapped through the lightness table, and the
// ramp's numerator 60 * t2 + (t1 - t2) * angle as its start and its (signed) step per degree.
struct HslLevels {
  std::uint64_t bits;
  TColor32 hi() const { return TColor32(bits & 0xFF); }
  TColor32 lo() const { return TColor32((bits >> 8) & 0xFF); }
  unsigned ramp(unsigned Angle) const {
    return unsigned(bits >> 16 & 0x3FFFFF) + unsigned(std::int64_t(bits) >> 38) * Angle;
  }
};

// The per-pixel conversion divides by constants, through the hue step's reciprocals (numerators at
// most 255 * 60, divisors at most 255) and through the levels table built with the plain arithmetic.
struct HslTables {
  int hue = 0;
  std::vector<HslLevels> levels;  // [max << 8 | min], max >= min
  std::array<Reciprocal<24>, 256> reciprocal{};
  std::array<HueSector, 721> sectors{};  // [H + 240] for the unwrapped H of -240..480
  Table lightness{};
};

constexpr int HueLow = -240;  // lowest unwrapped hue: -60 + 0 - 180

HueSector hueSector(int H) {
  if (H > 359) H -= 360;
  if (H < 0) H += 360;
  // By H div 60: the ramp's angle and the channels (red 16, green 8, blue 0) of hi, ramp and lo.
  static constexpr int AngleSign[6] = {1, -1, 1, -1, 1, -1};
  static constexpr int AngleBase[6] = {0, 120, -120, 240, -240, 360};
  static constexpr std::uint8_t Shifts[6][3] = {{16, 8, 0}, {8, 16, 0}, {8, 0, 16}, {0, 8, 16}, {0, 16, 8}, {16, 0, 8}};
  const int Sector = H / 60;
  const auto& S = Shifts[Sector];
  return {std::uint8_t(AngleBase[Sector] + AngleSign[Sector] * H), S[0], S[1], S[2]};
}

HslLevels hslLevels(int L, int S, const Table& Lt) {
  const int T1 = L < 128 ? (S + 255) * L : (L + S) * 255 - L * S;
  const int T2 = 511 * L - T1;
  const auto Mapped = [&Lt](int V) { return std::uint64_t(Lt[std::size_t(clamp255(V))]); };
  return {Mapped(T1 / 255) | Mapped(T2 / 255) << 8 | std::uint64_t(60 * T2) << 16 |
          std::uint64_t(std::int64_t(T1 - T2)) << 38};
}

HslTables hslTables(int Hue, int Saturation, int Lightness) {
  HslTables T;
  T.hue = std::clamp(Hue, -180, 180);
  const int Sat = std::clamp(Saturation, -255, 255);
  const int Light = std::clamp(Lightness, -255, 255);
  const int F = Sat > 0 ? roundToInt(std::pow(Sat / 25.5, 1.7) * 14.5) : Sat;
  T.lightness = makeTable([Light](int I) {
    return Light < 0 ? I - ((I * -Light) >> 8) : I + ((Light * (255 - I)) >> 8);
  });
  T.levels.assign(65536, HslLevels{0});
  for (int Max = 0; Max < 256; ++Max)
    for (int Min = 0; Min <= Max; ++Min) {
      const int Sum = Max + Min, Delta = Max - Min;
      const int S0 = Delta == 0 ? 0 : (Delta * 255) / (Sum > 255 ? 512 - Sum : Sum);
      // With S = 0 the step yields L in every channel (after the limit to 255): the grey case.
      T.levels[std::size_t(Max << 8 | Min)] = hslLevels(Sum >> 1, clamp255(S0 + (S0 * F) / 255), T.lightness);
    }
  for (std::size_t D = 1; D < T.reciprocal.size(); ++D) T.reciprocal[D] = Reciprocal<24>(D);
  for (int H = HueLow; H < HueLow + int(T.sectors.size()); ++H) T.sectors[std::size_t(H - HueLow)] = hueSector(H);
  return T;
}

// A or B by a mask instead of a jump: the choices below depend on the pixel data and would be
// mispredicted on photographs.
constexpr int pick(bool Condition, int A, int B) {
  const int Mask = -int(Condition);
  return (A & Mask) | (B & ~Mask);
}

TColor32 hslPixel(TColor32 C, const HslTables& T) {
  const int R = red(C), G = green(C), B = blue(C);
  // Minimum, maximum, the hue base and the signed difference whose 60-fold is divided by delta.
  const bool RedFirst = G < R;
  const int Max2 = pick(RedFirst, R, G), Min2 = pick(RedFirst, G, R);
  const bool BlueMax = Max2 < B;
  const int Max = pick(BlueMax, B, Max2), Min = pick(!BlueMax && B < Min2, B, Min2);
  const int Base = pick(BlueMax, 240, pick(RedFirst, 0, 120));
  const int Diff = pick(BlueMax, R - G, pick(RedFirst, G - B, B - R));
  // A delta of 0 finds the reciprocal of 0: hue step 0; the levels then give the grey.
  const int Step = int(T.reciprocal[std::size_t(Max - Min)](unsigned(std::abs(Diff)) * 60));
  const HueSector& Sector = T.sectors[std::size_t(pick(Diff < 0, -Step, Step) + Base + T.hue - HueLow)];
  const HslLevels Levels = T.levels[std::size_t(Max << 8 | Min)];
  const TColor32 Ramp = T.lightness[std::min(Levels.ramp(Sector.angle) / 15300, 255u)];
  return (C & 0xFF000000u) | Levels.hi() << Sector.hiShift | Ramp << Sector.rampShift | Levels.lo() << Sector.loShift;
}

// ---- colourise ----

// HSV on a 0..99 scale to an opaque colour; H in 0..359.
TColor32 hsvColour(int H, int S, int V) {
  int R = V, G = V, B = V;
  if (S != 0) {
    const int M = V * S;
    const int P = V - M / 99;
    const int Q = V - (M * (H % 60)) / 5940;
    const int T = V - (M * (60 - H % 60)) / 5940;
    switch (H / 60) {
      case 0: R = V, G = T, B = P; break;
      case 1: R = Q, G = V, B = P; break;
      case 2: R = P, G = V, B = T; break;
      case 3: R = P, G = Q, B = V; break;
      case 4: R = T, G = P, B = V; break;
      default: R = V, G = P, B = Q; break;
    }
  }
  // Round(x / 99 * 255): no ties, 99 is odd.
  const auto Scale = [](int X) { return (X * 255 + 49) / 99; };
  return Color32(std::uint8_t(Scale(R)), std::uint8_t(Scale(G)), std::uint8_t(Scale(B)));
}

// ---- sharpen ----

// Window sums of R, G and B. The usual ones pack the three channels into one 64-bit word, 21 bits a
// channel (blue lowest): adding and subtracting packed words is exact channel by channel whenever each
// channel of the final result lies in 0 .. 2^21 - 1, however the intermediate words wrap. Windows too
// large for that keep one 64-bit sum a channel.
constexpr int LaneBits = 21;
constexpr std::uint64_t LaneMask = (std::uint64_t(1) << LaneBits) - 1;

struct PlainDivisor {
  std::uint64_t divisor = 0;
  PlainDivisor() = default;
  explicit PlainDivisor(std::uint64_t D) : divisor(D) {}
  unsigned operator()(std::uint64_t N) const { return divisor == 0 ? 0 : unsigned(N / divisor); }
};

struct PackedSums {
  using Sum = std::uint64_t;
  // Sums of D pixels are at most 255 * D with D <= (2 * MaxRadius)^2: 255 * D * D stays below 2^40.
  using Divisor = Reciprocal<40>;
  // The largest radius whose sums (at most 255 * (2r)^2 a channel) fit a lane.
  static constexpr int MaxRadius = 44;
  static Sum of(TColor32 C) {
    return Sum(red(C)) << (2 * LaneBits) | Sum(green(C)) << LaneBits | Sum(blue(C));
  }
  static std::uint64_t channel(Sum S, int Lane) { return (S >> (Lane * LaneBits)) & LaneMask; }
};
static_assert(255 * (2 * PackedSums::MaxRadius) * (2 * PackedSums::MaxRadius) <= int(LaneMask));

struct WideSums {
  struct Sum {
    std::array<std::uint64_t, 3> lanes{};  // blue, green, red
    Sum operator+(const Sum& O) const { return {{lanes[0] + O.lanes[0], lanes[1] + O.lanes[1], lanes[2] + O.lanes[2]}}; }
    Sum operator-(const Sum& O) const { return {{lanes[0] - O.lanes[0], lanes[1] - O.lanes[1], lanes[2] - O.lanes[2]}}; }
  };
  using Divisor = PlainDivisor;
  static Sum of(TColor32 C) { return {{std::uint64_t(blue(C)), std::uint64_t(green(C)), std::uint64_t(red(C))}}; }
  static std::uint64_t channel(const Sum& S, int Lane) { return S.lanes[std::size_t(Lane)]; }
};

// Result channel by (C << 8 | average): clamp(Trunc((C - avg) * factor + C)).
std::vector<std::uint8_t> sharpenTable(int Intensity) {
  const double Factor = Intensity / 10.0;
  std::vector<std::uint8_t> T(65536);
  for (int C = 0; C < 256; ++C)
    for (int Avg = 0; Avg < 256; ++Avg)
      T[std::size_t(C << 8 | Avg)] = std::uint8_t(clamp255(int(std::trunc(double(C - Avg) * Factor + C))));
  return T;
}

template <class Sums>
class SharpenPass {
 public:
  using Sum = typename Sums::Sum;

  SharpenPass(int Width, int Radius, int Intensity)
      : w(Width), r(Radius), sharp(sharpenTable(Intensity)), columns(std::size_t(Width)),
        excluded(std::size_t(Width)), prefix(std::size_t(Width) + 1),
        divisors(std::size_t(std::min(Width, 2 * Radius + 1)) + 1) {}

  // Column sums over the window rows: Sign +1 adds a row, -1 removes it.
  void addRow(const TColor32* Line, int Sign) {
    for (int X = 0; X < w; ++X) {
      const Sum V = Sums::of(Line[X]);
      columns[std::size_t(X)] = Sign > 0 ? columns[std::size_t(X)] + V : columns[std::size_t(X)] - V;
    }
  }

  // One output row whose window spans Rows rows (those added so far).
  void row(const TColor32* Line, TColor32* Out, int Rows) {
    // Excluded[x]: column x of the window without the pixel of this row. Its prefix sums give the
    // window without this row; subtracting Excluded[x] then removes column x too.
    for (int X = 0; X < w; ++X) {
      excluded[std::size_t(X)] = columns[std::size_t(X)] - Sums::of(Line[X]);
      prefix[std::size_t(X) + 1] = prefix[std::size_t(X)] + excluded[std::size_t(X)];
    }
    if (Rows != divisorRows) setDivisors(Rows);
    // Columns whose window reaches neither edge share its width and divisor.
    const int Left = std::min(r, w), Right = std::max(Left, w - r - 1);
    for (int X = 0; X < Left; ++X) pixel(Line, Out, X);
    const auto& Inner = divisors[std::size_t(std::min(w, 2 * r + 1))];
    for (int X = Left; X < Right; ++X) pixel(Line, Out, X, X - r, X + r + 1, Inner);
    for (int X = Right; X < w; ++X) pixel(Line, Out, X);
  }

 private:
  // Result pixel X from the window columns X0 .. X1 - 1.
  void pixel(const TColor32* Line, TColor32* Out, int X, int X0, int X1, const typename Sums::Divisor& Divide) const {
    const Sum S = prefix[std::size_t(X1)] - prefix[std::size_t(X0)] - excluded[std::size_t(X)];
    const TColor32 P = Line[X];
    const auto Channel = [&](int C, int Lane) {
      return sharp[std::size_t(C << 8 | int(Divide(Sums::channel(S, Lane))))];
    };
    Out[X] = Color32(Channel(red(P), 2), Channel(green(P), 1), Channel(blue(P), 0));
  }
  void pixel(const TColor32* Line, TColor32* Out, int X) const {
    const int X0 = std::max(0, X - r), X1 = std::min(w - 1, X + r) + 1;
    pixel(Line, Out, X, X0, X1, divisors[std::size_t(X1 - X0)]);
  }

  // One divisor per window width: the pixel count is (rows - 1) * (columns - 1).
  void setDivisors(int Rows) {
    divisorRows = Rows;
    for (std::size_t Cols = 1; Cols < divisors.size(); ++Cols)
      divisors[Cols] = typename Sums::Divisor(std::uint64_t(Rows - 1) * (Cols - 1));
  }

  int w, r;
  std::vector<std::uint8_t> sharp;
  std::vector<Sum> columns, excluded, prefix;
  std::vector<typename Sums::Divisor> divisors;
  int divisorRows = -1;
};

// A band of rows [Y0, Y1) and copies of the source rows it reads from its neighbours, which write
// over them meanwhile: up to R rows above it and R + 1 below (the last enters the sums after the
// band's last row).
struct SharpenBand {
  int Y0 = 0, Y1 = 0;
  int AboveTop = 0;  // the first row held in Above
  std::vector<TColor32> Above, Below;

  SharpenBand(const TBitmap32& Buffer, int First, int End, int R)
      : Y0(First), Y1(End), AboveTop(std::max(0, First - R)) {
    const auto rows = [&](int From, int To) {
      return std::vector<TColor32>(Buffer.ScanLine(0) + std::size_t(From) * Buffer.Width(),
                                   Buffer.ScanLine(0) + std::size_t(To) * Buffer.Width());
    };
    Above = rows(AboveTop, Y0);
    Below = rows(Y1, std::min(Buffer.Height(), Y1 + R + 1));
  }
  // Source row Y of a row outside the band, or of one inside it that the band has not written yet.
  const TColor32* source(const TBitmap32& Buffer, int Y) const {
    if (Y < Y0) return Above.data() + std::size_t(Y - AboveTop) * Buffer.Width();
    if (Y >= Y1) return Below.data() + std::size_t(Y - Y1) * Buffer.Width();
    return Buffer.ScanLine(Y);
  }
};

// Writes each result row of the band over its source row. The band's source rows still needed (rows
// y - r .. y, which leave the window later) are kept in a ring of r + 1 rows; the rows below y are
// still untouched.
template <class Sums>
void sharpenBand(TBitmap32& Buffer, const SharpenBand& Band, int R, int Intensity) {
  const int W = Buffer.Width(), H = Buffer.Height();
  const std::size_t Ring = std::size_t(std::min(R, H - 1)) + 1;
  std::vector<TColor32> Source(Ring * std::size_t(W));
  const auto Saved = [&](int Y) { return Source.data() + std::size_t(Y) % Ring * std::size_t(W); };
  SharpenPass<Sums> Pass(W, R, Intensity);
  for (int Y = std::max(0, Band.Y0 - R); Y <= std::min(H - 1, Band.Y0 + R); ++Y)
    Pass.addRow(Band.source(Buffer, Y), 1);
  for (int Y = Band.Y0; Y < Band.Y1; ++Y) {
    std::copy(Buffer.ScanLine(Y), Buffer.ScanLine(Y) + W, Saved(Y));
    Pass.row(Saved(Y), Buffer.ScanLine(Y), std::min(H - 1, Y + R) - std::max(0, Y - R) + 1);
    if (Y - R >= 0) Pass.addRow(Y - R < Band.Y0 ? Band.source(Buffer, Y - R) : Saved(Y - R), -1);
    if (Y + R + 1 < H) Pass.addRow(Band.source(Buffer, Y + R + 1), 1);
  }
}

// Bands of rows side by side. The sums are exact integers, so a band that starts its window sums
// afresh gives the same pixels as one pass from the top. Bands are at least 8 r rows high, so the
// copies of their neighbours' rows stay below a quarter of the picture.
template <class Sums>
void sharpenWith(TBitmap32& Buffer, int R, int Intensity) {
  const int H = Buffer.Height();
  const int Rows = std::max(parallelRowBand(Buffer.Width()), 8 * R);
  const int Count = (H + Rows - 1) / Rows;
  std::vector<std::optional<SharpenBand>> Bands(static_cast<std::size_t>(Count));
  const std::int64_t Work = std::int64_t(Buffer.Width()) * H;
  // Every band copies its neighbours' rows before any band writes.
  parallelFor(Count, 1, Work / 8, [&](int Begin, int End) {
    for (int B = Begin; B < End; ++B)
      Bands[std::size_t(B)].emplace(Buffer, B * Rows, std::min(H, (B + 1) * Rows), R);
  });
  parallelFor(Count, 1, Work, [&](int Begin, int End) {
    for (int B = Begin; B < End; ++B) sharpenBand<Sums>(Buffer, *Bands[std::size_t(B)], R, Intensity);
  });
}

}  // namespace

// Bytes are compared 16 at a time (four pixels side by side in one vector); the last pixels fall into
// the same byte slots one by one.
ChannelRanges channelRanges(const TBitmap32& Buffer) {
  using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
  constexpr std::size_t Group = sizeof(Bytes16);
  Bytes16 Lo, Hi;
  for (std::size_t K = 0; K < Group; ++K) {
    Lo[K] = 255;
    Hi[K] = 0;
  }
  const auto* Bytes = reinterpret_cast<const std::uint8_t*>(Buffer.Bits());
  const std::size_t N = std::size_t(Buffer.Width()) * std::size_t(Buffer.Height()) * sizeof(TColor32);
  std::size_t I = 0;
  for (; I + Group <= N; I += Group) {
    Bytes16 V;
    std::memcpy(&V, Bytes + I, Group);
    Lo = V < Lo ? V : Lo;
    Hi = V > Hi ? V : Hi;
  }
  for (std::size_t K = 0; I < N; ++I, ++K) {
    Lo[K] = std::min(Lo[K], Bytes[I]);
    Hi[K] = std::max(Hi[K], Bytes[I]);
  }
  // Byte k of a group is byte k % 4 of a pixel: 0 blue, 1 green, 2 red, 3 alpha (not wanted).
  std::array<int, 3> Min{255, 255, 255}, Max{0, 0, 0};
  for (std::size_t K = 0; K < Group; ++K) {
    if (K % 4 == 3) continue;
    const std::size_t Channel = 2 - K % 4;  // red first
    Min[Channel] = std::min<int>(Min[Channel], Lo[K]);
    Max[Channel] = std::max<int>(Max[Channel], Hi[K]);
  }
  return {Min, Max};
}

ChannelRanges channelRangesScalar(const TBitmap32& Buffer) {
  std::array<int, 3> Min{255, 255, 255}, Max{0, 0, 0};
  const TColor32* P = Buffer.Bits();
  const std::size_t N = std::size_t(Buffer.Width()) * std::size_t(Buffer.Height());
  for (std::size_t I = 0; I < N; ++I) {
    const std::array<int, 3> Channels{red(P[I]), green(P[I]), blue(P[I])};
    for (std::size_t Ch = 0; Ch < 3; ++Ch) {
      Min[Ch] = std::min(Min[Ch], Channels[Ch]);
      Max[Ch] = std::max(Max[Ch], Channels[Ch]);
    }
  }
  return {Min, Max};
}

void hslCorrectPixels(TBitmap32& Buffer, int Hue, int Saturation, int Lightness) {
  if (Buffer.Empty()) return;
  const HslTables T = hslTables(Hue, Saturation, Lightness);
  forEachPixel(Buffer, [&T](TColor32 C) { return hslPixel(C, T); });
}

void bcsCorrectPixels(TBitmap32& Buffer, int Brightness, int Contrast, int Saturation) {
  const int Bf = int(std::trunc((Brightness / 100.0 + 1) * 256));
  const int Sf = int(std::trunc((Saturation / 100.0 + 1) * 256));
  const int C = Contrast == 100 ? 99 : Contrast;
  const double K = C > 0 ? 1 / std::cos(C * std::numbers::pi / 200) : std::cos(C * 0.015708);
  const Table Cl = makeTable([K](int I) { return roundToInt((I - 170) * K + 170); });
  const Table Bl = makeTable([&](int I) { return Cl[std::size_t(clamp255((Bf * I + 256 - Bf) / 256))]; });
  // Sat(x) = (x * sf) shr 8 as an unsigned 16-bit value; Grey[n] = q - Sat(q), q = n div 3.
  std::array<int, 256> Sat{};
  for (int X = 0; X < 256; ++X) Sat[std::size_t(X)] = std::uint16_t(((X + 1) * Sf) >> 8);
  std::array<int, 768> Grey{};
  for (int N = 0; N < 768; ++N) Grey[std::size_t(N)] = N / 3 - Sat[std::size_t(N / 3)];
  forEachPixel(Buffer, [&](TColor32 P) {
    const int G = Grey[std::size_t(red(P) + green(P) + blue(P))];
    const auto Channel = [&](int V) { return Bl[std::size_t(clamp255(Sat[std::size_t(V)] + G))]; };
    return withChannels(0xFF000000u, Channel(red(P)), Channel(green(P)), Channel(blue(P)));
  });
}

void gammaPixels(TBitmap32& Buffer, float Gamma) {
  const double G = std::clamp(double(Gamma), 0.01, 7.0);
  const Table Gt = makeTable([G](int I) { return I == 0 ? 0 : roundToInt(255 * std::exp(std::log(I / 255.0) / G)); });
  mapChannels(Buffer, Gt, false);
}

void colorizePixels(TBitmap32& Buffer, int Hue, int Saturation, double Luminosity) {
  // Hue into 0..359 (values beyond one turn only come from hand-edited files).
  const int H = ((Hue % 360) + 360) % 360;
  const int S = std::clamp(Saturation, 0, 99);
  // The result depends only on the luminance Y (0..99): one colour per level.
  std::array<TColor32, 100> Colours{};
  for (int Y = 0; Y < 100; ++Y) {
    const double V = std::trunc(Luminosity * Y);
    Colours[std::size_t(Y)] = hsvColour(H, S, int(std::clamp(V, 0.0, 99.0)));
  }
  forEachPixel(Buffer, [&Colours](TColor32 C) {
    return Colours[std::size_t((red(C) * 21 + green(C) * 71 + blue(C) * 8) >> 8)];
  });
}

void sharpenPixels(TBitmap32& Buffer, int Intensity, int Neighbourhood) {
  if (Buffer.Empty()) return;
  // A window reaching past every edge acts as one reaching just to them.
  const int R = std::clamp(Neighbourhood / 2, 0, std::max(Buffer.Width(), Buffer.Height()));
  if (R <= PackedSums::MaxRadius)
    sharpenWith<PackedSums>(Buffer, R, Intensity);
  else
    sharpenWith<WideSums>(Buffer, R, Intensity);
}

void contrastPixels(TBitmap32& Buffer, int Amount) {
  mapChannels(Buffer, makeTable([Amount](int C) { return C + (Amount * (C - 127)) / 255; }), false);
}

void saturationPixels(TBitmap32& Buffer, int Amount) {
  // (a * d) div 255 for every distance d = C - m in -255..255.
  std::array<int, 511> Spread{};
  for (int D = -255; D <= 255; ++D) Spread[std::size_t(D + 255)] = (Amount * D) / 255;
  forEachPixel(Buffer, [&Spread](TColor32 C) {
    const int M = (red(C) + green(C) + blue(C)) / 3;
    const auto Channel = [&](int V) { return clamp255(M + Spread[std::size_t(V - M + 255)]); };
    return withChannels(C, Channel(red(C)), Channel(green(C)), Channel(blue(C)));
  });
}

void lightnessPixels(TBitmap32& Buffer, int Amount) {
  mapChannels(Buffer, makeTable([Amount](int C) { return C + (Amount * (255 - C)) / 255; }), false);
}

void darknessPixels(TBitmap32& Buffer, int Amount) {
  mapChannels(Buffer, makeTable([Amount](int C) { return C - (Amount * C) / 255; }), false);
}

void grayScalePixels(TBitmap32& Buffer) {
  forEachPixel(Buffer, [](TColor32 C) {
    const int Y = greyLevel(C);
    return withChannels(C, Y, Y, Y);
  });
}

void monochromePixels(TBitmap32& Buffer, std::uint8_t Level, TColor32 AColor, TColor32 BColor) {
  forEachPixel(Buffer, [=](TColor32 C) {
    const TColor32 K = Level < greyLevel(C) ? AColor : BColor;
    const int W = int(C >> 24);
    return withChannels(C, mixByAlpha(W, red(K), red(C)), mixByAlpha(W, green(K), green(C)),
                        mixByAlpha(W, blue(K), blue(C)));
  });
}

void negativePixels(TBitmap32& Buffer) {
  mapChannels(Buffer, makeTable([](int C) { return 255 - C; }), false);
}

void autoContrastPixels(TBitmap32& Buffer) {
  if (Buffer.Empty()) return;
  const auto [Lo, Hi] = channelRanges(Buffer);
  if (Lo == std::array<int, 3>{0, 0, 0} && Hi == std::array<int, 3>{255, 255, 255}) return;
  // The ramp over lo..hi; a channel with a single value keeps it.
  std::array<Table, 3> T;
  for (std::size_t Ch = 0; Ch < 3; ++Ch) {
    const int L = Lo[Ch], Span = Hi[Ch] - Lo[Ch];
    const int D = Span > 0 ? 16777216 / Span : 0;
    T[Ch] = makeTable([=](int C) { return Span > 0 && C >= L ? std::min(255, ((C - L) * D) >> 16) : C; });
  }
  mapChannels(Buffer, T[0], T[1], T[2], true);
}
