// A project as it stands, taken in a moment on the thread that edits it and written as a project file
// later on any thread: the recovery copy that the program keeps of unsaved work.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TGR32_CoreProject;

struct ProjectSnapshot {
  QByteArray ProjectSon;  // "Project.son" of the project
  QStringList Files;      // (source path, name in the archive) pairs of the files the pages use
  bool empty() const { return ProjectSon.isEmpty(); }
};

// The project's tag tree and the list of its files; the files themselves are read when the snapshot
// is written. Touches neither the project's state nor its history.
ProjectSnapshot TakeProjectSnapshot(TGR32_CoreProject& Project);

// Writes the snapshot as a project file that TGR32_CoreProject::Load opens. The file appears, or
// replaces the previous one, only when complete. False with the reason in Error (a file the pages
// use has gone meanwhile, the folder cannot be written).
bool WriteProjectSnapshot(const ProjectSnapshot& Snapshot, const QString& Path, QString& Error);

// Packs (source path, name in the archive) pairs into the project file Path, atomically; a name listed
// twice is packed once, from its first source. False with the reason in Error.
bool PackProjectFiles(const QStringList& Files, const QString& Path, QString& Error);
