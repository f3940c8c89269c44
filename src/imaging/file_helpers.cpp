/*
 * Splits file names at their last separator and builds folder paths ending in "/".
 * PrivateTempFolder creates a per-user parent folder and a program folder inside it under the
 * system temporary folder, and checks each one with POSIX calls through ensurePrivateFolder before
 * returning the path.
 */
#include "imaging/file_helpers.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes the rightmost of the three separators, or -1 when none occurs, so that Separator + 1 then
// starts at 0.
int lastSeparator(const QString& Path) {
  return std::max({Path.lastIndexOf('/'), Path.lastIndexOf('\\'), Path.lastIndexOf(':')});
}

// Creates Path with mode 0700 when missing; true when it is a real folder (not a link) owned by this
// user and closed to everybody else.
bool ensurePrivateFolder(const QString& Path) {
  const QByteArray Native = QFile::encodeName(Path);
  if (::mkdir(Native.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat Info {};
  // An entry that mkdir found already existing is judged here; lstat does not follow links, so a
  // symbolic link fails S_ISDIR.
  if (::lstat(Native.constData(), &Info) != 0) return false;
  if (!S_ISDIR(Info.st_mode) || Info.st_uid != ::getuid()) return false;
  if ((Info.st_mode & 0077) != 0 && ::chmod(Native.constData(), 0700) != 0) return false;
  return true;
}

}  // namespace

QString FileNameWithoutExt(const QString& Path) {
  const int Separator = lastSeparator(Path);
  QString Name = Path.mid(Separator + 1);
  const int Dot = Name.lastIndexOf('.');
  // For "a/b.tar.gz" the name is "b.tar"; for ".profile" the dot is at 0 and the result is empty.
  if (Dot >= 0) Name.truncate(Dot);
  return Name;
}

QString IncludeBackslash(const QString& Path) {
  return Path.endsWith('/') ? Path : Path + '/';
}

QString TempFolder() { return IncludeBackslash(QDir::tempPath()); }

QString PrivateTempFolder(const QString& Company, const QString& Program) {
  const QString Parent = TempFolder() + Company + '-' + QString::number(::getuid());
  const QString Folder = Parent + '/' + Program;
  if (!ensurePrivateFolder(Parent) || !ensurePrivateFolder(Folder)) return {};
  return IncludeBackslash(Folder);
}
