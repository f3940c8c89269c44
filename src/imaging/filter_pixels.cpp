#include "imaging/filter_pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using Table = std::array<std::uint8_t, 256>;

constexpr int clamp255(int V) { return V < 0 ? 0 : (V > 255 ? 255 : V); }

constexpr int red(TColor32 C) { return int((C >> 16) & 0xFF); }
constexpr int green(TColor32 C) { return int((C >> 8) & 0xFF); }
constexpr int blue(TColor32 C) { return int(C & 0xFF); }
constexpr TColor32 withChannels(TColor32 Alpha, int R, int G, int B) {
  return (Alpha & 0xFF000000u) | (TColor32(R) << 16) | (TColor32(G) << 8) | TColor32(B);
}

// Runs Op(pixel) -> new pixel over every pixel.
template <class Op>
void forEachPixel(TBitmap32& Buffer, Op&& Operation) {
  if (Buffer.Empty()) return;
  TColor32* P = Buffer.Bits();
  const std::size_t N = std::size_t(Buffer.Width()) * std::size_t(Buffer.Height());
  for (std::size_t I = 0; I < N; ++I) P[I] = Operation(P[I]);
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

// ---- HSL correction ----

struct HslParams {
  int hue;
  int factor;  // saturation factor f
  Table lightness;
};

TColor32 hslPixel(TColor32 C, const HslParams& P) {
  const int R = red(C), G = green(C), B = blue(C);
  int Min = R, Max = G, Base = 120, D = (B - R) * 60;
  if (G < R) {
    Min = G;
    Max = R;
    Base = 0;
    D = (G - B) * 60;
  }
  if (Max < B) {
    Max = B;
    Base = 240;
    D = (R - G) * 60;
  } else if (B < Min) {
    Min = B;
  }
  const int Sum = Max + Min, Delta = Max - Min;
  const int L = clamp255(Sum >> 1);
  int H = P.hue, S = 0;
  if (Delta != 0) {
    S = (Delta * 255) / (Sum > 255 ? 512 - Sum : Sum);
    H = D / Delta + P.hue + Base;
    S += (S * P.factor) / 255;
  }
  S = clamp255(S);
  if (H > 359) H -= 360;
  if (H < 0) H += 360;
  const Table& Lt = P.lightness;
  if (S == 0) {
    const int Grey = Lt[std::size_t(L)];
    return withChannels(C, Grey, Grey, Grey);
  }
  const int T1 = L < 128 ? (S + 255) * L : (L + S) * 255 - L * S;
  const int T2 = 511 * L - T1;
  const int Hi = T1 / 255, Lo = T2 / 255;
  const auto Ramp = [&](int K) { return (60 * T2 + (T1 - T2) * K) / 15300; };
  int Rn, Gn, Bn;
  switch (H / 60) {
    case 0: Rn = Hi, Gn = Ramp(H), Bn = Lo; break;
    case 1: Rn = Ramp(120 - H), Gn = Hi, Bn = Lo; break;
    case 2: Rn = Lo, Gn = Hi, Bn = Ramp(H - 120); break;
    case 3: Rn = Lo, Gn = Ramp(240 - H), Bn = Hi; break;
    case 4: Rn = Ramp(H - 240), Gn = Lo, Bn = Hi; break;
    default: Rn = Hi, Gn = Lo, Bn = Ramp(360 - H); break;
  }
  return withChannels(C, Lt[std::size_t(clamp255(Rn))], Lt[std::size_t(clamp255(Gn))], Lt[std::size_t(clamp255(Bn))]);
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

// Vertical sums of each column over the window rows, kept up to date while the row moves down.
struct ColumnSums {
  std::vector<std::uint64_t> r, g, b;
  explicit ColumnSums(int W) : r(std::size_t(W)), g(std::size_t(W)), b(std::size_t(W)) {}
  void add(const TColor32* Line, int W, int Sign) {
    for (int X = 0; X < W; ++X) {
      r[std::size_t(X)] += std::uint64_t(std::int64_t(Sign) * red(Line[X]));
      g[std::size_t(X)] += std::uint64_t(std::int64_t(Sign) * green(Line[X]));
      b[std::size_t(X)] += std::uint64_t(std::int64_t(Sign) * blue(Line[X]));
    }
  }
};

// Prefix sums with a leading 0, so that the sum of [A, B] is P[B + 1] - P[A].
template <class Get>
void prefix(std::vector<std::uint64_t>& P, int W, Get&& Value) {
  P.assign(std::size_t(W) + 1, 0);
  for (int X = 0; X < W; ++X) P[std::size_t(X) + 1] = P[std::size_t(X)] + Value(X);
}

int sharpenChannel(int C, std::int64_t Average, double Factor) {
  return clamp255(int(std::trunc(double(C - Average) * Factor + C)));
}

// Minimum and maximum of red, green and blue over all pixels. Bytes are compared 16 at a time (four
// pixels side by side in one vector); the last pixels fall into the same byte slots one by one.
std::pair<std::array<int, 3>, std::array<int, 3>> channelRanges(const TBitmap32& Buffer) {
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

}  // namespace

void hslCorrectPixels(TBitmap32& Buffer, int Hue, int Saturation, int Lightness) {
  HslParams P;
  P.hue = std::clamp(Hue, -180, 180);
  const int S = std::clamp(Saturation, -255, 255);
  const int L = std::clamp(Lightness, -255, 255);
  P.factor = S > 0 ? roundToInt(std::pow(S / 25.5, 1.7) * 14.5) : S;
  P.lightness = makeTable([L](int I) { return L < 0 ? I - ((I * -L) >> 8) : I + ((L * (255 - I)) >> 8); });
  forEachPixel(Buffer, [&P](TColor32 C) { return hslPixel(C, P); });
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
  const int W = Buffer.Width(), H = Buffer.Height();
  const int R = std::max(0, Neighbourhood / 2);
  const double Factor = Intensity / 10.0;
  TBitmap32 Result(W, H);
  ColumnSums Columns(W);
  for (int Y = 0; Y <= std::min(H - 1, R); ++Y) Columns.add(Buffer.ScanLine(Y), W, 1);
  std::vector<std::uint64_t> WinR, WinG, WinB, RowR, RowG, RowB;
  for (int Y = 0; Y < H; ++Y) {
    // Columns holds rows max(0, Y - R) .. min(H - 1, Y + R).
    const TColor32* Line = Buffer.ScanLine(Y);
    prefix(WinR, W, [&](int X) { return Columns.r[std::size_t(X)]; });
    prefix(WinG, W, [&](int X) { return Columns.g[std::size_t(X)]; });
    prefix(WinB, W, [&](int X) { return Columns.b[std::size_t(X)]; });
    prefix(RowR, W, [&](int X) { return std::uint64_t(red(Line[X])); });
    prefix(RowG, W, [&](int X) { return std::uint64_t(green(Line[X])); });
    prefix(RowB, W, [&](int X) { return std::uint64_t(blue(Line[X])); });
    const std::int64_t Rows = std::min(H - 1, Y + R) - std::max(0, Y - R) + 1;
    TColor32* Out = Result.ScanLine(Y);
    for (int X = 0; X < W; ++X) {
      const std::size_t X0 = std::size_t(std::max(0, X - R)), X1 = std::size_t(std::min(W - 1, X + R)) + 1;
      const std::int64_t Count = (Rows - 1) * std::int64_t(X1 - X0 - 1);
      // The window without row Y and column X: column X's sum and row Y's part both hold the pixel.
      const auto Average = [&](const std::vector<std::uint64_t>& Win, const std::vector<std::uint64_t>& Row,
                               const std::vector<std::uint64_t>& Col, int Own) -> std::int64_t {
        if (Count == 0) return 0;
        const std::uint64_t Sum = Win[X1] - Win[X0] - (Row[X1] - Row[X0]) - Col[std::size_t(X)] + std::uint64_t(Own);
        return std::int64_t(Sum) / Count;
      };
      const TColor32 P = Line[X];
      Out[X] = Color32(std::uint8_t(sharpenChannel(red(P), Average(WinR, RowR, Columns.r, red(P)), Factor)),
                       std::uint8_t(sharpenChannel(green(P), Average(WinG, RowG, Columns.g, green(P)), Factor)),
                       std::uint8_t(sharpenChannel(blue(P), Average(WinB, RowB, Columns.b, blue(P)), Factor)));
    }
    if (Y - R >= 0) Columns.add(Buffer.ScanLine(Y - R), W, -1);
    if (Y + R + 1 < H) Columns.add(Buffer.ScanLine(Y + R + 1), W, 1);
  }
  std::copy(Result.Bits(), Result.Bits() + std::size_t(W) * std::size_t(H), Buffer.Bits());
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
