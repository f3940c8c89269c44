/*
 * Tests the folder manager, which reads a tree of folder items from a SON file below a work folder
 * and answers which folder belongs to a named kind. GetDefaultFolder walks a kind's subtree for
 * its first default item, GetFolder searches folder names at any depth, and GetItem returns
 * top-level kinds. The fixture class points the manager at a fresh temporary folder. Loads must
 * replace the tree when they succeed and leave it untouched when the file is unusable, and
 * chooseDefault must leave a single default.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "library/folder_manager.h"
#include "qstring_printer.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "test_support.h"

using velmino::test::dataPath;
using velmino::test::readFile;
using velmino::test::writeFile;

namespace {

// The subtree as one line: folder, caption, "*" when default, children in braces.
QString dump(const TManagerFolderItem* Item) {
  // Children appear in list order, so two dumps are equal only when order, folders, captions and
  // default flags all match.
  QString Text = Item->Folder() + '[' + Item->Caption() + ']' + (Item->Default() ? "*" : "");
  if (Item->List().empty()) return Text;
  QStringList Children;
  for (const TManagerFolderItem* Child : Item->List()) Children << dump(Child);
  return Text + '{' + Children.join(',') + '}';
}

class FolderManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    // The slash is added by hand here; the first test checks that SetWorkFolder gives the same
    // string when passed the path without it.
    Work = Dir.path() + '/';
    Manager.SetWorkFolder(Work);
  }
  void install(const QByteArray& Bytes, const QString& Name = QStringLiteral("Folder.son")) {
    ASSERT_TRUE(writeFile(Work + Name, Bytes));
  }
  void installFixture() { install(readFile(dataPath(QStringLiteral("library/Folder.son")))); }

  QTemporaryDir Dir;
  QString Work;
  TManagerFolder Manager;
};

TEST_F(FolderManagerTest, StartsEmptyInTheProgramFolder) {
  TManagerFolder Fresh;
  EXPECT_TRUE(Fresh.WorkFolder().endsWith('/'));
  EXPECT_EQ(Fresh.Root()->Owner(), nullptr);
  EXPECT_TRUE(Fresh.Root()->List().empty());
  EXPECT_FALSE(Fresh.Root()->Default());
  Manager.SetWorkFolder(Dir.path());
  EXPECT_EQ(Manager.WorkFolder(), Work);
}

TEST_F(FolderManagerTest, ResolvesKindsOfTheFixtureTree) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  struct Case {
    const char* Kind;
    const char* DefaultFolder;  // below the work folder
    const char* Folder;
  };
  const Case Cases[] = {
      {"Skin", "Data/Skin/Dark/", "Data/Skin/"},
      // the first default in depth-first order wins, even over a default sibling further on
      {"Template", "Data/Template/Birthday/Kids/", "Data/Template/"},
      // a kind that is itself default resolves to its own folder
      {"Language", "Data/Language/", "Data/Language/"},
      // no default anywhere below ("Default" 2 is not default): the work folder itself
      {"Frame", "", "Data/Frame/"},
      // two kinds of one name: the first one with a default item below it
      {"Mask", "Data/Mask/Soft/", "Data/Mask/"},
      {"Cursor", "", ""},
      // names below the top level are found by GetFolder only
      {"Kids", "", "Data/Template/Birthday/Kids/"},
      {"Gold", "", "Data/Frame/Gold/"},
      {"Data", "Data/", "Data/"},
      {"skin", "", ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Kind);
    // An empty expected folder means the work folder itself. Unknown or case-mismatched kinds such
    // as "skin" also resolve to it.
    EXPECT_EQ(Manager.GetDefaultFolder(C.Kind), Work + C.DefaultFolder);
    EXPECT_EQ(Manager.GetFolder(C.Kind), Work + C.Folder);
  }
  EXPECT_EQ(Manager.GetItem("Mask")->Caption(), "Маски");
  EXPECT_EQ(Manager.GetItem("Skin")->ParentPath(), "Data/Skin/");
  EXPECT_EQ(Manager.Root()->ParentPath(), "Data");
  // GetItem accepts the root's own folder name as well as top-level kinds, but not names further
  // down such as "Kids".
  EXPECT_EQ(Manager.GetItem("Data"), Manager.Root());
  EXPECT_EQ(Manager.GetItem("Kids"), nullptr);
  EXPECT_EQ(Manager.GetItem("Cursor"), nullptr);
  // FindFolder returns a matching top-level name as it stands and an empty string for a name that
  // only occurs deeper in the tree.
  EXPECT_EQ(Manager.Root()->FindFolder("Skin"), "Skin");
  EXPECT_EQ(Manager.Root()->FindFolder("Kids"), "");
  // foreign tags inside "Items" are skipped, their sibling items load
  EXPECT_EQ(dump(Manager.GetItem("Frame")), "Frame[Рамки]{Gold[Золото]}");
}

TEST_F(FolderManagerTest, WithoutAFileEveryKindIsTheWorkFolder) {
  // With no file the load fails and the tree stays empty. Every lookup then falls back to the work
  // folder, including the empty kind and the root's name from the fixture.
  EXPECT_FALSE(Manager.LoadSon(QStringLiteral("Folder.son")));
  for (const char* Kind : {"Skin", "Template", "", "Data"}) {
    EXPECT_EQ(Manager.GetDefaultFolder(Kind), Work) << Kind;
    EXPECT_EQ(Manager.GetFolder(Kind), Work) << Kind;
  }
  EXPECT_EQ(Manager.GetItem("Skin"), nullptr);
}

TEST_F(FolderManagerTest, DefaultRootAnswersForEveryKind) {
  install(R"(<ManagerFolder><Item><Default v="1"/><Folder v="Data"/><Items>
    <Item><Default v="1"/><Folder v="Skin"/></Item></Items></Item></ManagerFolder>)");
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  for (const char* Kind : {"Skin", "Template"}) {
    // A default root takes precedence over the kinds. GetItem returns the root even for "Skin",
    // which exists below it, so the default folder is the root's own.
    EXPECT_EQ(Manager.GetItem(Kind), Manager.Root()) << Kind;
    EXPECT_EQ(Manager.GetDefaultFolder(Kind), Work + "Data/") << Kind;
  }
  // GetFolder looks for names only
  EXPECT_EQ(Manager.GetFolder("Skin"), Work + "Data/Skin/");
}

TEST_F(FolderManagerTest, UnnamedRootAddsNoEmptyPathComponent) {
  install(R"(<ManagerFolder><Item><Items>
    <Item><Folder v="Skin"/><Items><Item><Default v="1"/><Folder v="Dark"/></Item></Items></Item>
    </Items></Item></ManagerFolder>)");
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  // With an unnamed root the paths start at the kind, giving "Skin/Dark/" rather than
  // "/Skin/Dark/".
  EXPECT_EQ(Manager.GetDefaultFolder("Skin"), Work + "Skin/Dark/");
  EXPECT_EQ(Manager.GetFolder("Dark"), Work + "Skin/Dark/");
  EXPECT_EQ(Manager.GetItem("Skin")->ParentPath(), "Skin/");
}

TEST_F(FolderManagerTest, SaveAndLoadKeepTheTree) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  ASSERT_TRUE(Manager.SaveSon(QStringLiteral("Copy.son")));

  TManagerFolder Other;
  Other.SetWorkFolder(Work);
  ASSERT_TRUE(Other.LoadSon(QStringLiteral("Copy.son")));
  EXPECT_EQ(dump(Other.Root()), dump(Manager.Root()));
  ASSERT_TRUE(Other.SaveSon(QStringLiteral("Again.son")));
  // Saving the reloaded tree reproduces the first saved file byte for byte, so the written text
  // depends only on the tree.
  EXPECT_EQ(readFile(Work + "Again.son"), readFile(Work + "Copy.son"));

  // every item writes its four tags in a fixed order, "Items" even when it has no children
  vyx::SonDocument Doc;
  ASSERT_TRUE(vyx::loadSonFile(Work + "Copy.son", "ManagerFolder", Doc));
  // The leaf is the first child of the first top-level item, captioned "Светлый". It has no
  // children, yet it still writes an "Items" tag.
  const vyx::SonTag* Leaf = Doc.root().findTag("Item")->findTag("Items")->firstTag()->findTag("Items")->firstTag();
  QStringList Names;
  for (const auto& Tag : Leaf->children()) Names << Tag->name();
  EXPECT_EQ(Names, QStringList({"Default", "Caption", "Folder", "Items"}));
  // A false default is written as "0".
  EXPECT_EQ(Leaf->findTag("Default")->value(), "0");
  EXPECT_EQ(Leaf->findTag("Caption")->value(), "Светлый");
}

TEST_F(FolderManagerTest, LoadingTwiceGivesTheSameTree) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  const QString Once = dump(Manager.Root());
  // The second load replaces the tree rather than appending to it, so the dump is unchanged.
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  EXPECT_EQ(dump(Manager.Root()), Once);
}

TEST_F(FolderManagerTest, UnusableFilesLeaveTheTreeAsItWas) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  const QString Before = dump(Manager.Root());
  const TManagerFolderItem* Skin = Manager.GetItem("Skin");

  // The closing root tag is missing, so this file is not well-formed. The next file is well-formed
  // but uses the root tag of preset files.
  install("<ManagerFolder><Item><Folder v=\"X\"/></Item>", "Broken.son");  // not well-formed
  install("<ManagerPreset><Item><Folder v=\"X\"/></Item></ManagerPreset>", "Other.son");
  for (const char* Name : {"Missing.son", "Broken.son", "Other.son"}) {
    EXPECT_FALSE(Manager.LoadSon(Name)) << Name;
    EXPECT_EQ(dump(Manager.Root()), Before) << Name;
    // A failed load must not rebuild the tree, so pointers taken before it still reach the same
    // items.
    EXPECT_EQ(Manager.GetItem("Skin"), Skin) << "items handed out stay valid: " << Name;
    // The error starts with the full path and a colon, such as Work + "Broken.son: ". The
    // successful load below resets it to empty.
    EXPECT_TRUE(Manager.ErrorString().startsWith(Work + Name + ": ")) << Manager.ErrorString().toStdString();
  }
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  EXPECT_EQ(Manager.ErrorString(), "");
}

TEST_F(FolderManagerTest, MalformedDefaultsFailWithAReasonAndReadNothing) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  const QString Before = dump(Manager.Root());
  const TManagerFolderItem* Skin = Manager.GetItem("Skin");
  // the malformed value comes after good items, deep in the tree and at the top
  const char* Bad[] = {
      R"(<Item><Folder v="New"/><Items><Item><Folder v="A"/></Item><Item><Default v="yes"/></Item></Items></Item>)",
      R"(<Item><Folder v="A"/></Item><Item><Items><Item><Items><Item><Default v="1,5"/></Item></Items></Item></Items></Item>)",
      R"(<Item><Default v=""/><Folder v="A"/></Item>)",
      R"(<Item><Default v="99999999999999999999999"/></Item>)",
  };
  // Each file puts a malformed Default value after good items: "yes", the fraction "1,5", an empty
  // value and a number too large to convert. The whole load must fail without an exception
  // escaping, so no item read before the bad value may reach the tree.
  for (const char* Items : Bad) {
    install(QByteArray("<ManagerFolder>") + Items + "</ManagerFolder>", "Bad.son");
    bool Loaded = true;
    EXPECT_NO_THROW(Loaded = Manager.LoadSon(QStringLiteral("Bad.son"))) << Items;
    EXPECT_FALSE(Loaded) << Items;
    EXPECT_TRUE(Manager.ErrorString().startsWith(Work + "Bad.son: malformed value: ")) << Items;
    EXPECT_EQ(dump(Manager.Root()), Before) << Items;
    EXPECT_EQ(Manager.GetItem("Skin"), Skin) << Items;
  }
}

TEST_F(FolderManagerTest, ChoosingAVariantLeavesExactlyOneDefault) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  // the default "Kids" below the first group would otherwise still win the depth-first search
  ASSERT_TRUE(Manager.chooseDefault("Template", 1));
  EXPECT_EQ(Manager.GetDefaultFolder("Template"), Work + "Data/Template/Wedding/");
  // The new default is the only star in the Template subtree; Birthday and Kids carry none.
  EXPECT_EQ(dump(Manager.GetItem("Template")),
            "Template[Шаблоны]{Birthday[День рождения]{Kids[Детские]},Wedding[Свадьба]*}");

  ASSERT_TRUE(Manager.chooseDefault("Skin", 0));
  EXPECT_EQ(Manager.GetDefaultFolder("Skin"), Work + "Data/Skin/Light/");
  const QString Chosen = dump(Manager.Root());
  // Positions -1 and 2 are rejected for Skin, and so is a kind that does not exist. None of these
  // failures alters the tree.
  for (int Position : {-1, 2}) EXPECT_FALSE(Manager.chooseDefault("Skin", Position)) << Position;
  EXPECT_FALSE(Manager.chooseDefault("Cursor", 0));
  EXPECT_EQ(dump(Manager.Root()), Chosen);

  // the choice survives a save and a reload
  ASSERT_TRUE(Manager.SaveSon(QStringLiteral("Folder.son")));
  // The choice is written as a Default value and read back, so the reloaded tree resolves to the
  // same folder.
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  EXPECT_EQ(Manager.GetDefaultFolder("Skin"), Work + "Data/Skin/Light/");
}

TEST(FolderItem, DeletingAnItemDetachesItFromItsOwner) {
  TManagerFolderItem Root;
  // An item built with an owner appends itself to the owner's list. Deleting one removes it again,
  // leaving B alone at position 0.
  auto* A = new TManagerFolderItem(&Root);
  auto* B = new TManagerFolderItem(&Root);
  new TManagerFolderItem(A);
  A->SetFolder("A");
  B->SetFolder("B");
  ASSERT_EQ(Root.List().size(), 2u);
  EXPECT_EQ(A->Owner(), &Root);
  delete A;
  ASSERT_EQ(Root.List().size(), 1u);
  EXPECT_EQ(Root.Items(0), B);
}

}  // namespace
