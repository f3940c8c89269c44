// Fixed names of the program: window captions, per-user folder names, document extensions and the
// files beside the executable.
#pragma once

#include <QString>

namespace velmino {

inline const QString kProgramTitle = QStringLiteral("Велмино");
inline const QString kCompanyName = QStringLiteral("Tavrin Software");
inline const QString kProgramName = QStringLiteral("Velmino");
// Class name of the main window; it also names the single-instance server.
inline const QString kMainWindowClass = QStringLiteral("TWVelminoMain");

inline const QString kProjectExtension = QStringLiteral(".vpf");
inline const QString kTemplateExtension = QStringLiteral(".vtf");
inline const QString kCollageExtension = QStringLiteral(".ctf");

// Beside the executable.
inline const QString kContentArchive = QStringLiteral("Data.cdf");
inline const QString kHelpFile = QStringLiteral("help/index.html");
inline const QString kIconsFolder = QStringLiteral("icons/");

// Files of the work folder root.
inline const QString kFolderFile = QStringLiteral("Folder.son");
inline const QString kProjectsFile = QStringLiteral("Projects.son");
inline const QString kEnvFile = QStringLiteral("Env.son");
inline const QString kPresetFile = QStringLiteral("Preset.son");
inline const QString kTagFile = QStringLiteral("Tag.son");

constexpr int kVersionMajor = VELMINO_VERSION_MAJOR;
constexpr int kVersionMinor = VELMINO_VERSION_MINOR;
inline QString versionText() { return QString::number(kVersionMajor) + '.' + QString::number(kVersionMinor); }

}  // namespace velmino
