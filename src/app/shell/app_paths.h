// Where the program finds its files: the program folder (the executable's, read only) and the
// per-user work folder that holds the unpacked content library and the state files.
#pragma once

#include <QString>

namespace velmino {

struct AppPaths {
  QString ProgramFolder;     // Data.cdf, help/ and icons/; ends in "/"
  QString WorkFolder;        // ends in "/"
  QString ExecutableFolder;  // velmino and velmino-thumbnailer; ends in "/"

  QString contentArchive() const;
  QString helpFile() const;
};

// The program folder for an executable in ExecutableFolder: that folder itself when Data.cdf is beside
// the executable (a build, or a program unpacked in one folder), else "../share/velmino/" from it when
// Data.cdf is there (an installation in the usual places: bin/ and share/velmino/). Ends in "/".
QString programFolderFor(const QString& ExecutableFolder);
// The program folder of this executable and "<data home>/Tavrin Software/Velmino/".
AppPaths defaultAppPaths();
// "<data home>/Tavrin Software/Velmino/" for a data home such as ~/.local/share.
QString workFolderIn(const QString& DataHome);
// The user's data home (~/.local/share or $XDG_DATA_HOME).
QString dataHome();

}  // namespace velmino
