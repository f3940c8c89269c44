// velmino-render: renders the sheets of a Velmino card to image files, without a display.
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "editing/bootstrap.h"
#include "check_job.h"
#include "merge_job.h"
#include "raster/parallel.h"
#include "render_job.h"

namespace {

void printLine(FILE* Stream, const QString& Line) { std::fprintf(Stream, "%s\n", Line.toLocal8Bit().constData()); }

// The signals that end a run early.
sigset_t endingSignals() {
  sigset_t Set;
  sigemptyset(&Set);
  for (int Signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&Set, Signal);
  return Set;
}

// The ending signals are blocked in every thread and taken by one watcher, which removes what the
// run has written and ends the process with the usual status of that signal. Before any other
// thread exists, so that all of them inherit the mask.
void watchEndingSignals() {
  const sigset_t Set = endingSignals();
  pthread_sigmask(SIG_BLOCK, &Set, nullptr);
  std::thread([Set] {
    int Signal = 0;
    if (sigwait(&Set, &Signal) != 0) return;
    removeRenderLeftovers();
    // The process ends at once, straight through the kernel: _exit may be wrapped (a leak checker
    // stops every thread there, and one of them may hold a lock it then waits for).
    syscall(SYS_exit_group, 128 + Signal);
  }).detach();
}

// Libraries report on standard error in their own words (libpng and libtiff directly, the image
// plug-ins through Qt's messages). The renderer speaks in one line of its own, and what matters
// reaches it as a failed read or draw: the standard error of the process goes to /dev/null, and the
// program writes to a copy of the original. Returns that copy.
FILE* silenceLibraries() {
  const int Own = ::dup(STDERR_FILENO);
  const int Null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  FILE* Stream = Own >= 0 ? ::fdopen(Own, "w") : nullptr;
  if (!Stream || Null < 0) return stderr;
  ::fcntl(Own, F_SETFD, FD_CLOEXEC);
  ::dup2(Null, STDERR_FILENO);
  ::close(Null);
  return Stream;
}

// Exit status of a merge that rendered some rows and skipped others.
constexpr int kRowsSkipped = 4;

void printMissing(FILE* Errors, const QString& Project, const QStringList& Missing) {
  for (const QString& Each : Missing) {
    printLine(Errors, QStringLiteral("velmino-render: warning: %1: cannot read the image %2").arg(Project, Each));
  }
}

int runMerge(const RenderOptions& Options, FILE* Errors) {
  const MergeResult Result = renderMerge(Options);
  printMissing(Errors, Options.Project, Result.Missing);
  for (const MergeSkippedRow& Row : Result.Skipped) {
    for (const MergeProblem& Problem : Row.Problems) {
      printLine(Errors, QStringLiteral("velmino-render: row %1: %2").arg(Row.Row).arg(Problem.text()));
    }
  }
  for (const QString& File : Result.Written) printLine(stdout, File);
  printLine(Errors, QStringLiteral("velmino-render: ") + mergeSummary(Result));
  if (!Result.Ok) return 1;
  return Result.Skipped.empty() ? 0 : kRowsSkipped;
}

}  // namespace

int main(int argc, char** argv) {
  watchEndingSignals();
  FILE* Errors = silenceLibraries();
  // Text needs fonts, which the offscreen platform provides without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  if (isCheckRequest(App.arguments().mid(1))) return runCheckCommand(App.arguments().mid(1), stdout, Errors);
  RenderOptions Options;
  QString Error;
  bool Help = false;
  if (!parseRenderArguments(App.arguments().mid(1), Options, Error, Help)) {
    if (Help) {
      std::fputs((renderUsage() + mergeUsage() + checkUsage()).toLocal8Bit().constData(), stdout);
      return 0;
    }
    printLine(Errors, QStringLiteral("velmino-render: ") + Error);
    return 2;
  }
  setParallelThreadCount(Options.Threads);
  VelminoSettings Settings;
  Settings.DataFolder = renderDataFolder(Options);
  bootstrapVelmino(Settings);
  if (!Options.Merge.isEmpty()) return runMerge(Options, Errors);
  const RenderResult Result = renderProject(Options);
  printMissing(Errors, Options.Project, Result.Missing);
  if (!Result.Ok) {
    printLine(Errors, QStringLiteral("velmino-render: ") + Result.Error);
    return 1;
  }
  for (const QString& File : Result.Written) printLine(stdout, File);
  return 0;
}
