/*
 * Runs the program-settings and page-properties dialogs of the main window and applies their
 * results to the project view inside convertWithProgress. That helper shows the progress window,
 * suspends the project's updates and lets the render-progress callback pump non-input events, then
 * undoes all three whether the work returns or throws. Settings are then written to the work
 * folder before the window initialises again; a page-format change refreshes the window even when
 * it fails.
 */
#include "app/appearance/program_commands.h"

#include <QCoreApplication>

#include "app/main_window/main_window.h"
#include "app/shell/progress_window.h"
#include "dialogs/common/app_constants.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/page_format/page_property_dialog.h"
#include "dialogs/settings/settings_dialog.h"
#include "model/page.h"
#include "model/project.h"

namespace velmino {

namespace {

// Runs Work behind the progress window "Преобразование" with the view's updates suspended; the render
// that follows keeps the window responsive. The view renders at once afterwards.
template <class F>
void convertWithProgress(TWVelminoMain& Window, F Work) {
  TGR32_CoreProject& Project = Window.Project();
  TWProgressBar& Progress = Window.Progress();
  Progress.Execute(QStringLiteral("Преобразование"), QString());
  // Excluding user input keeps clicks and keys away from the project while it is mid-change, while
  // paint and other events still run.
  Project.SetRenderedProgress([](TObject*) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  // Shared by the normal and the exception path, so the progress window and the callback end in
  // both cases.
  const auto Finish = [&] {
    Project.EndUpdate(false);
    Project.SetRenderedProgress({});
    Progress.Finish();
  };
  Project.BeginUpdate();
  try {
    Work();
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

}  // namespace

void runProgramSettings(TWVelminoMain& Window, UserDialogs& Dialogs) {
  TWSettignsProject Dialog(&Window);
  TGR32_VyxProjectView& Project = Window.Project();
  const std::optional<ProgramSettings> Settings = Dialog.ExecuteShow(readProgramSettings(Project));
  // Without a result from the dialog, the project and the file stay as they are.
  if (!Settings) return;
  convertWithProgress(Window, [&] { applyProgramSettings(Project, *Settings); });
  const QString File = Window.Paths().WorkFolder + kEnvFile;
  if (!Project.SaveEnvSon(File)) {
    // Initialising again would read the old file back over the settings just made.
    Dialogs.message(&Window, QStringLiteral("Внимание"), QStringLiteral("Параметры программы не могут быть сохранены\n") + File);
    return;
  }
  Window.DoInitialization();
}

void runPageProperties(TWVelminoMain& Window, UserDialogs& Dialogs) {
  TGR32_VyxProjectView& Project = Window.Project();
  TGR32_CorePage* Page = Project.ActivePage();
  // Without an active page there is no format to open the dialog with, so the command does
  // nothing.
  if (!Page) return;
  TWPageProperty Dialog(&Window);
  Dialog.ExecuteInit(Window.Presets());
  const std::optional<PageFormatChoice> Choice = Dialog.ExecuteShow(Page->PageFormat());
  if (!Choice) return;
  // Only std::exception is caught and shown; anything else propagates out of the command.
  try {
    convertWithProgress(Window, [&] { applyPageFormat(Project, *Choice); });
  } catch (const std::exception& Error) {
    Dialogs.message(&Window, QStringLiteral("Внимание"),
                    QStringLiteral("Свойства страницы не могут быть изменены\n") + QString::fromUtf8(Error.what()));
  }
  // Runs after a failure too, since convertWithProgress has already ended the update by then.
  Window.DoRefresh();
}

}  // namespace velmino
