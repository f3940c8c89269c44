// The collection of saved text styles and its file "Text.son".
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "test_support.h"
#include "history/history.h"
#include "library/folder_manager.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "text_shapes/text_collection.h"

namespace {

// A style worth keeping: every kind of property away from its default.
void makeStyle(TGR32_Text& Text) {
  Text.SetFontName("DejaVu Serif");
  Text.SetFontHeight(64);
  Text.SetFontStyle(fsBold);
  Text.SetFontScale({1.5f, 0.75f});
  Text.SetFontSkew({0.2f, 0});
  Text.SetCoreHAlign(tahRight);
  Text.SetFillMode(tfmSolid);
  Text.SetFillSolid(0xFF336699u);
  Text.SetContureColor(0xFFFFFFFFu);
  // The text is non-Latin, so the round trip below also checks that such text survives saving and
  // loading.
  Text.SetText("С праздником!");
  // The gradient is a separate object reached through the text; the copy test checks that Add
  // carries it over too.
  Text.FillGradient()->SetStyle(gsDiamond);
}

// Only WorkFolder is set and the rest keeps its defaults, so LoadSon looks for the named file
// directly in Folder.
TGR32_LoadProperty loadIn(const QString& Folder) {
  TGR32_LoadProperty Props;
  Props.WorkFolder = Folder;
  return Props;
}

// This is the save-side twin of loadIn: SaveSon writes the named file into Folder.
TGR32_SaveProperty saveIn(const QString& Folder) {
  TGR32_SaveProperty Props;
  Props.WorkFolder = Folder;
  return Props;
}

}  // namespace

TEST(TextCollection, AddKeepsCopiesAndLeavesTheArgumentToTheCaller) {
  TGR32_History History;
  History.SetEnable(true);
  TGR32_Text Mine(&History);
  makeStyle(Mine);
  TGR32_TextCollection Collection;
  // A null argument returns null and adds nothing, since the count is 1 after the next Add.
  EXPECT_EQ(Collection.Add(nullptr), nullptr);
  TGR32_Text* Copy = Collection.Add(&Mine);
  ASSERT_NE(Copy, nullptr);
  EXPECT_NE(Copy, &Mine);
  EXPECT_EQ(Collection.Count(), 1);
  // The stored copy is detached from the caller's history, so later edits to saved styles record
  // no undo steps.
  EXPECT_EQ(Copy->History(), nullptr);
  EXPECT_EQ(Copy->Text(), Mine.Text());
  EXPECT_EQ(Copy->FillGradient()->Style(), gsDiamond);
  // IndexOf matches by pointer, not by content: the original equals the copy in value but is not
  // found.
  EXPECT_EQ(Collection.IndexOf(&Mine), -1);
  EXPECT_EQ(Collection.IndexOf(Copy), 0);

  TGR32_Text* Second = Collection.Add(&Mine);
  Collection.Remove(Copy);
  EXPECT_EQ(Collection.Count(), 1);
  // Removing the first copy moves the second one down to index 0.
  EXPECT_EQ(Collection.Items(0), Second);
  Collection.Remove(&Mine);  // not in the collection: nothing happens
  EXPECT_EQ(Collection.Count(), 1);
  Collection.Clear();
  EXPECT_EQ(Collection.Count(), 0);
  // Neither Remove nor Clear touches the caller's own text.
  EXPECT_EQ(Mine.FontHeight(), 64.0f);
}

TEST(TextCollection, SavedStylesLoadBackAndApplyWithoutTouchingTheTarget) {
  QTemporaryDir Dir;
  TGR32_Text Style;
  makeStyle(Style);
  // This boolean is switched off after makeStyle, so the file must keep a false value and not just
  // the defaults.
  Style.SetContureEnable(false);
  TGR32_TextCollection Saved;
  Saved.Add(&Style);
  // Add returns the stored copy, so this rename changes only the second entry, not Style.
  Saved.Add(&Style)->SetText("second");
  ASSERT_TRUE(Saved.SaveSon("Text.son", saveIn(Dir.path())));

  vyx::SonDocument Document;
  ASSERT_TRUE(Document.loadFrom(Dir.filePath("Text.son")));
  // The root tag is named after the collection class and holds one Text child per item: 2 here.
  EXPECT_EQ(Document.root().name(), QStringLiteral("TGR32_TextCollection"));
  EXPECT_EQ(Document.root().children().size(), 2u);
  EXPECT_EQ(Document.root().firstTag()->name(), QStringLiteral("Text"));

  TGR32_TextCollection Loaded;
  ASSERT_TRUE(Loaded.LoadSon("Text.son", loadIn(Dir.path())));
  ASSERT_EQ(Loaded.Count(), 2);
  EXPECT_EQ(Loaded.Items(1)->Text(), QStringLiteral("second"));
  const TGR32_Text& First = *Loaded.Items(0);
  EXPECT_EQ(First.FontName(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(First.FontSkew(), (TFloatPoint{0.2f, 0}));
  EXPECT_FALSE(First.ContureEnable());
  // makeStyle never sets the texture scale, so the loaded style is expected to carry 45 for it.
  EXPECT_EQ(First.FillTextureScale(), 45.0f);

  TGR32_Text Target;
  Target.SetText("Моя открытка");
  Target.SetFontHeight(30);
  Target.SetFontScale({2, 2});
  // AssignStyle takes the look of First but leaves the target's text, font height and scale as
  // they were.
  Target.AssignStyle(First);
  EXPECT_EQ(Target.Text(), QStringLiteral("Моя открытка"));
  EXPECT_EQ(Target.FontHeight(), 30.0f);
  EXPECT_EQ(Target.FontScale(), (TFloatPoint{2, 2}));
  EXPECT_EQ(Target.FillSolid(), 0xFF336699u);
  EXPECT_EQ(Target.CoreHAlign(), tahRight);
  EXPECT_EQ(Target.FillGradient()->Style(), gsDiamond);
}

TEST(TextCollection, BadFilesLeaveTheCollectionAsItWas) {
  QTemporaryDir Dir;
  ASSERT_TRUE(velmino::test::writeFile(Dir.filePath("Foreign.son"), "<ManagerFolder/>"));
  ASSERT_TRUE(velmino::test::writeFile(Dir.filePath("Broken.son"), "<TGR32_TextCollection><Text>"));
  ASSERT_TRUE(velmino::test::writeFile(Dir.filePath("Malformed.son"),
                                       "<TGR32_TextCollection><Text><FontName v=\"A\"/></Text>"
                                       "<Text><FontHeight v=\"big\"/></Text></TGR32_TextCollection>"));
  TGR32_Text Style;
  Style.SetText("kept");
  TGR32_TextCollection Collection;
  Collection.Add(&Style);
  // A missing file, a file with a foreign root and a truncated one each make LoadSon return false
  // with the old item still there.
  for (const char* Name : {"Missing.son", "Foreign.son", "Broken.son"}) {
    EXPECT_FALSE(Collection.LoadSon(Name, loadIn(Dir.path()))) << Name;
    ASSERT_EQ(Collection.Count(), 1) << Name;
  }
  // A malformed number propagates the conversion error, but never leaves half a collection.
  EXPECT_THROW(Collection.LoadSon("Malformed.son", loadIn(Dir.path())), EConvertError);
  ASSERT_EQ(Collection.Count(), 1);
  // The old entry itself survives, not just a count of one.
  EXPECT_EQ(Collection.Items(0)->Text(), QStringLiteral("kept"));
}

TEST(TextCollection, FailedWriteIsReportedAndKeepsTheOldFile) {
  QTemporaryDir Dir;
  TGR32_Text Style;
  Style.SetText("old");
  TGR32_TextCollection Collection;
  Collection.Add(&Style);
  ASSERT_TRUE(Collection.SaveSon("Text.son", saveIn(Dir.path())));
  // The good file's bytes are kept so that the failed saves below can be checked against them.
  const QByteArray Old = velmino::test::readFile(Dir.filePath("Text.son"));
  // A folder that cannot exist: its parent is a file.
  ASSERT_TRUE(velmino::test::writeFile(Dir.filePath("plain"), "x"));
  // An unusable folder is reported as false, not thrown.
  EXPECT_FALSE(Collection.SaveSon("Text.son", saveIn(Dir.filePath("plain/sub"))));
  // A target that is a folder cannot be replaced either; the good file stays as it was.
  ASSERT_TRUE(QDir(Dir.path()).mkdir("Taken.son"));
  EXPECT_FALSE(Collection.SaveSon("Taken.son", saveIn(Dir.path())));
  EXPECT_EQ(velmino::test::readFile(Dir.filePath("Text.son")), Old);
}

TEST(TextCollection, OneArgumentFormsUseTheTextContentFolder) {
  QTemporaryDir Dir;
  // With root folder Content and a default Text item, the one-argument forms resolve to
  // Content/Text under the work folder.
  TManagerFolder Folders;
  Folders.SetWorkFolder(Dir.path());
  Folders.Root()->SetFolder("Content");
  auto* TextKind = new TManagerFolderItem(Folders.Root());
  TextKind->SetFolder("Text");
  TextKind->SetDefault(true);
  // The folder exists before saving, so this test does not depend on SaveSon creating it.
  ASSERT_TRUE(QDir(Dir.path()).mkpath("Content/Text"));

  TGR32_Text Style;
  Style.SetText("style");
  TGR32_TextCollection Collection;
  Collection.Add(&Style);
  EXPECT_FALSE(Collection.SaveSon("Text.son"));  // no folder manager yet
  Collection.SetFolderSetting(&Folders);
  ASSERT_TRUE(Collection.SaveSon("Text.son"));
  EXPECT_TRUE(QFile::exists(Dir.filePath("Content/Text/Text.son")));

  // Passing the manager to the constructor serves the one-argument LoadSon just as
  // SetFolderSetting does for saving.
  TGR32_TextCollection Loaded(&Folders);
  ASSERT_TRUE(Loaded.LoadSon("Text.son"));
  ASSERT_EQ(Loaded.Count(), 1);
  EXPECT_EQ(Loaded.Items(0)->Text(), QStringLiteral("style"));
}
