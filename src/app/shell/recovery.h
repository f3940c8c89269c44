// Crash recovery. While the open project has unsaved changes, a copy of it is written to
// "<work folder>Recovery/" every couple of minutes: the project's data is taken on the window's thread
// in a moment and packed on a worker, so the window never waits for the disk. A normal close (saved or
// discarded) removes the copy; one found at the next start was left by a crash and is offered back.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <future>

#include "model/project_snapshot.h"

class TGR32_CoreProject;

namespace velmino {

// The files of the recovery copy in a work folder.
struct RecoveryFiles {
  QString Project;  // "Recovery/Recovery.vpf": the copy, a project file
  QString Source;   // "Recovery/Source.txt": the file the project was opened from, empty when untitled

  bool exists() const;
  // The project's own file as it was when the copy was written; empty for an untitled project.
  QString sourcePath() const;
  void remove() const;
};

RecoveryFiles recoveryFilesIn(const QString& WorkFolder);

class RecoveryKeeper : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultIntervalMs = 2 * 60 * 1000;

  // Starts the timer. The project must outlive the keeper.
  RecoveryKeeper(TGR32_CoreProject& Project, const QString& WorkFolder, int IntervalMs = kDefaultIntervalMs,
                 QObject* Parent = nullptr);
  // Waits for a copy being written.
  ~RecoveryKeeper() override;

  // What the timer does: a project with unsaved changes gets a copy, written on a worker unless one
  // is being written already or nothing changed since the last one; a saved project needs none.
  void update();
  // Removes the copy, after the one being written if any (a normal close).
  void discard();
  // Waits for a copy being written; true when the last one written succeeded.
  bool wait();
  bool writing() const;
  const RecoveryFiles& files() const { return FFiles; }

 private:
  TGR32_CoreProject& FProject;
  RecoveryFiles FFiles;
  QTimer FTimer;
  // The copy being written, on a thread of its own that ends with it: libraries that keep state per
  // thread (the zip writer's random names) then free it, which a pooled thread would keep for good.
  std::future<bool> FWriting;
  bool FLastSucceeded = false;
  ProjectSnapshot FLastWritten;
};

}  // namespace velmino
