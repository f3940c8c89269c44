#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "raster/lines.h"

namespace {

// Pixels equal to Value, in row order.
std::vector<std::pair<int, int>> pixelsOf(const TBitmap32& B, TColor32 Value) {
  std::vector<std::pair<int, int>> R;
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X)
      if (B.Pixel(X, Y) == Value) R.emplace_back(X, Y);
  return R;
}

constexpr TColor32 W = clWhite32, K = clBlack32;

TBitmap32& withStipple(TBitmap32& B, std::vector<TColor32> Pattern, float Step = 1, float Counter = 0) {
  B.SetStipple(std::move(Pattern));
  B.SetStippleStep(Step);
  B.SetStippleCounter(Counter);
  return B;
}

}  // namespace

// One pixel per step of the major axis, starting at the first point, connected, ending at the
// second point exactly when L is set.
TEST(Lines, LineSDrawsOnePixelPerStepBetweenTheEnds) {
  struct Case {
    int X1, Y1, X2, Y2;
  };
  const Case Cases[] = {{1, 1, 14, 1}, {2, 13, 2, 3}, {0, 0, 15, 15}, {3, 2, 12, 7}, {12, 1, 5, 14}, {6, 6, 6, 6}};
  for (const Case& C : Cases)
    for (bool L : {false, true}) {
      TBitmap32 B(16, 16);
      LineS(B, C.X1, C.Y1, C.X2, C.Y2, K, L);
      const auto Px = pixelsOf(B, K);
      const int Major = std::max(std::abs(C.X2 - C.X1), std::abs(C.Y2 - C.Y1));
      ASSERT_EQ(int(Px.size()), Major + (L ? 1 : 0)) << C.X1 << "," << C.Y1 << " L=" << L;
      if (Px.empty()) continue;
      EXPECT_EQ(B.Pixel(C.X1, C.Y1), K);
      EXPECT_EQ(B.Pixel(C.X2, C.Y2), L ? K : clTransparent32);
      // Connected: every pixel but the first has a neighbour among the others.
      for (const auto& [X, Y] : Px) {
        int Neighbours = 0;
        for (const auto& [X2, Y2] : Px) Neighbours += std::max(std::abs(X - X2), std::abs(Y - Y2)) == 1;
        EXPECT_GE(Neighbours, Px.size() > 1 ? 1 : 0);
      }
    }
}

// Lines reaching far outside are clipped without walking their whole length or writing outside.
TEST(Lines, FarEndsAreClipped) {
  TBitmap32 B(10, 10);
  LineS(B, -2000000000, 4, 2000000000, 4, K, true);
  LineS(B, -1000000, -1000000, 1000000, 1000000, W, true);
  VertLineS(B, 7, -100, 100, K);
  HorzLineS(B, 50, 2, 60, K);
  for (int X = 0; X < 10; ++X) EXPECT_EQ(B.Pixel(X, 4), X == 4 ? W : K) << X;
  for (int I = 0; I < 10; ++I) EXPECT_EQ(B.Pixel(I, I), I == 7 ? K : W) << I;
  for (int Y = 0; Y < 10; ++Y) EXPECT_EQ(B.Pixel(7, Y), K) << Y;
  LineFS(B, -1e30f, 5.0f, 1e30f, 5.0f, K);
  LineFSP(withStipple(B, {W}), 3.0f, -1e30f, 3.0f, 1e30f);
  EXPECT_EQ(B.Pixel(3, 9), W);
}

TEST(Lines, BlendedAndAntialiasedLinesMergeTheColour) {
  TBitmap32 B(10, 10);
  B.Clear(clWhite32);
  LineTS(B, 0, 1, 9, 1, Color32(0, 0, 0, 128), true);
  EXPECT_EQ(B.Pixel(5, 1), Color32(127, 127, 127));
  // On a pixel row: the whole colour; half way between rows: half to each.
  LineFS(B, 0, 4, 9, 4, K, true);
  EXPECT_EQ(B.Pixel(5, 4), K);
  LineFS(B, 0, 6.5f, 9, 6.5f, K, true);
  EXPECT_NEAR(RedComponent(B.Pixel(5, 6)), 127, 1);
  EXPECT_NEAR(RedComponent(B.Pixel(5, 7)), 127, 1);
  EXPECT_EQ(B.Pixel(5, 8), clWhite32);
}

TEST(Lines, FrameRectDrawsTheRingOnce) {
  TBitmap32 B(8, 8);
  FrameRectS(B, 1, 2, 6, 7, K);
  EXPECT_EQ(pixelsOf(B, K).size(), 16u);  // 5 × 5 ring, right and bottom excluded
  EXPECT_EQ(B.Pixel(5, 6), K);
  EXPECT_EQ(B.Pixel(3, 4), clTransparent32);
  // Translucent: corners are not merged twice.
  B.Clear(clWhite32);
  FrameRectTS(B, 1, 2, 6, 7, Color32(0, 0, 0, 128));
  EXPECT_EQ(B.Pixel(1, 2), B.Pixel(3, 2));
  EXPECT_EQ(B.Pixel(5, 6), B.Pixel(5, 4));
  EXPECT_EQ(pixelsOf(B, Color32(127, 127, 127)).size(), 16u);
}

// Stippled pixels follow the pattern from the counter on, and the counter runs on past the line.
TEST(Lines, StippledLinesFollowAndAdvanceThePattern) {
  TBitmap32 B(8, 4);
  withStipple(B, {W, W, K, K});
  HorzLineTSP(B, 0, 0, 7);
  for (int X = 0; X < 8; ++X) EXPECT_EQ(B.Pixel(X, 0), X % 4 < 2 ? W : K) << X;
  EXPECT_FLOAT_EQ(B.StippleCounter(), 0);
  // A clipped start still counts: pixel 0 is the third step of the line.
  HorzLineTSP(B, -2, 1, 2);
  EXPECT_EQ(B.Pixel(0, 1), K);
  EXPECT_EQ(B.Pixel(2, 1), W);
  EXPECT_FLOAT_EQ(B.StippleCounter(), 1);
  // Walked backwards from the first point.
  withStipple(B, {W, K, K, K});
  HorzLineTSP(B, 7, 2, 0);
  EXPECT_EQ(B.Pixel(7, 2), W);
  EXPECT_EQ(B.Pixel(3, 2), W);
  EXPECT_EQ(B.Pixel(6, 2), K);
  // A fractional step advances the counter by that much per pixel.
  withStipple(B, {W, W, K, K}, 0.5f, 1);
  VertLineTSP(B, 0, 0, 2);
  EXPECT_FLOAT_EQ(B.StippleCounter(), 2.5f);
}

TEST(Lines, StippledFrameRunsOnAroundTheCorners) {
  TBitmap32 B(6, 6);
  withStipple(B, {W, K, K});
  FrameRectTSP(B, 0, 0, 5, 4);
  // Clockwise ring from the top-left corner.
  std::vector<std::pair<int, int>> Ring;
  for (int X = 0; X < 4; ++X) Ring.emplace_back(X, 0);
  for (int Y = 0; Y < 3; ++Y) Ring.emplace_back(4, Y);
  for (int X = 4; X > 0; --X) Ring.emplace_back(X, 3);
  for (int Y = 3; Y > 0; --Y) Ring.emplace_back(0, Y);
  for (std::size_t I = 0; I < Ring.size(); ++I)
    EXPECT_EQ(B.Pixel(Ring[I].first, Ring[I].second), I % 3 == 0 ? W : K) << I;
  EXPECT_FLOAT_EQ(B.StippleCounter(), float(Ring.size() % 3));
  EXPECT_EQ(B.Pixel(2, 2), clTransparent32);
}

TEST(Lines, EmptyStippleDrawsNothing) {
  TBitmap32 B(4, 4);
  HorzLineTSP(B, 0, 0, 3);
  FrameRectTSP(B, 0, 0, 4, 4);
  LineFSP(B, 0, 0, 3, 3);
  EXPECT_TRUE(pixelsOf(B, clTransparent32).size() == 16u);
}
