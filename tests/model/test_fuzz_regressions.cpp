// Received project files that once crashed the program or broke its rules (found by the fuzz targets,
// kept in tests/data/fuzz-regressions): each must now be refused whole, with a reason that names what
// is wrong, and leave no page behind.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/page_collection.h"
#include "model/project.h"
#include "storage/archive.h"
#include "test_support.h"

using velmino::test::dataPath;

namespace {

struct RefusedProject {
  const char* SonFile;  // the "Project.son" of the received file, in tests/data/fuzz-regressions
  const char* Reason;   // a part of the error that says what is wrong
};

const RefusedProject kRefusedProjects[] = {
    // A page fill type beyond the four there are: drawing the page read an invalid enumeration.
    {"page-fill-type-out-of-range.son", "FillType '6' is not one of 0 to 3"},
};

class FuzzRegressions : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("TMPDIR", Temp.path().toUtf8());
    Project.SetCompanyName("Tavrin Software");
    Project.SetProgramName("Velmino");
  }
  void TearDown() override { qunsetenv("TMPDIR"); }

  // A project file whose "Project.son" is that fixture, as the card arrived.
  QString packed(const QString& SonFile) {
    vyx::Archive Archive;
    Archive.createFile(dataPath("fuzz-regressions/" + SonFile), "Project.son");
    const QString Path = Files.filePath("received.vpf");
    EXPECT_TRUE(Archive.compress(Path)) << Archive.errorString().toStdString();
    return Path;
  }

  QTemporaryDir Temp;
  QTemporaryDir Files;
  TGR32_VyxProjectView Project;
};

TEST_F(FuzzRegressions, DamagedProjectsAreRefusedWithTheirReason) {
  for (const RefusedProject& Case : kRefusedProjects) {
    SCOPED_TRACE(Case.SonFile);
    EXPECT_FALSE(Project.Load(packed(Case.SonFile), true));
    EXPECT_TRUE(Project.ErrorString().contains(Case.Reason)) << Project.ErrorString().toStdString();
    EXPECT_EQ(Project.Pages().Count(), 0);
  }
}

}  // namespace
