/*
 * Exercises the vyx folder and file helpers and the load/save property defaults against real
 * temporary folders. Each test builds its tree with createFolder and writeFile, then checks return
 * values and what is on disk afterwards. The writeFileAtomically tests share one rule: a failed
 * write leaves the previous file byte for byte, and where the folder is listed, no leftover file
 * beside it.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "storage/folders.h"
#include "storage/load_save_property.h"
#include "test_support.h"

using velmino::test::readFile;
using velmino::test::writeFile;

TEST(Folders, CreateListAndDelete) {
  QTemporaryDir dir;
  const QString root = dir.filePath(QStringLiteral("Work"));
  EXPECT_FALSE(vyx::existFolder(root));
  // createFolder makes missing parents and succeeds again on a folder that already exists. An
  // empty path fails for both createFolder and existFolder.
  ASSERT_TRUE(vyx::createFolder(root + QStringLiteral("/b/inner")));
  ASSERT_TRUE(vyx::createFolder(root + QStringLiteral("/a")));
  EXPECT_TRUE(vyx::createFolder(root + QStringLiteral("/a")));  // already there
  ASSERT_TRUE(vyx::createFolder(root + QStringLiteral("/Фото")));
  ASSERT_TRUE(writeFile(root + QStringLiteral("/z.son"), "z"));
  ASSERT_TRUE(writeFile(root + QStringLiteral("/.hidden"), "h"));
  ASSERT_TRUE(writeFile(root + QStringLiteral("/B.txt"), "b"));

  QStringList names;
  // getFolders accepts a trailing slash, and hidden files are included. Folders and files are
  // listed separately, and both orders are checked exactly.
  ASSERT_TRUE(vyx::getFolders(root + '/', names));
  EXPECT_EQ(names, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Фото")}));
  ASSERT_TRUE(vyx::getFiles(root, names));
  EXPECT_EQ(names, QStringList({QStringLiteral(".hidden"), QStringLiteral("B.txt"), QStringLiteral("z.son")}));
  // On failure getFiles clears names rather than leaving the previous listing. Giving getFolders a
  // file path fails.
  EXPECT_FALSE(vyx::getFiles(root + QStringLiteral("/missing"), names));
  EXPECT_TRUE(names.isEmpty());
  EXPECT_FALSE(vyx::getFolders(root + QStringLiteral("/z.son"), names));

  // deleteFile refuses a folder and a file already gone. existFolder is false for a plain file.
  EXPECT_FALSE(vyx::deleteFile(root + QStringLiteral("/a")));  // a folder is not a file
  EXPECT_TRUE(vyx::deleteFile(root + QStringLiteral("/z.son")));
  EXPECT_FALSE(vyx::deleteFile(root + QStringLiteral("/z.son")));
  EXPECT_FALSE(vyx::existFolder(root + QStringLiteral("/B.txt")));

  // deleteFolder removes a non-empty tree and fails once nothing is left.
  EXPECT_TRUE(vyx::deleteFolder(root));
  EXPECT_FALSE(vyx::existFolder(root));
  EXPECT_FALSE(vyx::deleteFolder(root));
  EXPECT_FALSE(vyx::existFolder(QString()));
  EXPECT_FALSE(vyx::createFolder(QString()));
}

TEST(Folders, DeleteFolderRemovesLinksWithoutFollowingThem) {
  QTemporaryDir dir;
  const QString keep = dir.filePath(QStringLiteral("keep"));
  ASSERT_TRUE(writeFile(keep + QStringLiteral("/precious.txt"), "p"));
  const QString doomed = dir.filePath(QStringLiteral("doomed"));
  ASSERT_TRUE(vyx::createFolder(doomed));
  // doomed holds a symlink to keep. deleteFolder refuses the link itself as a folder, and removing
  // doomed must drop only the link so the file behind it survives.
  ASSERT_TRUE(QFile::link(keep, doomed + QStringLiteral("/link")));
  EXPECT_FALSE(vyx::deleteFolder(doomed + QStringLiteral("/link")));
  EXPECT_TRUE(vyx::deleteFolder(doomed));
  EXPECT_EQ(readFile(keep + QStringLiteral("/precious.txt")), "p");
}

TEST(Folders, AtomicWriteReplacesOrKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Env.son"));
  ASSERT_TRUE(vyx::writeFileAtomically(path, "first"));
  ASSERT_TRUE(vyx::writeFileAtomically(path, "second"));
  EXPECT_EQ(readFile(path), "second");
  // A folder at the target path and a missing parent folder both fail. The final listing shows
  // that neither these nor the successful replace left a temporary file behind.
  EXPECT_FALSE(vyx::writeFileAtomically(dir.path(), "not over a folder"));
  EXPECT_FALSE(vyx::writeFileAtomically(dir.filePath(QStringLiteral("no/such/folder/x")), "x"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Env.son")});
}

TEST(Folders, AtomicWriteIntoReadOnlyFolderKeepsTheOldFile) {
  // Root bypasses the folder permission removed below, so the write would succeed and the test
  // would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Env.son"));
  ASSERT_TRUE(vyx::writeFileAtomically(path, "old"));
  // With only owner read and execute, the existing file stays readable, but no new entry can be
  // created in the folder.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  EXPECT_FALSE(vyx::writeFileAtomically(path, "new"));
  // Write permission is restored before the check so QTemporaryDir can still remove the folder.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(readFile(path), "old");
}

// A full disk (here: a cap on the size of the files this process writes) fails the write even when
// only the last flush fails; the old file stays whole.
TEST(Folders, AtomicWriteThatRunsOutOfSpaceKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Preset.son"));
  ASSERT_TRUE(vyx::writeFileAtomically(path, "old"));
  // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
  // turns the overflow into a failed write instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit capped = previous;
  // A 16-byte cap keeps the 3-byte old file valid while the 100-byte replacement cannot fit.
  capped.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &capped);
  const bool written = vyx::writeFileAtomically(path, QByteArray(100, 'n'));
  // Limit and handler are restored before any assertion, so the rest of the test binary runs
  // uncapped.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(readFile(path), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Preset.son")});
}

// Both property structs start with every path and image name empty. On the save struct,
// IncludeData and ReplaceToBlank start off, and GenerationName and OnlyName start on.
TEST(LoadSaveProperty, Defaults) {
  const TGR32_LoadProperty load;
  for (const QString* text : {&load.DataFolder, &load.WorkFolder, &load.BlankImageName, &load.DrawBlankImageName}) {
    EXPECT_TRUE(text->isEmpty());
  }
  const TGR32_SaveProperty save;
  for (const QString* text : {&save.DataFolder, &save.WorkFolder, &save.BlankImageName, &save.DrawBlankImageName}) {
    EXPECT_TRUE(text->isEmpty());
  }
  EXPECT_FALSE(save.IncludeData);
  EXPECT_FALSE(save.ReplaceToBlank);
  EXPECT_TRUE(save.GenerationName);
  EXPECT_TRUE(save.OnlyName);
}
