// velmino: the greeting-card designer.
#include "app/shell/app_constants.h"
#include "app/main_window/main_window.h"
#include "app/shell/error_report.h"
#include "app/shell/startup.h"
#include "app/shell/user_dialogs.h"

int main(int argc, char** argv) {
  velmino::VelminoApplication Application(argc, argv);
  Application.setApplicationName(velmino::kProgramName);
  Application.setOrganizationName(velmino::kCompanyName);
  Application.setWindowIcon(QIcon(QCoreApplication::applicationDirPath() + QStringLiteral("/icons/Velmino.svg")));
  velmino::QtUserDialogs Dialogs;
  velmino::RunningProgram Program;
  const velmino::StartResult Result =
      velmino::startVelmino(velmino::defaultStartupOptions(Application.arguments()), Dialogs, Program);
  if (Result != velmino::StartResult::Running) return Result == velmino::StartResult::HandedOver ? 0 : 1;
  velmino::reportExceptionsTo(Application, *Program.Window);
  return Application.exec();
}
