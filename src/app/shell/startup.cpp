#include "app/shell/startup.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include "app/main_window/main_window.h"
#include "app/wizard/install_wizard.h"
#include "dialogs/common/app_constants.h"
#include "app/shell/command_line.h"
#include "app/shell/error_report.h"
#include "app/shell/single_instance.h"
#include "app/shell/xdg_registration.h"
#include "dialogs/common/user_dialogs.h"
#include "editing/bootstrap.h"
#include "library/folder_manager.h"
#include "model/project.h"
#include "model/registry.h"

namespace velmino {

namespace {

// The process-wide set-up of the program: its screen and, once the window has read the content
// folders, the content library and the chosen "Filter" folder.
VelminoSettings programSettings(const TManagerFolder* Folders) {
  VelminoSettings Settings;
  if (const QScreen* Screen = QGuiApplication::primaryScreen()) Settings.ScreenSize = Screen->size() * Screen->devicePixelRatio();
  if (Folders) {
    Settings.DataFolder = Folders->GetDefaultFolder(QStringLiteral("Data"));
    Settings.FilterFolder = [Folders] { return Folders->GetDefaultFolder(QStringLiteral("Filter")); };
  }
  return Settings;
}

// A recovery copy at start was left by a run that crashed (a running instance took the start over
// before this point): the user restores its edits or deletes it.
void offerRecoveryCopy(TWVelminoMain& Window, UserDialogs& Dialogs, const RecoveryFiles& Files) {
  if (!Files.exists()) return;
  const QString Source = Files.sourcePath();
  if (!Dialogs.askRestoreRecovery(&Window, Source.isEmpty() ? untitledProjectName() : QFileInfo(Source).fileName())) {
    Files.remove();
  } else if (!Window.openRecoveredProject(Files.Project, Source)) {
    Files.remove();  // unreadable: reported, and of no use
  }
}

}  // namespace

RunningProgram::RunningProgram() = default;
// The window goes first: it may still talk to the instance's socket while closing. The content
// folders go with it, so the process forgets them.
RunningProgram::~RunningProgram() {
  Recovery.reset();
  Window.reset();
  bootstrapVelmino(programSettings(nullptr));
}

StartupOptions defaultStartupOptions(const QStringList& Arguments) {
  return {.Arguments = Arguments, .Paths = defaultAppPaths(), .InstanceName = singleInstanceName(), .DataHome = dataHome()};
}

StartResult startVelmino(const StartupOptions& Options, UserDialogs& Dialogs, RunningProgram& Program) {
  if (!Options.DataHome.isEmpty()) {
    registerDocumentTypes(Options.Paths.ExecutableFolder + kProgramName.toLower(), Options.Paths.ProgramFolder + kIconsFolder,
                          Options.DataHome);
  }
  // Numbers shown and typed use the comma; texts in files use it whatever the locale (text_values).
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const QString Document = documentFromArguments(Options.Arguments);

  Program.Instance = std::make_unique<SingleInstance>(Options.InstanceName);
  if (Program.Instance->handOver(Document)) return StartResult::HandedOver;
  Program.Instance->listen();

  bootstrapVelmino(programSettings(nullptr));
  Program.Window = std::make_unique<TWVelminoMain>(Options.Paths, Dialogs);
  TWVelminoMain* Window = Program.Window.get();
  QObject::connect(Program.Instance.get(), &SingleInstance::documentReceived, Window,
                   [Window](const QString& Path) { Window->receiveDocument(Path); });
  if (!Window->DoInitialization()) return StartResult::Failed;
  bootstrapVelmino(programSettings(&Window->Folders()));
  installWizard(*Window, Dialogs);
  if (Options.ShowWindow) Window->showMaximized();
  // Offered before the keeper starts, which would take the copy for one of this run.
  offerRecoveryCopy(*Window, Dialogs, recoveryFilesIn(Options.Paths.WorkFolder));
  Program.Recovery = std::make_unique<RecoveryKeeper>(Window->Project(), Options.Paths.WorkFolder, Options.RecoveryIntervalMs);
  QObject::connect(Window, &TWVelminoMain::closedNormally, Program.Recovery.get(), &RecoveryKeeper::discard);
  if (!Document.isEmpty()) Window->DoOpenProject(Document);
  return StartResult::Running;
}

void reportExceptionsTo(VelminoApplication& Application, TWVelminoMain& Window) {
  Application.setExceptionHandler([&Window](const QString& Message) {
    Window.ExceptionHook().Execute(exceptionReportText(Message, &Window.Project()));
  });
}

}  // namespace velmino
