// The pre-flight window: "Файл" → "Проверка перед печатью...", and the same check before printing and
// before exporting the sheets at print size.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/export/export_commands.h"
#include "app/printing/preflight_commands.h"
#include "dialogs/preflight/preflight_window.h"
#include "app_test_support.h"
#include "text_shapes/text_layer.h"
#include "wizard_test_support.h"

namespace velmino::test {
namespace {

class PreflightWindowTest : public AppTest {
 protected:
  // A card of two pages whose second page has a greeting running off its right edge; the first
  // page is the active one.
  void openWarnedCard() {
    start();
    ASSERT_TRUE(Window->DoOpenProject(writeCard(QStringLiteral("card.vpf"), 2)));
    TGR32_CorePage* Back = project().Pages()[1];
    Greeting = Back->Layers().Add<TGR32_TextLayer>();
    Greeting->Text().SetText(QStringLiteral("С праздником"));
    const float W = float(Back->Width());
    Greeting->SetLocation({W * 0.8f, 20, W * 1.2f, 80});
    project().SetActivePage(project().Pages()[0]);
    Window->DoRefresh();
  }
  void run(Command Id) { Window->action(Id)->trigger(); }
  QPushButton* button(TWPreflight& Dialog, const char* Name) { return Dialog.findChild<QPushButton*>(QLatin1String(Name)); }
  QString out(const QString& Name) { return Home.filePath(Name); }

  TGR32_TextLayer* Greeting = nullptr;
};

TEST_F(PreflightWindowTest, FromTheMenuAClickOnAWarningSelectsItsLayerOnItsPage) {
  openWarnedCard();
  ASSERT_TRUE(Window->action(Command::PreflightCheck)->isVisible());
  bool Shown = false;
  answerModal<TWPreflight>([&](TWPreflight& Dialog) {
    Shown = true;
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Проверка перед печатью"));
    // Only "Закрыть": nothing waits on the answer.
    EXPECT_NE(button(Dialog, "WClose"), nullptr);
    EXPECT_EQ(button(Dialog, "WContinue"), nullptr);
    EXPECT_EQ(button(Dialog, "WBack"), nullptr);
    QListWidget* List = Dialog.warningList();
    ASSERT_EQ(List->count(), 1);
    EXPECT_EQ(List->item(0)->text(), QStringLiteral("Страница 2, «С праздником»\n") +
                                         QStringLiteral("Слой частично выходит за пределы страницы: эта часть будет обрезана"));
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(List->item(0)).center());
    EXPECT_EQ(project().ActivePage(), project().Pages()[1]);
    EXPECT_EQ(project().Pages()[1]->ActiveLayer(), Greeting);
    button(Dialog, "WClose")->click();
  });
  run(Command::PreflightCheck);
  EXPECT_TRUE(Shown);
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(PreflightWindowTest, FromTheMenuACleanCardGetsAMessageInstead) {
  start();
  ASSERT_TRUE(Window->DoOpenProject(writeCard(QStringLiteral("card.vpf"), 2)));
  run(Command::PreflightCheck);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0], QStringLiteral("Проверка перед печатью: Замечаний нет: открытку можно печатать."));
}

// Asked before the exports at print size and before printing: "Вернуться" stops the export before
// its file dialog and the print before its window; "Продолжить" goes on as if there were no warning.
TEST_F(PreflightWindowTest, BeforeAnExportOrAPrintGoingBackStopsItAndContinuingGoesOn) {
  openWarnedCard();
  Dialogs.PreflightAnswers = {false, false, false, true};
  Dialogs.ImageSaveFiles = {out(QStringLiteral("card.png"))};
  run(Command::SaveAsImage);
  EXPECT_EQ(Dialogs.ImageSaveFiles.size(), 1u) << "the file dialog was asked";
  Dialogs.JpegQualityFiles = {out(QStringLiteral("card.jpg"))};
  run(Command::SaveJpeg);
  EXPECT_TRUE(Dialogs.JpegQualitySheets.empty());
  run(Command::Print);
  EXPECT_EQ(Window->findChild<ExportCommands*>()->printWindow(), nullptr);
  EXPECT_FALSE(QFile::exists(out(QStringLiteral("card.png"))));
  run(Command::SaveAsImage);
  EXPECT_TRUE(Dialogs.ImageSaveFiles.empty());
  EXPECT_TRUE(QFile::exists(out(QStringLiteral("card.png"))));
  EXPECT_EQ(Dialogs.PreflightAsked, (std::vector<int>{1, 1, 1, 1}));
  // Moved back onto its page, the greeting leaves nothing to ask about.
  Greeting->SetLocation({20, 20, 120, 80});
  Dialogs.ImageSaveFiles = {out(QStringLiteral("again.png"))};
  run(Command::SaveAsImage);
  EXPECT_EQ(Dialogs.PreflightAsked.size(), 4u);
  EXPECT_TRUE(QFile::exists(out(QStringLiteral("again.png"))));
}

// The question itself: a click on a warning selects its layer, "Вернуться" (the default) answers no
// and "Продолжить" yes.
TEST_F(PreflightWindowTest, TheQuestionBeforeOutputSelectsLayersAndAnswersWithItsButtons) {
  openWarnedCard();
  const std::vector<PreflightWarning> Warnings = preflightCheck(project());
  QtUserDialogs Real;
  const auto select = [this](const PreflightWarning& Warning) { selectPreflightLayer(project(), Warning); };
  answerModal<TWPreflight>([&](TWPreflight& Dialog) {
    EXPECT_EQ(button(Dialog, "WClose"), nullptr);
    ASSERT_NE(button(Dialog, "WContinue"), nullptr);
    EXPECT_TRUE(button(Dialog, "WBack")->isDefault());
    QListWidget* List = Dialog.warningList();
    ASSERT_EQ(List->count(), 1);
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(List->item(0)).center());
    EXPECT_EQ(project().Pages()[1]->ActiveLayer(), Greeting);
    button(Dialog, "WBack")->click();
  });
  EXPECT_FALSE(Real.confirmPreflight(Window.get(), project(), Warnings, select));
  EXPECT_EQ(project().ActivePage(), project().Pages()[1]);
  answerModal<TWPreflight>([&](TWPreflight& Dialog) { button(Dialog, "WContinue")->click(); });
  EXPECT_TRUE(Real.confirmPreflight(Window.get(), project(), Warnings, select));
}

}  // namespace
}  // namespace velmino::test
