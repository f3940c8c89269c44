/*
 * Tests a cache that keeps scaled copies of picture files in a folder on disk. Each test writes
 * source pictures into the temporary Home folder, and the fixture's cache lives in Home/cache with
 * a 96 × 96 bound. obtain makes or reuses a thumbnail, find only returns an entry already stored,
 * entryFile gives the entry's path, and prune deletes old entries. The entry path depends on the
 * picture's current file and on the cache's size, so a changed file or another bound maps to
 * another entry.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "library/thumbnail_cache.h"
#include "qstring_printer.h"
#include "test_support.h"

using velmino::test::writeFile;

namespace {

class ThumbnailCacheTest : public ::testing::Test {
 protected:
  // Writes a solid-colour picture whose format follows the file extension. The EXPECT lets the
  // path be returned even if saving failed, so the failure shows up in the test that uses it.
  QString save(const QString& Name, QSize Size, QColor Color) {
    QImage Image(Size, QImage::Format_ARGB32);
    Image.fill(Color);
    const QString Path = Home.filePath(Name);
    EXPECT_TRUE(Image.save(Path));
    return Path;
  }

  QTemporaryDir Home;
  // Its initializer can use Home because Home is declared first and so is already built.
  ThumbnailCache Cache{Home.filePath("cache"), QSize(96, 96)};
};

// The 400 × 200 photo is scaled by 96 / 400 = 0.24 to fit the 96 × 96 bound, giving 96 × 48 with
// its shape kept. find returns nothing until obtain has written the entry.
TEST_F(ThumbnailCacheTest, AThumbnailIsMadeOnceAndFoundAgainWhileTheFileIsUnchanged) {
  const QString Photo = save("photo.png", {400, 200}, Qt::red);
  EXPECT_TRUE(Cache.find(Photo).isNull());
  const QImage Made = Cache.obtain(Photo);
  ASSERT_EQ(Made.size(), QSize(96, 48));
  EXPECT_TRUE(QFileInfo::exists(Cache.entryFile(Photo)));
  const QImage Found = Cache.find(Photo);
  ASSERT_EQ(Found.size(), QSize(96, 48));
  EXPECT_EQ(QColor(Found.pixel(10, 10)), QColor(Qt::red));
  // Another cache object over the same folder (the next run) finds it as well.
  EXPECT_FALSE(ThumbnailCache(Home.filePath("cache"), QSize(96, 96)).find(Photo).isNull());
  // A thumbnail of another size is another entry.
  EXPECT_NE(ThumbnailCache(Home.filePath("cache"), QSize(64, 64)).entryFile(Photo), Cache.entryFile(Photo));
}

// The modification time is pushed 60 seconds ahead so the rewritten file differs in time as well
// as size, even if both saves fall within the same second.
TEST_F(ThumbnailCacheTest, AChangedFileNeverShowsItsOldThumbnail) {
  const QString Photo = save("photo.png", {100, 100}, Qt::red);
  ASSERT_FALSE(Cache.obtain(Photo).isNull());
  const QString Before = Cache.entryFile(Photo);
  // Same name, other content and size: a new entry.
  save("photo.png", {100, 50}, Qt::blue);
  QFile File(Photo);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite));
  ASSERT_TRUE(File.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  File.close();
  EXPECT_NE(Cache.entryFile(Photo), Before);
  EXPECT_TRUE(Cache.find(Photo).isNull());
  const QImage Fresh = Cache.obtain(Photo);
  EXPECT_EQ(QColor(Fresh.pixel(5, 5)), QColor(Qt::blue));
}

// A 20 × 30 icon already fits within 96 × 96 and is not enlarged. Overwriting its entry with junk
// makes find return nothing, and obtain builds a fresh entry instead of failing.
TEST_F(ThumbnailCacheTest, SmallPicturesKeepTheirSizeAndDamagedEntriesAreMadeAgain) {
  const QString Icon = save("icon.png", {20, 30}, Qt::green);
  EXPECT_EQ(Cache.obtain(Icon).size(), QSize(20, 30));
  ASSERT_TRUE(writeFile(Cache.entryFile(Icon), "garbage"));
  EXPECT_TRUE(Cache.find(Icon).isNull());
  EXPECT_EQ(Cache.obtain(Icon).size(), QSize(20, 30));
}

// The 20 × 10 drawing is rendered straight at 96 × 48, its shape kept. The blue sample comes from
// its middle, (48, 24).
TEST_F(ThumbnailCacheTest, DrawingsAreDrawnAtTheThumbnailSize) {
  const QString Drawing = Home.filePath("star.svg");
  ASSERT_TRUE(writeFile(Drawing, R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="#00f"/></svg>)"));
  const QImage Made = Cache.obtain(Drawing);
  EXPECT_EQ(Made.size(), QSize(96, 48));
  EXPECT_EQ(QColor(Made.pixel(48, 24)), QColor(Qt::blue));
}

// A damaged PNG, a text file and an empty file each give a null image and a message containing
// their path. A missing file has no entry path at all.
TEST_F(ThumbnailCacheTest, FilesThatAreNoPicturesGiveAReasonNamingThem) {
  const struct {
    QString Name;
    QByteArray Content;
  } Cases[] = {{"broken.png", "not a png"}, {"notes.txt", "text"}, {"empty.jpg", ""}};
  for (const auto& C : Cases) {
    const QString Path = Home.filePath(C.Name);
    ASSERT_TRUE(writeFile(Path, C.Content));
    QString Problem;
    EXPECT_TRUE(Cache.obtain(Path, &Problem).isNull()) << C.Name.toStdString();
    EXPECT_TRUE(Problem.contains(Path)) << Problem.toStdString();
  }
  QString Problem;
  EXPECT_TRUE(Cache.obtain(Home.filePath("missing.png"), &Problem).isNull());
  EXPECT_TRUE(Problem.contains("missing.png"));
  EXPECT_TRUE(Cache.entryFile(Home.filePath("missing.png")).isEmpty());
}

// Only the old entry's time is set 90 days back. A cutoff 60 days back catches just that entry, so
// prune reports 1, and the source pictures stay.
TEST_F(ThumbnailCacheTest, PruningRemovesOnlyEntriesWrittenBeforeTheDate) {
  const QString Old = save("old.png", {50, 50}, Qt::red);
  const QString Recent = save("recent.png", {50, 50}, Qt::blue);
  ASSERT_FALSE(Cache.obtain(Old).isNull());
  ASSERT_FALSE(Cache.obtain(Recent).isNull());
  QFile Entry(Cache.entryFile(Old));
  ASSERT_TRUE(Entry.open(QIODevice::ReadWrite));
  ASSERT_TRUE(Entry.setFileTime(QDateTime::currentDateTime().addDays(-90), QFileDevice::FileModificationTime));
  Entry.close();
  EXPECT_EQ(Cache.prune(QDateTime::currentDateTime().addDays(-60)), 1);
  EXPECT_TRUE(Cache.find(Old).isNull());
  EXPECT_FALSE(Cache.find(Recent).isNull());
  EXPECT_TRUE(QFileInfo::exists(Old));  // the pictures themselves are never touched
}

// A plain file stands where the cache folder's parent should be, so the folder cannot be made.
// obtain still returns a 96 × 96 thumbnail of the 200 × 200 photo, but nothing is stored for find
// to return.
TEST_F(ThumbnailCacheTest, AFolderThatCannotBeWrittenStillGivesThumbnails) {
  const QString Blocker = Home.filePath("blocker");
  ASSERT_TRUE(writeFile(Blocker, "a file where the cache folder should be"));
  ThumbnailCache Blocked(Blocker + "/cache", QSize(96, 96));
  const QString Photo = save("photo.png", {200, 200}, Qt::red);
  EXPECT_EQ(Blocked.obtain(Photo).size(), QSize(96, 96));
  EXPECT_TRUE(Blocked.find(Photo).isNull());
}

}  // namespace
