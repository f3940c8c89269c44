// The pre-flight window: "Файл" → "Проверка перед печатью...", and the same check before printing and
// before exporting the sheets at print size.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/export/export_commands.h"
#include "app/printing/preflight_window.h"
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
    EXPECT_EQ(List->item(0)->text(), QStringLiteral("Страница 2 (Страница 2), «С праздником»\n") +
                                         QStringLiteral("Слой частично выходит за пределы страницы: эта часть будет обрезана"));
    Dialog.grab().save(out(QStringLiteral("preflight-review.png")));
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

// "Вернуться" stops the export before its file dialog and the print before its window; "Продолжить"
// goes on as if there had been no warning.
TEST_F(PreflightWindowTest, BeforeAnExportOrAPrintGoingBackStopsItAndContinuingGoesOn) {
  openWarnedCard();
  const auto answer = [this](const char* Name) {
    answerModal<TWPreflight>([this, Name](TWPreflight& Dialog) {
      EXPECT_EQ(button(Dialog, "WClose"), nullptr);
      ASSERT_NE(button(Dialog, "WContinue"), nullptr);
      EXPECT_TRUE(button(Dialog, "WBack")->isDefault());
      if (QLatin1String(Name) == QLatin1String("WBack")) Dialog.grab().save(out(QStringLiteral("preflight-before-output.png")));
      button(Dialog, Name)->click();
    });
  };
  Dialogs.ImageSaveFiles = {out(QStringLiteral("card.png"))};
  answer("WBack");
  run(Command::SaveAsImage);
  EXPECT_EQ(Dialogs.ImageSaveFiles.size(), 1u) << "the file dialog was asked";
  Dialogs.JpegQualityFiles = {out(QStringLiteral("card.jpg"))};
  answer("WBack");
  run(Command::SaveJpeg);
  EXPECT_TRUE(Dialogs.JpegQualitySheets.empty());
  answer("WBack");
  run(Command::Print);
  EXPECT_EQ(Window->findChild<ExportCommands*>()->printWindow(), nullptr);
  EXPECT_FALSE(QFile::exists(out(QStringLiteral("card.png"))));

  answer("WContinue");
  run(Command::SaveAsImage);
  EXPECT_TRUE(Dialogs.ImageSaveFiles.empty());
  EXPECT_TRUE(QFile::exists(out(QStringLiteral("card.png"))));
}

}  // namespace
}  // namespace velmino::test
