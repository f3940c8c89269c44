/*
 * Checks vyx::Archive, which packs files added with createFile into a zip with compress and
 * unpacks a zip into a folder with decompress. The cases cover byte-exact round trips with nested,
 * empty and non-ASCII names, identical output under a fixed entry time, keeping the previous
 * archive when compressing fails, and refusing climbing, absolute or linked entries and too deep
 * or too many names before anything is written. They also cover errorString messages, not writing
 * through existing links, broken input, cancelling through the progress callback, and the limits
 * set by maxUnpackedSize and freeSpace. writeRawZip builds hostile archives directly, and
 * filesBelow shows what an unpack left on disk.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "storage/archive.h"
#include "test_support.h"

using velmino::test::readFile;
using velmino::test::writeFile;
using vyx::Archive;

namespace {

// One entry for writeRawZip: raw name bytes, contents, and whether it is marked as a Unix symbolic
// link whose target is the data.
struct RawEntry {
  QByteArray name;
  QByteArray data;
  bool symlink = false;
};

// Builds a zip file directly with libzip, so the test controls names and attributes.
bool writeRawZip(const QString& path, const std::vector<RawEntry>& entries) {
  int error = 0;
  // ZIP_TRUNCATE replaces any file already at the path.
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  for (const RawEntry& entry : entries) {
    // The entries vector outlives zip_close, so the buffers need not be copied.
    zip_source_t* source = zip_source_buffer(zip, entry.data.constData(), entry.data.size(), 0);
    const zip_int64_t index = zip_file_add(zip, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // When adding fails, the source still belongs to the caller and is freed here; zip_discard
      // then drops the archive without writing it.
      zip_source_free(source);
      zip_discard(zip);
      return false;
    }
    if (entry.symlink) {
      // The upper 16 bits of the external attributes hold the Unix mode, and S_IFLNK marks the
      // entry as a symbolic link.
      zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
  }
  // The file is written only by zip_close, so a false result may leave nothing usable.
  return zip_close(zip) == 0;
}

// Every byte value from 0 to 255, repeated; allBytes(4) is 1024 bytes.
QByteArray allBytes(int repeat) {
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes.append(char(i));
  return bytes.repeated(repeat);
}

// Lists everything below folder, hidden entries included, as sorted relative paths. It descends
// into real folders but not through linked ones.
QStringList filesBelow(const QString& folder) {
  QStringList names;
  QDir dir(folder);
  for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    names << info.fileName();
    if (info.isDir() && !info.isSymLink()) {
      for (const QString& inner : filesBelow(info.filePath())) names << info.fileName() + '/' + inner;
    }
  }
  names.sort();
  return names;
}

// Each test gets its own temporary folder, removed with the fixture; path names a file inside it.
class ArchiveTest : public testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

}  // namespace

TEST_F(ArchiveTest, RoundTripRestoresEveryEntryByteForByteInSubFolders) {
  const struct {
    const char* name;
    QByteArray data;
  } files[] = {
      {"Project.son", QByteArray("<TGR32_VyxProjectView/>")},
      {"images/photo.jpg", allBytes(1000)},
      {"a/b/c/empty.bin", QByteArray()},
      {"Картинки/фото 1.png", allBytes(3)},
  };
  Archive archive;
  for (const auto& file : files) {
    // Sources are numbered src/0, src/1 and so on, so their names never match the entry names.
    const QString source = path(QStringLiteral("src/") + QString::number(archive.entries().size()));
    ASSERT_TRUE(writeFile(source, file.data));
    Archive::Entry& entry = archive.createFile(source, QString::fromUtf8(file.name));
    EXPECT_EQ(entry.sourcePath, source);
  }
  // Entries keep the order in which createFile added them.
  ASSERT_EQ(archive.entries().size(), std::size(files));
  EXPECT_EQ(archive.entries()[1].name, "images/photo.jpg");

  const QString zipPath = path(QStringLiteral("Project.vpf"));
  // A non-zip file already at the target path must be replaced.
  ASSERT_TRUE(writeFile(zipPath, "an older file that is not a zip"));
  ASSERT_TRUE(archive.compress(zipPath));

  Archive reader;
  int polls = 0;
  // This callback always answers true, so it only counts calls and never cancels.
  reader.progress = [&polls] { return ++polls > 0; };
  const QString target = path(QStringLiteral("out/nested"));
  // A stale file in the target must be overwritten by the archived one.
  ASSERT_TRUE(writeFile(target + QStringLiteral("/Project.son"), "stale content is replaced"));
  ASSERT_TRUE(reader.decompress(zipPath, target));
  for (const auto& file : files) {
    EXPECT_EQ(readFile(target + '/' + QString::fromUtf8(file.name)), file.data) << file.name;
  }
  // No leftover name containing .unpack may remain below the target after success.
  EXPECT_EQ(filesBelow(target).filter(QStringLiteral(".unpack")), QStringList());
  EXPECT_GT(polls, int(std::size(files)));  // per entry and per chunk of the large one
}

// With a fixed entry time the bytes depend on the entries alone, not on when their files were written;
// pictures are stored as they are and still unpack byte for byte.
TEST_F(ArchiveTest, FixedEntryTimeGivesTheSameBytesFromFilesWrittenAtOtherTimes) {
  const QByteArray picture = allBytes(40), text = QByteArray("<Gradient/>").repeated(50);
  QByteArray packed[2];
  for (int run = 0; run < 2; ++run) {
    const QString folder = path(QStringLiteral("run%1/").arg(run));
    ASSERT_TRUE(writeFile(folder + "a.jpg", picture));
    ASSERT_TRUE(writeFile(folder + "b.son", text));
    QFile touched(folder + "a.jpg");
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // The two runs differ in a.jpg's modification time and in b.son's permissions.
    ASSERT_TRUE(touched.setFileTime(QDateTime::fromSecsSinceEpoch(1000000 * (run + 1)), QFileDevice::FileModificationTime));
    touched.close();
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "b.son").constData(), run ? 0600 : 0664), 0);
    Archive archive;
    // Every entry carries this time instead of its file's own, so the bytes no longer depend on
    // when files were written.
    archive.entryTime = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    archive.storeCompressedPictures = true;
    archive.createFile(folder + "a.jpg", QStringLiteral("Gradient/a.jpg"));
    archive.createFile(folder + "b.son", QStringLiteral("Gradient/b.son"));
    ASSERT_TRUE(archive.compress(folder + "out.zip"));
    packed[run] = readFile(folder + "out.zip");
  }
  // Both runs must give byte-identical archives.
  EXPECT_EQ(packed[0], packed[1]);
  EXPECT_TRUE(packed[0].contains(picture));  // stored, not deflated
  // The repeated text is deflated, so its raw bytes do not appear in the archive.
  EXPECT_FALSE(packed[0].contains(text));
  ASSERT_TRUE(writeFile(path("same.zip"), packed[0]));
  // A stored picture and a deflated text file must both unpack to their original bytes.
  ASSERT_TRUE(Archive().decompress(path("same.zip"), path("unpacked")));
  EXPECT_EQ(readFile(path("unpacked/Gradient/a.jpg")), picture);
  EXPECT_EQ(readFile(path("unpacked/Gradient/b.son")), text);
}

TEST_F(ArchiveTest, EmptyArchiveIsAValidFile) {
  const QString zipPath = path(QStringLiteral("Empty.vtf"));
  // An archive with no entries still writes a file that decompress accepts, and the target stays
  // empty.
  ASSERT_TRUE(Archive().compress(zipPath));
  EXPECT_TRUE(QFileInfo(zipPath).isFile());
  EXPECT_TRUE(Archive().decompress(zipPath, path(QStringLiteral("out"))));
  EXPECT_TRUE(filesBelow(path(QStringLiteral("out"))).isEmpty());
}

TEST_F(ArchiveTest, FailedCompressKeepsTheOldArchive) {
  const QString zipPath = path(QStringLiteral("Old.vpf"));
  ASSERT_TRUE(writeFile(zipPath, "previous archive"));
  ASSERT_TRUE(writeFile(path(QStringLiteral("present.txt")), "here"));
  const struct {
    const char* what;
    QString source;
    QString name;
  } cases[] = {
      {"missing source", path(QStringLiteral("missing.txt")), QStringLiteral("missing.txt")},
      {"source is a folder", dir_.path(), QStringLiteral("folder")},
      {"climbing name", path(QStringLiteral("present.txt")), QStringLiteral("../present.txt")},
      {"absolute name", path(QStringLiteral("present.txt")), QStringLiteral("/present.txt")},
      {"empty name", path(QStringLiteral("present.txt")), QString()},
  };
  // Each case adds a good entry and then a bad one; compress must fail and leave the previous
  // archive's bytes untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Archive archive;
    archive.createFile(path(QStringLiteral("present.txt")), QStringLiteral("ok.txt"));
    archive.createFile(c.source, c.name);
    EXPECT_FALSE(archive.compress(zipPath));
    EXPECT_EQ(readFile(zipPath), "previous archive");
  }
  // Only Old.vpf and present.txt remain in the folder.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2);  // no temporary left behind
}

TEST_F(ArchiveTest, EvilArchivesAreRefusedBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    RawEntry evil;
  } cases[] = {
      {"parent", {"../escaped.txt", "x"}},
      {"absolute", {"/tmp/velmino-absolute-escape.txt", "x"}},
      {"climbing in the middle", {"a/../../escaped.txt", "x"}},
      {"backslash climbing", {"a\\..\\..\\escaped.txt", "x"}},
      {"drive letter", {"C:/escaped.txt", "x"}},
      {"symbolic link", {"link", "../", true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir work;
    const QString zipPath = work.filePath(QStringLiteral("evil.zip"));
    ASSERT_TRUE(writeRawZip(zipPath, {{"first.txt", "harmless"}, c.evil}));
    const QString target = work.filePath(QStringLiteral("deep/target"));
    EXPECT_FALSE(Archive().decompress(zipPath, target));
    // Nothing may appear in the target or at any place the bad name would reach.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/first.txt")));
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("escaped.txt"))));
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("deep/escaped.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/velmino-absolute-escape.txt")));
  }
}

TEST_F(ArchiveTest, RefusalsSayWhy) {
  const QString good = path(QStringLiteral("good.zip"));
  ASSERT_TRUE(writeRawZip(good, {{"a.txt", "text"}}));
  const QString evil = path(QStringLiteral("evil.zip"));
  ASSERT_TRUE(writeRawZip(evil, {{"../escaped.txt", "x"}}));
  const QString junk = path(QStringLiteral("junk.zip"));
  ASSERT_TRUE(writeFile(junk, "PK but not a zip"));
  const struct {
    QString archive;
    const char* reason;
  } cases[] = {
      {path(QStringLiteral("missing.zip")), "no such file"},
      {junk, "unreadable archive"},
      {evil, "../escaped.txt points outside"},
  };
  // Each refusal's errorString names its cause: a missing file, an unreadable zip, or the
  // offending entry name.
  for (const auto& c : cases) {
    Archive archive;
    EXPECT_FALSE(archive.decompress(c.archive, path(QStringLiteral("out"))));
    EXPECT_TRUE(archive.errorString().contains(QLatin1String(c.reason))) << archive.errorString().toStdString();
  }
  // A successful decompress leaves errorString empty, and a failed compress names the missing
  // source.
  Archive archive;
  EXPECT_TRUE(archive.decompress(good, path(QStringLiteral("out"))));
  EXPECT_TRUE(archive.errorString().isEmpty());
  archive.createFile(path(QStringLiteral("no-such-source.jpg")), QStringLiteral("image.jpg"));
  EXPECT_FALSE(archive.compress(path(QStringLiteral("packed.zip"))));
  EXPECT_TRUE(archive.errorString().contains(QStringLiteral("no-such-source.jpg")));
}

// Deep names cost a check per folder level per entry: 600 entries 2000 levels deep are refused from
// their names, before any folder is made.
TEST_F(ArchiveTest, DeepNamesAndHugeEntryCountsAreRefusedBeforeUnpacking) {
  QByteArray deep;
  // Each name repeats "d/" 2000 times, which makes a name 4000 bytes before the index.
  for (int level = 0; level < 2000; ++level) deep += "d/";
  std::vector<RawEntry> deepEntries;
  for (int i = 0; i < 600; ++i) deepEntries.push_back({deep + QByteArray::number(i), "x"});
  const QString deepZip = path(QStringLiteral("deep.zip"));
  ASSERT_TRUE(writeRawZip(deepZip, deepEntries));
  Archive archive;
  EXPECT_FALSE(archive.decompress(deepZip, path(QStringLiteral("deep"))));
  EXPECT_TRUE(archive.errorString().contains(QStringLiteral("folders deep")));
  EXPECT_TRUE(filesBelow(path(QStringLiteral("deep"))).isEmpty());

  QByteArray fits;
  // maxNameDepth - 1 folder levels plus the file name give a name exactly maxNameDepth parts deep,
  // which must be accepted.
  for (int level = 1; level < Archive::maxNameDepth; ++level) fits += "d/";
  const QString fitsZip = path(QStringLiteral("fits.zip"));
  ASSERT_TRUE(writeRawZip(fitsZip, {{fits + "file", "x"}}));
  EXPECT_TRUE(Archive().decompress(fitsZip, path(QStringLiteral("fits"))));

  std::vector<RawEntry> many;
  // maxEntries + 1 empty entries, one over the limit.
  for (int i = 0; i <= Archive::maxEntries; ++i) many.push_back({"f" + QByteArray::number(i), {}});
  const QString manyZip = path(QStringLiteral("many.zip"));
  ASSERT_TRUE(writeRawZip(manyZip, many));
  EXPECT_FALSE(archive.decompress(manyZip, path(QStringLiteral("many"))));
  EXPECT_TRUE(archive.errorString().contains(QStringLiteral("more than")));
  EXPECT_TRUE(filesBelow(path(QStringLiteral("many"))).isEmpty());
}

TEST_F(ArchiveTest, ExistingLinksInTheTargetAreNotWrittenThrough) {
  const QString outside = path(QStringLiteral("outside"));
  const QString target = path(QStringLiteral("target"));
  ASSERT_TRUE(writeFile(outside + QStringLiteral("/victim.txt"), "untouched"));
  ASSERT_TRUE(QDir().mkpath(target));
  // target/folderlink points at the outside folder, and target/filelink.txt points at the victim
  // file.
  ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("/folderlink")));
  ASSERT_TRUE(QFile::link(outside + QStringLiteral("/victim.txt"), target + QStringLiteral("/filelink.txt")));

  const QString throughFolder = path(QStringLiteral("folder.zip"));
  ASSERT_TRUE(writeRawZip(throughFolder, {{"folderlink/victim.txt", "overwritten"}}));
  // An entry that would be written through the linked folder is refused outright.
  EXPECT_FALSE(Archive().decompress(throughFolder, target));

  const QString overFile = path(QStringLiteral("file.zip"));
  ASSERT_TRUE(writeRawZip(overFile, {{"filelink.txt", "new content"}}));
  // An entry with the link's name replaces the link itself with a regular file, leaving the victim
  // untouched.
  EXPECT_TRUE(Archive().decompress(overFile, target));
  EXPECT_FALSE(QFileInfo(target + QStringLiteral("/filelink.txt")).isSymLink());
  EXPECT_EQ(readFile(target + QStringLiteral("/filelink.txt")), "new content");
  EXPECT_EQ(readFile(outside + QStringLiteral("/victim.txt")), "untouched");
}

TEST_F(ArchiveTest, BrokenOrMissingArchivesFail) {
  const QString good = path(QStringLiteral("good.zip"));
  ASSERT_TRUE(writeRawZip(good, {{"a.txt", allBytes(200)}, {"b.txt", "second"}}));
  const QByteArray bytes = readFile(good);
  const struct {
    const char* what;
    QByteArray data;
  } cases[] = {
      {"empty", QByteArray()},
      {"not a zip", QByteArray("PK but not really a zip file at all")},
      {"truncated at half", bytes.left(bytes.size() / 2)},
      {"truncated end record", bytes.left(bytes.size() - 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString broken = path(QStringLiteral("broken.zip"));
    ASSERT_TRUE(writeFile(broken, c.data));
    EXPECT_FALSE(Archive().decompress(broken, path(QStringLiteral("out"))));
  }
  EXPECT_FALSE(Archive().decompress(path(QStringLiteral("missing.zip")), path(QStringLiteral("out"))));
  // An empty target folder name is also refused.
  EXPECT_FALSE(Archive().decompress(good, QString()));
}

TEST_F(ArchiveTest, CancelledProgressStopsWithFalse) {
  const QString zipPath = path(QStringLiteral("big.zip"));
  ASSERT_TRUE(writeRawZip(zipPath, {{"first.bin", allBytes(2000)}, {"second.bin", "later"}}));
  for (int allowed : {0, 1, 2}) {
    SCOPED_TRACE(allowed);
    Archive archive;
    int polls = 0;
    // progress answers true for the first allowed calls and false after that. With allowed = 1,
    // the first call passes and the second cancels, so polls ends at 2.
    archive.progress = [&] { return polls++ < allowed; };
    const QString target = path(QStringLiteral("out") + QString::number(allowed));
    EXPECT_FALSE(archive.decompress(zipPath, target));
    EXPECT_EQ(polls, allowed + 1);  // never called again after cancelling
    // Cancelling before the end leaves second.bin unwritten.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/second.bin")));
  }
}

TEST_F(ArchiveTest, StopsPastTheSizeLimit) {
  const QString zipPath = path(QStringLiteral("large.zip"));
  // Two entries of 1024 bytes each, 2048 bytes in all.
  ASSERT_TRUE(writeRawZip(zipPath, {{"a.bin", allBytes(4)}, {"b.bin", allBytes(4)}}));
  Archive archive;
  // One byte under the 2048-byte total is refused with nothing left behind; exactly 2048 unpacks,
  // so the limit includes its own value.
  archive.maxUnpackedSize = 2 * 1024 - 1;
  EXPECT_FALSE(archive.decompress(zipPath, path(QStringLiteral("over"))));
  EXPECT_TRUE(filesBelow(path(QStringLiteral("over"))).isEmpty());
  archive.maxUnpackedSize = 2 * 1024;
  EXPECT_TRUE(archive.decompress(zipPath, path(QStringLiteral("exact"))));
}

// Half the free space caps the unpacking whatever maxUnpackedSize allows; an unknown figure leaves
// maxUnpackedSize alone. The figure is asked for the target folder itself.
TEST_F(ArchiveTest, StopsPastHalfTheFreeSpace) {
  const QString zipPath = path(QStringLiteral("large.zip"));
  ASSERT_TRUE(writeRawZip(zipPath, {{"a.bin", allBytes(4)}, {"b.bin", allBytes(4)}}));  // 2 KiB in all
  struct Case {
    qint64 free;
    bool unpacks;
  };
  // Half of 4094 is 2047, one byte short of 2048, so it fails; half of 4096 is exactly 2048 and
  // succeeds. -1 leaves the default maxUnpackedSize in charge, and 0 allows nothing.
  const Case cases[] = {{4 * 1024 - 2, false}, {4 * 1024, true}, {-1, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free);
    const QString target = path(QStringLiteral("out") + QString::number(c.free));
    Archive archive;
    QStringList asked;
    archive.freeSpace = [&](const QString& folder) {
      asked << folder;
      return c.free;
    };
    EXPECT_EQ(archive.decompress(zipPath, target), c.unpacks);
    // freeSpace is asked exactly once, and for the target folder itself.
    EXPECT_EQ(asked, QStringList{target});
    // A success leaves both files; a refusal leaves nothing.
    EXPECT_EQ(filesBelow(target).size(), c.unpacks ? 2 : 0);
    if (!c.unpacks) {
      EXPECT_TRUE(archive.errorString().startsWith(QStringLiteral("the files would take more than")));
    }
  }
}

TEST_F(ArchiveTest, CountsRealBytesWhenTheHeaderUnderstatesTheSize) {
  const QString zipPath = path(QStringLiteral("lying.zip"));
  ASSERT_TRUE(writeRawZip(zipPath, {{"zeros.bin", QByteArray(4 << 20, '\0')}}));
  // Patch the declared uncompressed size in the local and the central header down to 10 bytes.
  QByteArray bytes = readFile(zipPath);
  // Zip local file headers start with PK\3\4, and central directory headers start with PK\1\2.
  const qsizetype local = bytes.indexOf("PK\x03\x04");
  const qsizetype central = bytes.indexOf("PK\x01\x02");
  ASSERT_GE(local, 0);
  ASSERT_GT(central, local);
  const QByteArray ten("\x0a\0\0\0", 4);
  // The uncompressed size sits at offset 22 in the local header and at offset 24 in the central
  // header; both become 10, little-endian.
  bytes.replace(local + 22, 4, ten);
  bytes.replace(central + 24, 4, ten);
  ASSERT_TRUE(writeFile(zipPath, bytes));

  Archive archive;
  int polls = 0;
  archive.progress = [&polls] { return ++polls > 0; };
  EXPECT_FALSE(archive.decompress(zipPath, path(QStringLiteral("out"))));
  EXPECT_LE(polls, 2);  // stopped at the first chunk past the declared 10 bytes, not after 4 MiB
  EXPECT_TRUE(archive.errorString().contains(QStringLiteral("larger than the archive declares")))
      << archive.errorString().toStdString();
  // The refused entry leaves no partial file in the target.
  EXPECT_TRUE(filesBelow(path(QStringLiteral("out"))).isEmpty());
}
