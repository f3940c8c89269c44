/*
 * Keeps one process-wide, case-insensitively sorted list of scalable public font families for a
 * character set, and adds or removes application fonts found in a folder tree. Added fonts are
 * remembered by path with their font ids, so each file is added at most once and removal can find
 * its id. After each add or remove, the list is refilled for the charset it was last filled with.
 */
#include "text_shapes/font_list.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <algorithm>

#include "imaging/file_helpers.h"
#include "library/folder_manager.h"
#include "storage/folders.h"

namespace {

// The writing system a character-set number stands for; unknown sets list every face.
QFontDatabase::WritingSystem writingSystem(int Charset) {
  switch (Charset) {
    case 0: return QFontDatabase::Latin;
    case 128: return QFontDatabase::Japanese;
    case 129: return QFontDatabase::Korean;
    case 134: return QFontDatabase::SimplifiedChinese;
    case 136: return QFontDatabase::TraditionalChinese;
    case 161: return QFontDatabase::Greek;
    case 177: return QFontDatabase::Hebrew;
    case 178: return QFontDatabase::Arabic;
    case 204: return QFontDatabase::Cyrillic;
    case 222: return QFontDatabase::Thai;
    // Example: 204 lists the Cyrillic families, and an unlisted number lists every family.
    default: return QFontDatabase::Any;
  }
}

// Font ids of the files added as private fonts, by path.
QHash<QString, int>& addedFonts() {
  static QHash<QString, int> Fonts;
  return Fonts;
}

// Calls Visit for every file below Folder: the sub-folders first (depth first), then its own files.
template <class Visitor>
void walkFiles(const QString& Folder, Visitor&& Visit) {
  const QString Base = IncludeBackslash(Folder);
  QStringList Names;
  if (vyx::getFolders(Base, Names))
    for (const QString& Name : Names) walkFiles(Base + Name, Visit);
  Names.clear();
  if (vyx::getFiles(Base, Names))
    for (const QString& Name : Names) Visit(Base + Name);
}

}  // namespace

void FontNameList::fill(int Charset) {
  // Appends to the names already held without clearing them; a family already present in any
  // letter case is skipped.
  for (const QString& Family : QFontDatabase::families(writingSystem(Charset))) {
    if (QFontDatabase::isPrivateFamily(Family) || !QFontDatabase::isScalable(Family)) continue;
    if (!FNames.contains(Family, Qt::CaseInsensitive)) FNames.append(Family);
  }
  FCharset = Charset;
  // The sort runs after appending, so names kept from an earlier fill are ordered together with
  // the new ones.
  std::sort(FNames.begin(), FNames.end(),
            [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
}

FontNameList& FontList() {
  // Filled for the Cyrillic set on first use; later calls return the same list.
  static FontNameList List = [] {
    FontNameList Made;
    Made.fill(kFontCharsetCyrillic);
    return Made;
  }();
  return List;
}

int addPrivateFonts(const QString& Folder) {
  if (Folder.isEmpty()) return 0;
  int Added = 0;
  walkFiles(Folder, [&Added](const QString& Path) {
    // Files added before are skipped and not counted, and files Qt cannot load (negative id) are
    // ignored.
    if (addedFonts().contains(Path)) return;
    const int Id = QFontDatabase::addApplicationFont(Path);
    if (Id < 0) return;
    addedFonts().insert(Path, Id);
    ++Added;
  });
  FontNameList& List = FontList();
  // Refilled without clearing, since adding fonts only adds families.
  List.fill(List.charset());
  return Added;
}

int removePrivateFonts(const QString& Folder) {
  if (Folder.isEmpty()) return 0;
  int Removed = 0;
  walkFiles(Folder, [&Removed](const QString& Path) {
    const auto It = addedFonts().constFind(Path);
    if (It == addedFonts().constEnd()) return;
    if (QFontDatabase::removeApplicationFont(It.value())) ++Removed;
    // The entry is dropped even when Qt fails to remove the font; only successful removals are
    // counted.
    addedFonts().erase(It);
  });
  FontNameList& List = FontList();
  // Cleared before refilling so that removed families disappear; fill alone would keep them.
  List.clear();
  List.fill(List.charset());
  return Removed;
}

QString privateFontFolder(const TManagerFolder& Folders) {
  const QString Kind = QStringLiteral("Font");
  // Empty when no Font kind is registered.
  if (!Folders.GetItem(Kind)) return {};
  // A kind without a chosen variant resolves to the work folder: take the kind's own folder then.
  const QString Chosen = Folders.GetDefaultFolder(Kind);
  return Chosen != Folders.WorkFolder() ? Chosen : Folders.GetFolder(Kind);
}
