// "Персональные открытки" driven headless: the table chosen through the dialogs seam, a preview of any
// row with its problems, a run on a worker thread that writes one card per good row, cancel.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "app/export/personal_cards.h"
#include "app_test_support.h"
#include "model/registry.h"
#include "sample_card.h"

namespace velmino::test {
namespace {

class PersonalCardsWindow : public ::testing::Test {
 protected:
  // Each test gets a fresh sample card and an empty "out" folder for the written cards.
  void SetUp() override {
    ASSERT_TRUE(makeSampleCard(Dir.filePath("card.vpf"), Assets.path()));
    QDir().mkpath(Dir.filePath("out"));
  }

  // Every call writes over the same "names.csv" and returns its path.
  QString table(const QByteArray& Text) {
    EXPECT_TRUE(velmino::test::writeFile(Dir.filePath("names.csv"), Text));
    return Dir.filePath("names.csv");
  }

  std::unique_ptr<TWPersonalCards> window() {
    // The window is given the card path, the assets folder and the scripted dialogs that answer
    // its file and message prompts.
    auto Window = std::make_unique<TWPersonalCards>(Dir.filePath("card.vpf"), Assets.path(), Dialogs);
    Window->setFolder(Dir.filePath("out"));
    return Window;
  }

  // Clicks the first button captioned Caption.
  static void click(QWidget& Window, const QString& Caption) {
    for (QPushButton* Button : Window.findChildren<QPushButton*>()) {
      // Only the first button with a matching caption is clicked.
      if (Button->text() == Caption) return Button->click();
    }
    ADD_FAILURE() << "no button " << Caption.toStdString();
  }

  static bool waitForRun(TWPersonalCards& Window) {
    // The spy is attached before the running check, so a finish that happens after that check is
    // still recorded. A window that is not running counts as finished at once; otherwise the wait
    // lasts up to 120 s.
    QSignalSpy Finished(&Window, &TWPersonalCards::runFinished);
    return !Window.running() || Finished.wait(120000);
  }

  // Hidden files are listed too, so the counts below also see any hidden file left in the folder.
  QStringList outputs() const { return QDir(Dir.filePath("out")).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir Dir, Assets;
  ScriptedDialogs Dialogs;
};

}  // namespace

TEST_F(PersonalCardsWindow, PreviewsAnyRowWithItsProblems) {
  // The file queued here is the answer to the "Выбрать..." prompt.
  Dialogs.TableFiles.push_back(table("HOLIDAY,PHOTO\nАне!,\nПете!,missing.jpg\nДорогой Оле!,\n"));
  const auto Window = window();
  click(*Window, QStringLiteral("Выбрать..."));
  ASSERT_EQ(Window->row()->maximum(), 3);
  const QImage First = Window->preview();
  ASSERT_FALSE(First.isNull());
  // The preview is 220 logical pixels high, scaled by the screen's device pixel ratio.
  EXPECT_EQ(First.height(), int(220 * Window->devicePixelRatioF()));
  EXPECT_TRUE(Window->problems().isEmpty());
  // The outside is the same for rows without a photo of their own; the inside shows each greeting.
  Window->row()->setValue(3);
  EXPECT_EQ(Window->preview(), First);
  EXPECT_TRUE(Window->problems().isEmpty());
  Window->side()->setCurrentIndex(1);
  const QImage Inside3 = Window->preview();
  Window->row()->setValue(1);
  ASSERT_FALSE(Inside3.isNull());
  EXPECT_NE(Window->preview(), Inside3);
  EXPECT_NE(Window->preview(), First);
  Window->row()->setValue(2);
  ASSERT_EQ(Window->problems().size(), 1);
  // The relative photo name is reported joined to the table's folder.
  EXPECT_EQ(Window->problems()[0], QStringLiteral("Строка 2: нет фотографии ") + Dir.filePath("missing.jpg"));
  // The name column offers the row number and every column.
  EXPECT_EQ(Window->nameColumn()->count(), 3);
}

TEST_F(PersonalCardsWindow, ATableThatCannotBeReadIsReported) {
  const auto Window = window();
  EXPECT_FALSE(Window->loadTable(table("HOLIDAY,PHOTO\n\"Ане!\n")));
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].contains(QStringLiteral("line 2: a quoted field is not closed")));
  // When the table fails to load, the row chooser stays disabled.
  EXPECT_FALSE(Window->findChild<QSpinBox*>()->isEnabled());
}

TEST_F(PersonalCardsWindow, RunsOffTheWindowThreadAndListsSkippedRows) {
  const auto Window = window();
  // This table uses semicolons instead of commas as the separator.
  ASSERT_TRUE(Window->loadTable(table("NAME;HOLIDAY;PHOTO\nanna;Ане!;\npetya;Пете!;missing.jpg\nolya;Оле!;\n")));
  Window->nameColumn()->setCurrentText("NAME");
  click(*Window, QStringLiteral("Создать"));
  EXPECT_TRUE(Window->running());
  EXPECT_FALSE(Window->row()->isEnabled());
  ASSERT_TRUE(waitForRun(*Window));
  // Each good row gives two files, one named from the name column and one with "_0" added. Row 2
  // ("petya") is skipped because its photo is missing.
  EXPECT_EQ(outputs(), QStringList({QStringLiteral("Открытка_anna.jpg"), QStringLiteral("Открытка_anna_0.jpg"),
                                    QStringLiteral("Открытка_olya.jpg"), QStringLiteral("Открытка_olya_0.jpg")}));
  ASSERT_EQ(Window->problems().size(), 1);
  EXPECT_TRUE(Window->problems()[0].startsWith(QStringLiteral("Строка 2:")));
  EXPECT_EQ(Window->progress()->value(), Window->progress()->maximum());
  EXPECT_TRUE(Window->lastResult().Ok);
}

TEST_F(PersonalCardsWindow, CancelKeepsOnlyWholeCards) {
  QByteArray Rows = "HOLIDAY\n";
  for (int I = 0; I < 30; ++I) Rows += "Ане!\n";
  const auto Window = window();
  ASSERT_TRUE(Window->loadTable(table(Rows)));
  Window->format()->setCurrentIndex(1);
  // The run is started directly and stopped at once, so it ends before all 30 rows are done.
  Window->start();
  click(*Window, QStringLiteral("Остановить"));
  ASSERT_TRUE(waitForRun(*Window));
  EXPECT_TRUE(Window->lastResult().Cancelled);
  EXPECT_LT(Window->lastResult().Rendered, 30);
  // Every file there is a whole card; nothing half-written is left.
  EXPECT_EQ(outputs().size(), 2 * Window->lastResult().Rendered);
  for (const QString& File : outputs()) EXPECT_FALSE(QImage(Dir.filePath("out/" + File)).isNull()) << File.toStdString();
}

TEST_F(PersonalCardsWindow, OneLayoutOfAllRows) {
  const auto Window = window();
  ASSERT_TRUE(Window->loadTable(table("HOLIDAY\nАне!\nПете!\n")));
  // Format index 3 writes one PDF holding all the rows.
  Window->format()->setCurrentIndex(3);
  Window->start();
  ASSERT_TRUE(waitForRun(*Window));
  EXPECT_TRUE(Window->lastResult().Ok) << Window->lastResult().Error.toStdString();
  EXPECT_EQ(outputs(), QStringList({QStringLiteral("Открытки.pdf")}));
}

}  // namespace velmino::test

namespace velmino::test {
namespace {

class PersonalCardsCommand : public AppTest {
 protected:
  // Runs the command; the window it opens, if any, is closed at once. Returns the card it was opened on.
  std::optional<QString> runCommand() {
    std::optional<QString> Opened;
    // Every 20 ms the timer looks for the window shown modally by the command, records the project
    // path and rejects the window. This ends the modal run that trigger blocks in.
    QTimer Guard;
    QObject::connect(&Guard, &QTimer::timeout, [&Opened, this] {
      if (auto* Shown = qobject_cast<TWPersonalCards*>(QApplication::activeModalWidget())) {
        Opened = Window->Project().Path();
        Shown->reject();
      }
    });
    Guard.start(20);
    Window->action(Command::PersonalCards)->trigger();
    return Opened;
  }
};

}  // namespace

TEST_F(PersonalCardsCommand, FileMenuOpensTheWindowOnTheSavedCard) {
  start();
  ASSERT_TRUE(Window->DoOpenProject(writeCard(QStringLiteral("card.vpf"), 2)));
  QAction* Action = Window->action(Command::PersonalCards);
  EXPECT_EQ(Action->text(), QStringLiteral("Персональные открытки..."));
  EXPECT_TRUE(Action->isVisible());
  EXPECT_EQ(runCommand(), Home.filePath(QStringLiteral("card.vpf")));
  // An edited card is saved first; a save the user cancels opens nothing.
  Window->Project().SetModifed(true);
  Window->Project().SetSaved(false);
  Window->Project().SetPath(untitledProjectName());
  EXPECT_EQ(runCommand(), std::nullopt);
  // Queues an answer for the save prompt, so the card is saved there and then opened.
  Dialogs.SaveFiles.push_back(Home.filePath(QStringLiteral("saved.vpf")));
  EXPECT_EQ(runCommand(), Home.filePath(QStringLiteral("saved.vpf")));
  EXPECT_TRUE(QFileInfo::exists(Home.filePath(QStringLiteral("saved.vpf"))));
}

}  // namespace velmino::test
