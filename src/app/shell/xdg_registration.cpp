#include "app/shell/xdg_registration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace velmino {

namespace {

const QString kProjectMime = QStringLiteral("application/x-velmino-project");
const QString kTemplateMime = QStringLiteral("application/x-velmino-template");

QByteArray mimePackage() {
  return QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"application/x-velmino-project\">\n"
      "    <comment>Velmino Project</comment>\n"
      "    <comment xml:lang=\"ru\">Проект Велмино</comment>\n"
      "    <sub-class-of type=\"application/zip\"/>\n"
      "    <icon name=\"application-x-velmino-project\"/>\n"
      "    <glob pattern=\"*.vpf\"/>\n"
      "  </mime-type>\n"
      "  <mime-type type=\"application/x-velmino-template\">\n"
      "    <comment>Velmino Template</comment>\n"
      "    <comment xml:lang=\"ru\">Шаблон Велмино</comment>\n"
      "    <sub-class-of type=\"application/zip\"/>\n"
      "    <icon name=\"application-x-velmino-template\"/>\n"
      "    <glob pattern=\"*.vtf\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n");
}

QByteArray desktopEntry(const QString& Executable) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Velmino\n"
             "Name[ru]=Велмино\n"
             "Comment=Greeting cards and photo collages\n"
             "Comment[ru]=Открытки и фотоколлажи\n"
             "Exec=%1\n"
             "Icon=velmino\n"
             "Terminal=false\n"
             "Categories=Graphics;\n"
             "MimeType=%2;%3;\n")
      .arg(desktopExec(Executable), kProjectMime, kTemplateMime)
      .toUtf8();
}

void addIcon(QList<XdgFile>& Files, const QString& Source, const QString& Target) {
  QFile File(Source);
  if (File.open(QIODevice::ReadOnly)) Files.append({Target, File.readAll()});
}

QByteArray fileContent(const QString& Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

void runIfPresent(const QString& Tool, const QString& Folder) {
  const QString Program = QStandardPaths::findExecutable(Tool);
  if (!Program.isEmpty()) QProcess::startDetached(Program, {Folder});
}

}  // namespace

QString desktopExec(const QString& Executable) {
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  bool NeedsQuotes = false;
  for (QChar C : Executable) NeedsQuotes = NeedsQuotes || kReserved.contains(C);
  if (!NeedsQuotes) return Executable + QStringLiteral(" %f");
  QString Quoted;
  for (QChar C : Executable) {
    if (C == '"' || C == '`' || C == '$' || C == '\\') Quoted += '\\';
    Quoted += C;
  }
  return '"' + Quoted + QStringLiteral("\" %f");
}

QList<XdgFile> xdgRegistrationFiles(const QString& Executable, const QString& IconsFolder, const QString& DataHome) {
  const QString Icons = DataHome + QStringLiteral("/icons/hicolor/scalable/");
  QList<XdgFile> Files{{DataHome + QStringLiteral("/mime/packages/velmino.xml"), mimePackage()},
                       {DataHome + QStringLiteral("/applications/velmino.desktop"), desktopEntry(Executable)}};
  addIcon(Files, IconsFolder + QStringLiteral("Document.svg"), Icons + QStringLiteral("mimetypes/application-x-velmino-project.svg"));
  addIcon(Files, IconsFolder + QStringLiteral("Template.svg"), Icons + QStringLiteral("mimetypes/application-x-velmino-template.svg"));
  addIcon(Files, IconsFolder + QStringLiteral("Velmino.svg"), Icons + QStringLiteral("apps/velmino.svg"));
  return Files;
}

QStringList writeChangedFiles(const QList<XdgFile>& Files) {
  QStringList Written;
  for (const XdgFile& File : Files) {
    if (fileContent(File.Path) == File.Content && QFileInfo::exists(File.Path)) continue;
    if (!QDir().mkpath(QFileInfo(File.Path).absolutePath())) continue;
    QSaveFile Out(File.Path);
    if (Out.open(QIODevice::WriteOnly) && Out.write(File.Content) == File.Content.size() && Out.commit()) {
      Written.append(File.Path);
    }
  }
  return Written;
}

void registerDocumentTypes(const QString& Executable, const QString& IconsFolder, const QString& DataHome) {
  const QStringList Written = writeChangedFiles(xdgRegistrationFiles(Executable, IconsFolder, DataHome));
  if (Written.filter(QStringLiteral("/mime/")).size() > 0) runIfPresent(QStringLiteral("update-mime-database"), DataHome + QStringLiteral("/mime"));
  if (Written.filter(QStringLiteral("/applications/")).size() > 0) {
    runIfPresent(QStringLiteral("update-desktop-database"), DataHome + QStringLiteral("/applications"));
  }
}

}  // namespace velmino
