// "Свойства страницы" and "Менеджер форматов": named formats, units conversion, the size check with
// its hints, one undo step for all pages, and the format list saved to "Preset.son".
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/shell/progress_window.h"
#include "app_test_support.h"
#include "appearance_test_support.h"
#include "dialogs/common/hint_window.h"
#include "dialogs/page_format/page_property_dialog.h"
#include "dialogs/page_format/preset_editor_dialog.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "model/page_format.h"

namespace velmino::test {
namespace {

// The lists of a small format library: four units, three resolutions, two orientations, two formats.
void fillPresets(TManagerPreset& Manager) {
  // Clears first, so the lists hold only the entries added below; the dialog tests count them, for
  // example three entries in the format drop-down.
  Manager.Clear();
  // Each entry is created with the manager as its parent argument and is not deleted here. The
  // order sets the indexes that the tests pick in the units drop-down: 0 pixels, 1 millimetres, 2
  // centimetres, 3 inches.
  for (const auto& [Caption, Unit] : {std::pair{"пикс.", pfuPx}, {"мм", pfuMm}, {"см", pfuCm}, {"дюйм", pfuInch}}) {
    auto* Entry = new TManagerUnitsPreset(&Manager);
    Entry->SetCaption(QString::fromUtf8(Caption));
    Entry->SetValue(Unit);
  }
  // In this order, index 1 is 150 dpi and index 2 is 300 dpi, which the tests choose by index.
  for (const auto& [Caption, Dpi] : {std::pair{"96 dpi", 96.0f}, {"150 dpi", 150.0f}, {"300 dpi", 300.0f}}) {
    auto* Entry = new TManagerQualityPreset(&Manager);
    Entry->SetCaption(QString::fromUtf8(Caption));
    Entry->SetValue(Dpi);
  }
  // Landscape comes first, so it is the caption of "WOrientation1Edit" and portrait is the caption
  // of "WOrientation2Edit".
  for (const auto& [Caption, Orientation] : {std::pair{"Альбомная", pfoLandscape}, {"Книжная", pfoPortrait}}) {
    auto* Entry = new TManagerOrientationPreset(&Manager);
    Entry->SetCaption(QString::fromUtf8(Caption));
    Entry->SetValue(Orientation);
  }
  // A format names its unit, resolution and orientation by caption, so these strings must match
  // the captions above exactly. A6 is 148 x 105 mm at 300 dpi, landscape; "Открытка" is 1000 x 700
  // px at 96 dpi, portrait.
  const std::tuple<const char*, const char*, const char*, const char*, const char*, const char*> Pages[] = {
      {"A6", "148", "105", "мм", "300 dpi", "Альбомная"}, {"Открытка", "1000", "700", "пикс.", "96 dpi", "Книжная"}};
  for (const auto& [Caption, Width, Height, Units, Quality, Orientation] : Pages) {
    auto* Preset = new TManagerPagePreset(&Manager);
    Preset->SetCaption(QString::fromUtf8(Caption));
    Preset->SetWidth(QString::fromUtf8(Width));
    Preset->SetHeight(QString::fromUtf8(Height));
    Preset->SetUnits(QString::fromUtf8(Units));
    Preset->SetQuality(QString::fromUtf8(Quality));
    Preset->SetOrientation(QString::fromUtf8(Orientation));
  }
}

// Looks a widget up by object name. A missing one records a non-fatal failure that names it, and
// the function still returns the null pointer.
template <class T>
T* child(QWidget& Dialog, const char* Name) {
  T* Found = Dialog.findChild<T*>(QString::fromLatin1(Name));
  EXPECT_NE(Found, nullptr) << Name;
  return Found;
}

// Types into an edit as a person would, one character after another (the edit's change handlers run).
void type(QLineEdit* Edit, const QString& Text) {
  // Clearing first makes the edit pass through the empty text, and each insert is a separate
  // change. For "148" the dialog sees "", "1", "14" and then "148".
  Edit->selectAll();
  Edit->del();
  for (const QChar Character : Text) Edit->insert(Character);
}

class PagePropertyDialog : public ::testing::Test {
 protected:
  // Members are built in declaration order: Folders, then Manager (given the folders' address),
  // then Dialog. The dialog is initialised only after the manager is filled, so its lists come
  // from these presets.
  PagePropertyDialog() : Manager(&Folders) {
    fillPresets(Manager);
    Dialog.ExecuteInit(Manager);
  }
  // Loads a whole format into the dialog through ExecuteRefresh. Orientation defaults to
  // landscape, the orientation of A6.
  void show(float Width, float Height, TGR32_PageFormatUnits Units, float Dpi, TGR32_PageFormatOrientation Orientation = pfoLandscape) {
    TGR32_PageFormat Format;
    Format.SetWidth(Width);
    Format.SetHeight(Height);
    Format.SetUnits(Units);
    Format.SetQuality(Dpi);
    Format.SetOrientation(Orientation);
    Dialog.ExecuteRefresh(Format);
  }
  QLineEdit* width() { return child<QLineEdit>(Dialog, "WEditWidth"); }
  QLineEdit* height() { return child<QLineEdit>(Dialog, "WEditHeight"); }
  QComboBox* list(const char* Name) { return child<QComboBox>(Dialog, Name); }
  QPushButton* ok() { return child<QPushButton>(Dialog, "WOk"); }
  HintWindow* hint() { return child<HintWindow>(Dialog, "WHint"); }

  TManagerFolder Folders;
  TManagerPreset Manager;
  TWPageProperty Dialog;
};

TEST_F(PagePropertyDialog, TheListsComeFromThePresetManager) {
  EXPECT_EQ(Dialog.windowTitle(), "Свойства страницы");
  EXPECT_EQ(list("WEditPreset")->itemText(0), "Пользовательский");
  // Three entries: "Пользовательский" at index 0, then the two formats in the order they were
  // added.
  EXPECT_EQ(list("WEditPreset")->count(), 3);
  EXPECT_EQ(list("WEditUnits")->count(), 4);
  EXPECT_EQ(child<QRadioButton>(Dialog, "WOrientation1Edit")->text(), "Альбомная");
  EXPECT_EQ(child<QRadioButton>(Dialog, "WOrientation2Edit")->text(), "Книжная");
  // Width text is limited to 12 characters.
  EXPECT_EQ(width()->maxLength(), 12);
}

TEST_F(PagePropertyDialog, SwitchingUnitsConvertsTheSizesAtTheChosenResolution) {
  // 100 x 50 mm at 300 dpi is shown with two decimals and a comma as the decimal separator.
  show(100, 50, pfuMm, 300);
  EXPECT_EQ(width()->text(), "100,00");
  EXPECT_EQ(list("WEditQuality")->currentText(), "300 dpi");
  list("WEditUnits")->setCurrentIndex(0);  // pixels
  // 100 mm at 300 dpi is 100 / 25.4 * 300 = 1181.1 px, and 50 mm is 590.55 px. Both are shown
  // rounded to whole pixels: "1181,00" and "591,00".
  EXPECT_EQ(width()->text(), "1181,00");
  EXPECT_EQ(height()->text(), "591,00");
  EXPECT_EQ(child<QLabel>(Dialog, "WLabelUnits")->text(), "пикс.");
  list("WEditUnits")->setCurrentIndex(2);  // centimetres
  // The rounded 1181 px, taken back at 300 dpi, is 1181 / 300 * 2.54 = 9.999 cm, which shows as
  // "10,00".
  EXPECT_EQ(width()->text(), "10,00");
  // A side that is not a number stays as typed; the other is converted, and the numbers are read in
  // the unit shown from then on.
  type(height(), "abc");
  list("WEditUnits")->setCurrentIndex(1);
  // Width goes from 10 cm to 100 mm; the height is not converted because "abc" is not a number.
  EXPECT_EQ(width()->text(), "100,00");
  EXPECT_EQ(height()->text(), "abc");
  EXPECT_EQ(Dialog.choice().Units, pfuMm);
}

TEST_F(PagePropertyDialog, TheDropDownShowsANamedFormatExactlyWhenTheValuesMatchOne) {
  show(100, 80, pfuMm, 300);
  // 100 x 80 mm matches no named format, so the custom entry at index 0 is shown.
  EXPECT_EQ(list("WEditPreset")->currentIndex(), 0);
  type(width(), "148");
  type(height(), "105.0");  // a point reads as well
  EXPECT_EQ(list("WEditPreset")->currentText(), "A6");
  EXPECT_EQ(height()->text(), "105.0");  // what is typed stays as typed
  type(height(), "106");
  EXPECT_EQ(list("WEditPreset")->currentText(), "Пользовательский");
  type(height(), "105");
  child<QRadioButton>(Dialog, "WOrientation2Edit")->click();
  EXPECT_EQ(list("WEditPreset")->currentText(), "Пользовательский");
  child<QRadioButton>(Dialog, "WOrientation1Edit")->click();
  EXPECT_EQ(list("WEditPreset")->currentText(), "A6");
  // Index 1 is 150 dpi, while A6 is defined at 300 dpi, so the match is lost.
  list("WEditQuality")->setCurrentIndex(1);
  EXPECT_EQ(list("WEditPreset")->currentText(), "Пользовательский");

  // Picking a named format shows its values.
  list("WEditPreset")->setCurrentIndex(2);
  EXPECT_EQ(list("WEditPreset")->currentText(), "Открытка");
  EXPECT_EQ(width()->text(), "1000");
  EXPECT_EQ(height()->text(), "700");
  EXPECT_EQ(list("WEditUnits")->currentText(), "пикс.");
  EXPECT_EQ(list("WEditQuality")->currentText(), "96 dpi");
  EXPECT_TRUE(child<QRadioButton>(Dialog, "WOrientation2Edit")->isChecked());
  const PageFormatChoice Choice = Dialog.choice();
  EXPECT_EQ(Choice.Width, 1000);
  EXPECT_EQ(Choice.Units, pfuPx);
  EXPECT_EQ(Choice.Quality, 96);
  EXPECT_EQ(Choice.Orientation, pfoPortrait);
}

TEST_F(PagePropertyDialog, SidesOutsideTheRangeAreRefusedWithAHintAtTheirEdit) {
  struct Case {
    const char* Width;
    const char* Height;
    TGR32_PageFormatUnits Units;
    const char* Hinted;  // none: valid
  };
  // The accepted range here is 100 to 10000 px, checked after converting at the chosen resolution.
  // For example, 8.47 mm at 300 dpi is 100.04 px and is accepted, while 8.4 mm is 99.2 px and is
  // refused. A comma or a point both read as the decimal separator, and an empty side or a side
  // that is not a number is refused.
  const Case Cases[] = {
      {"50", "500", pfuPx, "WEditWidth"},   {"100", "500", pfuPx, nullptr},        {"10000", "10000", pfuPx, nullptr},
      {"10001", "500", pfuPx, "WEditWidth"}, {"500", "99,4", pfuPx, "WEditHeight"}, {"abc", "500", pfuPx, "WEditWidth"},
      {"500", "", pfuPx, "WEditHeight"},    {"8,47", "8.47", pfuMm, nullptr},      {"8,4", "500", pfuMm, "WEditWidth"},
  };
  for (const Case& C : Cases) {
    // Each case starts from a valid 500 x 500 at 300 dpi, so the previous case's hint and button
    // state are reset. setText changes the whole value at once, and ExecuteValidate runs the check
    // directly.
    show(500, 500, C.Units, 300);
    width()->setText(QString::fromUtf8(C.Width));
    height()->setText(QString::fromUtf8(C.Height));
    EXPECT_EQ(Dialog.ExecuteValidate(), C.Hinted == nullptr) << C.Width << " x " << C.Height;
    EXPECT_EQ(ok()->isEnabled(), C.Hinted == nullptr) << C.Width << " x " << C.Height;
    if (C.Hinted) {
      // The hint is tied to the edit of the first side that is refused.
      EXPECT_EQ(hint()->field(), Dialog.findChild<QWidget*>(C.Hinted)) << C.Width << " x " << C.Height;
      EXPECT_EQ(hint()->text(), "Недопустимое значение");
    } else {
      EXPECT_FALSE(hint()->isVisible());
    }
  }
}

TEST_F(PagePropertyDialog, TheCheckRunsAfterTypingStopsAndBeforeConfirming) {
  show(600, 400, pfuPx, 96);
  // 50 px is below the accepted range.
  type(width(), "50");
  EXPECT_TRUE(ok()->isEnabled());  // not yet: the check waits for the typing to stop
  // Polls for up to 2000 ms while processing events, which gives the delayed check time to run.
  QTRY_VERIFY_WITH_TIMEOUT(!ok()->isEnabled(), 2000);
  EXPECT_EQ(hint()->field(), width());
  type(width(), "500");
  QTRY_VERIFY_WITH_TIMEOUT(ok()->isEnabled(), 2000);
  EXPECT_FALSE(hint()->isVisible());
  // "ОК" right after typing a bad value does not close the dialog with it.
  Dialog.show();
  type(height(), "20");
  // Clicked before the delayed check has had time to run.
  ok()->click();
  EXPECT_TRUE(Dialog.isVisible());
  EXPECT_EQ(Dialog.result(), QDialog::Rejected);
  EXPECT_EQ(hint()->field(), height());
}

// ---- the command on the window's project

class PageProperties : public AppTest {
 protected:
  // start() has to come first, because it creates the window whose presets are then filled.
  PageProperties() {
    start();
    fillPresets(Window->Presets());
  }
  // The answer is registered before the action is triggered, because the dialog opens modally when
  // the command runs and the answer is needed then.
  void runDialog(std::function<void(TWPageProperty&)> Answer) {
    whenModal<TWPageProperty>(std::move(Answer));
    Window->action(Command::PageProperties)->trigger();
  }
};

TEST_F(PageProperties, ConfirmingChangesEveryPageInOneUndoStep) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 3)));
  ASSERT_TRUE(Window->action(Command::PageProperties)->isEnabled());
  // The history count is taken before the dialog, so the check after it can require exactly one
  // added step.
  const int Steps = project().History().Count();
  runDialog([](TWPageProperty& Dialog) {
    // The card's pages start at 600 px wide.
    EXPECT_EQ(child<QLineEdit>(Dialog, "WEditWidth")->text(), "600,00");
    type(child<QLineEdit>(Dialog, "WEditWidth"), "148");
    type(child<QLineEdit>(Dialog, "WEditHeight"), "105");
    // Switching units converts the numbers already typed, so the sizes are typed again in
    // millimetres.
    child<QComboBox>(Dialog, "WEditUnits")->setCurrentIndex(1);  // the numbers were pixels: now millimetres
    type(child<QLineEdit>(Dialog, "WEditWidth"), "148");
    type(child<QLineEdit>(Dialog, "WEditHeight"), "105");
    // Index 2 is 300 dpi.
    child<QComboBox>(Dialog, "WEditQuality")->setCurrentIndex(2);
    child<QRadioButton>(Dialog, "WOrientation2Edit")->click();
    child<QPushButton>(Dialog, "WOk")->click();
  });
  for (int I = 0; I < 3; ++I) {
    const TGR32_PageFormat& Format = project().Pages().Items(I)->PageFormat();
    EXPECT_EQ(Format.Width(), 148) << I;
    EXPECT_EQ(Format.Height(), 105) << I;
    EXPECT_EQ(Format.Units(), pfuMm) << I;
    EXPECT_EQ(Format.Quality(), 300) << I;
    EXPECT_EQ(Format.Orientation(), pfoPortrait) << I;
  }
  // All three pages changed, and the history grew by exactly one step.
  EXPECT_EQ(project().History().Count(), Steps + 1);
  EXPECT_FALSE(Window->Progress().isVisible());
  // A single undo restores the old format on every page.
  Window->action(Command::Undo)->trigger();
  for (int I = 0; I < 3; ++I) {
    const TGR32_PageFormat& Format = project().Pages().Items(I)->PageFormat();
    EXPECT_EQ(Format.Width(), 600) << I;
    EXPECT_EQ(Format.Units(), pfuPx) << I;
    EXPECT_EQ(Format.Orientation(), pfoLandscape) << I;
  }
}

TEST_F(PageProperties, CancellingLeavesNoStep) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2)));
  const int Steps = project().History().Count();
  // Records that the dialog really opened, so an unchanged history cannot come from the command
  // not running.
  bool Shown = false;
  runDialog([&](TWPageProperty& Dialog) {
    Shown = true;
    type(child<QLineEdit>(Dialog, "WEditWidth"), "900");
    child<QPushButton>(Dialog, "WCancel")->click();
  });
  EXPECT_TRUE(Shown);
  EXPECT_EQ(project().History().Count(), Steps);
  // Nothing has been done since the card was opened, so there is no step to undo.
  EXPECT_FALSE(Window->action(Command::Undo)->isEnabled());
  EXPECT_EQ(project().Pages().Items(0)->PageFormat().Width(), 600);
}

// ---- the format manager

class FormatManager : public ::testing::Test {
 protected:
  FormatManager() : Manager(&Folders) {
    // The folder list is read from a "Folder.son" written into a temporary work folder. It
    // describes Data, then Language, then Ru, with Ru marked as the default.
    Folders.SetWorkFolder(Work.path());
    EXPECT_TRUE(writeFile(Work.filePath("Folder.son"), QByteArray(R"(<ManagerFolder><Item><Default v="0"/><Caption v="Содержимое"/>
<Folder v="Data"/><Items><Item><Default v="0"/><Caption v="Язык"/><Folder v="Language"/><Items>
<Item><Default v="1"/><Caption v="Русский"/><Folder v="Ru"/><Items/></Item></Items></Item></Items></Item></ManagerFolder>)")));
    EXPECT_TRUE(Folders.LoadSon("Folder.son"));
    // section('/', 0, -2) drops the file name and keeps its folder, so the preset file can be
    // written there.
    EXPECT_TRUE(QDir().mkpath(presetFile().section('/', 0, -2)));
    fillPresets(Manager);
    Editor.ExecuteInit();
    // The second argument set to true shows the group row (see TheGroupRowShowsOnlyWhenAsked).
    Editor.ExecuteRefresh(Manager, true);
  }
  // The folder and the file name are joined with no separator added, so the folder string is
  // expected to end with one.
  QString presetFile() const { return Folders.GetDefaultFolder("Language") + "Preset.son"; }
  QListWidget* presets() { return child<QListWidget>(Editor, "WPresetList"); }
  QLineEdit* edit(const char* Name) { return child<QLineEdit>(Editor, Name); }
  QPushButton* button(const char* Name) { return child<QPushButton>(Editor, Name); }
  HintWindow* hint() { return child<HintWindow>(Editor, "WHint"); }
  QStringList captions(const TManagerPreset& Source) const {
    QStringList List;
    for (const TManagerPagePreset* Preset : Source.Page()) List << Preset->Caption();
    return List;
  }

  QTemporaryDir Work;
  TManagerFolder Folders;
  TManagerPreset Manager;
  TWEditorPreset Editor;
};

TEST_F(FormatManager, EditsGoIntoTheSelectedFormatAtOnce) {
  EXPECT_EQ(Editor.windowTitle(), "Менеджер форматов");
  EXPECT_EQ(presets()->count(), 2);
  // With no format selected, the drop button and the edits are disabled.
  EXPECT_FALSE(button("WPresetDrop")->isEnabled());
  EXPECT_FALSE(edit("WEditName")->isEnabled());
  Editor.selectPreset(0);
  EXPECT_TRUE(button("WPresetDrop")->isEnabled());
  EXPECT_EQ(edit("WEditWidth")->text(), "148");
  EXPECT_EQ(child<QComboBox>(Editor, "WEditUnits")->currentText(), "мм");

  type(edit("WEditName"), "A6 открытка");
  EXPECT_EQ(Manager.Page()[0]->Caption(), "A6 открытка");
  EXPECT_EQ(presets()->item(0)->text(), "A6 открытка");
  type(edit("WEditWidth"), "150.5");
  // The point typed by the user is stored as a comma.
  EXPECT_EQ(Manager.Page()[0]->Width(), "150,5");  // stored as format files are read back
  child<QComboBox>(Editor, "WEditUnits")->setCurrentIndex(0);  // to pixels at 300 dpi
  // 150.5 mm at 300 dpi is 150.5 / 25.4 * 300 = 1777.6 px, which shows as "1778,00". The 105 mm
  // height becomes 1240.2 px, which is stored as "1240,00".
  EXPECT_EQ(edit("WEditWidth")->text(), "1778,00");
  EXPECT_EQ(Manager.Page()[0]->Width(), "1778,00");
  EXPECT_EQ(Manager.Page()[0]->Height(), "1240,00");
  EXPECT_EQ(Manager.Page()[0]->Units(), "пикс.");
  child<QComboBox>(Editor, "WEditOrientation")->setCurrentIndex(1);
  EXPECT_EQ(Manager.Page()[0]->Orientation(), "Книжная");
  child<QComboBox>(Editor, "WEditGroup")->setCurrentIndex(1);
  EXPECT_EQ(Manager.Page()[0]->Group(), 1);
  EXPECT_TRUE(Editor.ExecuteValidate());

  // A name made only of spaces is refused like an empty one.
  type(edit("WEditName"), "  ");
  EXPECT_FALSE(Editor.ExecuteValidate());
  EXPECT_EQ(hint()->field(), edit("WEditName"));
  EXPECT_EQ(hint()->text(), "Введите имя");
}

TEST_F(FormatManager, ANewFormatWithoutSizeKeepsOkDisabledUntilItHasOne) {
  button("WPresetCreate")->click();
  ASSERT_EQ(Manager.Page().size(), 3u);
  const TManagerPagePreset& Created = *Manager.Page()[2];
  // New formats are numbered in order of creation; the next one is "Новый формат 2".
  EXPECT_EQ(Created.Caption(), "Новый формат 1");
  // The unit, resolution and orientation equal the first entry of each list filled by fillPresets.
  EXPECT_EQ(Created.Units(), "пикс.");
  EXPECT_EQ(Created.Quality(), "96 dpi");
  EXPECT_EQ(Created.Orientation(), "Альбомная");
  EXPECT_EQ(presets()->currentRow(), 2);
  EXPECT_FALSE(Editor.ExecuteValidate());
  EXPECT_EQ(hint()->field(), edit("WEditWidth"));
  // While the new format has no size, confirming, creating another format and using the list are
  // all blocked.
  for (const char* Name : {"WOk", "WPresetCreate"}) EXPECT_FALSE(button(Name)->isEnabled()) << Name;
  EXPECT_FALSE(presets()->isEnabled());
  // Another format selected: the incomplete one still holds "ОК" back.
  Editor.selectPreset(0);
  EXPECT_FALSE(Editor.ExecuteValidate());
  Editor.selectPreset(2);
  // 800 x 50 px: the height is below 100 px, so the hint moves to the height edit.
  type(edit("WEditWidth"), "800");
  type(edit("WEditHeight"), "50");
  EXPECT_FALSE(Editor.ExecuteValidate());
  EXPECT_EQ(hint()->field(), edit("WEditHeight"));
  type(edit("WEditHeight"), "600");
  EXPECT_TRUE(Editor.ExecuteValidate());
  EXPECT_TRUE(button("WOk")->isEnabled());

  button("WPresetCreate")->click();
  EXPECT_EQ(Manager.Page()[3]->Caption(), "Новый формат 2");
  button("WPresetDrop")->click();
  EXPECT_EQ(Manager.Page().size(), 3u);
  // After the drop nothing is selected, so the edits are disabled. The remaining formats are all
  // valid, so "ОК" is enabled again.
  EXPECT_EQ(presets()->currentRow(), -1);
  EXPECT_TRUE(button("WOk")->isEnabled());
  EXPECT_FALSE(edit("WEditWidth")->isEnabled());
}

TEST_F(FormatManager, TheGroupRowShowsOnlyWhenAsked) {
  // Visibility is only reported for a shown window, so the editor is shown first.
  Editor.show();
  EXPECT_TRUE(child<QComboBox>(Editor, "WEditGroup")->isVisible());
  Editor.ExecuteRefresh(Manager, false);
  EXPECT_FALSE(child<QComboBox>(Editor, "WEditGroup")->isVisible());
  Editor.hide();
}

TEST_F(FormatManager, ConfirmingSavesPresetSonCancellingReloadsIt) {
  ScriptedDialogs Answers;
  // Writes the file first, so that cancelling has saved content to reload.
  ASSERT_TRUE(Manager.SaveSon("Preset.son"));
  whenModal<TWEditorPreset>([](TWEditorPreset& Dialog) {
    Dialog.selectPreset(1);
    type(child<QLineEdit>(Dialog, "WEditName"), "Большая");
    child<QPushButton>(Dialog, "WOk")->click();
  });
  // Returns true when the dialog is confirmed and the file is saved. The file is then read back
  // into a separate manager to prove it was written.
  EXPECT_TRUE(editPagePresets(nullptr, Manager, false, Answers));
  TManagerPreset Stored(&Folders);
  ASSERT_TRUE(Stored.LoadSon("Preset.son"));
  EXPECT_EQ(captions(Stored), (QStringList{"A6", "Большая"}));

  whenModal<TWEditorPreset>([](TWEditorPreset& Dialog) {
    child<QPushButton>(Dialog, "WPresetCreate")->click();
    child<QPushButton>(Dialog, "WCancel")->click();
  });
  // Cancelling returns false and puts the manager back to the saved content: the rename is kept
  // and the created format is gone.
  EXPECT_FALSE(editPagePresets(nullptr, Manager, false, Answers));
  EXPECT_EQ(captions(Manager), (QStringList{"A6", "Большая"}));
  EXPECT_TRUE(Answers.Messages.empty());
}

TEST_F(FormatManager, AFailedSaveKeepsTheOldFileAndTheEditsAndSaysSo) {
  ScriptedDialogs Answers;
  ASSERT_TRUE(Manager.SaveSon("Preset.son"));
  QFile File(presetFile());
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QByteArray Before = File.readAll();
  File.close();
  whenModal<TWEditorPreset>([](TWEditorPreset& Dialog) {
    Dialog.selectPreset(0);
    type(child<QLineEdit>(Dialog, "WEditName"), "Изменённый");
    child<QPushButton>(Dialog, "WOk")->click();
  });
  {
    // Nothing larger than a few bytes can be written while the dialog is answered and saved.
    FileSizeLimit Limit(16);
    EXPECT_FALSE(editPagePresets(nullptr, Manager, false, Answers));
  }
  // The failure is reported once through the dialogs seam, and the message names the file.
  EXPECT_EQ(Answers.Messages, std::vector<QString>{"Внимание: Форматы страниц не могут быть сохранены\n" + presetFile()});
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  // The file on disk still holds the content saved before the edit.
  EXPECT_EQ(File.readAll(), Before);
  // The edits stay in memory even though the save failed.
  EXPECT_EQ(captions(Manager), (QStringList{"Изменённый", "Открытка"}));
  // No other file is left in the folder, only "Preset.son".
  EXPECT_EQ(QDir(presetFile().section('/', 0, -2)).entryList(QDir::Files), QStringList{"Preset.son"});
}

}  // namespace
}  // namespace velmino::test
