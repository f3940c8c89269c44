// The font list and the private fonts of the content library.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QTemporaryDir>

#include "library/folder_manager.h"
#include "test_support.h"
#include "text_shapes/font_list.h"
#include "text_shapes/glyphs.h"

namespace {

// The renamed face is built from this system file, so the private font test first asserts that the
// file exists.
const QString kSystemFace = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");

// A copy of the system's Liberation Sans renamed to a family nobody has installed: "Velminotst Sans".
QByteArray renamedFace() {
  // Both names are ten letters long, so replacing them in place keeps every offset and length in
  // the font file unchanged.
  QByteArray Bytes = velmino::test::readFile(kSystemFace);
  Bytes.replace("Liberation", "Velminotst");
  const QString From = QStringLiteral("Liberation"), To = QStringLiteral("Velminotst");
  // Font name records may also hold names as big-endian UTF-16, two bytes per character, so those
  // copies are replaced too.
  auto utf16be = [](const QString& S) {
    QByteArray Out;
    for (QChar C : S) Out.append(char(C.unicode() >> 8)).append(char(C.unicode() & 0xFF));
    return Out;
  };
  Bytes.replace(utf16be(From), utf16be(To));
  return Bytes;
}

// Each name must compare strictly below the next one, ignoring case, so names that differ only in
// case count as duplicates.
bool sortedWithoutDuplicates(const QStringList& Names) {
  for (qsizetype I = 1; I < Names.size(); ++I)
    if (Names[I - 1].compare(Names[I], Qt::CaseInsensitive) >= 0) return false;
  return true;
}

}  // namespace

TEST(FontList, FillsByCharacterSetSortedAndNeverClears) {
  FontNameList Cyrillic;
  Cyrillic.fill(kFontCharsetCyrillic);
  EXPECT_EQ(Cyrillic.charset(), kFontCharsetCyrillic);
  EXPECT_TRUE(Cyrillic.names().contains("Liberation Sans"));
  EXPECT_TRUE(Cyrillic.names().contains("DejaVu Serif"));
  EXPECT_TRUE(sortedWithoutDuplicates(Cyrillic.names()));
  // Filling again with the same character set adds nothing, so the count does not change.
  const int Count = Cyrillic.count();
  Cyrillic.fill(kFontCharsetCyrillic);
  EXPECT_EQ(Cyrillic.count(), Count);

  FontNameList All;
  All.fill(kFontCharsetAll);
  EXPECT_EQ(All.charset(), kFontCharsetAll);
  for (const QString& Name : Cyrillic.names()) EXPECT_TRUE(All.names().contains(Name)) << Name.toStdString();
  EXPECT_TRUE(sortedWithoutDuplicates(All.names()));

  // The chooser clears before filling; filling alone only adds.
  Cyrillic.fill(kFontCharsetAll);
  // After filling with all sets, the Cyrillic list holds exactly the all-sets list, in the same
  // order.
  EXPECT_EQ(Cyrillic.names(), All.names());
  Cyrillic.clear();
  EXPECT_EQ(Cyrillic.count(), 0);

  // The process-wide list starts filled for Cyrillic.
  EXPECT_TRUE(FontList().names().contains("Liberation Sans"));
}

TEST(FontList, PrivateFontsAreAddedFromSubFoldersAndRemovedAgain) {
  ASSERT_TRUE(QFile::exists(kSystemFace));
  QTemporaryDir Dir;
  const QString Folder = Dir.filePath("Font");
  // The face sits in a subfolder next to a file that is not a font. Adding must therefore search
  // subfolders and skip what it cannot load, and the count returned is the number of faces added.
  ASSERT_TRUE(velmino::test::writeFile(Folder + "/Decor/Velminotst.ttf", renamedFace()));
  ASSERT_TRUE(velmino::test::writeFile(Folder + "/readme.txt", "not a font"));
  const QString Face = QStringLiteral("Velminotst Sans");
  ASSERT_FALSE(isUsableFace(Face));

  EXPECT_EQ(addPrivateFonts(Folder), 1);
  EXPECT_TRUE(FontList().names().contains(Face));
  EXPECT_TRUE(isUsableFace(Face));
  // A glyph engine asked for the face resolves to it, so the registered font is really used for
  // drawing.
  EXPECT_EQ(QFontInfo(GlyphEngine(Face, 30, 0).font()).family(), Face);
  EXPECT_EQ(addPrivateFonts(Folder), 0);  // already added

  EXPECT_EQ(removePrivateFonts(Folder), 1);
  EXPECT_FALSE(FontList().names().contains(Face));
  EXPECT_FALSE(isUsableFace(Face));
  // Removing the private face leaves the system fonts in the list.
  EXPECT_TRUE(FontList().names().contains("Liberation Sans"));
  EXPECT_EQ(removePrivateFonts(Folder), 0);
  // An empty folder path adds nothing.
  EXPECT_EQ(addPrivateFonts(QString()), 0);
}

TEST(FontList, PrivateFontFolderIsTheChosenVariantAndNeverTheWorkFolder) {
  QTemporaryDir Dir;
  TManagerFolder Folders;
  Folders.SetWorkFolder(Dir.path());
  Folders.Root()->SetFolder("Content");
  // With no Font item under the content root there is no private font folder, and an empty result
  // is returned rather than the work folder.
  EXPECT_TRUE(privateFontFolder(Folders).isEmpty());

  auto* Font = new TManagerFolderItem(Folders.Root());
  Font->SetFolder("Font");
  EXPECT_EQ(privateFontFolder(Folders), Folders.WorkFolder() + "Content/Font/");

  auto* Variant = new TManagerFolderItem(Font);
  Variant->SetFolder("Set2");
  Variant->SetDefault(true);
  // A child marked as default is taken as the chosen variant, and its folder is appended.
  EXPECT_EQ(privateFontFolder(Folders), Folders.WorkFolder() + "Content/Font/Set2/");
}
