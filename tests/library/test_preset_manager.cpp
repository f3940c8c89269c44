/*
 * Tests the preset manager, which loads lists of page, units, quality and orientation presets from
 * a SON file in the folder manager's current "Language" folder. It then applies a page preset to a
 * page format. Page presets name entries of the other lists by caption, and ReadPageFormat turns
 * those captions into the matching entries' values. Loads must replace the lists, must end with
 * empty lists when a file cannot be used, and must pass unknown root tags to hooks a subclass can
 * override. Construction without an owner must throw.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "history/history.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "qstring_printer.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "test_support.h"

using velmino::test::dataPath;
using velmino::test::readFile;
using velmino::test::writeFile;

namespace {

// Every list as text, one entry per line.
QString dump(const TManagerPreset& Manager) {
  // Group and the list values are numbers turned into text, with floats using a comma like the
  // files. The page's other fields are strings joined as read, so an empty field shows as nothing
  // between two bars.
  QStringList Lines;
  for (const TManagerPagePreset* P : Manager.Page()) {
    Lines << QStringLiteral("page %1|%2|%3|%4|%5|%6|%7")
                 .arg(P->Group())
                 .arg(P->Caption(), P->Width(), P->Height(), P->Units(), P->Quality(), P->Orientation());
  }
  for (const TManagerUnitsPreset* U : Manager.Units()) Lines << "units " + U->Caption() + '=' + intToText(U->Value());
  for (const TManagerQualityPreset* Q : Manager.Quality())
    Lines << "quality " + Q->Caption() + '=' + floatToText(Q->Value());
  for (const TManagerOrientationPreset* O : Manager.Orientation())
    Lines << "orientation " + O->Caption() + '=' + intToText(O->Value());
  return Lines.join('\n');
}

// A work folder whose active "Language" folder is "Language/Ru/".
class PresetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Folders.SetWorkFolder(Dir.path());
    // Items built in code join their owner's list. Ru is the only default below Language, so every
    // preset file the tests write or read lives in Language/Ru/.
    auto* Language = new TManagerFolderItem(Folders.Root());
    Language->SetFolder("Language");
    auto* Ru = new TManagerFolderItem(Language);
    Ru->SetFolder("Ru");
    Ru->SetDefault(true);
    ASSERT_EQ(Folders.GetDefaultFolder("Language"), Folders.WorkFolder() + "Language/Ru/");
  }
  void install(const QByteArray& Bytes, const QString& Name = QStringLiteral("Preset.son")) {
    ASSERT_TRUE(writeFile(Folders.GetDefaultFolder("Language") + Name, Bytes));
  }
  void installFixture() { install(readFile(dataPath(QStringLiteral("library/Preset.son")))); }
  // Returns the first page preset with this caption, or nullptr when none has it.
  TManagerPagePreset* page(const QString& Caption) {
    for (TManagerPagePreset* P : Manager.Page()) {
      if (P->Caption() == Caption) return P;
    }
    return nullptr;
  }

  QTemporaryDir Dir;
  TManagerFolder Folders;
  // Declared after Folders, so it is built after the folder manager it points to and destroyed
  // before it.
  TManagerPreset Manager{&Folders};
};

TEST_F(PresetTest, LoadsTheListsFromTheLanguageFolder) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Preset.son")));
  // the foreign child of "PagePreset" is skipped, fields are read by name in any order, unknown
  // fields are ignored and missing ones stay empty
  EXPECT_EQ(dump(Manager),
            "page 0|A4|297|210|мм|300 dpi|Книжная\n"
            "page 1|Открытка 10×15|15|10,5|см|96 dpi|Альбомная\n"
            "page 0|Пустой|||||\n"
            "units пикс=0\nunits мм=1\nunits см=2\nunits см=3\n"
            "quality 96 dpi=96\nquality 300 dpi=300\nquality Фото=254,5\n"
            "orientation Альбомная=0\norientation Книжная=1");
  // Each loaded page points back at the manager that read it.
  EXPECT_EQ(Manager.Page()[0]->Manager(), &Manager);
  // loading again gives the same lists, not doubled ones
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Preset.son")));
  // The second load replaces the lists, so the counts stay at the first load's three pages and
  // four units.
  EXPECT_EQ(Manager.Page().size(), 3u);
  EXPECT_EQ(Manager.Units().size(), 4u);
}

TEST_F(PresetTest, SaveAndLoadKeepTheLists) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Preset.son")));
  ASSERT_TRUE(Manager.SaveSon(QStringLiteral("Copy.son")));
  TManagerPreset Other(&Folders);
  ASSERT_TRUE(Other.LoadSon(QStringLiteral("Copy.son")));
  EXPECT_EQ(dump(Other), dump(Manager));

  vyx::SonDocument Doc;
  ASSERT_TRUE(vyx::loadSonFile(Folders.GetDefaultFolder("Language") + "Copy.son", "ManagerPreset", Doc));
  const auto names = [](const vyx::SonTag* Tag) {
    QStringList Names;
    for (const auto& Child : Tag->children()) Names << Child->name();
    return Names;
  };
  EXPECT_EQ(names(&Doc.root()), QStringList({"PagePreset", "UnitsPreset", "QualityPreset", "OrientationPreset"}));
  // The second saved page is the postcard. Its seven fields come out in a fixed order, whatever
  // order the fixture used.
  const vyx::SonTag* Postcard = Doc.root().firstTag()->children()[1].get();
  EXPECT_EQ(Postcard->name(), "Page");
  EXPECT_EQ(names(Postcard), QStringList({"Group", "Caption", "Width", "Height", "Units", "Quality", "Orientation"}));
  // The third quality entry, captioned Фото, keeps its fraction and is written with a comma.
  EXPECT_EQ(Doc.root().findTag("QualityPreset")->children()[2]->findTag("Value")->value(), "254,5");
}

TEST_F(PresetTest, MissingOrForeignFilesLeaveTheListsEmpty) {
  installFixture();
  install("<ManagerTag><A v=\"1\"/></ManagerTag>", "Tag.son");
  // Preset.son is loaded before each attempt, so the empty result shows that a failed load also
  // discards the lists already held. The folder manager, by contrast, keeps its tree.
  for (const char* Name : {"Missing.son", "Tag.son"}) {
    ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Preset.son")));
    EXPECT_FALSE(Manager.LoadSon(Name)) << Name;
    EXPECT_EQ(dump(Manager), "") << Name;
  }
}

TEST_F(PresetTest, MalformedNumbersFailWithAReasonAndLeaveTheListsEmpty) {
  installFixture();
  const char* Bad[] = {
      "<QualityPreset><Quality><Value v=\"300.5\"/></Quality></QualityPreset>",  // a point, not a comma
      "<QualityPreset><Quality><Value v=\"high\"/></Quality></QualityPreset>",
      "<PagePreset><Page><Group v=\"one\"/></Page></PagePreset>",
      "<UnitsPreset><Units><Value v=\"4\"/></Units></UnitsPreset>",  // no such units
      "<OrientationPreset><Orientation><Value v=\"-1\"/></Orientation></OrientationPreset>",
      "<OrientationPreset><Orientation><Value v=\"1e3\"/></Orientation></OrientationPreset>",
  };
  // Covered cases are a point instead of a comma, text in place of numbers, a units value beyond
  // the known units, and orientation values below range or in exponent form.
  for (const char* Section : Bad) {
    // Every bad file starts with a valid units entry, so the load must also drop what it read
    // before reaching the bad section.
    install(QByteArray("<ManagerPreset><UnitsPreset><Units><Caption v=\"x\"/></Units></UnitsPreset>") + Section +
                "</ManagerPreset>",
            "Bad.son");
    ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Preset.son")));
    bool Loaded = true;
    EXPECT_NO_THROW(Loaded = Manager.LoadSon(QStringLiteral("Bad.son"))) << Section;
    EXPECT_FALSE(Loaded) << Section;
    EXPECT_EQ(dump(Manager), "") << Section;  // neither the old lists nor a part of the bad file
    // The error names the file inside the Language folder and gives the reason after "malformed
    // value: ".
    EXPECT_TRUE(Manager.ErrorString().startsWith(Folders.GetDefaultFolder("Language") + "Bad.son: malformed value: "))
        << Manager.ErrorString().toStdString();
  }
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Preset.son")));
  EXPECT_EQ(Manager.ErrorString(), "");
}

// Every constructor must throw when given no owner, with a message naming the class in the form
// "Class.Create".
TEST(PresetConstruction, EveryClassNeedsItsOwner) {
  const std::pair<std::function<void()>, const char*> Cases[] = {
      {[] { TManagerPreset P(nullptr); }, "TManagerPreset.Create"},
      {[] { TManagerPagePreset P(nullptr); }, "TManagerPagePreset.Create"},
      {[] { TManagerUnitsPreset P(nullptr); }, "TManagerUnitsPreset.Create"},
      {[] { TManagerQualityPreset P(nullptr); }, "TManagerQualityPreset.Create"},
      {[] { TManagerOrientationPreset P(nullptr); }, "TManagerOrientationPreset.Create"},
  };
  for (const auto& [Construct, Name] : Cases) {
    try {
      Construct();
      // Reached only when the constructor returned normally.
      ADD_FAILURE() << Name << " did not raise";
    } catch (const EGR32_VyxException& E) {
      EXPECT_EQ(std::string(E.what()), std::string("Bad constructor from \"") + Name + "\"");
    }
  }
}

TEST(PresetItems, EntriesJoinAndLeaveTheirManagersLists) {
  TManagerFolder Folders;
  TManagerPreset Manager(&Folders);
  auto* A = new TManagerQualityPreset(&Manager);
  auto* B = new TManagerQualityPreset(&Manager);
  new TManagerPagePreset(&Manager);
  // Entries built with the manager append themselves, in construction order, to the list of their
  // own type; the page entry goes to Page, not Quality.
  ASSERT_EQ(Manager.Quality(), (std::vector<TManagerQualityPreset*>{A, B}));
  delete A;
  EXPECT_EQ(Manager.Quality(), std::vector<TManagerQualityPreset*>{B});
  // Clear empties every list, the page list included.
  Manager.Clear();
  EXPECT_TRUE(Manager.Quality().empty());
  EXPECT_TRUE(Manager.Page().empty());
}

class RecordingPreset : public TManagerPreset {
 public:
  using TManagerPreset::TManagerPreset;
  QStringList Seen;

 protected:
  // Records each root child that is not one of the four preset sections, as name and value.
  void LoadSonTagsUnknown(vyx::SonTag* Tag) override { Seen << Tag->name() + '=' + Tag->value(); }
  // Adds one extra tag under the root on save, so the reload below shows this hook's output
  // reaching the file.
  void SaveSonTagsUnknown(vyx::SonTag* Parent) const override { Parent->createTag("Custom", "saved"); }
};

TEST_F(PresetTest, OtherRootChildrenGoToTheHooks) {
  installFixture();
  RecordingPreset Recording(&Folders);
  ASSERT_TRUE(Recording.LoadSon(QStringLiteral("Preset.son")));
  // The fixture carries exactly one such tag.
  EXPECT_EQ(Recording.Seen, QStringList{"Custom=for a subclass"});
  ASSERT_TRUE(Recording.SaveSon(QStringLiteral("Copy.son")));
  Recording.Seen.clear();
  ASSERT_TRUE(Recording.LoadSon(QStringLiteral("Copy.son")));
  EXPECT_EQ(Recording.Seen, QStringList{"Custom=saved"});
}

struct FormatState {
  float Width, Height;
  TGR32_PageFormatUnits Units;
  float Quality;
  TGR32_PageFormatOrientation Orientation;
  // The defaulted equality lets EXPECT_EQ compare whole format states, and PrintTo below makes
  // failure messages readable.
  bool operator==(const FormatState&) const = default;
};

FormatState stateOf(const TGR32_PageFormat& F) {
  return {F.Width(), F.Height(), F.Units(), F.Quality(), F.Orientation()};
}

// googletest finds this overload by argument-dependent lookup, because it sits in the same
// namespace as FormatState.
void PrintTo(const FormatState& S, std::ostream* Out) {
  *Out << S.Width << 'x' << S.Height << " units " << S.Units << " at " << S.Quality << " orientation " << S.Orientation;
}

TEST_F(PresetTest, ReadPageFormatAppliesTheCaptionsOfTheLists) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Preset.son")));
  struct Case {
    const char* Preset;
    const char* Units;  // replaces the preset's units caption when set
    FormatState Expected;
  };
  const Case Cases[] = {
      {"A4", nullptr, {297, 210, pfuMm, 300, pfoPortrait}},
      // two units entries are captioned "см": the last one wins
      {"Открытка 10×15", nullptr, {15, 10.5f, pfuInch, 96, pfoLandscape}},
      // a caption that names no entry keeps the format's units
      {"A4", "дюймы", {297, 210, pfuPx, 300, pfoPortrait}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Preset);
    TManagerPagePreset* Preset = page(C.Preset);
    ASSERT_NE(Preset, nullptr);
    // SetUnits changes the stored preset. The A4 case with replaced units must therefore stay
    // after the plain A4 case.
    if (C.Units) Preset->SetUnits(C.Units);
    TGR32_PageFormat Format;
    int Rebuilds = 0;
    // Counts rebuild notifications. Reading a preset must send none and must leave rebuilding
    // enabled afterwards.
    Format.SetOnRebuild([&Rebuilds](TObject*) { ++Rebuilds; });
    Preset->ReadPageFormat(Format);
    EXPECT_EQ(stateOf(Format), C.Expected);
    EXPECT_EQ(Rebuilds, 0);
    EXPECT_TRUE(Format.RebuildEnable());
  }
}

TEST_F(PresetTest, ReadPageFormatIsOneUndoStep) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Preset.son")));
  TGR32_History History;
  History.SetEnable(true);
  TGR32_PageFormat Format(&History);
  const FormatState Before = stateOf(Format);
  // Rebuilding is switched off first, to check that ReadPageFormat restores the earlier setting
  // rather than forcing it on.
  Format.SetRebuildEnable(false);
  page("A4")->ReadPageFormat(Format);
  EXPECT_FALSE(Format.RebuildEnable());  // a held notification stays held
  // All fields set by the read form a single history entry, so one Undo brings back the whole
  // earlier state.
  ASSERT_EQ(History.Count(), 1);
  History.Undo();
  EXPECT_EQ(stateOf(Format), Before);
  History.Redo();
  EXPECT_EQ(stateOf(Format), (FormatState{297, 210, pfuMm, 300, pfoPortrait}));
}

TEST_F(PresetTest, ReadPageFormatWithMalformedSizesChangesNothing) {
  installFixture();
  ASSERT_TRUE(Manager.LoadSon(QStringLiteral("Preset.son")));
  TManagerPagePreset* Preset = page("A4");
  // A point instead of a comma, an empty string and plain text all fail to convert.
  for (const char* Height : {"210.5", "", "abc"}) {
    Preset->SetHeight(Height);
    TGR32_PageFormat Format;
    const FormatState Before = stateOf(Format);
    // The conversion error escapes ReadPageFormat, yet the format keeps its state and rebuilding
    // is enabled again. No field may change before every size has converted.
    EXPECT_THROW(Preset->ReadPageFormat(Format), EConvertError) << Height;
    EXPECT_EQ(stateOf(Format), Before) << Height;
    EXPECT_TRUE(Format.RebuildEnable());
  }
}

}  // namespace
