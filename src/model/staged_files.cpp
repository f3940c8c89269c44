/*
 * Stages files under hidden per-process names and renames them into place together; the destructor
 * removes any hidden names still listed.
 */
#include "model/staged_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

TStagedFiles::~TStagedFiles() {
  for (const QString& Hidden : FHidden) QFile::remove(Hidden);
}

QString TStagedFiles::Stage(const QString& Final) {
  const QFileInfo Info(Final);
  const QString Hidden =
      Info.path() + QStringLiteral("/.velmino-%1-").arg(QCoreApplication::applicationPid()) + Info.fileName();
  FHidden << Hidden;
  FFinal << Final;
  return Hidden;
}

bool TStagedFiles::Commit(QString& Error) {
  for (int I = 0; I < FHidden.size(); ++I) {
    // The old file is removed first because QFile::rename does not overwrite. On failure, the
    // files already moved are removed, and the hidden names stay listed for the destructor to
    // remove.
    QFile::remove(FFinal[I]);
    if (QFile::rename(FHidden[I], FFinal[I])) continue;
    Error = QStringLiteral("cannot write the file %1").arg(FFinal[I]);
    for (int Done = 0; Done < I; ++Done) QFile::remove(FFinal[Done]);
    return false;
  }
  FHidden.clear();
  return true;
}
