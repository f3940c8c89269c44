// velmino-bare-window --quit-when-shown: the reference of bench/startup.sh, a bare QMainWindow of the
// program's size, shown maximised and ended after its first paint exactly as velmino is.
#include <QApplication>
#include <QMainWindow>

#include "app/shell/first_paint.h"

int main(int argc, char** argv) {
  QApplication Application(argc, argv);
  QMainWindow Window;
  Window.setMinimumSize(1024, 768);
  if (Application.arguments().contains(QLatin1String(velmino::kQuitWhenShownOption))) velmino::quitAfterFirstPaint(Window);
  Window.showMaximized();
  return Application.exec();
}
