/*
 * Captures a project's tag tree and used-file list, then packs them into an archive.
 * TakeProjectSnapshot serialises the root tag and keeps the (source, archive name) pairs after the
 * first one. WriteProjectSnapshot stages the serialised tree as a side file beside the target and
 * puts it first under "Project.son", so PackProjectFiles packs it before the snapshot's files. The
 * side file is removed when WriteProjectSnapshot returns, whether packing succeeded or not.
 */
#include "model/project_snapshot.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "history/history.h"
#include "model/project.h"
#include "storage/archive.h"
#include "storage/folders.h"
#include "storage/son.h"

namespace {

const QString kProjectSon = QStringLiteral("Project.son");

// "Project.son" beside the archive while it is packed; removed however packing ends.
class StagedSon {
 public:
  // The side file is the archive path with ".son" appended, so "a.prj" stages "a.prj.son";
  // written() reports whether the atomic write succeeded.
  StagedSon(const QString& ArchivePath, const QByteArray& Bytes) : FPath(ArchivePath + QStringLiteral(".son")) {
    FWritten = vyx::writeFileAtomically(FPath, Bytes);
  }
  // Runs on every exit from WriteProjectSnapshot, including a failed write.
  ~StagedSon() { QFile::remove(FPath); }
  StagedSon(const StagedSon&) = delete;
  StagedSon& operator=(const StagedSon&) = delete;

  bool written() const { return FWritten; }
  const QString& path() const { return FPath; }

 private:
  QString FPath;
  bool FWritten = false;
};

}  // namespace

ProjectSnapshot TakeProjectSnapshot(TGR32_CoreProject& Project) {
  // History stays paused until the function returns, after the returned bytes have been built.
  const HistoryPause Pause(&Project.History());
  vyx::SonDocument Doc;
  Doc.root().setName(Project.ClassName());
  Project.SaveSonTags(&Doc.root());
  QStringList Files;
  Project.GetUsesFile(Files);
  // The first pair is the project's own "Project.son" in its temporary folder: the snapshot has its own.
  return {Doc.toBytes(), Files.mid(2)};
}

bool PackProjectFiles(const QStringList& Files, const QString& Path, QString& Error) {
  vyx::Archive Archive;
  QSet<QString> Names;  // a file listed twice is packed once
  // Walks the list in pairs; a trailing odd entry is ignored, so five entries give two pairs. An
  // empty source skips its pair without claiming its name.
  for (int I = 0; I + 1 < Files.size(); I += 2) {
    if (Files[I].isEmpty() || Names.contains(Files[I + 1])) continue;
    Names.insert(Files[I + 1]);
    Archive.createFile(Files[I], Files[I + 1]);
  }
  if (Archive.compress(Path)) return true;
  Error = QStringLiteral("%1: %2").arg(Path, Archive.errorString());
  return false;
}

bool WriteProjectSnapshot(const ProjectSnapshot& Snapshot, const QString& Path, QString& Error) {
  const StagedSon Son(Path, Snapshot.ProjectSon);
  if (!Son.written()) {
    Error = QStringLiteral("%1: cannot write %2 beside it").arg(Path, kProjectSon);
    return false;
  }
  // The staged tree is listed first, so it wins over any snapshot pair that also uses the name
  // "Project.son".
  return PackProjectFiles(QStringList{Son.path(), kProjectSon} + Snapshot.Files, Path, Error);
}
