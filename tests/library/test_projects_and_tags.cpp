/*
 * Tests the recent-project list and the tag list managers against files in a fresh temporary work
 * folder. The shared fixture points the folder manager at that folder before each test, and every
 * manager is built from that folder manager. Relative names such as "Projects.son" are therefore
 * read and written under Work, and the tests build full paths by appending names to it.
 * Recent-project tests replay a table of additions, check depth limits, the saved tag layout and
 * the refusal of unusable files. Tag tests check round trips, lookup in the default language
 * subfolder, and that failed loads leave the list alone.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "library/folder_manager.h"
#include "library/project_manager.h"
#include "library/tag_manager.h"
#include "qstring_printer.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "test_support.h"

using velmino::test::readFile;
using velmino::test::writeFile;

namespace {

class LibraryFilesTest : public ::testing::Test {
 protected:
  // An ASSERT here ends the test before any body runs if the temporary folder could not be made.
  // Work is read back from Folders rather than taken from Dir, so tests use the form the folder
  // manager keeps.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Folders.SetWorkFolder(Dir.path());
    Work = Folders.WorkFolder();
  }
  // An ASSERT inside a helper records the failure but only returns from the helper, so the calling
  // test keeps running after a failed write.
  void install(const QString& Path, const QByteArray& Bytes) { ASSERT_TRUE(writeFile(Path, Bytes)); }

  // Members are built in declaration order, so the temporary folder exists before Folders and
  // outlives it.
  QTemporaryDir Dir;
  TManagerFolder Folders;
  QString Work;
};

using RecentProjectsTest = LibraryFilesTest;

// Each step adds one path and compares the whole list, newest first, with Expected. For example,
// the sixth add meets a full list of 5, so /p/1.vpf, the oldest, falls off the end.
TEST_F(RecentProjectsTest, AddProjectKeepsTheMostRecentFirst) {
  struct Step {
    const char* Add;
    QStringList Expected;
  };
  const Step Steps[] = {
      {"/p/1.vpf", {"/p/1.vpf"}},
      {"/p/2.vpf", {"/p/2.vpf", "/p/1.vpf"}},
      {"/p/3.vpf", {"/p/3.vpf", "/p/2.vpf", "/p/1.vpf"}},
      {"/p/4.vpf", {"/p/4.vpf", "/p/3.vpf", "/p/2.vpf", "/p/1.vpf"}},
      {"/p/5.vpf", {"/p/5.vpf", "/p/4.vpf", "/p/3.vpf", "/p/2.vpf", "/p/1.vpf"}},
      // a sixth path pushes the first one out
      {"/p/6.vpf", {"/p/6.vpf", "/p/5.vpf", "/p/4.vpf", "/p/3.vpf", "/p/2.vpf"}},
      // a listed path moves to the front
      {"/p/4.vpf", {"/p/4.vpf", "/p/6.vpf", "/p/5.vpf", "/p/3.vpf", "/p/2.vpf"}},
      {"   ", {"/p/4.vpf", "/p/6.vpf", "/p/5.vpf", "/p/3.vpf", "/p/2.vpf"}},
      {"", {"/p/4.vpf", "/p/6.vpf", "/p/5.vpf", "/p/3.vpf", "/p/2.vpf"}},
      // letter case does not make another entry; the new form stands at the front, untrimmed
      {"/P/5.VPF", {"/P/5.VPF", "/p/4.vpf", "/p/6.vpf", "/p/3.vpf", "/p/2.vpf"}},
      {"/p/проект.vpf", {"/p/проект.vpf", "/P/5.VPF", "/p/4.vpf", "/p/6.vpf", "/p/3.vpf"}},
      {"/P/ПРОЕКТ.vpf", {"/P/ПРОЕКТ.vpf", "/P/5.VPF", "/p/4.vpf", "/p/6.vpf", "/p/3.vpf"}},
      // surrounding blanks only decide whether a path is empty; the path is kept as given
      {" /p/4.vpf ", {" /p/4.vpf ", "/P/ПРОЕКТ.vpf", "/P/5.VPF", "/p/4.vpf", "/p/6.vpf"}},
  };
  TManagerProject Projects(Folders);
  // A fresh manager allows 5 entries, which is what the table's fifth and sixth steps rely on.
  EXPECT_EQ(Projects.Depth(), 5);
  for (const Step& S : Steps) {
    Projects.AddProject(S.Add);
    // The added text is streamed into the failure message so a broken step can be told apart from
    // the others.
    EXPECT_EQ(Projects.List(), S.Expected) << S.Add;
  }
}

// Lowering the depth trims at once: of c, b, a only the two newest remain. With depth 0 or below,
// even a new add leaves the list empty.
TEST_F(RecentProjectsTest, DepthBoundsTheList) {
  TManagerProject Projects(Folders);
  for (const char* Path : {"a", "b", "c"}) Projects.AddProject(Path);
  Projects.SetDepth(2);
  EXPECT_EQ(Projects.List(), QStringList({"c", "b"}));
  for (int Depth : {0, -1}) {
    Projects.SetDepth(Depth);
    Projects.AddProject("d");
    EXPECT_TRUE(Projects.List().isEmpty()) << Depth;
  }
}

// The saved file puts Depth first and then the paths oldest first (/a, /b, /в), the reverse of the
// list. Re-adding them in file order puts the newest at the front again. A second load re-adds the
// same three paths in the same order, so each moves to the front in turn and the list comes out
// unchanged.
TEST_F(RecentProjectsTest, SaveAndLoadKeepTheOrder) {
  TManagerProject Projects(Folders);
  Projects.SetDepth(7);
  for (const char* Path : {"/a.vpf", "/b.vpf", "/в.vpf"}) Projects.AddProject(Path);
  ASSERT_TRUE(Projects.SaveSon("Projects.son"));

  vyx::SonDocument Doc;
  // The second argument is the root tag name the file must carry.
  ASSERT_TRUE(vyx::loadSonFile(Work + "Projects.son", "ManagerProject", Doc));
  QStringList Tags;
  for (const auto& Tag : Doc.root().children()) Tags << Tag->name() + '=' + Tag->value();
  EXPECT_EQ(Tags, QStringList({"Depth=7", "Project=/a.vpf", "Project=/b.vpf", "Project=/в.vpf"}));

  TManagerProject Loaded(Folders);
  ASSERT_TRUE(Loaded.LoadSon("Projects.son"));
  EXPECT_EQ(Loaded.Depth(), 7);
  EXPECT_EQ(Loaded.List(), Projects.List());
  // a second load merges into the same list
  ASSERT_TRUE(Loaded.LoadSon("Projects.son"));
  EXPECT_EQ(Loaded.List(), Projects.List());
}

// Depth 2 is read before the four paths, and the unknown Other tag is skipped. Adding /1 to /4
// under depth 2 keeps only /4 and /3.
TEST_F(RecentProjectsTest, FileDepthKeepsThePathsWrittenLast) {
  install(Work + "Projects.son", R"(<ManagerProject><Depth v="2"/><Other v="x"/>
    <Project v="/1.vpf"/><Project v="/2.vpf"/><Project v="/3.vpf"/><Project v="/4.vpf"/></ManagerProject>)");
  TManagerProject Projects(Folders);
  ASSERT_TRUE(Projects.LoadSon("Projects.son"));
  EXPECT_EQ(Projects.Depth(), 2);
  EXPECT_EQ(Projects.List(), QStringList({"/4.vpf", "/3.vpf"}));
}

// The reason is checked as a prefix after the full path and ": ". In the Fraction and Empty cases
// a Project tag comes before the bad Depth, so an unchanged list shows that nothing from a refused
// file is applied.
TEST_F(RecentProjectsTest, UnusableFilesFailWithAReasonAndLeaveTheListAsItWas) {
  struct Case {
    const char* Name;
    QByteArray Bytes;  // none: the file is missing
    const char* Reason;
  };
  const Case Cases[] = {
      {"Missing.son", {}, ": "},
      {"Broken.son", "<ManagerProject><Depth v=\"3\"/>", ": "},
      {"Other.son", "<ManagerTag><Project v=\"/x.vpf\"/></ManagerTag>", ": its root tag is"},
      {"Fraction.son", R"(<ManagerProject><Project v="/x.vpf"/><Depth v="3,5"/></ManagerProject>)",
       ": malformed value: "},
      {"Word.son", R"(<ManagerProject><Depth v="five"/><Project v="/x.vpf"/></ManagerProject>)", ": malformed value: "},
      {"Empty.son", R"(<ManagerProject><Project v="/x.vpf"/><Depth v=""/></ManagerProject>)", ": malformed value: "},
  };
  TManagerProject Projects(Folders);
  Projects.AddProject("/kept.vpf");
  for (const Case& C : Cases) {
    // An empty Bytes means no file is written, which gives the missing-file case.
    if (!C.Bytes.isEmpty()) install(Work + C.Name, C.Bytes);
    // Starting at true makes the EXPECT_FALSE fail if LoadSon threw and the assignment never ran.
    bool Loaded = true;
    EXPECT_NO_THROW(Loaded = Projects.LoadSon(C.Name)) << C.Name;
    EXPECT_FALSE(Loaded) << C.Name;
    EXPECT_TRUE(Projects.ErrorString().startsWith(Work + C.Name + C.Reason)) << Projects.ErrorString().toStdString();
    EXPECT_EQ(Projects.List(), QStringList{"/kept.vpf"}) << C.Name;
    EXPECT_EQ(Projects.Depth(), 5) << C.Name;
  }
}

// Flattens the tags to "Name=Value" strings, keeping their order and any repeats, so two managers
// can be compared as plain string lists.
QStringList tagsOf(const TManagerTag& Tags) {
  QStringList Items;
  for (const auto& Item : Tags.List()) Items << Item->Name() + '=' + Item->Value();
  return Items;
}

using TagsTest = LibraryFilesTest;

// Values with a line break, Cyrillic text, an empty string and surrounding blanks, plus a second
// Add under the name "Greeting", must all survive save and load exactly as the original list holds
// them.
TEST_F(TagsTest, SaveAndLoadKeepNamesValuesAndOrder) {
  TManagerTag Tags(Folders);
  Tags.Add("Greeting", "С днём рождения!\nДорогая мама");
  Tags.Add("Empty", "");
  Tags.Add("Имя с пробелом", " a ");
  Tags.Add("Greeting", "second");
  ASSERT_TRUE(Tags.SaveSon(Work, "Tag.son"));

  TManagerTag Loaded(Folders);
  ASSERT_TRUE(Loaded.LoadSon(Work, "Tag.son"));
  EXPECT_EQ(tagsOf(Loaded), tagsOf(Tags));
  // loading again replaces the list instead of doubling it
  ASSERT_TRUE(Loaded.LoadSon(Work, "Tag.son"));
  EXPECT_EQ(tagsOf(Loaded), tagsOf(Tags));
}

// Builds Root/Language/{En, Ru} with Ru marked as default. Bare file names then resolve into
// Language/Ru for both loading and saving, as the check on Copy.son shows.
TEST_F(TagsTest, ByNameReadsTheActiveLanguageFolder) {
  auto* Language = new TManagerFolderItem(Folders.Root());
  Language->SetFolder("Language");
  (new TManagerFolderItem(Language))->SetFolder("En");
  auto* Ru = new TManagerFolderItem(Language);
  Ru->SetFolder("Ru");
  Ru->SetDefault(true);
  install(Work + "Language/Ru/Tag.son", "<ManagerTag><Text v=\"Текст\"/><Date v=\"\"/></ManagerTag>");

  TManagerTag Tags(Folders);
  ASSERT_TRUE(Tags.LoadSon("Tag.son"));
  EXPECT_EQ(tagsOf(Tags), QStringList({"Text=Текст", "Date="}));
  ASSERT_TRUE(Tags.SaveSon("Copy.son"));
  EXPECT_FALSE(readFile(Work + "Language/Ru/Copy.son").isEmpty());
}

// Missing, unterminated and wrong-root files each fail with an error that begins with the full
// path and ": ". Kept=1 survives all three. Saving into a folder that does not exist reports
// failure.
TEST_F(TagsTest, UnusableFilesLeaveTheListAsItWas) {
  install(Work + "Broken.son", "<ManagerTag><A v=\"1\"/>");
  install(Work + "Other.son", "<ManagerProject><A v=\"1\"/></ManagerProject>");
  TManagerTag Tags(Folders);
  Tags.Add("Kept", "1");
  for (const char* Name : {"Missing.son", "Broken.son", "Other.son"}) {
    EXPECT_FALSE(Tags.LoadSon(Work, Name)) << Name;
    EXPECT_TRUE(Tags.ErrorString().startsWith(Work + Name + ": ")) << Tags.ErrorString().toStdString();
  }
  EXPECT_EQ(tagsOf(Tags), QStringList{"Kept=1"});
  EXPECT_FALSE(Tags.SaveSon(Work + "no-such-folder/", "Tag.son"));
}

}  // namespace
