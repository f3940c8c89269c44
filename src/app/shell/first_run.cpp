/*
 * Unpacks the content archive into the work folder on the first start, behind a progress window.
 */
#include "app/shell/first_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/shell/progress_window.h"
#include "dialogs/common/user_dialogs.h"
#include "storage/archive.h"

namespace velmino {

namespace {

bool unpackInPlace(const QString& Archive, const QString& WorkFolder) {
  const QString Target = QDir::cleanPath(WorkFolder);
  // The process id in the staging name keeps concurrent starts apart. A folder left under the same
  // name by an earlier run is cleared first.
  const QString Staging = Target + QStringLiteral(".unpacking-") + QString::number(QCoreApplication::applicationPid());
  QDir(Staging).removeRecursively();
  if (!QDir().mkpath(Staging)) return false;
  vyx::Archive Unpacker;
  // Events other than user input run while the archive unpacks, so the progress window repaints
  // and its timer moves the bar. Returning true lets the unpack go on.
  Unpacker.progress = [] {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
  };
  const bool Unpacked = QFileInfo(Archive).isFile() && Unpacker.decompress(Archive, Staging);
  if (Unpacked && QDir().rename(Staging, Target)) return true;
  QDir(Staging).removeRecursively();
  return false;
}

}  // namespace

bool installContent(const QString& Archive, const QString& WorkFolder, TWProgressBar& Progress, UserDialogs& Dialogs) {
  // Any existing folder counts as installed, so nothing is shown or unpacked.
  if (QFileInfo(QDir::cleanPath(WorkFolder)).isDir()) return true;
  Progress.Execute(QStringLiteral("Подготовка к первому запуску"), QStringLiteral("Эта процедура может занять несколько минут."));
  const bool Installed = unpackInPlace(Archive, WorkFolder);
  Progress.Finish();
  if (!Installed) {
    Dialogs.message(nullptr, QStringLiteral("Ошибка"),
                    QStringLiteral("Не возможно сделать подготовку к первому запуску. Обратитесь в тех. поддержку"));
  }
  return Installed;
}

}  // namespace velmino
