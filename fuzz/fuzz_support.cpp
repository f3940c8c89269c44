/*
 * Backs the fuzz targets with one process-wide temporary folder, made on first use, and aborts if
 * it cannot be made. initGui points TMPDIR into that folder, then starts an offscreen
 * QGuiApplication before the program's registrations. writeScratchFile and scratchPath place files
 * in the same folder. loadProject writes bytes beginning with "PK" as the project file itself, or
 * packs any other bytes as Project.son into packed.vpf. loadProjectFile then loads with the
 * company and program names set, and aborts when a failed load leaves pages or no error text.
 */
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "editing/bootstrap.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "storage/archive.h"

namespace velmino::fuzz {

namespace {

const QTemporaryDir& scratch() {
  static const QTemporaryDir Folder;
  // Every path helper passes through this check, so a folder that cannot be made stops the run
  // instead of being blamed on an input.
  if (!Folder.isValid()) std::abort();
  return Folder;
}

// Only the two-byte prefix is compared, so any bytes starting "PK" go to the archive reader
// whether or not they form a valid zip.
bool startsLikeZip(const QByteArray& Bytes) { return Bytes.startsWith(QByteArrayLiteral("PK")); }

// Bytes as the "Project.son" of a project file; the path of that file.
QString packProjectSon(const QByteArray& Son) {
  const QString SonPath = writeScratchFile(QStringLiteral("Project.son"), Son);
  vyx::Archive Archive;
  Archive.createFile(SonPath, QStringLiteral("Project.son"));
  const QString ProjectPath = scratchPath(QStringLiteral("packed.vpf"));
  if (!Archive.compress(ProjectPath)) std::abort();
  return ProjectPath;
}

}  // namespace

QByteArray inputBytes(const uint8_t* Data, size_t Size) {
  return QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size));
}

void initGui(int* Argc, char*** Argv) {
  // Both variables are set before the application below is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TMPDIR", scratch().path().toUtf8());
  // A static local is constructed once, so a second initGui call reuses the same application; it
  // lives until the process exits.
  static const std::unique_ptr<QGuiApplication> App = std::make_unique<QGuiApplication>(*Argc, *Argv);
  bootstrapVelmino();
}

QString writeScratchFile(const QString& Name, const QByteArray& Bytes) {
  const QString Path = scratch().filePath(Name);
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QFile File(Path);
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size()) std::abort();
  return Path;
}

bool loadProjectFile(TGR32_CoreProject& Project, const QString& Path) {
  Project.SetCompanyName(QStringLiteral("Tavrin Software"));
  Project.SetProgramName(QStringLiteral("Velmino"));
  const bool Loaded = Project.Load(Path, true);
  if (!Loaded && (Project.Pages().Count() != 0 || Project.ErrorString().isEmpty())) std::abort();
  return Loaded;
}

bool loadProject(TGR32_CoreProject& Project, const QByteArray& Bytes) {
  const QString Path =
      startsLikeZip(Bytes) ? writeScratchFile(QStringLiteral("received.vpf"), Bytes) : packProjectSon(Bytes);
  return loadProjectFile(Project, Path);
}

QString scratchPath(const QString& Name) { return scratch().filePath(Name); }

}  // namespace velmino::fuzz
