/*
 * Connects the project wizard and the two template commands to the main window, and writes
 * templates into the template library. installWizard creates the wizard and registers handlers
 * that capture the window, the dialogs and the gallery bar by reference, so all three must outlive
 * those handlers. Both template commands run their dialog inside keepingSaveProperties, then write
 * through writeWithProgress. Whenever a write succeeds, the template page of the galleries is
 * refreshed.
 */
#include "app/wizard/install_wizard.h"

#include <QFileInfo>

#include "app/galleries/galleries.h"
#include "app/galleries/gallery_windows.h"
#include "app/main_window/main_window.h"
#include "app/shell/progress_window.h"
#include "app/wizard/project_wizard.h"
#include "app/wizard/template_library.h"
#include "dialogs/common/user_dialogs.h"
#include "imaging/bitmap.h"
#include "library/folder_manager.h"
#include "model/page_collection.h"
#include "model/project.h"

namespace velmino {
namespace {

const QString kSavingTemplate = QStringLiteral("Сохранение шаблона");

// Writes the template with its thumbnail behind the progress window; reports a failure.
bool writeWithProgress(TWVelminoMain& Window, UserDialogs& Dialogs, const QString& Target, const QImage& Thumbnail) {
  // The progress window is opened before writing and closed before any message box, so the failure
  // message never appears behind it.
  Window.Progress().Execute(kSavingTemplate, Target);
  const bool Written = writeTemplate(Window.Project(), Target, Thumbnail);
  Window.Progress().Finish();
  if (!Written) Dialogs.message(&Window, QStringLiteral("Внимание"), kCannotSaveTemplate);
  return Written;
}

// Runs Work and gives the project back the save properties it had before, whatever Work changed.
template <class F>
bool keepingSaveProperties(TGR32_CoreProject& Project, F Work) {
  // Taken by value before Work runs, because the template dialogs edit Project.SaveProperty()
  // directly and those edits must not survive the command.
  const TGR32_SaveProperty Kept = Project.SaveProperty();
  try {
    const bool Result = Work();
    Project.SaveProperty() = Kept;
    return Result;
  } catch (...) {
    Project.SaveProperty() = Kept;
    throw;
  }
}

}  // namespace

TWWizardCreateProject& installWizard(TWVelminoMain& Window, UserDialogs& Dialogs, const QString& SettingsFile) {
  // Parented to Window, so Qt deletes the wizard with the window; the returned reference is valid
  // only that long.
  auto* Wizard = new TWWizardCreateProject(Window.Folders(), Window.Presets(), Dialogs, SettingsFile, &Window);
  Wizard->setProgress(&Window.Progress());
  Galleries& Bar = galleries(Window);
  // Bar is captured by reference; a cancelled greeting dialog gives an empty string, which the
  // text tab ignores.
  Wizard->setGreetingSource([&Bar](QWidget* Parent) {
    QString Greeting;
    return Bar.windows().chooseGreeting(Parent, Greeting) ? Greeting : QString();
  });
  // Each call to the window's project wizard reuses this single dialog instance, and restart
  // resets it on every call.
  Window.setProjectWizard([Wizard](TGR32_CoreProject& Project) { return Wizard->ExecuteShow(Project); });
  // A template filed in the library shows on the template page at once.
  Window.setCommandHandler(Command::SaveAsTemplate, [&Window, &Dialogs, &Bar] {
    if (saveAsTemplate(Window, Dialogs, generateTimeStampName)) Bar.refreshPage(gpTemplates);
  });
  Window.setTemplateOpenedHandler([&Window, &Dialogs, &Bar] {
    if (installOpenedTemplate(Window, Dialogs, generateTimeStampName)) Bar.refreshPage(gpTemplates);
  });
  return *Wizard;
}

bool saveAsTemplate(TWVelminoMain& Window, UserDialogs& Dialogs, const StampSource& Stamp) {
  TGR32_CoreProject& Project = Window.Project();
  // A project without pages is not offered as a template, and the dialog is never opened in that
  // case.
  if (Project.Pages().Count() == 0) return false;
  return keepingSaveProperties(Project, [&] {
    QString Name;
    // The dialog gets the card-kind folder that matches the page count and writes into the live
    // save properties, which keepingSaveProperties later puts back.
    TWTemplateSave(Window.Folders(), Stamp, &Window).ExecuteShow(cardKindFolder(Project.Pages().Count()), Project.SaveProperty(), Name);
    // An empty name means the dialog was cancelled; false is returned without writing anything.
    if (Name.isEmpty()) return false;
    const QImage Thumbnail = sheetThumbnail(Project, Project.SaveProperty().ReplaceToBlank);
    return writeWithProgress(Window, Dialogs, Name + kTemplateFileExtension, Thumbnail);
  });
}

bool installOpenedTemplate(TWVelminoMain& Window, UserDialogs& Dialogs, const StampSource& Stamp) {
  TGR32_CoreProject& Project = Window.Project();
  return keepingSaveProperties(Project, [&] {
    QString Name;
    TWTemplateInstall(Window.Folders(), Stamp, &Window).ExecuteShow(Project.SaveProperty(), Name);
    if (Name.isEmpty()) return false;
    const QFileInfo Chosen(Name);
    // The target is the chosen folder, then the card-kind folder for the page count, then the
    // chosen file name and the template extension. For example, a choice of "/lib/Birthday/Rose"
    // on a four-page project gives "/lib/Birthday/" + cardKindFolder(4) + "Rose" + the extension.
    const QString Target = Chosen.path() + '/' + cardKindFolder(Project.Pages().Count()) + Chosen.fileName() + kTemplateFileExtension;
    const QImage Thumbnail = pageThumbnail(Project, Project.SaveProperty().ReplaceToBlank);
    return writeWithProgress(Window, Dialogs, Target, Thumbnail);
  });
}

}  // namespace velmino
