// velmino: the greeting-card designer.
#include "app/main_window/main_window.h"
#include "app/main_window/project_view.h"
#include "app/shell/app_paths.h"
#include "dialogs/common/app_constants.h"
#include "app/shell/error_report.h"
#include "app/shell/first_paint.h"
#include "app/shell/startup.h"
#include "dialogs/common/user_dialogs.h"

int main(int argc, char** argv) {
  velmino::VelminoApplication Application(argc, argv);
  Application.setApplicationName(velmino::kProgramName);
  Application.setOrganizationName(velmino::kCompanyName);
  Application.setWindowIcon(QIcon(velmino::defaultAppPaths().ProgramFolder + velmino::kIconsFolder + QStringLiteral("Velmino.svg")));
  QStringList Arguments = Application.arguments();
  // The quit option is removed from the arguments, so the startup options never see it. The count
  // that removeAll returns tells whether the option was given.
  const bool QuitWhenShown = Arguments.removeAll(QLatin1String(velmino::kQuitWhenShownOption)) > 0;
  velmino::QtUserDialogs Dialogs;
  velmino::RunningProgram Program;
  // Startup receives the dialogs and fills Program. Program.Window is used only on the Running
  // path below.
  const velmino::StartResult Result = velmino::startVelmino(velmino::defaultStartupOptions(Arguments), Dialogs, Program);
  // A start that was handed over exits with 0. Any other result that is not Running exits with 1.
  if (Result != velmino::StartResult::Running) return Result == velmino::StartResult::HandedOver ? 0 : 1;
  // Exceptions are reported against the main window, which is dereferenced only after startup
  // returned Running.
  velmino::reportExceptionsTo(Application, *Program.Window);
  if (QuitWhenShown) {
    // With a document open, the window is shown when its first page has been painted.
    velmino::TWVelminoMain& Window = *Program.Window;
    velmino::quitAfterFirstPaint(Window.editingState() ? static_cast<QWidget&>(Window.View()) : Window);
  }
  return Application.exec();
}
