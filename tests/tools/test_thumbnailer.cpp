/*
 * Tests the thumbnail writer both in-process (writeThumbnail, parseThumbnailArguments) and as a
 * separate program started through QProcess. The fixture builds throw-away cards in one temporary
 * folder: makeCard saves a two-page project with a solid fill per page, and thumbnail() writes a
 * PNG into the same folder and returns the error text, which is empty on success. The tests check
 * the thumbnail's size and that it shows the front page, compare it with a full render scaled
 * down, and make sure every bad input fails without leaving or changing a file.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "render_job.h"
#include "sample_card.h"
#include "test_support.h"
#include "thumbnail_job.h"

namespace {

using velmino::test::readFile;
using velmino::test::writeFile;

// Opaque fill colours for the two pages; the size tests compare the centre pixel of the thumbnail
// with kFront exactly, so a thumbnail of the back page would fail there.
constexpr QRgb kFront = 0xFFCC2200, kBack = 0xFF0044AA;

// The mean difference of two pictures of one size over all pixels and channels, 0 to 255.
double meanDifference(const QImage& A, const QImage& B) {
  // B is read at A's coordinates, so both pictures must have A's size; the alpha channel is
  // ignored.
  double Sum = 0;
  for (int Y = 0; Y < A.height(); ++Y) {
    for (int X = 0; X < A.width(); ++X) {
      const QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
      Sum += std::abs(qRed(P) - qRed(Q)) + std::abs(qGreen(P) - qGreen(Q)) + std::abs(qBlue(P) - qBlue(Q));
    }
  }
  // The sum is over three channels of every pixel, so dividing by 3 × width × height gives the
  // mean per channel; identical pictures give 0.
  return Sum / (3.0 * A.width() * A.height());
}

class Thumbnailer : public ::testing::Test {
 protected:
  // A card of two plain pages of WidthMm x HeightMm, the front red and the back blue.
  QString makeCard(float WidthMm, float HeightMm, const QString& Name) {
    // The temporary folder is cleared before the pages are added and removed after the save, so
    // each call starts from an empty one and leaves nothing behind.
    TGR32_VyxProjectView Project;
    Project.SetCompanyName("Tavrin Software");
    // The program name carries the process id of the running test.
    Project.SetProgramName(QStringLiteral("Velmino-thumbnailer-test-%1").arg(QCoreApplication::applicationPid()));
    Project.ClearTemp();
    for (QRgb Colour : {kFront, kBack}) {
      auto* Page = new TGR32_CorePage(&Project.Pages());
      Page->PageFormat().SetUnits(pfuMm);
      Page->PageFormat().SetWidth(WidthMm);
      Page->PageFormat().SetHeight(HeightMm);
      Page->PageFormat().SetQuality(300);
      Page->SetFillSolidColor(Colour);
    }
    // Every card is written into the fixture's folder; a second call with the same Name overwrites
    // the first card.
    const QString Path = Dir.filePath(Name);
    EXPECT_TRUE(Project.Save(Path, true));
    QDir(Project.TempFolder()).removeRecursively();
    return Path;
  }

  // Returns writeThumbnail's error text, so callers compare it with an empty QString to check for
  // success.
  QString thumbnail(const QString& Project, int Size, const QString& Name = "thumb.png") {
    ThumbnailOptions Options;
    Options.Project = Project;
    Options.Output = Dir.filePath(Name);
    Options.Size = Size;
    return writeThumbnail(Options);
  }

  // Runs the program itself; its exit status.
  int runProgram(const QStringList& Arguments) {
    // VELMINO_THUMBNAILER_PROGRAM is a compile-time macro naming the program to start; it is
    // waited for for up to 60 seconds.
    QProcess Program;
    Program.start(QStringLiteral(VELMINO_THUMBNAILER_PROGRAM), Arguments);
    EXPECT_TRUE(Program.waitForFinished(60000));
    // A crash or a kill gives -1 instead of an exit code, so it can never be taken for the
    // expected 0 or 1.
    return Program.exitStatus() == QProcess::NormalExit ? Program.exitCode() : -1;
  }

  QTemporaryDir Dir;
};

// Each case asks for a longest side and expects the other side scaled in proportion, e.g. 210 ×
// 297 mm at 48 gives 48 × 210 / 297 ≈ 33.9, so 34 × 48.
TEST_F(Thumbnailer, TheLongerSideOfTheFrontSheetIsTheSizeAskedFor) {
  const struct {
    float WidthMm, HeightMm;
    int Size;
    QSize Expected;
  } Cases[] = {
      {148, 105, 256, {256, 182}},  // landscape
      {105, 148, 256, {182, 256}},  // portrait
      {100, 100, 128, {128, 128}},
      {210, 297, 48, {34, 48}},
  };
  // Every case reuses the names card.vpf and thumb.png, so each pass overwrites the files of the
  // one before it.
  for (const auto& C : Cases) {
    const QString Card = makeCard(C.WidthMm, C.HeightMm, "card.vpf");
    ASSERT_EQ(thumbnail(Card, C.Size), QString());
    const QImage Thumb(Dir.filePath("thumb.png"));
    ASSERT_FALSE(Thumb.isNull());
    // The file must start with the eight-byte PNG signature, not just be any format QImage can
    // load.
    EXPECT_EQ(readFile(Dir.filePath("thumb.png")).left(8), QByteArray("\x89PNG\r\n\x1a\n"));
    EXPECT_NEAR(Thumb.width(), C.Expected.width(), 1) << C.WidthMm << " x " << C.HeightMm;
    EXPECT_NEAR(Thumb.height(), C.Expected.height(), 1) << C.WidthMm << " x " << C.HeightMm;
    // The other side may be off by one through rounding, but the longer side must equal the asked
    // size exactly.
    EXPECT_EQ(std::max(Thumb.width(), Thumb.height()), C.Size);
    // The front sheet, not the back.
    EXPECT_EQ(Thumb.pixel(Thumb.width() / 2, Thumb.height() / 2), kFront);
  }
}

// The thumbnail is the card's print picture made small: it matches velmino-render's sheet scaled down.
TEST_F(Thumbnailer, ResemblesTheRenderedSheetScaledDown) {
  QTemporaryDir Assets;
  const QString Card = Dir.filePath("sample.vpf");
  ASSERT_TRUE(makeSampleCard(Card, Assets.path()));
  ASSERT_EQ(thumbnail(Card, 256), QString());
  const QImage Thumb(Dir.filePath("thumb.png"));
  ASSERT_FALSE(Thumb.isNull());

  RenderOptions Options;
  Options.Project = Card;
  Options.Output = Dir.filePath("sheet.png");
  // Sheet 0 is the sheet whose scaled render the thumbnail is compared with.
  Options.Sheet = 0;
  const RenderResult Rendered = renderProject(Options);
  ASSERT_TRUE(Rendered.Ok) << Rendered.Error.toStdString();
  // The render is squeezed to the thumbnail's exact size, ignoring aspect ratio, so meanDifference
  // can compare it pixel by pixel.
  const QImage Reference =
      QImage(Dir.filePath("sheet.png")).scaled(Thumb.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // A mean difference below 6 of 255 allows for scaling and filtering differences; the plain card
  // checked next must exceed 40, so the bound separates same from different cards.
  EXPECT_LT(meanDifference(Thumb, Reference), 6.0);
  // A picture of another card differs by far more.
  ASSERT_EQ(thumbnail(makeCard(148, 105, "plain.vpf"), 256, "plain.png"), QString());
  EXPECT_GT(meanDifference(QImage(Dir.filePath("plain.png")), Reference), 40.0);
}

// Four bad inputs are tried: a file that is not a project, a project whose only page makes no
// sheet, a path that does not exist and a file that is not a project at all.
TEST_F(Thumbnailer, ABadFileFailsAndWritesNothing) {
  const QString NotZip = Dir.filePath("broken.vpf");
  ASSERT_TRUE(writeFile(NotZip, "not a project"));
  const QString NoSheets = Dir.filePath("empty.vtf");
  {
    TGR32_VyxProjectView Empty;
    Empty.SetCompanyName("Tavrin Software");
    Empty.SetProgramName(QStringLiteral("Velmino-thumbnailer-test-%1").arg(QCoreApplication::applicationPid()));
    Empty.ClearTemp();
    // The page is given to Pages() as its parent; a single page gives no sheet to draw, which
    // writeThumbnail must report as an error.
    new TGR32_CorePage(&Empty.Pages());  // one page: no sheets
    ASSERT_TRUE(Empty.Save(NoSheets, true));
    QDir(Empty.TempFolder()).removeRecursively();
  }
  const QString Picture = Dir.filePath("photo.png");
  ASSERT_TRUE(writeFile(Picture, "png?"));
  // Each bad input is tried through the function and then through the program, and after each try
  // thumb.png must still not exist.
  for (const QString& Bad : {NotZip, NoSheets, Dir.filePath("missing.vpf"), Picture}) {
    EXPECT_NE(thumbnail(Bad, 256), QString()) << Bad.toStdString();
    EXPECT_FALSE(QFile::exists(Dir.filePath("thumb.png"))) << Bad.toStdString();
    // The program must exit with code 1, not crash (-1) and not report success (0).
    EXPECT_EQ(runProgram({"-s", "256", Bad, Dir.filePath("thumb.png")}), 1) << Bad.toStdString();
    EXPECT_FALSE(QFile::exists(Dir.filePath("thumb.png"))) << Bad.toStdString();
  }
  // The thumbnail a file manager had stays as it was.
  ASSERT_TRUE(writeFile(Dir.filePath("old.png"), "old"));
  // Here the output file already exists; a failed run must leave its bytes untouched. The folder
  // then holds broken.vpf, empty.vtf, photo.png and old.png, hence the count of 4.
  EXPECT_EQ(runProgram({NotZip, Dir.filePath("old.png")}), 1);
  EXPECT_EQ(readFile(Dir.filePath("old.png")), QByteArray("old"));
  // Dir holds nothing else: no temporary file was left behind.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(Thumbnailer, TheProgramWritesThePngAFileManagerAsksFor) {
  const QString Card = makeCard(148, 105, "card.vpf");
  // 148 × 105 mm at 128 gives a height of 128 × 105 / 148 ≈ 90.8, so 128 × 91.
  EXPECT_EQ(runProgram({"-s", "128", Card, Dir.filePath("out.png")}), 0);
  EXPECT_EQ(QImage(Dir.filePath("out.png")).size(), QSize(128, 91));
  // Without -s the longest side is 256.
  EXPECT_EQ(runProgram({Card, Dir.filePath("default.png")}), 0);
  EXPECT_EQ(QImage(Dir.filePath("default.png")).width(), 256);
}

// The table shows the parser's rules: options may follow the two file names, exactly two
// positional arguments are needed, the size must be a number from 1 to 4096, the default is 256,
// and --help is neither success nor error.
TEST(ThumbnailerArguments, Table) {
  const struct {
    QStringList Arguments;
    bool Ok, Help;
    int Size;
  } Cases[] = {
      {{"-s", "128", "in.vpf", "out.png"}, true, false, 128},
      {{"in.vpf", "out.png"}, true, false, 256},
      {{"in.vpf", "out.png", "-s", "4096"}, true, false, 4096},
      {{"--help"}, false, true, 256},
      {{"-s", "0", "in.vpf", "out.png"}, false, false, 256},
      {{"-s", "big", "in.vpf", "out.png"}, false, false, 256},
      {{"-s", "4097", "in.vpf", "out.png"}, false, false, 256},
      {{"in.vpf", "out.png", "-s"}, false, false, 256},
      {{"in.vpf"}, false, false, 256},
      {{"in.vpf", "out.png", "more.png"}, false, false, 256},
      {{"--frobnicate", "in.vpf", "out.png"}, false, false, 256},
  };
  // Each case starts from fresh Options, Error and Help, so no state carries over from an earlier
  // row.
  for (const auto& C : Cases) {
    ThumbnailOptions Options;
    QString Error;
    bool Help = false;
    const QString Line = C.Arguments.join(' ');
    EXPECT_EQ(parseThumbnailArguments(C.Arguments, Options, Error, Help), C.Ok) << Line.toStdString();
    EXPECT_EQ(Help, C.Help) << Line.toStdString();
    // An error text is set exactly when parsing fails for a reason other than --help.
    EXPECT_EQ(Error.isEmpty(), C.Ok || C.Help) << Line.toStdString();
    if (C.Ok) {
      EXPECT_EQ(Options.Size, C.Size) << Line.toStdString();
      EXPECT_EQ(Options.Project, "in.vpf");
      EXPECT_EQ(Options.Output, "out.png");
    }
  }
}

}  // namespace
