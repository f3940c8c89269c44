// "Параметры программы...": the form, what each control sets in the project view, the single check box
// behind four flags, and the command: "Env.son" written on "ОК" only, the window initialised again.
// Also the number fields every dialog uses.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "app/shell/progress_window.h"
#include "app_test_support.h"
#include "appearance_test_support.h"
#include "dialogs/common/number_field.h"
#include "dialogs/settings/settings_dialog.h"
#include "editing/bootstrap.h"
#include "editing/editing_overlays.h"
#include "editing/transform_group_layer.h"
#include "editing/transform_layer.h"
#include "library/tag_manager.h"

namespace velmino::test {
namespace {

// ---- number fields

TEST(NumberField, EitherDecimalMarkIsReadWhateverTheLocale) {
  // Both marks are accepted, and so is a mark with digits on one side only: "100," gives 100 and
  // ",5" gives 0.5. No value comes from empty or blank text, a second mark, an exponent, "inf", a
  // space between digits, or a lone mark.
  const std::pair<const char*, std::optional<double>> Cases[] = {
      {"1,5", 1.5}, {"1.5", 1.5}, {" 2 ", 2.0}, {"-3,25", -3.25}, {"100,", 100.0}, {",5", 0.5},
      {"", std::nullopt}, {"  ", std::nullopt}, {"1,2,3", std::nullopt}, {"1.2,3", std::nullopt},
      {"abc", std::nullopt}, {"1e5", std::nullopt}, {"inf", std::nullopt}, {"12 34", std::nullopt}, {",", std::nullopt},
  };
  // The same cases run under three default locales, so parseDecimal's result must not depend on
  // which decimal point QLocale reports by default.
  for (const QLocale& Locale : {QLocale(QLocale::Russian), QLocale(QLocale::English), QLocale::c()}) {
    QLocale::setDefault(Locale);
    for (const auto& [Text, Expected] : Cases) EXPECT_EQ(parseDecimal(QString::fromUtf8(Text)), Expected) << Text;
  }
  // With the default set to Russian/Russia, formatDecimal writes a comma and pads to the asked
  // number of decimals: 1181 with 2 places gives "1181,00", and -0.5 with 1 place gives "-0,5".
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  EXPECT_EQ(formatDecimal(1181, 2), "1181,00");
  EXPECT_EQ(formatDecimal(-0.5, 1), "-0,5");
}

// Each locale is set on the box in turn, yet the shown text is "3,25" every time, so the comma
// display does not follow the box's own locale.
TEST(NumberField, TheSpinBoxTakesCommaAndPointAndShowsAComma) {
  for (const QLocale& Locale : {QLocale(QLocale::Russian), QLocale(QLocale::English)}) {
    DecimalSpinBox Box;
    Box.setLocale(Locale);
    Box.setDecimals(2);
    Box.setRange(1, 5);
    for (const char* Typed : {"3.25", "3,25"}) {
      // Resetting to 1 and selecting everything makes the typed keys replace the old text instead
      // of adding to it.
      Box.setValue(1);
      Box.selectAll();
      QTest::keyClicks(&Box, QString::fromLatin1(Typed));
      // Return commits the typed text, so value() reads the parsed number rather than the previous
      // one.
      QTest::keyClick(&Box, Qt::Key_Return);
      EXPECT_DOUBLE_EQ(Box.value(), 3.25) << Typed;
      EXPECT_EQ(Box.text(), "3,25");
    }
    QString Text = "9";
    int Position = 0;
    EXPECT_EQ(Box.validate(Text, Position), QValidator::Intermediate);  // out of range: not yet a value
    Text = "2,345";
    EXPECT_EQ(Box.validate(Text, Position), QValidator::Invalid);  // more decimals than shown
    Text = "x";
    EXPECT_EQ(Box.validate(Text, Position), QValidator::Invalid);
    // 7.5 lies above the maximum of 5, so fixup clamps it and writes it back with the two shown
    // decimals: "5,00".
    Text = "7,5";
    Box.fixup(Text);
    EXPECT_EQ(Text, "5,00");
  }
}

// ---- the settings and the project view

class ProgramSettingsTest : public ::testing::Test {
 protected:
  // The overlays hold the transform and group layers that the settings drive. They are attached in
  // the constructor so that transform() and group() find them.
  ProgramSettingsTest() { attachEditingOverlays(Project); }
  TGR32_TransformLayer& transform() { return editingOverlays(&Project)->TransformLayer(); }
  TGR32_TransformGroupLayer& group() { return editingOverlays(&Project)->TransformGroupLayer(); }

  TGR32_VyxProjectView Project;
};

TEST_F(ProgramSettingsTest, ApplyingSetsEveryControlsSettingAndReadingGivesThemBack) {
  // Every field is moved off its default, so a setting that apply skips or read loses shows up in
  // the final round-trip compare.
  ProgramSettings Settings;
  Settings.AngleNoise = 3.5;
  Settings.AngleStep = 45;
  Settings.HistoryDepth = 20;
  Settings.ShowContentWhileDragging = false;
  Settings.GuideDraw = false;
  Settings.Fliped = true;
  Settings.IncludeData = true;
  Settings.Interpolation = 1;
  Settings.MinWidth = 12;
  Settings.MinHeight = 30;
  Settings.PrimaryDragMode = tldmMixed;
  Settings.SecondaryDragMode = tldmFree;
  // History is switched on first, so the checks after apply can show that it stays on and gains no
  // step.
  Project.History().SetEnable(true);
  applyProgramSettings(Project, Settings);

  EXPECT_FLOAT_EQ(transform().AngleNoise(), 3.5f);
  EXPECT_FLOAT_EQ(transform().AngleStep(), 45);
  EXPECT_EQ(Project.History().Depth(), 20);
  EXPECT_FALSE(transform().GuideDraw());
  EXPECT_TRUE(transform().Fliped());
  EXPECT_TRUE(Project.SaveProperty().IncludeData);
  // Interpolation position 1 is the linear resampler with the box kernel, as the table in the next
  // test lists.
  EXPECT_EQ(Project.ReleaseResampler(), "TLinearResampler");
  EXPECT_EQ(Project.ReleaseResamplerKernel(), "TBoxKernel");
  EXPECT_EQ(transform().MinSize().X, 12);
  EXPECT_EQ(transform().MinSize().Y, 30);
  EXPECT_EQ(transform().PrimaryDragMode(), tldmMixed);
  EXPECT_EQ(transform().SecondaryDragMode(), tldmFree);
  EXPECT_EQ(readProgramSettings(Project), Settings);
  // Settings are no document change: nothing to undo, and the history is on again.
  EXPECT_EQ(Project.History().Count(), 0);
  EXPECT_TRUE(Project.History().Enable());
}

TEST_F(ProgramSettingsTest, EachInterpolationEntryStandsForItsResamplerAndKernel) {
  const std::pair<const char*, const char*> Expected[] = {{"TNearestResampler", "TBoxKernel"},
                                                          {"TLinearResampler", "TBoxKernel"},
                                                          {"TDraftResampler", "TBoxKernel"},
                                                          {"TKernelResampler", "TCubicKernel"}};
  // The table has one row per interpolationChoices entry, so its size must match before positions
  // are used as indexes.
  ASSERT_EQ(interpolationChoices().size(), std::size(Expected));
  // For each position, apply writes the resampler and kernel pair, and read must map that pair
  // back to the same position.
  for (int Position = 0; Position < 4; ++Position) {
    ProgramSettings Settings;
    Settings.Interpolation = Position;
    applyProgramSettings(Project, Settings);
    EXPECT_EQ(Project.ReleaseResampler(), Expected[Position].first);
    EXPECT_EQ(Project.ReleaseResamplerKernel(), Expected[Position].second);
    EXPECT_EQ(readProgramSettings(Project).Interpolation, Position);
  }
  // A resampler the list does not offer leaves the position shown.
  Project.SetReleaseResampler("TNoSuchResampler");
  // The second argument to readProgramSettings supplies the settings already shown. When the
  // stored resampler is not in the list, its Interpolation is kept, which is 2 here.
  ProgramSettings Shown;
  Shown.Interpolation = 2;
  EXPECT_EQ(readProgramSettings(Project, Shown).Interpolation, 2);
}

TEST_F(ProgramSettingsTest, TheOneCheckBoxDrivesAllFourFlagsAndShowsTheFirst) {
  for (const bool On : {true, false}) {
    // Mixed flags: the box follows RefreshDrag of the single-layer transform only.
    transform().SetRefreshDrag(!On);
    transform().SetRefreshRotate(On);
    group().SetCropped(On);
    group().SetRefreshDrag(On);
    EXPECT_EQ(readProgramSettings(Project).ShowContentWhileDragging, !On);
    ProgramSettings Settings = readProgramSettings(Project);
    Settings.ShowContentWhileDragging = On;
    applyProgramSettings(Project, Settings);
    EXPECT_EQ(transform().RefreshDrag(), On);
    EXPECT_EQ(transform().RefreshRotate(), On);
    EXPECT_EQ(group().Cropped(), On);
    EXPECT_EQ(group().RefreshDrag(), On);
  }
}

TEST(SettingsDialog, TheFormShowsItsDefaultsRangesAndTabs) {
  TWSettignsProject Dialog;
  EXPECT_EQ(Dialog.windowTitle(), "Параметры программы...");
  EXPECT_EQ(Dialog.values(), ProgramSettings{});
  const auto* Tabs = Dialog.findChild<QTabWidget*>();
  ASSERT_EQ(Tabs->count(), 2);
  EXPECT_EQ(Tabs->tabText(0), "Основные");
  EXPECT_EQ(Tabs->tabText(1), "Дополнительные");
  // Bounds are read through the "minimum" and "maximum" properties because the fields may be
  // QSpinBox or QDoubleSpinBox, and both types expose those properties.
  const std::tuple<const char*, double, double> Ranges[] = {
      {"WAngleNoise", 1, 5}, {"WAngleStep", 15, 90}, {"WHistoryDepth", 3, 100}, {"WMinWidth", 5, 100}, {"WMinHeight", 5, 100}};
  for (const auto& [Name, Minimum, Maximum] : Ranges) {
    auto* Field = Dialog.findChild<QAbstractSpinBox*>(Name);
    ASSERT_NE(Field, nullptr) << Name;
    const double Low = Field->property("minimum").toDouble(), High = Field->property("maximum").toDouble();
    EXPECT_EQ(Low, Minimum) << Name;
    EXPECT_EQ(High, Maximum) << Name;
  }
  // The angle step is a double spin box that shows two decimals.
  EXPECT_EQ(Dialog.findChild<QDoubleSpinBox*>("WAngleStep")->decimals(), 2);
  EXPECT_EQ(Dialog.findChild<QComboBox*>("WInterpolation")->currentText(), "Бикубическая (отличное качество)");
  EXPECT_EQ(Dialog.findChild<QComboBox*>("WPrimaryDragMode")->currentText(), "Пропорциональный");
  EXPECT_EQ(Dialog.findChild<QComboBox*>("WSecondaryDragMode")->currentText(), "Пропорциональный относительно центра");
}

// ---- the command

class SettingsCommand : public AppTest {
 protected:
  // Each command test starts the whole window first, so Window and project() exist before any menu
  // action.
  SettingsCommand() { start(); }
  // Paths.WorkFolder ends in a separator, so the file name is appended directly.
  QString envFile() const { return Paths.WorkFolder + "Env.son"; }
  TGR32_TransformLayer& transform() { return editingOverlays(&project())->TransformLayer(); }
  // Opens the dialog from the menu; Answer edits it and closes it.
  void runDialog(std::function<void(TWSettignsProject&)> Answer) {
    // The answer is registered before the trigger, because the menu action runs the dialog
    // modally. The Shown check after runDialog relies on the answer having run by the time trigger
    // returns.
    whenModal<TWSettignsProject>(std::move(Answer));
    Window->action(Command::Settings)->trigger();
  }
  // The button is looked up by object name, so "WOk" and "WCancel" must match the names the dialog
  // gives them.
  static void click(TWSettignsProject& Dialog, const char* Button) { Dialog.findChild<QPushButton*>(Button)->click(); }
};

TEST_F(SettingsCommand, CancellingChangesNothingAndWritesNoFile) {
  // The file is removed first, so the exists check afterwards proves that cancelling wrote
  // nothing.
  QFile::remove(envFile());
  const ProgramSettings Before = readProgramSettings(project());
  bool Shown = false;
  runDialog([&](TWSettignsProject& Dialog) {
    Shown = true;
    EXPECT_EQ(Dialog.values(), Before);
    // A check box and a spin box are both changed before cancelling, so a cancel that still
    // applied anything would fail the settings compare.
    Dialog.findChild<QCheckBox*>("WRefreshDrag")->click();
    Dialog.findChild<QSpinBox*>("WHistoryDepth")->setValue(50);
    click(Dialog, "WCancel");
  });
  EXPECT_TRUE(Shown);
  EXPECT_FALSE(QFileInfo::exists(envFile()));
  EXPECT_EQ(readProgramSettings(project()), Before);
}

TEST_F(SettingsCommand, ConfirmingAppliesWritesEnvSonAndInitialisesAgainWithoutDuplicates) {
  const QString Card = writeCard("card.vpf", 2);
  ASSERT_TRUE(Window->DoOpenProject(Card));
  // The tag count and recent list are recorded first, so the initialisation that runs after "OK"
  // can be checked for reading the state files without doubling them.
  const auto Tags = Window->Tags().List().size();
  const QStringList Recent = Window->RecentProjects().List();
  QFile::remove(envFile());
  runDialog([&](TWSettignsProject& Dialog) {
    Dialog.findChild<QCheckBox*>("WRefreshDrag")->setChecked(false);
    Dialog.findChild<QSpinBox*>("WHistoryDepth")->setValue(25);
    // Index 0 is the nearest-neighbour resampler, which the ReleaseResampler check below expects.
    Dialog.findChild<QComboBox*>("WInterpolation")->setCurrentIndex(0);
    click(Dialog, "WOk");
  });
  EXPECT_TRUE(Dialogs.Messages.empty());
  // The progress window shown during the second initialisation must be hidden again once it
  // finishes.
  EXPECT_FALSE(Window->Progress().isVisible());
  EXPECT_FALSE(transform().RefreshDrag());
  EXPECT_EQ(project().History().Depth(), 25);
  EXPECT_EQ(project().ReleaseResampler(), "TNearestResampler");
  ASSERT_TRUE(QFileInfo(envFile()).isFile());
  // The file holds what the window now uses.
  TGR32_VyxProjectView Stored;
  // A fresh view with its own overlays loads the written file, so reading it compares the stored
  // settings field by field with the window's.
  attachEditingOverlays(Stored);
  ASSERT_TRUE(Stored.LoadEnvSon(envFile()));
  EXPECT_EQ(readProgramSettings(Stored), readProgramSettings(project()));
  // Initialised again: the state files were read once more, nothing doubled; the card stays open.
  EXPECT_EQ(Window->Tags().List().size(), Tags);
  EXPECT_EQ(Window->RecentProjects().List(), Recent);
  EXPECT_EQ(project().Path(), Card);
}

TEST_F(SettingsCommand, AnEnvSonThatCannotBeWrittenIsReportedAndTheSettingsStay) {
  QFile::remove(envFile());
  // A folder at the file's path makes the write fail while everything else in the command still
  // runs.
  ASSERT_TRUE(QDir().mkpath(envFile()));  // a folder where the file goes
  runDialog([](TWSettignsProject& Dialog) {
    Dialog.findChild<QSpinBox*>("WHistoryDepth")->setValue(42);
    click(Dialog, "WOk");
  });
  // The message joins the warning text and the path with a newline.
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"Внимание: Параметры программы не могут быть сохранены\n" + envFile()});
  // The settings are applied even though the file could not be written: the depth of 42 stays in
  // use.
  EXPECT_EQ(project().History().Depth(), 42);
}

}  // namespace
}  // namespace velmino::test
