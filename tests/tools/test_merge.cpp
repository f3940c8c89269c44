// velmino-render --merge: the sample card rendered once per row of a table, bad rows skipped and
// reported by number, slices of rows, names from a column, one layout of all rows, the exit status.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "merge_job.h"
#include "sample_card.h"
#include "test_support.h"

namespace {

// The share of pixels of Region that differ between two pictures of the same size.
double differingShare(const QImage& A, const QImage& B, const QRect& Region) {
  // Only gray levels are compared, so two colours that map to the same gray count as equal.
  // Region's right and bottom edges are included, matching QRect::right() and bottom(). For
  // example, a 10 × 4 region with 8 changed pixels gives 0.2.
  int Differ = 0;
  for (int Y = Region.top(); Y <= Region.bottom(); ++Y) {
    for (int X = Region.left(); X <= Region.right(); ++X) Differ += qGray(A.pixel(X, Y)) != qGray(B.pixel(X, Y));
  }
  return double(Differ) / (Region.width() * Region.height());
}

// SetUp writes the sample card into Dir with its assets in Assets, saves a mirrored landscape as
// other.jpg, and makes the out folder. merge then runs renderMerge in this process rather than
// starting the program.
class MergeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(makeSampleCard(Dir.filePath("card.vpf"), Assets.path()));
    // The picture is mirrored left to right so that its pixels differ from the unmirrored sample
    // landscape.
    ASSERT_TRUE(sampleLandscape(300, 200).mirrored(true, false).save(Dir.filePath("other.jpg")));
    QDir().mkpath(Dir.filePath("out"));
  }

  // Every call overwrites the same names.csv, so each test's table replaces any earlier one.
  QString table(const QByteArray& Text) {
    EXPECT_TRUE(velmino::test::writeFile(Dir.filePath("names.csv"), Text));
    return Dir.filePath("names.csv");
  }

  // Options start from the sample card and the given table, with Output resolved inside Dir.
  // Change may then override any field before renderMerge runs.
  MergeResult merge(const QString& Table, const QString& Output, const std::function<void(RenderOptions&)>& Change = {}) {
    RenderOptions Options;
    Options.Project = Dir.filePath("card.vpf");
    Options.Merge = Table;
    Options.Output = Dir.filePath(Output);
    if (Change) Change(Options);
    return renderMerge(Options);
  }

  // Hidden entries are listed too, so a leftover dot-file would also break the comparisons.
  QStringList outputs() const { return QDir(Dir.filePath("out")).entryList(QDir::Files | QDir::Hidden); }
  QImage image(const QString& Name) const { return QImage(Dir.filePath("out/" + Name)); }

  // Where the greeting lies on the inside sheet.
  QRect greeting(const QImage& Image) const {
    using namespace sample_card;
    // The kGreeting constants are fractions of the sheet's width and height. One is subtracted on
    // the right and bottom because QRect's corner point is inclusive.
    return QRect(QPoint(int(kGreetingLeft * Image.width()), int(kGreetingTop * Image.height())),
                 QPoint(int(kGreetingRight * Image.width()) - 1, int(kGreetingBottom * Image.height()) - 1));
  }

  QTemporaryDir Dir, Assets;
};

}  // namespace

TEST_F(MergeRun, EveryRowMakesACardWithItsOwnGreeting) {
  // This table is separated by semicolons, and rows 2 and 3 leave PHOTO empty. Each row N writes
  // card_N for the outside and card_N_0 for the inside, which holds the greeting.
  const MergeResult Result = merge(table("HOLIDAY;PHOTO\nАне!;other.jpg\nПете!;\nДорогой Оле!;\n"), "out/card.png");
  ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
  EXPECT_EQ(Result.Rendered, 3);
  EXPECT_TRUE(Result.Skipped.empty());
  EXPECT_EQ(outputs(), QStringList({"card_1.png", "card_1_0.png", "card_2.png", "card_2_0.png", "card_3.png", "card_3_0.png"}));
  const QImage Insides[] = {image("card_1_0.png"), image("card_2_0.png"), image("card_3_0.png")};
  for (int A = 0; A < 3; ++A) {
    for (int B = A + 1; B < 3; ++B) {
      // Each pair of insides must differ in more than 2% of the greeting's pixels.
      EXPECT_GT(differingShare(Insides[A], Insides[B], greeting(Insides[A])), 0.02) << A << " " << B;
      // Outside the greeting the insides are the same card.
      EXPECT_EQ(differingShare(Insides[A], Insides[B], QRect(0, 0, Insides[A].width(), greeting(Insides[A]).top())), 0);
    }
  }
  // The first row has a photo of its own; the others keep the card's.
  const QImage Front1 = image("card_1.png"), Front2 = image("card_2.png"), Front3 = image("card_3.png");
  EXPECT_GT(differingShare(Front1, Front2, Front1.rect()), 0.05);
  // Rows 2 and 3 both have an empty PHOTO, so their outsides must be identical.
  EXPECT_EQ(differingShare(Front2, Front3, Front2.rect()), 0);
}

TEST_F(MergeRun, BadRowsAreSkippedByNumberAndTheOthersRender) {
  // This table is separated by commas. The long greeting is quoted so that its comma does not
  // split the row.
  const MergeResult Result = merge(table("HOLIDAY,PHOTO\n"
                                         "Ане!,\n"
                                         "Пете!,missing.jpg\n"
                                         "\"С днём рождения и всего самого доброго, светлого и радостного в новом году!\",\n"
                                         "Оле!,other.jpg\n"),
                                   "out/card.jpg");
  ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
  EXPECT_EQ(Result.Rendered, 2);
  ASSERT_EQ(Result.Skipped.size(), 2u);
  // Rows are numbered from 1 among the data rows, with the header excluded, so missing.jpg sits on
  // row 2.
  EXPECT_EQ(Result.Skipped[0].Row, 2);
  ASSERT_EQ(Result.Skipped[0].Problems.size(), 1u);
  EXPECT_EQ(Result.Skipped[0].Problems[0].What, MergeProblem::MissingPhoto);
  // The photo's name is reported as a path resolved against the table's folder.
  EXPECT_EQ(Result.Skipped[0].Problems[0].Subject, Dir.filePath("missing.jpg"));
  EXPECT_EQ(Result.Skipped[1].Row, 3);
  ASSERT_EQ(Result.Skipped[1].Problems.size(), 1u);
  EXPECT_EQ(Result.Skipped[1].Problems[0].What, MergeProblem::TextTooLarge);
  EXPECT_EQ(Result.Skipped[1].Problems[0].Subject, "HOLIDAY");
  // Skipped rows write no files, and names keep the table's row numbers, so rows 2 and 3 leave a
  // gap between card_1 and card_4.
  EXPECT_EQ(outputs(), QStringList({"card_1.jpg", "card_1_0.jpg", "card_4.jpg", "card_4_0.jpg"}));
  // The total counts every row, skipped ones included: 2 rendered out of 4.
  EXPECT_EQ(mergeSummary(Result), "2 of 4 rows rendered; rows skipped: 2, 3");
}

TEST_F(MergeRun, ASliceOfRowsNamedFromAColumn) {
  const QString Table = table("NAME,HOLIDAY\nanna,Ане!\npetya,Пете!\nolya,Оле!\nkatya,Кате!\n");
  const MergeResult Result = merge(Table, "out/card.png", [](RenderOptions& Options) {
    // "2-3" takes the second and third data rows, petya and olya. Sheet 1 renders only the inside,
    // and NAME supplies the file name in place of the row number.
    Options.Rows = "2-3";
    Options.NameColumn = "NAME";
    Options.Sheet = 1;
  });
  ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
  EXPECT_EQ(Result.Rows, 2);
  // entryList sorts by name, so olya comes before petya.
  EXPECT_EQ(outputs(), QStringList({"card_olya.png", "card_petya.png"}));
  // A slice past the end of the table is empty, not an error.
  const MergeResult Past = merge(Table, "out/card.png", [](RenderOptions& Options) { Options.Rows = "5-8"; });
  EXPECT_TRUE(Past.Ok) << Past.Error.toStdString();
  EXPECT_EQ(Past.Rows, 0);
}

TEST_F(MergeRun, FailuresStopTheRunAndLeaveNothing) {
  const QString Table = table("NAME,HOLIDAY\nanna,Ане!\n");
  // Each case breaks a single option, and the whole run must fail with an error naming the bad
  // value.
  const struct {
    const char* Name;
    std::function<void(RenderOptions&)> Change;
    const char* Error;
  } Cases[] = {
      {"no such column", [](RenderOptions& O) { O.NameColumn = "FILE"; }, "--name-column FILE"},
      {"rows from 0", [](RenderOptions& O) { O.Rows = "0-6"; }, "--rows 0-6"},
      {"no table", [&](RenderOptions& O) { O.Merge = Dir.filePath("none.csv"); }, "none.csv"},
      {"no card", [&](RenderOptions& O) { O.Project = Dir.filePath("none.vpf"); }, "none.vpf"},
  };
  for (const auto& Case : Cases) {
    const MergeResult Result = merge(Table, "out/card.png", Case.Change);
    EXPECT_FALSE(Result.Ok) << Case.Name;
    EXPECT_TRUE(Result.Error.contains(Case.Error)) << Case.Name << ": " << Result.Error.toStdString();
    // The check runs after every case, so none of the failures may leave a file in out.
    EXPECT_EQ(outputs(), QStringList()) << Case.Name;
  }
}

TEST_F(MergeRun, OneLayoutOfAllGoodRows) {
  const MergeResult Result = merge(table("HOLIDAY,PHOTO\nАне!,\nПете!,missing.jpg\nОле!,\n"), "out/all.png",
                                   [](RenderOptions& Options) {
                                     // The paper is 148 × 105 mm at 60 dpi with no crop marks; the
                                     // expected four pages put one card on each.
                                     Options.Paper = "148x105";
                                     Options.Dpi = 60;
                                     Options.Marks = TCropMarks::None;
                                   });
  ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
  ASSERT_EQ(Result.Skipped.size(), 1u);
  EXPECT_EQ(Result.Skipped[0].Row, 2);
  // One card per paper page: the outside and inside of rows 1 and 3.
  EXPECT_EQ(outputs(), QStringList({"all.png", "all_2.png", "all_3.png", "all_4.png"}));
  // These two pages must differ in more than 0.5% of their pixels, so they are not copies of the
  // same row.
  EXPECT_GT(differingShare(image("all_2.png"), image("all_4.png"), image("all_2.png").rect()), 0.005);
}

// This runs the real program with --sheet 0; a run that rendered rows but skipped one must exit
// with status 4.
TEST_F(MergeRun, TheProgramExitsNonZeroWhenARowWasSkipped) {
  const QString Table = table("HOLIDAY,PHOTO\nАне!,\nПете!,missing.jpg\n");
  QProcess Program;
  Program.start(QStringLiteral(VELMINO_RENDER_PROGRAM),
                {Dir.filePath("card.vpf"), "--merge", Table, "-o", Dir.filePath("out/card.jpg"), "--sheet", "0"});
  ASSERT_TRUE(Program.waitForFinished(120000));
  EXPECT_EQ(Program.exitCode(), 4);
  const QString Errors = QString::fromLocal8Bit(Program.readAllStandardError());
  EXPECT_TRUE(Errors.contains("row 2: the photo")) << Errors.toStdString();
  EXPECT_TRUE(Errors.contains("1 of 2 rows rendered; rows skipped: 2")) << Errors.toStdString();
  // Standard output lists the written files; row 2 was skipped, so only row 1's file appears.
  EXPECT_EQ(QString::fromLocal8Bit(Program.readAllStandardOutput()).trimmed(), Dir.filePath("out/card_1.jpg"));
}
