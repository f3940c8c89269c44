// File-name and folder helpers, and the per-user folders that take the place of the system's
// special folders. Folder paths end in "/".
#pragma once

#include <QString>

// The part after the last "/" (or "\" or ":"), without the extension: the part from the last "." on,
// when that "." comes after the last separator.
QString FileNameWithoutExt(const QString& Path);
// Appends "/" unless the path already ends with it.
QString IncludeBackslash(const QString& Path);
// The system's temporary folder, with a trailing "/".
QString TempFolder();

// Identifiers of the per-user folders that SpecialFolder knows.
enum SpecialFolderId {
  sfDesktop = 0,
  sfPersonal = 5,        // documents
  sfAppData = 26,        // per-user application data (~/.local/share)
  sfLocalAppData = 28,
  sfMyPictures = 39,
};
// The per-user folder with that identifier, created when missing; the application-data folder for an
// identifier it does not know or a folder it cannot create. With a trailing "/".
QString SpecialFolder(int Id);

// The private per-user temporary folder "<temp>/<Company>-<uid>/<Program>/", created with mode 0700.
// Empty when it cannot be created, or when the folder (or its parent) belongs to another user or is
// open to others: /tmp is shared by all users, so a folder planted there by someone else is refused.
QString PrivateTempFolder(const QString& Company, const QString& Program);

// The per-user application-data folder of the program: "<data>/<Company>/<Program>/", created.
QString UserDataFolder(const QString& Company, const QString& Program);
