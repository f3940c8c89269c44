#include "app/wizard/install_wizard.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QRegularExpression>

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
  Window.Progress().Execute(kSavingTemplate, Target);
  const bool Written = writeTemplate(Window.Project(), Target, Thumbnail);
  Window.Progress().Finish();
  if (!Written) Dialogs.message(&Window, QStringLiteral("Внимание"), kCannotSaveTemplate);
  return Written;
}

// Runs Work and gives the project back the save properties it had before, whatever Work changed.
template <class F>
bool keepingSaveProperties(TGR32_CoreProject& Project, F Work) {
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
  auto* Wizard = new TWWizardCreateProject(Window.Folders(), Window.Presets(), Dialogs, SettingsFile, &Window);
  Wizard->setProgress(&Window.Progress());
  Wizard->setGreetingSource([&Window](QWidget* Parent) {
    return chooseGreeting(Parent, Window.Folders().GetDefaultFolder(QStringLiteral("Language")) + QStringLiteral("Content/"));
  });
  Window.setProjectWizard([Wizard](TGR32_CoreProject& Project) { return Wizard->ExecuteShow(Project); });
  Window.setCommandHandler(Command::SaveAsTemplate, [&Window, &Dialogs] { saveAsTemplate(Window, Dialogs, generateTimeStampName); });
  Window.setTemplateOpenedHandler([&Window, &Dialogs] { installOpenedTemplate(Window, Dialogs, generateTimeStampName); });
  return *Wizard;
}

bool saveAsTemplate(TWVelminoMain& Window, UserDialogs& Dialogs, const StampSource& Stamp) {
  TGR32_CoreProject& Project = Window.Project();
  if (Project.Pages().Count() == 0) return false;
  return keepingSaveProperties(Project, [&] {
    QString Name;
    TWTemplateSave(Window.Folders(), Stamp, &Window).ExecuteShow(cardKindFolder(Project.Pages().Count()), Project.SaveProperty(), Name);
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
    const QString Target = Chosen.path() + '/' + cardKindFolder(Project.Pages().Count()) + Chosen.fileName() + kTemplateFileExtension;
    const QImage Thumbnail = pageThumbnail(Project, Project.SaveProperty().ReplaceToBlank);
    return writeWithProgress(Window, Dialogs, Target, Thumbnail);
  });
}

QString chooseGreeting(QWidget* Parent, const QString& ContentFolder) {
  QStringList Files = QDir(ContentFolder).entryList({QStringLiteral("*.txt")}, QDir::Files);
  QCollator Numeric;
  Numeric.setNumericMode(true);
  std::sort(Files.begin(), Files.end(), Numeric);
  QStringList Greetings;
  for (const QString& Name : Files) {
    QFile File(ContentFolder + Name);
    if (!File.open(QIODevice::ReadOnly)) continue;
    // Greetings of a file are parted by empty lines.
    for (const QString& Greeting : QString::fromUtf8(File.readAll()).split(QRegularExpression(QStringLiteral("\\n\\s*\\n")))) {
      if (!Greeting.trimmed().isEmpty()) Greetings << Greeting.trimmed();
    }
  }
  if (Greetings.isEmpty()) return {};
  bool Chosen = false;
  const QString Greeting = QInputDialog::getItem(Parent, QStringLiteral("Каталог поздравлений"), QStringLiteral("Поздравление:"), Greetings, 0, false, &Chosen);
  return Chosen ? Greeting : QString();
}

}  // namespace velmino
