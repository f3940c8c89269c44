// Where the program finds its files: the program folder (the executable's, read only) and the
// per-user work folder that holds the unpacked content library and the state files.
#pragma once

#include <QString>

namespace velmino {

struct AppPaths {
  QString ProgramFolder;  // ends in "/"
  QString WorkFolder;     // ends in "/"

  QString contentArchive() const;
  QString helpFile() const;
};

// The executable's folder and "<data home>/Tavrin Software/Velmino/".
AppPaths defaultAppPaths();
// "<data home>/Tavrin Software/Velmino/" for a data home such as ~/.local/share.
QString workFolderIn(const QString& DataHome);
// The user's data home (~/.local/share or $XDG_DATA_HOME).
QString dataHome();

}  // namespace velmino
