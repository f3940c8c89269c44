/*
 * Unit tests for small helpers: unit conversion between lengths and pixels at given resolutions,
 * fitting a source size into a box, scale factors, relative and absolute rectangles, plane
 * geometry, file-name handling, and a per-user temporary folder. Each test calls the helpers
 * directly, with no shared state between tests. The table tests loop over cases and stream the
 * inputs into each failure message, so a failing row identifies itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "imaging/file_helpers.h"
#include "imaging/fit.h"
#include "imaging/geometry.h"
#include "imaging/units.h"

namespace {

// Pixel-to-pixel conversion scales by DstDpi / SrcDpi and rounds to a whole pixel, as the
// expectations show: 100 px at 96 to 288 dpi gives 300. Other units are lengths, so 25.4 mm at 300
// dpi is one inch, or 300 px.
TEST(ConvertUnits, Table) {
  struct Case {
    TGR32_PageFormatUnits From, To;
    float Value, SrcDpi, DstDpi, Expected;
  };
  const Case Cases[] = {
      {pfuMm, pfuPx, 25.4f, 300, 300, 300},
      {pfuPx, pfuCm, 96, 96, 96, 2.54f},
      {pfuInch, pfuPx, 1.5f, 96, 96, 144},
      {pfuPx, pfuPx, 1, 2, 5, 2},  // 2.5 pixels: ties go to even
      {pfuPx, pfuPx, 3, 2, 5, 8},  // 7.5 pixels
      {pfuPx, pfuPx, 100, 96, 288, 300},
      {pfuCm, pfuMm, 1, 96, 96, 10},
      {pfuPx, pfuInch, 150, 300, 300, 0.5f},
  };
  for (const Case& C : Cases) {
    EXPECT_NEAR(ConvertUnits(C.From, C.To, C.Value, C.SrcDpi, C.DstDpi), C.Expected, 1e-4)
        << C.From << "->" << C.To << " " << C.Value;
  }
}

// Mode 0 scales to fit inside the box with the aspect kept, rounding the result: 400x300 into
// 200x100 scales by min(0.5, 1/3), giving 133x100. It also enlarges: 800x600 into 1152x648 scales
// by 1.08, giving 864x648. A zero source side, or mode 7, yields the box itself.
TEST(FitSize, Modes) {
  struct Case {
    int BoxW, BoxH, SrcW, SrcH, Mode, W, H;
  };
  const Case Cases[] = {
      {200, 100, 400, 300, 0, 133, 100}, {200, 100, 400, 300, 1, 133, 100}, {200, 100, 300, 400, 1, 200, 267},
      {1152, 648, 800, 600, 0, 864, 648}, {100, 100, 50, 200, 0, 25, 100},  {200, 100, 0, 300, 0, 200, 100},
      {200, 100, 400, 300, 7, 200, 100},
  };
  for (const Case& C : Cases) {
    int W = 0, H = 0;
    FitSize(C.BoxW, C.BoxH, C.SrcW, C.SrcH, W, H, std::uint8_t(C.Mode));
    EXPECT_EQ(W, C.W) << C.SrcW << "x" << C.SrcH << " mode " << C.Mode;
    EXPECT_EQ(H, C.H) << C.SrcW << "x" << C.SrcH << " mode " << C.Mode;
  }
}

// Same rules as FitSize without rounding: 300x400 in mode 1 keeps 266.67 where FitSize gives 267.
TEST(FitSizeF, ComparesTheBoxInModeOneAndKeepsFractions) {
  float W = 0, H = 0;
  FitSizeF(200, 100, 400, 300, W, H, 0);
  EXPECT_FLOAT_EQ(W, 133.333333f);
  EXPECT_FLOAT_EQ(H, 100);
  FitSizeF(200, 100, 300, 400, W, H, 1);  // box wider than high: scale by width
  EXPECT_FLOAT_EQ(W, 200);
  EXPECT_FLOAT_EQ(H, 266.666667f);
  FitSizeF(200, 100, 0.5f, 0, W, H, 0);
  EXPECT_FLOAT_EQ(W, 200);
  EXPECT_FLOAT_EQ(H, 100);
}

// The result is the per-axis ratio of the first size to the second; a zero side gives the identity
// factor {1, 1} instead of a zero or infinite scale.
TEST(ScaleFactor, NeedsPositiveSizes) {
  EXPECT_EQ(ScaleFactor(QPoint(50, 30), QPoint(100, 60)), (TFloatPoint{0.5f, 0.5f}));
  EXPECT_EQ(ScaleFactor(QPoint(50, 0), QPoint(100, 60)), (TFloatPoint{1, 1}));
}

// Relative coordinates are fractions of the width and height: 0.25 × 200 = 50 and 0.5 × 100 = 50,
// and converting back restores the fractions exactly.
TEST(RelativeRect, RoundTrip) {
  const TFloatRect Absolute = RelativeToAbsolute({0.25f, 0.5f, 0.75f, 1}, 200, 100);
  EXPECT_EQ(Absolute, (TFloatRect{50, 50, 150, 100}));
  EXPECT_EQ(AbsoluteToRelative(Absolute, 200, 100), (TFloatRect{0.25f, 0.5f, 0.75f, 1}));
}

TEST(Geometry, PointInTriangleExcludesEdgesAndVertices) {
  const TFloatPoint A{0, 0}, B{10, 0}, C{0, 10};
  EXPECT_TRUE(PointInTriangle(A, B, C, {2, 2}));
  EXPECT_TRUE(PointInTriangle(A, C, B, {2, 2}));  // either winding
  EXPECT_FALSE(PointInTriangle(A, B, C, A));
  EXPECT_FALSE(PointInTriangle(A, B, C, {5, 0}));
  // (8, 8) lies past the hypotenuse x + y = 10, so it is outside.
  EXPECT_FALSE(PointInTriangle(A, B, C, {8, 8}));
}

// The angle runs from 0 up to 360: with these axes a second ray towards negative y reads 90 and
// one towards positive y reads 270, so the sense of turning decides the value.
TEST(Geometry, VertexAngleRunsFullCircle) {
  const TFloatPoint V{0, 0};
  EXPECT_NEAR(VertexAngle({1, 0}, V, {0, -1}), 90, 1e-4);
  EXPECT_NEAR(VertexAngle({1, 0}, V, {0, 1}), 270, 1e-4);
  EXPECT_NEAR(VertexAngle({1, 0}, V, {-1, 0}), 180, 1e-4);
  EXPECT_NEAR(VertexAngle({1, 0}, V, {2, 0}), 0, 1e-4);
  EXPECT_NEAR(VertexAngle({1, 0}, V, V), 90, 1e-4);  // zero-length ray: cosine 0
}

TEST(Geometry, RotatePointAndSide) {
  const TFloatPoint R = RotatePoint({1, 0}, 90);
  EXPECT_NEAR(R.X, 0, 1e-6);
  EXPECT_NEAR(R.Y, 1, 1e-6);
  // The sign tells which side of the line A→B the point lies on; a point on the line, even past B,
  // gives 0.
  EXPECT_EQ(PointSide({0, 0}, {1, 0}, {0, 1}), 1);
  EXPECT_EQ(PointSide({0, 0}, {1, 0}, {0, -1}), -1);
  EXPECT_EQ(PointSide({0, 0}, {1, 0}, {5, 0}), 0);
}

// Only the last extension is removed, dots in folder names are ignored, and backslash separators
// are accepted. IncludeBackslash appends a single '/' only when it is missing.
TEST(FileHelpers, Names) {
  EXPECT_EQ(FileNameWithoutExt("/home/u/photo.2024.jpg"), "photo.2024");
  EXPECT_EQ(FileNameWithoutExt("/home/u.d/photo"), "photo");
  EXPECT_EQ(FileNameWithoutExt("C:\\cards\\front.vpf"), "front");
  EXPECT_EQ(IncludeBackslash("/tmp/x"), "/tmp/x/");
  EXPECT_EQ(IncludeBackslash("/tmp/x/"), "/tmp/x/");
  EXPECT_TRUE(TempFolder().endsWith('/'));
}

// TMPDIR is pointed at a throwaway root so the folder is made there; it must exist with mode 0700
// and no access for group or others.
TEST(FileHelpers, PrivateTempFolderIsClosedToOthers) {
  QTemporaryDir Root;
  qputenv("TMPDIR", Root.path().toUtf8());
  const QString Folder = PrivateTempFolder("Tavrin Software", "Velmino");
  ASSERT_FALSE(Folder.isEmpty());
  EXPECT_TRUE(Folder.startsWith(Root.path()));
  struct stat Info {};
  ASSERT_EQ(::stat(QFile::encodeName(Folder).constData(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 0777, 0700u);
  // A link planted in place of the folder is refused.
  QTemporaryDir Elsewhere;
  // The folder name follows the pattern "<first argument>-<uid>", so the link sits exactly where
  // the folder would be created, and the call must return an empty path.
  const QString Planted = Root.path() + "/Other Company-" + QString::number(::getuid());
  ASSERT_TRUE(QFile::link(Elsewhere.path(), Planted));
  EXPECT_TRUE(PrivateTempFolder("Other Company", "Velmino").isEmpty());
  qunsetenv("TMPDIR");
}

}  // namespace
