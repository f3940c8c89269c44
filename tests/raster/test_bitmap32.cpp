/*
 * Checks the 32-bit bitmap and its pixel combining: single-pixel and line blending, rounding
 * division by 255, clipped fills and draws, the size limit, copying of state and resampler,
 * conversion to and from QImage, and stipple patterns. MergeLine is checked pixel by pixel against
 * MergeReg, so the two must change together. Draw takes its draw mode and master alpha from the
 * source bitmap, while FillRectT follows the destination's combine mode.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "raster/bitmap32.h"
#include "raster/blend_p.h"
#include "raster/resamplers.h"

namespace {

// One table row: the pixel pair, the modes and master alpha passed to CombinePixel, and the exact
// expected result.
struct CombineCase {
  const char* name;
  TColor32 source, dest;
  TDrawMode drawMode;
  TCombineMode combineMode;
  std::uint8_t master;
  TColor32 expected;
};

TEST(Blend, CombinesChosenPixels) {
  // Half red over blue: alpha 128 gives red 255 x 128 / 255 = 128 (0x80) and blue 255 x 127 / 255
  // = 127 (0x7F). Merging half over half gives alpha 128 + 128 x 127 / 255, about 192 (0xC0). The
  // colours are then divided by that alpha: red 255 x 128 / 192 = 170 (0xAA) and blue 255 x 64 /
  // 192 = 85 (0x55).
  const CombineCase Cases[] = {
      {"opaque copies, alpha and master ignored", 0x10203040, 0xFF0000FF, dmOpaque, cmBlend, 10, 0x10203040},
      {"blend half red over blue", 0x80FF0000, 0xFF0000FF, dmBlend, cmBlend, 255, 0xFF80007F},
      {"master alpha scales the source", 0xFFFF0000, 0xFF0000FF, dmBlend, cmBlend, 128, 0xFF80007F},
      {"blend keeps destination alpha", 0xFFFF0000, 0x00000000, dmBlend, cmBlend, 255, 0x00FF0000},
      {"blend of a transparent source", 0x00FF0000, 0xFF123456, dmBlend, cmBlend, 255, 0xFF123456},
      {"merge onto transparent copies", 0x80FF0000, 0x00000000, dmBlend, cmMerge, 255, 0x80FF0000},
      {"merge onto transparent, master", 0xFFFF0000, 0x00000000, dmBlend, cmMerge, 51, 0x33FF0000},
      {"merge half over half", 0x80FF0000, 0x800000FF, dmBlend, cmMerge, 255, 0xC0AA0055},
      {"merge over opaque is a blend", 0x80FF0000, 0xFF0000FF, dmBlend, cmMerge, 255, 0xFF80007F},
      {"merge with master 0 keeps dest", 0xFFFF0000, 0x800000FF, dmBlend, cmMerge, 0, 0x800000FF},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(CombinePixel(C.source, C.dest, C.drawMode, C.combineMode, C.master), C.expected) << C.name;
}

// A line of runs (opaque, clear, partly transparent, at either end) merges pixel for pixel as single
// pixels merge, with and without master alpha.
TEST(Blend, MergeLineMatchesSinglePixels) {
  // The sources have opaque runs at both ends and clear pixels in the middle, with alphas of 1,
  // 128 and 254 between them. This exercises every branch a run-based merge could take.
  const std::vector<TColor32> Sources = {0xFF102030, 0xFF405060, 0x00FFFFFF, 0x80FF0000, 0xFF708090,
                                         0x00000000, 0x01020304, 0xFEA0B0C0, 0xFF000000, 0xFFFFFFFF};
  const std::vector<TColor32> Dests = {0x800000FF, 0x00000000, 0xFF123456, 0x80808080, 0xFF0000FF,
                                       0x40FF00FF, 0xFFFFFFFF, 0x00000000, 0x7F7F7F7F, 0xFF000000};
  // Master 0 must leave each pixel as MergeReg leaves it, and 128 exercises the scaled path.
  for (std::uint8_t Master : {std::uint8_t(255), std::uint8_t(128), std::uint8_t(0)}) {
    std::vector<TColor32> Line = Dests;
    MergeLine(Sources.data(), Line.data(), int(Line.size()), Master);
    for (std::size_t I = 0; I < Line.size(); ++I)
      EXPECT_EQ(Line[I], MergeReg(Sources[I], Dests[I], Master)) << "pixel " << I << " master " << int(Master);
  }
}

TEST(Blend, Div255RoundsToNearestOverTheWholeRange) {
  // All 65026 products of two bytes are checked. For example 127 gives 0 and 128 gives 1, so the
  // half point 127.5 rounds up.
  for (std::uint32_t X = 0; X <= 255u * 255u; ++X) ASSERT_EQ(div255(X), (X + 127) / 255) << X;
}

TEST(Bitmap32, SizeFillAndRangeChecks) {
  TBitmap32 B(4, 3);
  EXPECT_EQ(B.Pixel(3, 2), clTransparent32);
  // Only columns 0 and 1 of rows 1 and 2 are filled: X1 = -2 is cut at 0, and Y2 = 10 is cut at
  // the height 3.
  B.FillRect(-2, 1, 2, 10, clWhite32);  // clipped; X2/Y2 exclusive
  EXPECT_EQ(B.Pixel(1, 1), clWhite32);
  EXPECT_EQ(B.Pixel(2, 1), clTransparent32);
  EXPECT_EQ(B.Pixel(0, 0), clTransparent32);
  B.SetOuterColor(0xFF00FF00);
  // PixelS returns the outer colour for coordinates outside the bitmap on either side.
  EXPECT_EQ(B.PixelS(-1, 0), 0xFF00FF00u);
  EXPECT_EQ(B.PixelS(4, 0), 0xFF00FF00u);
  B.SetPixelS(99, 99, clBlack32);  // ignored
  B.SetPixelS(3, 2, clBlack32);
  EXPECT_EQ(B.PixelS(3, 2), clBlack32);
  // A negative width leaves an empty 0 x 0 bitmap rather than a negative size.
  B.SetSize(-5, 7);
  EXPECT_TRUE(B.Empty());
  EXPECT_EQ(B.Width(), 0);
  EXPECT_EQ(B.Height(), 0);
}

// A size from a file (a page of 2 * 10^9 x 1 pixels) is refused before the memory is asked for; the
// bitmap keeps what it had.
TEST(Bitmap32, SizesAboveTheLimitAreRefusedBeforeAllocating) {
  TBitmap32 B(3, 2);
  B.Clear(clWhite32);
  // The first width is near the int limit, the second size is 2^29 pixels and the third 2^28 + 1.
  // After each refusal the bitmap is still 3 x 2 and white.
  for (const QSize Size : {QSize(2'000'000'000, 1), QSize(1 << 15, 1 << 14), QSize(1, (1 << 28) + 1)}) {
    EXPECT_THROW(B.SetSize(Size.width(), Size.height()), EBitmapTooLarge);
    EXPECT_EQ(B.BoundsRect(), QRect(0, 0, 3, 2));
    EXPECT_EQ(B.Pixel(2, 1), clWhite32);
  }
  try {
    B.SetSize(2'000'000'000, 1);
  } catch (const EBitmapTooLarge& Error) {
    // The message states the requested size in full.
    EXPECT_STREQ(Error.what(), "a picture of 2000000000 x 1 pixels is too large");
  }
}

TEST(Bitmap32, FillRectTUsesTheCombineMode) {
  TBitmap32 B(2, 1);
  B.Clear(0x00000000);
  // The default blend mode keeps the destination alpha 0, so red is mixed to 255 x 128 / 255 = 128
  // while the alpha stays 0.
  B.FillRectT(0, 0, 2, 1, 0x80FF0000);
  EXPECT_EQ(B.Pixel(0, 0), 0x00800000u) << "blend keeps the transparent destination";
  B.Clear(0x00000000);
  B.SetCombineMode(cmMerge);
  // Merging onto a fully transparent pixel takes the source unchanged, and X2 = 1 leaves the
  // second pixel untouched.
  B.FillRectT(0, 0, 1, 1, 0x80FF0000);
  EXPECT_EQ(B.Pixel(0, 0), 0x80FF0000u);
  EXPECT_EQ(B.Pixel(1, 0), 0x00000000u);
}

TEST(Bitmap32, DrawIsClippedAndUsesTheSourceState) {
  TBitmap32 Dst(4, 4);
  Dst.Clear(0xFF0000FF);
  TBitmap32 Src(3, 3);
  Src.Clear(0xFFFF0000);
  Src.SetDrawMode(dmBlend);
  Src.SetMasterAlpha(128);
  // The 3 x 3 source at (-1, 2) lands on columns 0-1 and rows 2-3. Its own blend mode and master
  // alpha of 128 turn opaque red over blue into 0xFF80007F.
  Dst.Draw(-1, 2, Src);
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X) {
      const bool Covered = X <= 1 && Y >= 2;
      EXPECT_EQ(Dst.Pixel(X, Y), Covered ? 0xFF80007Fu : 0xFF0000FFu) << X << "," << Y;
    }
}

TEST(Bitmap32, DrawOntoItselfReadsTheOriginalPixels) {
  TBitmap32 B(4, 1);
  for (int X = 0; X < 4; ++X) B.PixelPtr(X, 0) = Color32(std::uint8_t(X), 0, 0);
  // Source and target overlap shifted right by one. A plain left-to-right copy would spread 0 over
  // all three targets, so the expected 0, 1, 2 shows that the original pixels are read.
  B.Draw(1, 0, QRect(0, 0, 3, 1), B);
  EXPECT_EQ(RedComponent(B.Pixel(1, 0)), 0);
  EXPECT_EQ(RedComponent(B.Pixel(2, 0)), 1);
  EXPECT_EQ(RedComponent(B.Pixel(3, 0)), 2);
}

TEST(Bitmap32, AssignCopiesPixelsStateAndResampler) {
  TBitmap32 A(2, 2);
  A.Clear(0x80112233);
  A.SetDrawMode(dmBlend);
  A.SetCombineMode(cmMerge);
  A.SetMasterAlpha(77);
  ASSERT_TRUE(A.SetResamplerClassName("TKernelResampler"));
  auto* Kernel = dynamic_cast<TKernelResampler*>(A.Resampler());
  ASSERT_TRUE(Kernel);
  Kernel->SetKernelClassName("TLanczosKernel");
  Kernel->SetPixelAccessMode(pamWrap);
  TBitmap32 B;
  B.Assign(A);
  EXPECT_EQ(B.Width(), 2);
  EXPECT_EQ(B.Pixel(1, 1), 0x80112233u);
  EXPECT_EQ(B.DrawMode(), dmBlend);
  EXPECT_EQ(B.CombineMode(), cmMerge);
  EXPECT_EQ(B.MasterAlpha(), 77);
  auto* Copied = dynamic_cast<TKernelResampler*>(B.Resampler());
  ASSERT_TRUE(Copied);
  // B gets a new resampler object tied to B, carrying the same kernel name and pixel access mode.
  EXPECT_NE(Copied, Kernel);
  EXPECT_EQ(Copied->Bitmap(), &B);
  EXPECT_EQ(Copied->KernelClassName(), "TLanczosKernel");
  EXPECT_EQ(Copied->PixelAccessMode(), pamWrap);
}

TEST(Bitmap32, ImageRoundTripKeepsNonPremultipliedPixels) {
  TBitmap32 B(3, 2);
  B.PixelPtr(0, 0) = 0x80FF0000;
  B.PixelPtr(2, 1) = 0x01020304;
  const QImage Image = B.ToImage();
  EXPECT_EQ(Image.format(), QImage::Format_ARGB32);
  EXPECT_EQ(Image.pixel(0, 0), 0x80FF0000u);
  // Writing through the view changes the bitmap, while the image taken earlier must stay
  // unchanged.
  B.ImageView().setPixel(1, 0, 0xFF00FF00);  // the view shares the pixels
  EXPECT_EQ(B.Pixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(Image.pixel(1, 0), 0u) << "ToImage is a deep copy";

  TBitmap32 C;
  C.AssignImage(Image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  EXPECT_EQ(C.Width(), 3);
  EXPECT_EQ(C.Pixel(0, 0) >> 24, 0x80u);
  // The round trip through a premultiplied image can shift red by a rounding step, hence the
  // tolerance of 1.
  EXPECT_NEAR(RedComponent(C.Pixel(0, 0)), 255, 1);
  EXPECT_TRUE(TBitmap32().ImageView().isNull());
}

// Images whose lines are padded (views on foreign buffers) and unpadded ones land pixel for pixel,
// also when the bitmap had another size before.
TEST(Bitmap32, AssignImageTakesUnpaddedAndPaddedLines) {
  // Each line holds 3 pixels in a stride of 5, and the 2 padding pixels keep a filler value so
  // that reading them shows up. Each real pixel's low byte is Y * 16 + X.
  std::vector<QRgb> Buffer(5 * 2, 0xDEADBEEF);  // lines of 3 pixels in a stride of 5
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 3; ++X) Buffer[std::size_t(Y * 5 + X)] = 0xFF000000u | QRgb(Y * 16 + X);
  const QImage Padded(reinterpret_cast<const uchar*>(Buffer.data()), 3, 2, 5 * 4, QImage::Format_ARGB32);
  // The view keeps the stride of 5, while copy() has its own packed lines. Each bitmap starts at 7
  // x 9, so AssignImage must resize it.
  for (const QImage& Image : {Padded, Padded.copy()}) {
    TBitmap32 B(7, 9);
    B.AssignImage(Image);
    ASSERT_EQ(B.Width(), 3);
    ASSERT_EQ(B.Height(), 2);
    for (int Y = 0; Y < 2; ++Y)
      for (int X = 0; X < 3; ++X) EXPECT_EQ(B.Pixel(X, Y), 0xFF000000u | TColor32(Y * 16 + X)) << X << "," << Y;
  }
  TBitmap32 Empty(4, 4);
  Empty.AssignImage(QImage());
  EXPECT_TRUE(Empty.Empty());
}

TEST(Bitmap32, StippleInterpolatesAndWraps) {
  TBitmap32 B;
  EXPECT_EQ(B.GetStippleColor(), clTransparent32) << "empty pattern";
  B.SetStipple({clBlack32, clWhite32});
  // With two colours and a step of 0.5, the counter reads 0, 0.5, 1 and 1.5 and then wraps to 0.
  // The halfway values come out as 0x80 going up and 0x7F coming down.
  B.SetStippleStep(0.5f);
  EXPECT_EQ(B.GetStippleColor(), clBlack32);
  EXPECT_EQ(B.GetStippleColor(), 0xFF808080u);  // halfway black -> white
  EXPECT_EQ(B.GetStippleColor(), clWhite32);
  EXPECT_EQ(B.GetStippleColor(), 0xFF7F7F7Fu);  // halfway white -> black (wraps)
  EXPECT_FLOAT_EQ(B.StippleCounter(), 0.0f);
}

}  // namespace
