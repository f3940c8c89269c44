// velmino-thumbnailer: the first sheet of a Velmino card as a PNG thumbnail, for file managers.
#include <QGuiApplication>
#include <cstdio>

#include "editing/bootstrap.h"
#include "render_job.h"
#include "thumbnail_job.h"

namespace {

void printError(const QString& Message) {
  std::fprintf(stderr, "velmino-thumbnailer: %s\n", Message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  // Text needs fonts, which the offscreen platform provides without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  ThumbnailOptions Options;
  QString Error;
  bool Help = false;
  if (!parseThumbnailArguments(App.arguments().mid(1), Options, Error, Help)) {
    if (!Help) {
      printError(Error);
      return 2;
    }
    std::fputs(thumbnailUsage().toLocal8Bit().constData(), stdout);
    return 0;
  }
  RenderOptions Library;
  Library.DataFolder = Options.DataFolder;
  VelminoSettings Settings;
  Settings.DataFolder = renderDataFolder(Library);
  bootstrapVelmino(Settings);
  Error = writeThumbnail(Options);
  if (Error.isEmpty()) return 0;
  printError(Error);
  return 1;
}
