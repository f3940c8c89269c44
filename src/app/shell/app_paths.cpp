/*
 * Resolves the program's folders: the program folder is picked by where the content archive lies,
 * the work folder is built from the user's data home, and defaultAppPaths joins both with the
 * executable's folder, each ending in "/".
 */
#include "app/shell/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "dialogs/common/app_constants.h"

namespace velmino {

QString AppPaths::contentArchive() const { return ProgramFolder + kContentArchive; }
QString AppPaths::helpFile() const { return ProgramFolder + kHelpFile; }

QString dataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

QString workFolderIn(const QString& DataHome) { return DataHome + '/' + kCompanyName + '/' + kProgramName + '/'; }

QString programFolderFor(const QString& ExecutableFolder) {
  const QString Installed = QDir::cleanPath(ExecutableFolder + QStringLiteral("../share/velmino")) + '/';
  const bool Beside = QFileInfo::exists(ExecutableFolder + kContentArchive);
  // The archive beside the executable wins. With the archive in both places, or in neither,
  // ExecutableFolder is returned.
  return !Beside && QFileInfo::exists(Installed + kContentArchive) ? Installed : ExecutableFolder;
}

AppPaths defaultAppPaths() {
  const QString Executable = QCoreApplication::applicationDirPath() + '/';
  return {programFolderFor(Executable), workFolderIn(dataHome()), Executable};
}

}  // namespace velmino
