#include "app/shell/app_paths.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "dialogs/common/app_constants.h"

namespace velmino {

QString AppPaths::contentArchive() const { return ProgramFolder + kContentArchive; }
QString AppPaths::helpFile() const { return ProgramFolder + kHelpFile; }

QString dataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

QString workFolderIn(const QString& DataHome) { return DataHome + '/' + kCompanyName + '/' + kProgramName + '/'; }

AppPaths defaultAppPaths() { return {QCoreApplication::applicationDirPath() + '/', workFolderIn(dataHome())}; }

}  // namespace velmino
