// Registers the three document types with the desktop the XDG way: a shared-mime-info package, a
// .desktop entry that opens them with this program, a .thumbnailer entry that gives file managers
// their previews (when velmino-thumbnailer is beside the program), and icons for the program and the
// types, all in the user's data folder. Files are rewritten only when their content differs; failures are silent.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmino {

struct XdgFile {
  QString Path;  // absolute
  QByteArray Content;
};

// The files that register Executable (its icons are read from IconsFolder) under DataHome. Icons
// that cannot be read, and the thumbnailer entry without the thumbnailer, are left out.
QList<XdgFile> xdgRegistrationFiles(const QString& Executable, const QString& IconsFolder, const QString& DataHome);
// The Exec key of the desktop entry: the executable quoted as desktop entries require, then "%f".
QString desktopExec(const QString& Executable);
// The Exec key of the thumbnailer entry: the thumbnailer quoted the same way, then its arguments.
QString thumbnailerExec(const QString& Thumbnailer);
// Writes each file whose content differs from what is on disk; returns the paths written.
QStringList writeChangedFiles(const QList<XdgFile>& Files);
// Both steps, then refreshes the MIME and desktop databases (when their tools are present) for what
// changed. Never fails loudly.
void registerDocumentTypes(const QString& Executable, const QString& IconsFolder, const QString& DataHome);

}  // namespace velmino
