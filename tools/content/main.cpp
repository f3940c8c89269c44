// velmino-content --source CONTENT --out Data.cdf [--depfile FILE] [--reduced]
//   builds the content library from the sources in CONTENT and the Debian packages they name.
// velmino-content --contact-sheet KIND OUT.png [--data Data.cdf]
//   draws every thumbnail of one kind with its caption on one picture.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

#include "contact_sheet.h"
#include "content_build.h"
#include "editing/bootstrap.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: velmino-content --source CONTENT --out Data.cdf [--depfile FILE] [--reduced]\n"
               "       velmino-content --contact-sheet KIND OUT.png [--data Data.cdf]\n"
               "kinds: %s\n",
               qPrintable(contactSheetKinds().join(u' ')));
  return 2;
}

// The value after Flag, or Fallback when the flag is absent.
QString option(const QStringList& Arguments, const QString& Flag, const QString& Fallback = {}) {
  const qsizetype At = Arguments.indexOf(Flag);
  return At >= 0 && At + 1 < Arguments.size() ? Arguments[At + 1] : Fallback;
}

int build(const QStringList& Arguments) {
  ContentOptions Options;
  Options.SourceFolder = option(Arguments, "--source");
  Options.OutputFile = option(Arguments, "--out");
  Options.DepFile = option(Arguments, "--depfile");
  Options.Reduced = Arguments.contains("--reduced");
  if (Options.SourceFolder.isEmpty() || Options.OutputFile.isEmpty()) return usage();
  QElapsedTimer Timer;
  Timer.start();
  const ContentReport Report = buildContent(Options);
  for (const QString& Error : Report.Errors) std::fprintf(stderr, "velmino-content: %s\n", qPrintable(Error));
  if (!Report.Ok) return 1;
  std::printf("%s: %d files in %.1f s\n", qPrintable(Options.OutputFile), Report.Files, Timer.elapsed() / 1000.0);
  return 0;
}

int contactSheet(const QStringList& Arguments) {
  const qsizetype At = Arguments.indexOf("--contact-sheet");
  if (At + 2 >= Arguments.size()) return usage();
  QString Error;
  if (!drawContactSheet(option(Arguments, "--data", QStringLiteral(VELMINO_DATA_FILE)), Arguments[At + 1], Arguments[At + 2], Error)) {
    std::fprintf(stderr, "velmino-content: %s\n", qPrintable(Error));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  bootstrapVelmino();
  const QStringList Arguments = App.arguments();
  return Arguments.contains("--contact-sheet") ? contactSheet(Arguments) : build(Arguments);
}
