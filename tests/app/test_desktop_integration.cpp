// The program among the desktop's files: where it finds its own files when installed, and the
// thumbnailer entry that file managers read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/shell/app_paths.h"
#include "app/shell/xdg_registration.h"
#include "test_support.h"

namespace velmino::test {
namespace {

TEST(ProgramFolder, IsBesideTheExecutableOrInShareVelminoOfAnInstallation) {
  QTemporaryDir Root;
  const QString Prefix = Root.path() + '/';
  const struct {
    QStringList DataFiles;  // Data.cdf placed here, relative to the prefix
    QString Expected;
  } Cases[] = {
      {{"bin/Data.cdf"}, "bin/"},                                  // a build, or everything in one folder
      {{"share/velmino/Data.cdf"}, "share/velmino/"},              // installed in the usual places
      {{"bin/Data.cdf", "share/velmino/Data.cdf"}, "bin/"},        // the one beside the program wins
      {{}, "bin/"},                                                // none: the start-up then says it is missing
  };
  for (const auto& C : Cases) {
    QDir(Prefix).removeRecursively();
    QDir().mkpath(Prefix + "bin");
    for (const QString& File : C.DataFiles) ASSERT_TRUE(writeFile(Prefix + File, "zip"));
    EXPECT_EQ(programFolderFor(Prefix + "bin/"), Prefix + C.Expected) << C.DataFiles.join(", ").toStdString();
  }
}

TEST(XdgRegistration, TheThumbnailerBesideTheProgramGetsItsEntry) {
  QTemporaryDir Home, Programs;
  const QString Folder = Programs.path() + QStringLiteral("/my programs/");
  ASSERT_TRUE(writeFile(Folder + "velmino-thumbnailer", "#!/bin/sh\n"));
  QFile(Folder + "velmino-thumbnailer").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const QStringList Written = writeChangedFiles(xdgRegistrationFiles(Folder + "velmino", "/nonexistent/", Home.path()));
  const QString Entry = Home.filePath("thumbnailers/velmino.thumbnailer");
  ASSERT_TRUE(Written.contains(Entry));
  const QString Text = QString::fromUtf8(readFile(Entry));
  EXPECT_TRUE(Text.startsWith("[Thumbnailer Entry]\n"));
  EXPECT_TRUE(Text.contains("\nTryExec=" + Folder + "velmino-thumbnailer\n"));
  EXPECT_TRUE(Text.contains("\nExec=\"" + Folder + "velmino-thumbnailer\" -s %s %i %o\n"));
  EXPECT_TRUE(Text.contains(
      "\nMimeType=application/x-velmino-project;application/x-velmino-template;application/x-velmino-collage-template;\n"));
  EXPECT_EQ(thumbnailerExec("/usr/bin/velmino-thumbnailer"), "/usr/bin/velmino-thumbnailer -s %s %i %o");
}

}  // namespace
}  // namespace velmino::test
