// Folder and file services.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSaveFile;

namespace vyx {

bool existFolder(const QString& path);
// Creates the folder with its parents; true also when it already exists.
bool createFolder(const QString& path);
// Removes the folder with its content (links inside are removed, not followed); false when absent.
bool deleteFolder(const QString& path);
// Bare names of the sub-folders / files of a folder, hidden ones included, sorted; false when absent.
bool getFolders(const QString& folder, QStringList& names);
bool getFiles(const QString& folder, QStringList& names);
// Removes a file (not a folder); false when it is absent or cannot be removed.
bool deleteFile(const QString& path);
// Writes to a temporary file beside the target and renames it over; on false the old file is intact.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);
// Renames a written QSaveFile over its target only when every byte reached the file; cancels it
// otherwise. (QSaveFile::commit alone misses a failing last flush, a full disk for one, and would put
// a cut-off file in place of the good one.)
bool commitSaveFile(QSaveFile& file);

}  // namespace vyx
