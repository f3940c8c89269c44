/*
 * Runs the --check command: it parses the arguments, loads a card project, collects its pre-flight
 * warnings and turns them into printed lines and an exit status. runCheckCommand calls the other
 * functions in order: parseCheckArguments, then bootstrapVelmino with the same data folder the
 * check later uses, then checkProject, then checkExitStatus. checkProject reports a refused file,
 * a failed load or an exception through CheckResult.Error with Ok false. It fills Lines only when
 * Ok is true. Warnings go to the Out stream and failures to the Errors stream.
 */
#include "check_job.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "editing/bootstrap.h"
#include "imaging/image_files.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/sheets.h"
#include "render_job.h"
#include "storage/object.h"
#include "text_shapes/preflight_check.h"

namespace {

// Tested before the file's existence, so a wrong extension is reported even for a path that does
// not exist.
const QStringList kProjectExtensions{".vpf", ".vtf", ".ctf"};

// Ok stays false, which checkExitStatus turns into kCheckUnreadable.
CheckResult failure(const QString& Message) {
  CheckResult Result;
  Result.Error = Message;
  return Result;
}

// The content library of the check, as the renderer finds it.
QString dataFolderOf(const CheckOptions& Options) {
  // Only the data folder is set in an otherwise default RenderOptions, so an empty DataFolder
  // resolves exactly as renderDataFolder resolves it for a render.
  RenderOptions Render;
  Render.DataFolder = Options.DataFolder;
  return renderDataFolder(Render);
}

// "page 1 (Front), layer 2 (С праздником): message".
QString warningLine(const TGR32_CoreProject& Project, const PreflightWarning& Warning) {
  // PageIndex must index Project.Pages(). The zero-based LayerIndex is shown from 1, so LayerIndex
  // 1 prints as "layer 2".
  return QStringLiteral("%1, layer %2 (%3): %4")
      .arg(PageDescription(*Project.Pages()[Warning.PageIndex]))
      .arg(Warning.LayerIndex + 1)
      .arg(Warning.LayerName, Warning.Message);
}

// Encodes the line in the local 8-bit encoding and adds the newline itself.
void printLine(FILE* Stream, const QString& Line) { std::fprintf(Stream, "%s\n", Line.toLocal8Bit().constData()); }

}  // namespace

// The flag is found anywhere in the list, so it may come before or after the project.
bool isCheckRequest(const QStringList& Arguments) { return Arguments.contains(QStringLiteral("--check")); }

QString checkUsage() {
  return QStringLiteral(
      "\n"
      "Pre-flight check:\n"
      "       velmino-render PROJECT --check [--strict] [--data DIR]\n"
      "\n"
      "Lists what may come out wrong in print, one warning per line (page, layer, message): photos\n"
      "below 150 dpi at their printed size, texts, photos and clip-art within 3 mm of the trim or across\n"
      "the fold of a folded card, placeholders (\"Blank.png\") left in place of photos, texts whose face\n"
      "is not installed, and layers wholly or partly outside their page. Writes no file.\n"
      "  --strict      exit with status 3 when there are warnings (else 0)\n"
      "An unreadable card exits with status 1, a wrong command line with 2.\n");
}

// The first -h or --help returns at once with Help set and Error untouched, whatever follows it.
// For example, ["card.vpf", "--data"] gives "--data needs a value".
bool parseCheckArguments(const QStringList& Arguments, CheckOptions& Options, QString& Error, bool& Help) {
  Help = false;
  for (int I = 0; I < Arguments.size(); ++I) {
    const QString& Arg = Arguments[I];
    if (Arg == "-h" || Arg == "--help") {
      Help = true;
      return false;
    } else if (Arg == "--check") {
      continue;
    } else if (Arg == "--strict") {
      Options.Strict = true;
    } else if (Arg == "--data") {
      if (I + 1 >= Arguments.size()) {
        Error = Arg + QStringLiteral(" needs a value");
        return false;
      }
      // The pre-increment consumes the value, even one starting with '-', so the loop does not
      // read it as an option or a project.
      Options.DataFolder = Arguments[++I];
    } else if (Arg.startsWith('-') && Arg.size() > 1) {
      Error = QStringLiteral("%1 does not go with --check (see --help)").arg(Arg);
      return false;
    } else if (Options.Project.isEmpty()) {
      Options.Project = Arg;
    } else {
      Error = QStringLiteral("more than one project given (see --help)");
      return false;
    }
  }
  // Also reached when only flags were given, such as ["--check", "--strict"].
  if (Options.Project.isEmpty()) {
    Error = QStringLiteral("--check needs a project (see --help)");
    return false;
  }
  return true;
}

CheckResult checkProject(const CheckOptions& Options) {
  if (!kProjectExtensions.contains(imageFileExtension(Options.Project))) {
    return failure(QStringLiteral("%1: not a project file (.vpf, .vtf or .ctf)").arg(Options.Project));
  }
  // isFile is false for directories as well as for missing paths.
  if (!QFileInfo(Options.Project).isFile()) return failure(QStringLiteral("%1: no such file").arg(Options.Project));
  try {
    TGR32_VyxProjectView Project;
    prepareRenderProject(Project, QStringLiteral("Velmino-check"), dataFolderOf(Options));
    // Its lifetime covers Load and the preflight check and ends when the try block is left, by a
    // return or by an exception.
    const RenderTemporaryFolder Temporary(Project);
    // The temporary folder's path is cut out of the load error, so the message does not show that
    // folder.
    if (!Project.Load(Options.Project, true)) return failure(QString(Project.ErrorString()).replace(Project.TempFolder(), QString()));
    CheckResult Result;
    Result.Ok = true;
    // The warnings keep the order preflightCheck returns them in.
    for (const PreflightWarning& Warning : preflightCheck(Project)) Result.Lines << warningLine(Project, Warning);
    return Result;
  } catch (...) {
    // Any exception inside the try block ends here, and the message carries the project path ahead
    // of currentFailureReason().
    return failure(QStringLiteral("%1: %2").arg(Options.Project, QString::fromStdString(currentFailureReason())));
  }
}

// For example, Ok with two lines gives 3 under Strict and 0 without it. Ok with no lines gives 0.
// Not Ok gives 1 whatever Strict is.
int checkExitStatus(const CheckResult& Result, bool Strict) {
  if (!Result.Ok) return kCheckUnreadable;
  return Strict && !Result.Lines.isEmpty() ? kCheckWarned : kCheckClean;
}

int runCheckCommand(const QStringList& Arguments, FILE* Out, FILE* Errors) {
  CheckOptions Options;
  QString Error;
  bool Help = false;
  // Help goes to Out with status 0, and a bad command line goes to Errors with status 2.
  if (!parseCheckArguments(Arguments, Options, Error, Help)) {
    if (Help) {
      std::fputs(checkUsage().toLocal8Bit().constData(), Out);
      return kCheckClean;
    }
    printLine(Errors, QStringLiteral("velmino-render: ") + Error);
    return kCheckBadArguments;
  }
  // bootstrapVelmino must come before checkProject, and it gets the same folder that dataFolderOf
  // gives checkProject.
  VelminoSettings Settings;
  Settings.DataFolder = dataFolderOf(Options);
  bootstrapVelmino(Settings);
  const CheckResult Result = checkProject(Options);
  // A failed check has no Lines, so only one of the two outputs is used.
  if (!Result.Ok) printLine(Errors, QStringLiteral("velmino-render: ") + Result.Error);
  for (const QString& Line : Result.Lines) printLine(Out, Line);
  return checkExitStatus(Result, Options.Strict);
}
