/*
 * Checks that a project snapshot is a frozen copy: taking it leaves the project's saved flag and
 * history as they were, and writing it produces a project archive that opens on its own. The
 * fixture gives the live and the reopened project different program names, then builds two pages
 * with a picture layer whose image file the tests delete to check that the copy carries the image
 * and that a failed write keeps the old copy with no stray files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/project_snapshot.h"

namespace {

class ProjectSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("TMPDIR", Temp.path().toUtf8());
    // Company and program names are set before ClearTemp, and each project gets a program name of
    // its own.
    for (TGR32_CoreProject* Each : {&Project, &Reopened}) {
      Each->SetCompanyName("Tavrin Software");
      Each->SetProgramName(Each == &Project ? "Velmino" : "VelminoReopened");
      Each->ClearTemp();
    }
    Project.History().SetEnable(true);
    for (const QString& Caption : {QStringLiteral("Лицевая"), QStringLiteral("Оборот")}) {
      auto* Page = new TGR32_CorePage(&Project.Pages());
      Page->SetCaption(Caption);
    }
    Photo = Files.filePath("photo.png");
    QImage Image(40, 30, QImage::Format_ARGB32);
    Image.fill(Qt::green);
    ASSERT_TRUE(Image.save(Photo));
    auto* Layer = Project.Pages().Items(0)->Layers().Add<TGR32_PictureLayer>();
    Layer->Picture().SetName(Photo);
  }
  void TearDown() override { qunsetenv("TMPDIR"); }

  QTemporaryDir Temp, Files;
  TGR32_VyxProjectView Project, Reopened;
  QString Photo;
};

// The snapshot holds the project as it was when taken; what changes afterwards, and the photo file
// going away after the copy is written, do not reach the copy.
TEST_F(ProjectSnapshotTest, TheCopyOpensAsTheProjectWasWhenTaken) {
  // Marked unsaved, so it is plain that taking the snapshot does not set the flag.
  Project.SetSaved(false);
  const int Steps = Project.History().Count();
  const ProjectSnapshot Snapshot = TakeProjectSnapshot(Project);
  EXPECT_FALSE(Project.Saved());  // taking it is no save
  EXPECT_EQ(Project.History().Count(), Steps);
  // This change comes after the snapshot and must not appear in the copy.
  Project.Pages().Items(0)->SetCaption("Изменена позже");

  const QString Copy = Files.filePath("Recovery/copy.vpf");
  QDir().mkpath(Files.filePath("Recovery"));
  QString Error;
  ASSERT_TRUE(WriteProjectSnapshot(Snapshot, Copy, Error)) << Error.toStdString();
  // Only the copy is left in the folder, with no hidden working files.
  EXPECT_EQ(QDir(Files.filePath("Recovery")).entryList(QDir::Files | QDir::Hidden), QStringList{"copy.vpf"});
  // The photo is removed only after the copy is written, so the reopened layer can only use the
  // packed image.
  ASSERT_TRUE(QFile::remove(Photo));

  ASSERT_TRUE(Reopened.Load(Copy, true)) << Reopened.ErrorString().toStdString();
  ASSERT_EQ(Reopened.Pages().Count(), 2);
  EXPECT_EQ(Reopened.Pages().Items(0)->Caption(), "Лицевая");
  auto* Layer = dynamic_cast<TGR32_PictureLayer*>(Reopened.Pages().Items(0)->Layers().Items(0));
  ASSERT_NE(Layer, nullptr);
  EXPECT_TRUE(QFileInfo(Layer->Picture().Name()).isFile());  // the photo travels in the copy
}

TEST_F(ProjectSnapshotTest, AFailedWriteKeepsThePreviousCopy) {
  const QString Copy = Files.filePath("copy.vpf");
  QString Error;
  ASSERT_TRUE(WriteProjectSnapshot(TakeProjectSnapshot(Project), Copy, Error));
  const QByteArray Before = [&] {
    QFile File(Copy);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }();
  const ProjectSnapshot Later = TakeProjectSnapshot(Project);
  // The photo vanishes between taking the snapshot and writing it, so the write cannot pack it.
  ASSERT_TRUE(QFile::remove(Photo));  // a file the pages use is gone by the time it is written
  EXPECT_FALSE(WriteProjectSnapshot(Later, Copy, Error));
  // The error message names the target path.
  EXPECT_TRUE(Error.contains(Copy));
  QFile File(Copy);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  EXPECT_EQ(File.readAll(), Before);
  // No temporary or hidden file is left next to the unchanged copy.
  EXPECT_EQ(QDir(Files.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copy.vpf"});
}

}  // namespace
