/*
 * Writes and removes the crash-recovery copy. On each tick, update snapshots the project on the
 * calling thread and hands the snapshot and the project's own path to writeCopy on a std::async
 * thread; the future's result tells whether the write succeeded. FLastWritten holds the last
 * snapshot handed over, so an unchanged project is not written again. wait and discard join a
 * pending write before the next write or a removal.
 */
#include "app/shell/recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>

#include "model/page_collection.h"
#include "model/project.h"
#include "model/registry.h"
#include "storage/folders.h"

namespace velmino {

namespace {

bool sameSnapshot(const ProjectSnapshot& A, const ProjectSnapshot& B) {
  return A.ProjectSon == B.ProjectSon && A.Files == B.Files;
}

// The project's own file, or nothing for a project not yet saved under a name.
QString ownFile(const TGR32_CoreProject& Project) {
  return Project.Path() == untitledProjectName() ? QString() : Project.Path();
}

bool writeCopy(const RecoveryFiles& Files, const ProjectSnapshot& Snapshot, const QString& Source) {
  QString Error;
  // The folder is made first, and the project copy is written only once Source.txt has been
  // written.
  return QDir().mkpath(QFileInfo(Files.Project).absolutePath()) &&
         vyx::writeFileAtomically(Files.Source, Source.toUtf8()) && WriteProjectSnapshot(Snapshot, Files.Project, Error);
}

}  // namespace

bool RecoveryFiles::exists() const { return QFileInfo(Project).isFile(); }

QString RecoveryFiles::sourcePath() const {
  QFile File(Source);
  return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
}

void RecoveryFiles::remove() const {
  QFile::remove(Project);
  QFile::remove(Source);
}

RecoveryFiles recoveryFilesIn(const QString& WorkFolder) {
  const QString Folder = WorkFolder + QStringLiteral("Recovery/");
  return {Folder + QStringLiteral("Recovery.vpf"), Folder + QStringLiteral("Source.txt")};
}

RecoveryKeeper::RecoveryKeeper(TGR32_CoreProject& Project, const QString& WorkFolder, int IntervalMs, QObject* Parent)
    : QObject(Parent), FProject(Project), FFiles(recoveryFilesIn(WorkFolder)) {
  FTimer.setInterval(IntervalMs);
  connect(&FTimer, &QTimer::timeout, this, &RecoveryKeeper::update);
  FTimer.start();
}

RecoveryKeeper::~RecoveryKeeper() { wait(); }

void RecoveryKeeper::update() {
  // Half way through a load or an undo step (their progress lets timers run) the project is not
  // whole: the next tick takes it.
  if (writing() || FProject.UpdateCount() > 0) return;
  // writing() has just shown the previous write finished, so this wait only collects its result
  // and does not block.
  if (!wait()) FLastWritten = {};  // a copy that failed is written again
  if (FProject.Saved() || FProject.Pages().Count() == 0) {
    discard();
    return;
  }
  ProjectSnapshot Snapshot = TakeProjectSnapshot(FProject);
  // A matching snapshot is written again when the copy has gone from disk.
  if (sameSnapshot(Snapshot, FLastWritten) && FFiles.exists()) return;
  FLastWritten = Snapshot;
  // std::async copies FFiles and moves the snapshot into its own arguments, so the worker touches
  // neither the keeper's members nor the project.
  FWriting = std::async(std::launch::async, writeCopy, FFiles, std::move(Snapshot), ownFile(FProject));
}

void RecoveryKeeper::discard() {
  wait();
  FLastWritten = {};
  FFiles.remove();
}

bool RecoveryKeeper::writing() const {
  // No write started, or one already finished, counts as not writing.
  return FWriting.valid() && FWriting.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool RecoveryKeeper::wait() {
  // get empties the future, so later calls return the stored FLastSucceeded without waiting.
  if (FWriting.valid()) FLastSucceeded = FWriting.get();
  return FLastSucceeded;
}

}  // namespace velmino
