// velmino-render: renders the sheets of a Velmino card to image files, without a display.
#include <QGuiApplication>
#include <cstdio>

#include "editing/bootstrap.h"
#include "render_job.h"

namespace {

void printLine(FILE* Stream, const QString& Line) { std::fprintf(Stream, "%s\n", Line.toLocal8Bit().constData()); }

}  // namespace

int main(int argc, char** argv) {
  // Text needs fonts, which the offscreen platform provides without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  RenderOptions Options;
  QString Error;
  bool Help = false;
  if (!parseRenderArguments(App.arguments().mid(1), Options, Error, Help)) {
    if (Help) {
      std::fputs(renderUsage().toLocal8Bit().constData(), stdout);
      return 0;
    }
    printLine(stderr, QStringLiteral("velmino-render: ") + Error);
    return 2;
  }
  bootstrapVelmino({.DataFolder = renderDataFolder(Options)});
  const RenderResult Result = renderProject(Options);
  for (const QString& Missing : Result.Missing) printLine(stderr, QStringLiteral("velmino-render: warning: cannot read ") + Missing);
  if (!Result.Ok) {
    printLine(stderr, QStringLiteral("velmino-render: ") + Result.Error);
    return 1;
  }
  for (const QString& File : Result.Written) printLine(stdout, File);
  return 0;
}
