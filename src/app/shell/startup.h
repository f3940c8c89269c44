// The program's entry sequence: document types registered with the desktop, the comma as decimal
// separator, the document from the command line, one instance per user, the process-wide set-up, the
// main window initialised (first run included) and shown, a recovery copy left by a crash offered
// back, the document opened.
#pragma once

#include <QStringList>
#include <memory>

#include "app/shell/app_paths.h"
#include "app/shell/recovery.h"

namespace velmino {

class SingleInstance;
class TWVelminoMain;
class UserDialogs;
class VelminoApplication;

struct StartupOptions {
  QStringList Arguments;  // the program first
  AppPaths Paths;
  QString InstanceName;    // the single-instance socket
  QString DataHome;        // where the document types are registered; empty: not registered
  bool ShowWindow = true;  // tests keep the window hidden
  int RecoveryIntervalMs = RecoveryKeeper::kDefaultIntervalMs;  // between recovery copies of unsaved work
};

// StartupOptions for this process and user.
StartupOptions defaultStartupOptions(const QStringList& Arguments);

enum class StartResult {
  HandedOver,  // another instance runs and got the document: end now
  Failed,      // the program cannot run (no content library): end now
  Running,     // the window is up: run the event loop
};

struct RunningProgram {
  RunningProgram();
  ~RunningProgram();
  std::unique_ptr<SingleInstance> Instance;
  std::unique_ptr<TWVelminoMain> Window;
  std::unique_ptr<RecoveryKeeper> Recovery;
};

StartResult startVelmino(const StartupOptions& Options, UserDialogs& Dialogs, RunningProgram& Program);

// Routes exceptions that escape event handlers to the window's error report.
void reportExceptionsTo(VelminoApplication& Application, TWVelminoMain& Window);

}  // namespace velmino
