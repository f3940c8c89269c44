// Archives: a list of files packed into one zip file, and the safe unpacking of such a file.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <cstdint>
#include <vector>

struct zip;

namespace vyx {

class Archive {
 public:
  struct Entry {
    QString sourcePath;  // file on disk
    QString name;        // name inside the archive; "/" separates sub-folders
  };

  // Appends an entry and returns it.
  Entry& createFile(const QString& sourcePath, const QString& name);
  const std::vector<Entry>& entries() const { return entries_; }

  // Polled per entry and per chunk while decompressing; returning false cancels (the result is false).
  std::function<bool()> progress;
  // Unpacking stops (result false) once more than this many bytes would be written in total, or more
  // than half the space free in the target folder when unpacking starts.
  qint64 maxUnpackedSize = qint64(2) << 30;
  // The free bytes in a folder, negative when unknown; the file system's figure when not set (a test
  // sets a small one to see the cap without filling a disk).
  std::function<qint64(const QString& folder)> freeSpace;
  // Archives of more entries, or with names of more folder levels, are refused before unpacking.
  static constexpr int maxEntries = 10000;
  static constexpr int maxNameDepth = 32;
  // When valid, compress gives every entry this modification time and plain file attributes instead
  // of the source file's, so that the same entries in the same order always give the same bytes.
  QDateTime entryTime;
  // Stores pictures that are compressed already (JPEG, PNG, GIF) without deflating them again.
  bool storeCompressedPictures = false;

  // Writes all entries into one zip file; the file appears, or replaces the old one, only when
  // complete. False for a missing source file or an entry name that unpacking would refuse.
  bool compress(const QString& archivePath);
  // Writes every entry into the folder by name, creating sub-folders. The whole archive is refused
  // before anything is written when a name is absolute or climbs out of the folder, or when an entry
  // is a symbolic link. Existing links inside the folder are never written through. An entry that
  // inflates to more bytes than it declares stops the unpacking as soon as it does.
  bool decompress(const QString& archivePath, const QString& targetFolder);
  // Why the last compress or decompress failed, in words; empty after one that succeeded.
  const QString& errorString() const { return error_; }

 private:
  bool fail(const QString& error);
  bool applyEntrySettings(zip* zip, std::uint64_t index, const QString& name) const;

  std::vector<Entry> entries_;
  QString error_;
};

}  // namespace vyx
