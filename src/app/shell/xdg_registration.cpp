/*
 * Registers the program's document types in the user's data home. xdgRegistrationFiles lists
 * target paths and contents: the MIME package, the desktop entry, a thumbnailer entry when an
 * executable thumbnailer sits beside the program, and icons copied from the icons folder.
 * writeChangedFiles writes only files whose content differs. registerDocumentTypes then runs a
 * database tool only for folders that got a new file.
 */
#include "app/shell/xdg_registration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/shell/desktop_files.h"

namespace velmino {

namespace {

// The executable as desktop files require it: quoted when it has a reserved character.
QString quotedProgram(const QString& Executable) {
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  bool NeedsQuotes = false;
  for (QChar C : Executable) NeedsQuotes = NeedsQuotes || kReserved.contains(C);
  if (!NeedsQuotes) return Executable;
  QString Quoted;
  for (QChar C : Executable) {
    if (C == '"' || C == '`' || C == '$' || C == '\\') Quoted += '\\';
    Quoted += C;
  }
  return '"' + Quoted + '"';
}

QByteArray desktopEntry(const QString& Executable) {
  // @EXEC@ becomes the quoted program followed by %f, the desktop entry field code for a single
  // file.
  return QString::fromUtf8(desktop_files::kDesktopEntry).replace(QStringLiteral("@EXEC@"), desktopExec(Executable)).toUtf8();
}

QByteArray thumbnailerEntry(const QString& Thumbnailer) {
  // @TRY_EXEC@ takes the plain path; @EXEC@ takes the quoted one with the -s %s %i %o arguments.
  return QString::fromUtf8(desktop_files::kThumbnailerEntry)
      .replace(QStringLiteral("@TRY_EXEC@"), Thumbnailer)
      .replace(QStringLiteral("@EXEC@"), thumbnailerExec(Thumbnailer))
      .toUtf8();
}

void addIcon(QList<XdgFile>& Files, const QString& Source, const QString& Target) {
  QFile File(Source);
  // An icon whose source cannot be read is left out of the list, not written empty.
  if (File.open(QIODevice::ReadOnly)) Files.append({Target, File.readAll()});
}

QByteArray fileContent(const QString& Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

void runIfPresent(const QString& Tool, const QString& Folder) {
  const QString Program = QStandardPaths::findExecutable(Tool);
  // A tool not found on PATH is skipped. The tool runs detached, so registration never waits for
  // it.
  if (!Program.isEmpty()) QProcess::startDetached(Program, {Folder});
}

}  // namespace

QString desktopExec(const QString& Executable) { return quotedProgram(Executable) + QStringLiteral(" %f"); }

QString thumbnailerExec(const QString& Thumbnailer) {
  return quotedProgram(Thumbnailer) + QStringLiteral(" -s %s %i %o");
}

QList<XdgFile> xdgRegistrationFiles(const QString& Executable, const QString& IconsFolder, const QString& DataHome) {
  const QString Icons = DataHome + QStringLiteral("/icons/hicolor/scalable/");
  QList<XdgFile> Files{{DataHome + QStringLiteral("/mime/packages/velmino.xml"), QByteArray(desktop_files::kMimePackage)},
                       {DataHome + QStringLiteral("/applications/velmino.desktop"), desktopEntry(Executable)}};
  // QFileInfo::path drops the file name, so the thumbnailer is looked for in the executable's
  // folder.
  const QString Thumbnailer = QFileInfo(Executable).path() + QStringLiteral("/velmino-thumbnailer");
  if (QFileInfo(Thumbnailer).isExecutable()) {
    Files.append({DataHome + QStringLiteral("/thumbnailers/velmino.thumbnailer"), thumbnailerEntry(Thumbnailer)});
  }
  addIcon(Files, IconsFolder + QStringLiteral("Document.svg"), Icons + QStringLiteral("mimetypes/application-x-velmino-project.svg"));
  addIcon(Files, IconsFolder + QStringLiteral("Template.svg"), Icons + QStringLiteral("mimetypes/application-x-velmino-template.svg"));
  // Both template types share Template.svg.
  addIcon(Files, IconsFolder + QStringLiteral("Template.svg"), Icons + QStringLiteral("mimetypes/application-x-velmino-collage-template.svg"));
  addIcon(Files, IconsFolder + QStringLiteral("Velmino.svg"), Icons + QStringLiteral("apps/velmino.svg"));
  return Files;
}

QStringList writeChangedFiles(const QList<XdgFile>& Files) {
  QStringList Written;
  for (const XdgFile& File : Files) {
    // A missing or unreadable file reads as empty, so the exists check keeps empty content from
    // matching a missing file.
    if (fileContent(File.Path) == File.Content && QFileInfo::exists(File.Path)) continue;
    if (!QDir().mkpath(QFileInfo(File.Path).absolutePath())) continue;
    QSaveFile Out(File.Path);
    // QSaveFile replaces the target only on commit, so a short write leaves the old file in place
    // and the path is not listed as written.
    if (Out.open(QIODevice::WriteOnly) && Out.write(File.Content) == File.Content.size() && Out.commit()) {
      Written.append(File.Path);
    }
  }
  return Written;
}

void registerDocumentTypes(const QString& Executable, const QString& IconsFolder, const QString& DataHome) {
  const QStringList Written = writeChangedFiles(xdgRegistrationFiles(Executable, IconsFolder, DataHome));
  // Nothing written under a folder means its tool is not started.
  if (Written.filter(QStringLiteral("/mime/")).size() > 0) runIfPresent(QStringLiteral("update-mime-database"), DataHome + QStringLiteral("/mime"));
  if (Written.filter(QStringLiteral("/applications/")).size() > 0) {
    runIfPresent(QStringLiteral("update-desktop-database"), DataHome + QStringLiteral("/applications"));
  }
}

}  // namespace velmino
