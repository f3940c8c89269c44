// File-name and folder helpers, and the program's private temporary folder. Folder paths end in "/".
#pragma once

#include <QString>

// The part after the last "/" (or "\" or ":"), without the extension: the part from the last "." on,
// when that "." comes after the last separator.
QString FileNameWithoutExt(const QString& Path);
// Appends "/" unless the path already ends with it.
QString IncludeBackslash(const QString& Path);
// The system's temporary folder, with a trailing "/".
QString TempFolder();

// The private per-user temporary folder "<temp>/<Company>-<uid>/<Program>/", created with mode 0700.
// Empty when it cannot be created, or when the folder (or its parent) belongs to another user or is
// open to others: /tmp is shared by all users, so a folder planted there by someone else is refused.
QString PrivateTempFolder(const QString& Company, const QString& Program);

