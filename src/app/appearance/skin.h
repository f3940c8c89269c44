// Skins: a Qt style sheet ("Skin.qss") and a palette ("Palette.ini", colours by role name under
// [Palette]) in a folder of the "Skin" kind, applied to the whole program.
#pragma once

#include <QPalette>
#include <QString>
#include <optional>

class QApplication;

namespace velmino {

struct SkinLook {
  QString StyleSheet;
  QPalette Palette;
};

// The skin in Folder (ending in a slash); none when the folder holds no "Skin.qss". The palette starts
// from the one Qt derives from the button and window colours; each role the file names replaces it.
std::optional<SkinLook> readSkin(const QString& Folder);
// Gives every window of Application the skin's palette, and its style sheet followed by the program's
// own rules (status bar panels, check boxes, radio buttons, spin boxes, disabled texts), drawn in the
// palette's colours with small pictures written below PictureFolder (ending in a slash), which must
// stay while the skin is in use.
void applySkin(QApplication& Application, const SkinLook& Skin, const QString& PictureFolder);

}  // namespace velmino
