/*
 * Thin wrappers over Qt's file and folder classes that refuse an empty path, and treat symbolic
 * links to folders as links rather than folders when deleting. Atomic writes go through QSaveFile.
 * commitSaveFile flushes before committing, so a partly written file never replaces the target.
 */
#include "storage/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vyx {

namespace {

// names is cleared first, so a false result leaves it empty. Qt is asked for no order, and the
// list is then sorted with QStringList's default sort.
bool listEntries(const QString& folder, QDir::Filters kind, QStringList& names) {
  names.clear();
  if (!existFolder(folder)) return false;
  names = QDir(folder).entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
  names.sort();
  return true;
}

}  // namespace

bool existFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool createFolder(const QString& path) { return !path.isEmpty() && QDir().mkpath(path); }

bool deleteFolder(const QString& path) {
  const QFileInfo info(path);
  // A link to a folder is refused, so removeRecursively never empties the folder that the link
  // points to.
  if (path.isEmpty() || !info.isDir() || info.isSymLink()) return false;
  return QDir(path).removeRecursively();
}

bool getFolders(const QString& folder, QStringList& names) {
  return listEntries(folder, QDir::Dirs, names);
}

bool getFiles(const QString& folder, QStringList& names) {
  return listEntries(folder, QDir::Files, names);
}

bool deleteFile(const QString& path) {
  const QFileInfo info(path);
  // A real folder is refused, while a link to a folder is removed as a link.
  if (path.isEmpty() || (info.isDir() && !info.isSymLink())) return false;
  return QFile::remove(path);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // On a short write the temporary file is dropped and the target is never touched.
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return commitSaveFile(file);
}

bool commitSaveFile(QSaveFile& file) {
  if (!file.flush()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace vyx
