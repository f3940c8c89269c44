#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "imaging/shadow_blur_p.h"
#include "imaging/soft_shadow.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

constexpr TColor32 kRed = 0xFFFF0000u;

// A transparent Size × Size bitmap with an opaque white square of Side pixels in its middle.
void makeSquare(TBitmap32& Bitmap, int Size, int Side) {
  Bitmap.SetSize(Size, Size);
  Bitmap.Clear(clTransparent32);
  const int At = (Size - Side) / 2;
  Bitmap.FillRect(At, At, At + Side, At + Side, clWhite32);
}

// Centre of the pixels for which Pick is true, and their number.
template <class F>
QPointF centroid(const TBitmap32& Bitmap, F Pick, int* Count = nullptr) {
  double Sx = 0, Sy = 0;
  int N = 0;
  for (int Y = 0; Y < Bitmap.Height(); ++Y)
    for (int X = 0; X < Bitmap.Width(); ++X)
      if (Pick(Bitmap.Pixel(X, Y))) {
        Sx += X;
        Sy += Y;
        ++N;
      }
  if (Count) *Count = N;
  return N ? QPointF(Sx / N, Sy / N) : QPointF();
}

// Red shadow pixels that show (the empty margin is red at alpha 1).
bool isShadowInk(TColor32 C) { return (C & 0x00FFFFFFu) == 0x00FF0000u && AlphaComponent(C) > 1; }

TEST(ShadowGeometry, GrowsByTheOffsetAndTheBlur) {
  const ShadowGeometry G = shadowGeometry(400, 300, 0.5f, -45, 2);
  EXPECT_EQ(G.Offset, QPoint(5, 5));
  EXPECT_FLOAT_EQ(G.Radius, 2.8f);
  EXPECT_GT(G.Margin, 0);
  EXPECT_EQ(G.Margin, blurReach(1.4f));
  EXPECT_EQ(G.Size, QSize(400 + 2 * G.Margin + 5, 300 + 2 * G.Margin + 5));
  EXPECT_EQ(G.ImageOrigin, QPoint(G.Margin, G.Margin));

  const ShadowGeometry Up = shadowGeometry(400, 300, 1, 135, 0);  // up and to the left
  EXPECT_EQ(Up.Offset, QPoint(-10, -10));
  EXPECT_EQ(Up.Margin, 0);
  EXPECT_EQ(Up.ImageOrigin, QPoint(10, 10));
  EXPECT_EQ(Up.Size, QSize(410, 310));
}

struct DirectionCase {
  float Angle;
  QPoint Offset;
};

TEST(DrawShadow, AngleTurnsTheShadowAroundThePicture) {
  // 60 x 60: one unit of Length is 2.4 pixels, so Length 8 moves the shadow 19.2 pixels.
  const DirectionCase Cases[] = {
      {0, {0, 19}}, {90, {-19, 0}}, {180, {0, -19}}, {-90, {19, 0}}, {-45, {14, 14}}, {270, {19, 0}},
  };
  for (const DirectionCase& C : Cases) {
    TBitmap32 Bitmap;
    makeSquare(Bitmap, 60, 10);
    const QPoint Origin = DrawShadow(Bitmap, kRed, 8, C.Angle, 0);
    int Ink = 0;
    const QPointF Shadow = centroid(Bitmap, isShadowInk, &Ink);
    const QPointF Picture = centroid(Bitmap, [](TColor32 P) { return P == clWhite32; });
    EXPECT_EQ(Ink, 100) << C.Angle;  // no softness: a hard copy of the square
    EXPECT_EQ((Shadow - Picture).toPoint(), C.Offset) << C.Angle;
    EXPECT_EQ(Picture, QPointF(Origin.x() + 29.5, Origin.y() + 29.5)) << C.Angle;
    EXPECT_EQ(Bitmap.Width(), 60 + std::abs(C.Offset.x())) << C.Angle;
    EXPECT_EQ(Bitmap.Height(), 60 + std::abs(C.Offset.y())) << C.Angle;
  }
}

TEST(DrawShadow, HardShadowIsOpaqueAndNothingIsFullyTransparent) {
  TBitmap32 Bitmap;
  makeSquare(Bitmap, 40, 10);
  DrawShadow(Bitmap, 0x00123456u, 10, 0, 0);  // 16 pixels down
  for (int I = 0; I < Bitmap.Width() * Bitmap.Height(); ++I) {
    const TColor32 P = Bitmap.Bits()[I];
    ASSERT_GE(AlphaComponent(P), 1) << I;
    // Colour alpha is ignored: the shadow is the picture's shape at full strength.
    if ((P & 0x00FFFFFFu) == 0x123456u) {
      ASSERT_TRUE(AlphaComponent(P) == 255 || AlphaComponent(P) == 1) << I;
    }
  }
  int Ink = 0;
  centroid(Bitmap, [](TColor32 P) { return P == 0xFF123456u; }, &Ink);
  EXPECT_EQ(Ink, 100);
}

TEST(DrawShadow, SoftShadowSpreadsSmoothlyAndKeepsItsInk) {
  // 80 x 80: Length 12 moves the shadow about 38 pixels, far from the picture; Smooth 10 blurs
  // with a radius of 3.2 pixels.
  TBitmap32 Bitmap;
  makeSquare(Bitmap, 80, 10);
  const QPoint Origin = DrawShadow(Bitmap, kRed, 12, -90, 10);
  double Total = 0;
  int Partial = 0;
  for (int I = 0; I < Bitmap.Width() * Bitmap.Height(); ++I) {
    const TColor32 P = Bitmap.Bits()[I];
    if (!isShadowInk(P)) continue;
    Total += AlphaComponent(P) - 1;
    if (AlphaComponent(P) > 20 && AlphaComponent(P) < 235) ++Partial;
  }
  EXPECT_NEAR(Total, 100 * 255, 100 * 255 * 0.02);
  EXPECT_GT(Partial, 40);  // a soft edge all around, not a hard one

  // Across the shadow's middle row the alpha rises to a plateau and falls again, without steps.
  const int Row = Origin.y() + 40;
  std::vector<int> Profile;
  for (int X = Origin.x() + 45; X < Bitmap.Width(); ++X) Profile.push_back(AlphaComponent(Bitmap.Pixel(X, Row)));
  const auto Peak = std::max_element(Profile.begin(), Profile.end());
  EXPECT_EQ(*Peak, 255);
  EXPECT_TRUE(std::is_sorted(Profile.begin(), Peak));
  EXPECT_TRUE(std::is_sorted(Profile.rbegin(), std::make_reverse_iterator(Peak)));
  for (std::size_t I = 1; I < Profile.size(); ++I) EXPECT_LE(std::abs(Profile[I] - Profile[I - 1]), 90) << I;
  // The grown bitmap leaves room for the blur: the border stays (almost) clear.
  for (int Y = 0; Y < Bitmap.Height(); ++Y) {
    EXPECT_LE(AlphaComponent(Bitmap.Pixel(0, Y)), 1);
    EXPECT_LE(AlphaComponent(Bitmap.Pixel(Bitmap.Width() - 1, Y)), 1);
  }
}

TEST(DrawShadow, WideBlurMatchesTheExactBlur) {
  // 200 x 200: one unit of Length is 8 pixels and Smooth 20 a blur radius of 16 (deviation 8), wide
  // enough for the faster half-resolution blur. It must agree with the exact blur of the alpha.
  TBitmap32 Bitmap;
  makeSquare(Bitmap, 200, 40);
  TBitmap32 Original;
  Original.Assign(Bitmap);
  const ShadowGeometry G = shadowGeometry(200, 200, 10, 30, 20);
  const QPoint Origin = DrawShadow(Bitmap, kRed, 10, 30, 20);
  ASSERT_EQ(Origin, G.ImageOrigin);
  ASSERT_EQ(QSize(Bitmap.Width(), Bitmap.Height()), G.Size);
  const int W = G.Size.width(), H = G.Size.height();
  std::vector<float> Plane(std::size_t(W) * H, 0.0f);
  const QPoint At = G.ImageOrigin + G.Offset;
  for (int Y = 0; Y < 200; ++Y)
    for (int X = 0; X < 200; ++X)
      Plane[std::size_t(At.y() + Y) * W + At.x() + X] = AlphaComponent(Original.Pixel(X, Y));
  blurPlane(Plane, W, H, G.Radius / 2);
  int Worst = 0;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const TColor32 P = Bitmap.Pixel(X, Y);
      if (P == clWhite32) continue;  // the picture
      const int Expected = std::min(255, int(std::lrint(Plane[std::size_t(Y) * W + X])) + 1);
      Worst = std::max(Worst, std::abs(int(AlphaComponent(P)) - Expected));
    }
  EXPECT_LE(Worst, 2);
}

TEST(DrawShadow, PictureStaysOnTopOfItsShadow) {
  TBitmap32 Bitmap(30, 20);
  Bitmap.Clear(0xFF336699u);
  Bitmap.PixelPtr(5, 5) = 0x80FFFFFFu;  // half transparent: the shadow shows through
  TBitmap32 Original;
  Original.Assign(Bitmap);
  const QPoint Origin = DrawShadow(Bitmap, kRed, 4, -45, 20);  // offset (3, 3), radius 2
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 30; ++X) {
      if (X == 5 && Y == 5) continue;
      ASSERT_EQ(Bitmap.Pixel(Origin.x() + X, Origin.y() + Y), Original.Pixel(X, Y)) << X << "," << Y;
    }
  const TColor32 Mixed = Bitmap.Pixel(Origin.x() + 5, Origin.y() + 5);
  EXPECT_GE(AlphaComponent(Mixed), 250);
  EXPECT_EQ(RedComponent(Mixed), 255);
  EXPECT_NEAR(GreenComponent(Mixed), 128, 2);
  // A fully opaque picture gets a blurred rectangle behind it, showing beyond its lower right edge.
  const TColor32 Beyond = Bitmap.Pixel(Origin.x() + 30, Origin.y() + 20);
  EXPECT_TRUE(isShadowInk(Beyond));
  EXPECT_GT(AlphaComponent(Beyond), 100);
}

struct UnchangedCase {
  float Length, Angle, Smooth;
};

TEST(DrawShadow, LeavesTheBitmapAloneWhenThereIsNothingSafeToDo) {
  const float NaN = std::numeric_limits<float>::quiet_NaN(), Inf = std::numeric_limits<float>::infinity();
  const UnchangedCase Cases[] = {
      {0, -45, 500}, {NaN, -45, 2}, {1, NaN, 2}, {1, -45, Inf}, {1e9f, -45, 2}, {1, -45, 1e9f},
  };
  for (const UnchangedCase& C : Cases) {
    TBitmap32 Bitmap;
    makeSquare(Bitmap, 20, 6);
    TBitmap32 Original;
    Original.Assign(Bitmap);
    EXPECT_EQ(DrawShadow(Bitmap, kRed, C.Length, C.Angle, C.Smooth), QPoint());
    ASSERT_EQ(Bitmap.Width(), 20) << C.Length << " " << C.Angle << " " << C.Smooth;
    ASSERT_EQ(Bitmap.Height(), 20);
    EXPECT_TRUE(std::equal(Bitmap.Bits(), Bitmap.Bits() + 400, Original.Bits()));
  }
  TBitmap32 Empty;
  DrawShadow(Empty, kRed, 1, 0, 2);
  EXPECT_TRUE(Empty.Empty());
}

TEST(SoftShadow, DrawsOnlyWhenEnabled) {
  TGR32_SoftShadow Shadow;
  TBitmap32 Bitmap;
  makeSquare(Bitmap, 20, 6);
  Shadow.Draw(Bitmap);
  EXPECT_EQ(Bitmap.Width(), 20);
  Shadow.SetEnable(true);
  Shadow.Draw(Bitmap);
  EXPECT_GT(Bitmap.Width(), 20);
}

TEST(ShadowBlur, ImpulseSpreadsWithTheRequestedDeviationAndKeepsItsMass) {
  for (float Sigma : {0.3f, 0.7f, 1.4f, 3.0f, 10.5f, 40.0f}) {
    const int Reach = blurReach(Sigma);
    const int N = 2 * Reach + 21;
    const int C = N / 2;
    std::vector<float> Plane(std::size_t(N) * N, 0.0f);
    Plane[std::size_t(C) * N + C] = 1000.0f;
    blurPlane(Plane, N, N, Sigma);
    double Mass = 0, VarX = 0, VarY = 0;
    for (int Y = 0; Y < N; ++Y)
      for (int X = 0; X < N; ++X) {
        const double V = Plane[std::size_t(Y) * N + X];
        Mass += V;
        VarX += V * (X - C) * (X - C);
        VarY += V * (Y - C) * (Y - C);
        // Nothing beyond the reach, and the same in every direction.
        if (std::abs(X - C) > Reach || std::abs(Y - C) > Reach) {
          ASSERT_NEAR(V, 0, 1e-3) << Sigma;
        }
        ASSERT_NEAR(V, Plane[std::size_t(X) * N + Y], 1e-3) << Sigma;
        ASSERT_NEAR(V, Plane[std::size_t(Y) * N + (2 * C - X)], 1e-3) << Sigma;
      }
    EXPECT_NEAR(Mass, 1000, 0.1) << Sigma;
    EXPECT_NEAR(VarX / Mass, double(Sigma) * Sigma, 0.01 * Sigma * Sigma + 1e-3) << Sigma;
    EXPECT_NEAR(VarY / Mass, double(Sigma) * Sigma, 0.01 * Sigma * Sigma + 1e-3) << Sigma;
    // Highest in the middle, falling off outwards.
    for (int X = C; X < N - 1; ++X)
      EXPECT_GE(Plane[std::size_t(C) * N + X] + 1e-4, Plane[std::size_t(C) * N + X + 1]) << Sigma;
  }
}

TEST(ShadowBlur, HalfResolutionBlurFollowsTheExactOne) {
  // Odd sizes and a shape with sharp corners and a hole, far enough from the edges for the reach.
  for (float Sigma : {4.0f, 6.5f, 15.0f}) {
    const int Margin = softBlurReach(Sigma);
    const int W = 2 * Margin + 41, H = 2 * Margin + 37;
    std::vector<float> Plane(std::size_t(W) * H, 0.0f);
    for (int Y = Margin; Y < Margin + 37; ++Y)
      for (int X = Margin; X < Margin + 41; ++X)
        if (X - Margin < 12 || Y - Margin < 9 || (X + Y) % 7 == 0) Plane[std::size_t(Y) * W + X] = 255;
    std::vector<float> Soft(Plane.size(), -1.0f);
    softBlurRows(
        W, H, Sigma, [&](int Y, float* Row) { std::copy_n(Plane.begin() + std::ptrdiff_t(Y) * W, W, Row); },
        [&](int Y, const float* Row) { std::copy_n(Row, W, Soft.begin() + std::ptrdiff_t(Y) * W); });
    blurPlane(Plane, W, H, Sigma);
    float Worst = 0;
    for (std::size_t I = 0; I < Plane.size(); ++I) Worst = std::max(Worst, std::fabs(Soft[I] - Plane[I]));
    EXPECT_LT(Worst, 2.0f) << Sigma;  // alpha levels; every row came out (no -1 left)
  }
}

TEST(ShadowBlur, EdgesNeitherWrapNorRepeat) {
  const int W = 50, H = 8;
  std::vector<float> Plane(std::size_t(W) * H, 0.0f);
  for (int Y = 0; Y < H; ++Y) Plane[std::size_t(Y) * W] = 255;  // the left column only
  blurPlane(Plane, W, H, 2);
  for (int Y = 0; Y < H; ++Y) {
    EXPECT_NEAR(Plane[std::size_t(Y) * W + W - 1], 0.0f, 1e-3);  // nothing comes round to the right edge
    EXPECT_LT(Plane[std::size_t(Y) * W], 255 * 0.5);           // what spreads out of the plane is gone
  }
  std::vector<float> Same = Plane;
  blurPlane(Same, W, H, 0);
  EXPECT_EQ(Same, Plane);
}

class SoftShadowHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    History.SetEnable(true);
    Shadow.SetOnRebuild([this](TObject*) { ++Rebuilds; });
  }
  TGR32_History History;
  TGR32_SoftShadow Shadow{&History};
  int Rebuilds = 0;
};

TEST_F(SoftShadowHistory, OnlyRealChangesAreRecordedAndUndone) {
  Shadow.SetAngle(-45.0f);
  Shadow.SetLength(0.5f);
  Shadow.SetSmooth(2.0f);
  Shadow.SetColor(clBlack32);
  Shadow.SetEnable(false);
  EXPECT_EQ(History.Count(), 0);
  EXPECT_EQ(Rebuilds, 0);

  Shadow.SetAngle(-44.9f);
  EXPECT_EQ(History.Count(), 1);
  EXPECT_EQ(Rebuilds, 1);
  History.Undo();
  EXPECT_FLOAT_EQ(Shadow.Angle(), -45.0f);
  EXPECT_EQ(Rebuilds, 2);

  Shadow.SetEnable(true);
  Shadow.SetLength(3);
  Shadow.SetSmooth(0);
  Shadow.SetColor(0xFF00FF00u);
  EXPECT_EQ(History.Count(), 4);
  for (int I = 0; I < 4; ++I) History.Undo();
  EXPECT_FALSE(Shadow.Enable());
  EXPECT_FLOAT_EQ(Shadow.Length(), 0.5f);
  EXPECT_FLOAT_EQ(Shadow.Smooth(), 2.0f);
  EXPECT_EQ(Shadow.Color(), clBlack32);
  for (int I = 0; I < 4; ++I) History.Redo();
  EXPECT_TRUE(Shadow.Enable());
  EXPECT_FLOAT_EQ(Shadow.Length(), 3);
  EXPECT_FLOAT_EQ(Shadow.Smooth(), 0);
  EXPECT_EQ(Shadow.Color(), 0xFF00FF00u);
}

TEST_F(SoftShadowHistory, OwnerHearsEveryWayAStepEnds) {
  History.SetDepth(3);
  for (float L : {1.0f, 2.0f, 3.0f}) Shadow.SetLength(L);
  Rebuilds = 0;
  Shadow.SetLength(4);  // the oldest step becomes permanent and is freed
  EXPECT_EQ(Rebuilds, 1 + 2);
  History.Undo();
  Rebuilds = 0;
  Shadow.SetLength(5);  // the undone step is dropped from the redo branch and freed
  EXPECT_EQ(Rebuilds, 1 + 2);
}

TEST_F(SoftShadowHistory, AssignIsOneStepAndFreeingDropsTheSteps) {
  TGR32_SoftShadow Source;
  Source.SetEnable(true);
  Source.SetAngle(30);
  Source.SetLength(2);
  Source.SetSmooth(5);
  Source.SetColor(kRed);
  EXPECT_TRUE(Shadow.Assign(Source));
  EXPECT_EQ(History.Count(), 1);
  EXPECT_FLOAT_EQ(Shadow.Smooth(), 5);
  History.Undo();
  EXPECT_FALSE(Shadow.Enable());
  EXPECT_FLOAT_EQ(Shadow.Angle(), -45);
  TGR32_History Other;
  EXPECT_FALSE(Shadow.Assign(Other));
  Shadow.SetAngle(10);
  ASSERT_EQ(History.Count(), 1);

  int Heard = 0;
  {
    TGR32_SoftShadow Temporary(&History);
    Temporary.SetOnRebuild([&](TObject*) { ++Heard; });
    Temporary.SetEnable(true);
    Heard = 0;
  }
  EXPECT_EQ(Heard, 0);  // a shadow being freed does not call its departing owner
  EXPECT_EQ(History.Count(), 1);
}

std::vector<QString> childNames(const vyx::SonTag& Tag) {
  std::vector<QString> Names;
  for (const auto& Child : Tag.children()) Names.push_back(Child->name());
  return Names;
}

TEST(SoftShadowTags, SavedInOrderAndReadBack) {
  TGR32_SoftShadow Shadow;
  vyx::SonTag Root(QStringLiteral("Shadow"));
  Shadow.SaveSonTags(&Root, {});
  EXPECT_EQ(childNames(Root), (std::vector<QString>{"Enable", "Angle", "Length", "Smooth", "Color"}));
  EXPECT_EQ(Root.findTag("Enable")->value(), "0");
  EXPECT_EQ(Root.findTag("Angle")->value(), "-45");
  EXPECT_EQ(Root.findTag("Length")->value(), "0,5");
  EXPECT_EQ(Root.findTag("Color")->value(), "$FF000000");

  vyx::SonTag Saved;
  Saved.createTag("Enable", "1");
  Saved.createTag("Angle", "12,5");
  Saved.createTag("Smooth", "7");
  Saved.createTag("Color", "$ABCD");
  Saved.createTag("Unknown", "x");
  TGR32_SoftShadow Loaded;
  Loaded.LoadSonTags(&Saved, {});
  EXPECT_TRUE(Loaded.Enable());
  EXPECT_FLOAT_EQ(Loaded.Angle(), 12.5f);
  EXPECT_FLOAT_EQ(Loaded.Length(), 0.5f);
  EXPECT_FLOAT_EQ(Loaded.Smooth(), 7);
  EXPECT_EQ(Loaded.Color(), 0x0000ABCDu);

  vyx::SonTag Back;
  Loaded.SaveSonTags(&Back, {});
  TGR32_SoftShadow Again;
  Again.LoadSonTags(&Back, {});
  EXPECT_EQ(Again.Color(), 0x0000ABCDu);
  EXPECT_FLOAT_EQ(Again.Angle(), 12.5f);
}

}  // namespace
