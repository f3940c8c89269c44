/*
 * Every call reads the whole style file into a collection. Saving and removing read it, change it
 * and write it back, stopping before the write when the read fails.
 */
#include "dialogs/text/text_styles.h"

#include <QFileInfo>
#include <exception>

#include "library/folder_manager.h"
#include "text_shapes/text_collection.h"

namespace velmino {

bool loadTextStyles(TGR32_TextCollection& Styles) {
  Styles.Clear();
  if (!Styles.FolderSetting()) return false;
  const QString Path = Styles.FolderSetting()->GetDefaultFolder(QStringLiteral("Text")) + kTextStyleFile;
  // No file yet is not an error; the styles are simply empty.
  if (!QFileInfo::exists(Path)) return true;
  try {
    return Styles.LoadSon(kTextStyleFile);
  } catch (const std::exception&) {
    // A read that throws leaves no half-read styles behind.
    Styles.Clear();
    return false;
  }
}

bool saveTextStyle(TManagerFolder& Folders, const TGR32_Text& Text) {
  TGR32_TextCollection Styles(&Folders);
  if (!loadTextStyles(Styles)) return false;
  Styles.Add(&Text);
  return Styles.SaveSon(kTextStyleFile);
}

bool removeTextStyle(TManagerFolder& Folders, int Index) {
  TGR32_TextCollection Styles(&Folders);
  if (!loadTextStyles(Styles) || Index < 0 || Index >= Styles.Count()) return false;
  Styles.Remove(Styles.Items(Index));
  return Styles.SaveSon(kTextStyleFile);
}

}  // namespace velmino
