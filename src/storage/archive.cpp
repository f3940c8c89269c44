/*
 * Packs a list of files on disk into a zip file with libzip, and unpacks a zip file into a folder.
 * Packing checks every entry name and source before opening the output, then adds each file,
 * optionally stored rather than deflated and with a fixed time. Unpacking runs in two passes
 * through Unpacker. First, plan stats every entry and refuses links, names that are absolute,
 * climb out or lie too deep, and a declared total above the limit. Only then does unpack create
 * folders and stream each file through a temporary file renamed into place. Unpacker writes
 * failures straight into the Archive's error string, and its byte counter spans all entries
 * against one limit.
 */
#include "storage/archive.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "storage/folders.h"

namespace vyx {

namespace {

// zip_discard closes the archive without writing anything, so a handle dropped on any failure
// leaves no output; compress releases it after a successful zip_close.
struct ZipCloser {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileCloser>;

// The size of each zip_fread in copyInto; the buffer lives on the stack.
constexpr qint64 kChunkSize = 64 * 1024;

// Splits an entry name into folder parts; false for names that are absolute or climb with "..".
// Backslashes count as separators, empty and "." parts are dropped.
bool relativeParts(const QString& name, QStringList& parts) {
  QString path = name;
  path.replace(u'\\', u'/');
  // A drive prefix such as "C:x" counts as absolute even without a leading slash.
  const bool hasDrive = path.size() >= 2 && path[1] == u':' && path[0].isLetter();
  if (path.startsWith(u'/') || hasDrive) return false;
  parts.clear();
  // Example: "a/./b//c" gives a, b, c; "a/../b" is refused at the ".." even though it would stay
  // inside; an empty name gives no parts and true.
  for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
    if (part == QLatin1String("..")) return false;
    if (part != QLatin1String(".")) parts << part;
  }
  return true;
}

bool isCompressedPicture(const QString& name) {
  for (const char* extension : {".jpg", ".jpeg", ".png", ".gif"}) {
    if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive)) return true;
  }
  return false;
}

bool isDirectoryName(const QString& name) { return name.endsWith(u'/') || name.endsWith(u'\\'); }

bool isSymlinkEntry(zip_t* zip, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  // When the attributes cannot be read the entry is treated as a link, so plan refuses it.
  if (zip_file_get_external_attributes(zip, index, 0, &opsys, &attributes) != 0) return true;
  // For entries made on Unix the upper 16 bits hold the st_mode; entries from other systems never
  // count as links here.
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Writes a valid archive with no entries (libzip removes the file instead of writing one).
bool writeEmptyArchive(const QString& archivePath) {
  // The 22-byte end-of-central-directory record: its signature followed by zeros for every count,
  // size, offset and comment length.
  QByteArray endRecord("PK\x05\x06", 4);
  endRecord.append(18, '\0');
  return writeFileAtomically(archivePath, endRecord);
}

struct PlannedEntry {
  zip_uint64_t index = 0;
  QString name;
  QStringList parts;
  bool folder = false;
  qint64 size = 0;  // as the archive declares it
};

// Rounds up to whole mebibytes: 1 byte gives 1, 1048576 gives 1, 1048577 gives 2.
QString sizeInMb(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

// The total that unpacking may write into target: the archive's limit, and at most half the free space.
qint64 unpackLimit(const QString& target, const Archive& archive) {
  const qint64 free = archive.freeSpace ? archive.freeSpace(target) : QStorageInfo(target).bytesAvailable();
  // Example: 10 GiB free gives 5 GiB, capped at the default 2 GiB; a negative (unknown) figure
  // leaves only maxUnpackedSize.
  return free >= 0 ? std::min(archive.maxUnpackedSize, free / 2) : archive.maxUnpackedSize;
}

class Unpacker {
 public:
  Unpacker(zip_t* zip, const QString& target, const Archive& archive, QString& error)
      : zip_(zip), target_(target), archive_(archive), error_(error) {}

  bool plan();
  bool unpack();

 private:
  bool poll() const;
  bool fail(const QString& error) const;
  bool planEntry(zip_uint64_t index, qint64& declared);
  bool ensureFolder(const QStringList& parts, qsizetype count, QByteArray& folder) const;
  bool extract(const PlannedEntry& entry);
  bool copyInto(const PlannedEntry& entry, int fd);

  zip_t* zip_;
  QString target_;
  // Shared with the Archive, so fail writes straight into the Archive's error string.
  const Archive& archive_;
  QString& error_;
  std::vector<PlannedEntry> planned_;
  // written_ counts the bytes actually inflated across all entries; copyInto checks it against
  // limit_ after every chunk.
  qint64 limit_ = 0;
  qint64 written_ = 0;
};

bool Unpacker::fail(const QString& error) const {
  error_ = error;
  return false;
}

// Without a progress callback unpacking never cancels; a false return records "cancelled" and
// stops.
bool Unpacker::poll() const { return !archive_.progress || archive_.progress() || fail(QStringLiteral("cancelled")); }

// Checks every entry before anything is written.
bool Unpacker::plan() {
  const zip_int64_t count = zip_get_num_entries(zip_, 0);
  if (count < 0) return fail(QStringLiteral("unreadable archive"));
  // Refused from the count alone, before any entry is statted.
  if (count > Archive::maxEntries) {
    return fail(QStringLiteral("the archive holds more than %1 files").arg(Archive::maxEntries));
  }
  // Created before unpackLimit so that the free space is measured for the target folder itself.
  createFolder(target_);
  limit_ = unpackLimit(target_, archive_);
  qint64 declared = 0;
  for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
    if (!planEntry(i, declared)) return false;
  }
  return true;
}

bool Unpacker::planEntry(zip_uint64_t index, qint64& declared) {
  zip_stat_t stat;
  if (zip_stat_index(zip_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
    return fail(QStringLiteral("unreadable archive"));
  }
  PlannedEntry entry;
  entry.index = index;
  entry.name = QString::fromUtf8(stat.name);
  if (isSymlinkEntry(zip_, index)) return fail(QStringLiteral("%1 is a link").arg(entry.name));
  if (!relativeParts(entry.name, entry.parts)) {
    return fail(QStringLiteral("%1 points outside the archive's folder").arg(entry.name));
  }
  if (entry.parts.size() > Archive::maxNameDepth) {
    return fail(QStringLiteral("%1 lies more than %2 folders deep").arg(entry.name).arg(Archive::maxNameDepth));
  }
  entry.folder = isDirectoryName(entry.name);
  if (entry.parts.isEmpty() && !entry.folder) return fail(QStringLiteral("an entry without a name"));
  // A declared size is clamped to limit_ + 1, so a huge value still exceeds the limit without
  // overflowing qint64. An entry with no declared size counts as 0, and copyInto then rejects any
  // byte it inflates.
  entry.size = (stat.valid & ZIP_STAT_SIZE) ? qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(limit_) + 1)) : 0;
  // Comparing against the remaining room instead of adding declared + size keeps the sum from
  // overflowing; e.g. limit 100, declared 90 and size 20 fail.
  if (entry.size > limit_ - declared) {
    return fail(QStringLiteral("the files would take more than %1 MB").arg(sizeInMb(limit_)));
  }
  declared += entry.size;
  planned_.push_back(entry);
  return true;
}

bool Unpacker::unpack() {
  if (!createFolder(target_)) return fail(QStringLiteral("cannot create the folder %1").arg(target_));
  for (const PlannedEntry& entry : planned_) {
    if (!poll()) return false;
    QByteArray folder;
    // Folder entries create every part; file entries create only their parent folders, inside
    // extract.
    if (entry.folder ? !ensureFolder(entry.parts, entry.parts.size(), folder) : !extract(entry)) {
      // Failing system calls return false without calling fail and leave error_ empty, so errno
      // describes them.
      if (error_.isEmpty())
        error_ = QStringLiteral("cannot write %1: %2").arg(entry.name, QString::fromLocal8Bit(std::strerror(errno)));
      return false;
    }
  }
  return true;
}

// Creates target/parts[0..count) one level at a time, refusing any level that is a link or a file.
bool Unpacker::ensureFolder(const QStringList& parts, qsizetype count, QByteArray& folder) const {
  // decompress cleaned target_, so appending "/" and a part gives no doubled separators.
  folder = QFile::encodeName(target_);
  for (qsizetype i = 0; i < count; ++i) {
    folder += '/';
    folder += QFile::encodeName(parts[i]);
    struct stat info;
    // lstat does not follow links, so a link at any level below target_, even one to a folder, is
    // refused rather than traversed.
    if (::lstat(folder.constData(), &info) != 0) {
      if (::mkdir(folder.constData(), 0777) != 0) return false;
    } else if (!S_ISDIR(info.st_mode)) {
      return false;
    }
  }
  return true;
}

// Writes one entry to a fresh temporary file beside its final name and renames it into place, so an
// existing link at that name is replaced rather than followed.
bool Unpacker::extract(const PlannedEntry& entry) {
  QByteArray folder;
  // Only the parent folders: the count is one less than the number of parts.
  if (!ensureFolder(entry.parts, entry.parts.size() - 1, folder)) return false;
  const QByteArray finalPath = folder + '/' + QFile::encodeName(entry.parts.last());
  struct stat info;
  // A folder already at the final name is refused before any data is written.
  if (::lstat(finalPath.constData(), &info) == 0 && S_ISDIR(info.st_mode)) return false;
  QByteArray tempPath = folder + "/.unpack-XXXXXX";
  // mkostemp replaces the X's in tempPath in place and creates the file exclusively.
  const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // mkostemp creates the file with mode 0600; fchmod widens it to 0644 before it appears under its
  // final name.
  bool ok = copyInto(entry, fd) && ::fchmod(fd, 0644) == 0;
  // close runs even after a failed copy, so the descriptor is never left open, and a failing close
  // also fails the entry.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tempPath.constData(), finalPath.constData()) == 0;
  // On any failure the temporary file is removed and a file already at the final name stays
  // untouched.
  if (!ok) ::unlink(tempPath.constData());
  return ok;
}

// Streams the entry in chunks, counting the bytes really produced against the entry's declared size
// and the limit of the whole.
bool Unpacker::copyInto(const PlannedEntry& entry, int fd) {
  ZipFileHandle file(zip_fopen_index(zip_, entry.index, 0));
  if (!file) return fail(QStringLiteral("%1: %2").arg(entry.name, QString::fromUtf8(zip_strerror(zip_))));
  std::array<char, kChunkSize> buffer;
  qint64 entryWritten = 0;
  for (;;) {
    const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
    if (read < 0) return fail(QStringLiteral("%1 is damaged").arg(entry.name));
    if (read == 0) break;
    entryWritten += read;
    written_ += read;
    // Both checks run before the chunk is written. For example, when an entry declares 100 bytes
    // and the first read yields 65536, it fails with none of that chunk on disk.
    if (entryWritten > entry.size)
      return fail(QStringLiteral("%1 is larger than the archive declares").arg(entry.name));
    if (written_ > limit_) return fail(QStringLiteral("the files would take more than %1 MB").arg(sizeInMb(limit_)));
    // write may take fewer bytes than asked; the loop continues from where it stopped.
    for (zip_int64_t done = 0; done < read;) {
      const ssize_t n = ::write(fd, buffer.data() + done, size_t(read - done));
      if (n <= 0) return false;
      done += n;
    }
    if (!poll()) return false;
  }
  // The handle is released first so the deleter does not close it a second time, and zip_fclose's
  // result, which can report a damaged entry, is checked.
  if (zip_fclose(file.release()) != 0) return fail(QStringLiteral("%1 is damaged").arg(entry.name));
  return true;
}

}  // namespace

Archive::Entry& Archive::createFile(const QString& sourcePath, const QString& name) {
  // No check for duplicate or invalid names here; compress validates them.
  entries_.push_back({sourcePath, name});
  return entries_.back();
}

bool Archive::applyEntrySettings(zip_t* zip, zip_uint64_t index, const QString& name) const {
  // A failure to switch the entry to storing fails the whole compress.
  if (storeCompressedPictures && isCompressedPicture(name) && zip_set_file_compression(zip, index, ZIP_CM_STORE, 0) != 0) {
    return false;
  }
  if (!entryTime.isValid()) return true;
  // A Unix st_mode in the upper 16 bits of the external attributes: a regular file with mode 0644.
  constexpr zip_uint32_t kPlainFile = (S_IFREG | 0644u) << 16;
  return zip_file_set_mtime(zip, index, time_t(entryTime.toSecsSinceEpoch()), 0) == 0 &&
         zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, kPlainFile) == 0;
}

namespace {

// libzip's message for the error code of zip_open.
QString openError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

}  // namespace

bool Archive::compress(const QString& archivePath) {
  error_.clear();
  if (archivePath.isEmpty()) return fail(QStringLiteral("no file name"));
  for (const Entry& entry : entries_) {
    QStringList parts;
    // All names and sources are checked before zip_open, so a rejected list leaves no file behind.
    if (!relativeParts(entry.name, parts) || parts.isEmpty() || isDirectoryName(entry.name)) {
      return fail(QStringLiteral("%1 is not a name inside an archive").arg(entry.name));
    }
    if (!QFileInfo(entry.sourcePath).isFile()) return fail(QStringLiteral("%1: no such file").arg(entry.sourcePath));
  }
  // libzip writes no file for an archive without entries, so an empty list goes through
  // writeEmptyArchive instead.
  if (entries_.empty()) {
    return writeEmptyArchive(archivePath) || fail(QStringLiteral("cannot write the file"));
  }
  // libzip writes into a temporary file beside the archive and renames it over only in zip_close.
  int error = 0;
  ZipHandle zip(zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  if (!zip) return fail(openError(error));
  for (const Entry& entry : entries_) {
    zip_source_t* source = zip_source_file(zip.get(), QFile::encodeName(entry.sourcePath).constData(), 0, -1);
    if (!source)
      return fail(QStringLiteral("%1: %2").arg(entry.sourcePath, QString::fromUtf8(zip_strerror(zip.get()))));
    const QByteArray name = entry.name.toUtf8();
    // ZIP_FL_OVERWRITE makes a repeated name replace the earlier entry, so the last source given
    // for a name wins.
    const zip_int64_t index = zip_file_add(zip.get(), name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // A source that zip_file_add rejects still belongs to the caller and is freed here; after a
      // successful add the archive owns it.
      zip_source_free(source);
      return fail(QStringLiteral("%1: %2").arg(entry.name, QString::fromUtf8(zip_strerror(zip.get()))));
    }
    if (!applyEntrySettings(zip.get(), zip_uint64_t(index), entry.name)) {
      return fail(QStringLiteral("%1: %2").arg(entry.name, QString::fromUtf8(zip_strerror(zip.get()))));
    }
  }
  // On failure the handle stays open, and the deleter discards it.
  if (zip_close(zip.get()) != 0) {
    return fail(QString::fromUtf8(zip_strerror(zip.get())));
  }
  // zip_close freed the handle on success, so it must not reach zip_discard.
  zip.release();
  return true;
}

bool Archive::decompress(const QString& archivePath, const QString& targetFolder) {
  error_.clear();
  if (targetFolder.isEmpty()) return fail(QStringLiteral("no folder to unpack into"));
  if (!QFileInfo(archivePath).isFile()) return fail(QStringLiteral("no such file"));
  int error = 0;
  // ZIP_CHECKCONS makes libzip check the archive's consistency when opening it, so an inconsistent
  // file is refused before planning.
  ZipHandle zip(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!zip) return fail(QStringLiteral("unreadable archive (%1)").arg(openError(error)));
  // cleanPath removes trailing slashes and "." parts, so ensureFolder can append "/" and a part
  // directly.
  Unpacker unpacker(zip.get(), QDir::cleanPath(targetFolder), *this, error_);
  // unpack runs only when plan accepted every entry, so a refused archive writes nothing beyond
  // the target folder itself.
  return unpacker.plan() && unpacker.unpack();
}

bool Archive::fail(const QString& error) {
  error_ = error;
  return false;
}

}  // namespace vyx
