// The font list of the text dialogs: one sorted list of scalable face names for the whole run, filled
// by character set, and the private fonts of the content library's "Font" folder, added to the
// process at start-up and removed again at shutdown.
#pragma once

#include <QString>
#include <QStringList>

class TManagerFolder;

// Character sets the list is filled for: every face, or only faces with Cyrillic.
constexpr int kFontCharsetAll = 1;
constexpr int kFontCharsetCyrillic = 204;

class FontNameList {
 public:
  const QStringList& names() const { return FNames; }
  int count() const { return int(FNames.size()); }
  // The character set of the last fill.
  int charset() const { return FCharset; }

  // Adds every scalable family that covers the character set and is not listed yet (names compare
  // case-insensitively), remembers the set and sorts the list. Filling never clears the list.
  void fill(int Charset);
  void clear() { FNames.clear(); }

 private:
  QStringList FNames;
  int FCharset = kFontCharsetCyrillic;
};

// The process-wide list, made and filled for Cyrillic on first use (needs the GUI application).
FontNameList& FontList();

// Adds every file of Folder and of its sub-folders (sub-folders first, depth first) as a font of
// this process only, then fills the list again for its character set. Returns how many were added;
// files that are not fonts are skipped.
int addPrivateFonts(const QString& Folder);
// Removes the fonts that addPrivateFonts added from Folder, and rebuilds the list for its character
// set so that it offers no face that is gone. Returns how many were removed.
int removePrivateFonts(const QString& Folder);

// The chosen variant of the content library's "Font" folder, the kind's own folder when no variant
// is chosen, or empty when the library has no such kind (never the whole work folder, which the
// folder manager falls back to).
QString privateFontFolder(const TManagerFolder& Folders);
