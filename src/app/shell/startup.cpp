#include "app/shell/startup.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include "app/main_window/main_window.h"
#include "app/shell/app_constants.h"
#include "app/shell/command_line.h"
#include "app/shell/error_report.h"
#include "app/shell/single_instance.h"
#include "app/shell/xdg_registration.h"
#include "editing/editing_overlays.h"
#include "model/layer_registration.h"
#include "model/project.h"
#include "model/screen.h"
#include "text_shapes/text_shapes_registration.h"

namespace velmino {

namespace {

void setUpProcess() {
  registerContentLayerClasses();
  registerTextShapeLayerClasses();
  installEditingOverlays();
  if (const QScreen* Screen = QGuiApplication::primaryScreen()) SetScreenSize(Screen->size() * Screen->devicePixelRatio());
}

}  // namespace

RunningProgram::RunningProgram() = default;
// The window goes first: it may still talk to the instance's socket while closing.
RunningProgram::~RunningProgram() { Window.reset(); }

StartupOptions defaultStartupOptions(const QStringList& Arguments) {
  return {.Arguments = Arguments, .Paths = defaultAppPaths(), .InstanceName = singleInstanceName(), .DataHome = dataHome()};
}

StartResult startVelmino(const StartupOptions& Options, UserDialogs& Dialogs, RunningProgram& Program) {
  if (!Options.DataHome.isEmpty()) {
    registerDocumentTypes(Options.Paths.ProgramFolder + kProgramName.toLower(), Options.Paths.ProgramFolder + kIconsFolder,
                          Options.DataHome);
  }
  // Numbers shown and typed use the comma; texts in files use it whatever the locale (text_values).
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const QString Document = documentFromArguments(Options.Arguments);

  Program.Instance = std::make_unique<SingleInstance>(Options.InstanceName);
  if (Program.Instance->handOver(Document)) return StartResult::HandedOver;
  Program.Instance->listen();

  setUpProcess();
  Program.Window = std::make_unique<TWVelminoMain>(Options.Paths, Dialogs);
  TWVelminoMain* Window = Program.Window.get();
  QObject::connect(Program.Instance.get(), &SingleInstance::documentReceived, Window,
                   [Window](const QString& Path) { Window->receiveDocument(Path); });
  if (!Window->DoInitialization()) return StartResult::Failed;
  if (Options.ShowWindow) Window->showMaximized();
  if (!Document.isEmpty()) Window->DoOpenProject(Document);
  return StartResult::Running;
}

void reportExceptionsTo(VelminoApplication& Application, TWVelminoMain& Window) {
  Application.setExceptionHandler([&Window](const QString& Message) {
    Window.ExceptionHook().Execute(exceptionReportText(Message, &Window.Project()));
  });
}

}  // namespace velmino
