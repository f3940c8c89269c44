// The print window: its controls, the paged preview, saving the layout (the same pages as
// velmino-render --layout) and printing to a real CUPS queue.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

#include "app/printing/print_window.h"
#include "app/printing/printer_sink.h"
#include "app_test_support.h"
#include "library/preset_manager.h"
#include "library/print_paper.h"

namespace velmino::test {
namespace {

// The queue ./test.sh adds (scripts/start-test-printer.sh).
const QString kTestQueue = QStringLiteral("VelminoTestPDF");

class PrintTest : public AppTest {
 protected:
  void SetUp() override {
    QDir().mkpath(Home.filePath(QStringLiteral("out")));
    start();
    writePaperFormats();
  }

  // "A4, книжная", "A4, альбомная" and "A5, книжная", as the content library has them.
  void writePaperFormats() {
    TManagerPreset Presets(&Window->Folders());
    auto* Mm = new TManagerUnitsPreset(&Presets);
    Mm->SetCaption(QStringLiteral("мм"));
    Mm->SetValue(pfuMm);
    const std::pair<QString, TGR32_PageFormatOrientation> Orientations[] = {{QStringLiteral("Альбомная"), pfoLandscape},
                                                                            {QStringLiteral("Книжная"), pfoPortrait}};
    for (const auto& [Caption, Value] : Orientations) {
      auto* Item = new TManagerOrientationPreset(&Presets);
      Item->SetCaption(Caption);
      Item->SetValue(Value);
    }
    const struct {
      const char* Caption;
      const char* Long;
      const char* Short;
      const char* Orientation;
    } Papers[] = {{"A4, книжная", "297", "210", "Книжная"}, {"A4, альбомная", "297", "210", "Альбомная"}, {"A5, книжная", "210", "148", "Книжная"}};
    for (const auto& P : Papers) {
      auto* Page = new TManagerPagePreset(&Presets);
      Page->SetCaption(QString::fromUtf8(P.Caption));
      Page->SetWidth(QString::fromLatin1(P.Long));
      Page->SetHeight(QString::fromLatin1(P.Short));
      Page->SetUnits(QStringLiteral("мм"));
      Page->SetOrientation(QString::fromUtf8(P.Orientation));
    }
    ASSERT_TRUE(Presets.SaveSon(kPrintPresetFile));
  }

  // A card of two pages of Width x Height millimetres (portrait when narrower than high) at 300
  // dpi, red outside and blue inside, written to card.vpf and opened.
  QString openCard(double Width, double Height, const QString& Name = QStringLiteral("card")) {
    TGR32_VyxProjectView Card;
    Card.SetCompanyName(QStringLiteral("Tavrin Software"));
    Card.SetProgramName(QStringLiteral("VelminoFixture"));
    Card.ClearTemp();
    for (TColor32 Color : {0xFFCC0000u, 0xFF0000CCu}) {
      auto* Page = new TGR32_CorePage(&Card.Pages());
      Page->PageFormat().SetUnits(pfuMm);
      Page->PageFormat().SetWidth(float(std::max(Width, Height)));
      Page->PageFormat().SetHeight(float(std::min(Width, Height)));
      Page->PageFormat().SetOrientation(Width < Height ? pfoPortrait : pfoLandscape);
      Page->PageFormat().SetQuality(300);
      Page->SetFillSolidColor(Color);
    }
    Card.SetActivePage(Card.Pages().Items(0));
    const QString Path = Home.filePath(Name + QStringLiteral(".vpf"));
    EXPECT_TRUE(Card.Save(Path, true));
    EXPECT_TRUE(Window->DoOpenProject(Path));
    return Path;
  }

  TWPrint& printWindow() {
    if (!Print) {
      Print = std::make_unique<TWPrint>(*Window, Dialogs);
      Print->prepare();
    }
    return *Print;
  }

  // Paper "A4, книжная" upright, at Dpi, with the margins, gap, copies and marks given.
  void setLayout(int Dpi, int Margin, int Gap, int Copies, int Marks = 0, double Bleed = 0) {
    TWPrint& P = printWindow();
    P.orientationBox()->setCurrentText(QStringLiteral("Книжная"));
    P.paperBox()->setCurrentText(QStringLiteral("A4, книжная"));
    P.resolutionBox()->setCurrentText(QStringLiteral("%1 dpi").arg(Dpi));
    for (QSpinBox* Field : P.marginFields()) Field->setValue(std::max(Margin, Field->minimum()));
    P.gapField()->setValue(Gap);
    P.copiesField()->setValue(Copies);
    P.marksBox()->setCurrentIndex(Marks);
    P.bleedField()->setValue(Bleed);
  }

  ~PrintTest() override { Print.reset(); }

  std::unique_ptr<TWPrint> Print;
};

TEST_F(PrintTest, ControlsStartAtTheirDefaults) {
  TWPrint& P = printWindow();
  EXPECT_EQ(P.windowTitle(), "Печать");
  EXPECT_EQ(P.paperBox()->count(), 3);
  EXPECT_EQ(P.paperBox()->currentText(), "A4, книжная");
  EXPECT_EQ(P.resolutionBox()->currentText(), "300 dpi");
  EXPECT_EQ(P.resolutionBox()->count(), 5);
  EXPECT_EQ(P.orientationBox()->currentText(), "Альбомная");
  EXPECT_EQ(P.copiesField()->value(), 1);
  EXPECT_EQ(P.copiesField()->maximum(), 100);
  EXPECT_EQ(P.marksBox()->currentText(), "Крестики");
  EXPECT_EQ(P.gapField()->value(), 5);
  EXPECT_EQ(P.bleedField()->value(), 0.0);
  EXPECT_EQ(P.bleedField()->maximum(), 5.0);
  for (QSpinBox* Field : P.marginFields()) EXPECT_EQ(Field->value(), Field->minimum());
  EXPECT_EQ(P.printButton()->isEnabled(), !QPrinterInfo::availablePrinterNames().isEmpty());
  EXPECT_FALSE(P.warningStrip()->isVisible());
  // The paper follows the orientation chosen: landscape A4 at 300 dpi.
  EXPECT_EQ(P.settings().Paper, QSize(3508, 2480));
}

// 100 x 140 mm cards without a gap: four fit A4 upright; seven copies take two paper pages for each
// sheet. A change of a setting shows the waiting panel until the preview runs.
TEST_F(PrintTest, PreviewPagesFollowTheCopies) {
  openCard(100, 140);
  setLayout(72, 0, 0, 7);
  TWPrint& P = printWindow();
  P.show();
  EXPECT_TRUE(P.waitPanel()->isVisible());
  P.updatePreview();
  EXPECT_FALSE(P.waitPanel()->isVisible());
  ASSERT_EQ(P.pageCount(), 4);
  EXPECT_EQ(P.shownPage(), 0);
  P.showPage(9);
  EXPECT_EQ(P.shownPage(), 3);
  P.copiesField()->setValue(1);
  P.updatePreview();
  EXPECT_EQ(P.pageCount(), 2);
  const QImage& Front = P.pages()[0];
  EXPECT_EQ(Front.pixel(Front.width() / 4, Front.height() / 4), qRgb(0xCC, 0, 0));
  EXPECT_EQ(Front.pixel(Front.width() * 3 / 4, Front.height() * 3 / 4), qRgb(255, 255, 255));
}

TEST_F(PrintTest, TheWarningStripShowsOnlyForAStrongShrink) {
  openCard(300, 400);
  setLayout(72, 0, 5, 1);
  TWPrint& P = printWindow();
  P.show();
  P.updatePreview();
  EXPECT_TRUE(P.warningStrip()->isVisible());
  EXPECT_EQ(P.warningStrip()->text(), "Предупреждение: Размер открытки изменен для умещения его на листе.");
  openCard(100, 140);
  P.updatePreview();
  EXPECT_FALSE(P.warningStrip()->isVisible());
}

// The window and the command line lay out through one path: the same settings give the same pages.
TEST_F(PrintTest, SavedLayoutEqualsTheCommandLineLayout) {
  const QString Card = openCard(100, 140);
  setLayout(72, 10, 3, 3, int(TCropMarks::Lines), 1);
  const int Margin = printWindow().marginFields()[0]->value();
  for (QSpinBox* Field : printWindow().marginFields()) ASSERT_EQ(Field->value(), Margin) << "the printer's margins differ by side";
  for (const QString& Name : {QStringLiteral("window.png"), QStringLiteral("window.pdf")}) {
    TLayoutFileType Type = TLayoutFileType::Pdf;
    ASSERT_TRUE(LayoutFileTypeOf(Name, Type));
    Dialogs.LayoutFiles = {Home.filePath(QStringLiteral("out/") + Name)};
    EXPECT_EQ(printWindow().saveLayout(Type), PrintOutcome::Done);
  }
  EXPECT_EQ(Dialogs.LayoutTypes, (std::vector<TLayoutFileType>{TLayoutFileType::Png, TLayoutFileType::Pdf}));
  EXPECT_EQ(Dialogs.OpenSavedAsked, 2);
  EXPECT_FALSE(printWindow().isVisible());
  for (const QString& Name : {QStringLiteral("cli.png"), QStringLiteral("cli.pdf")}) {
    QProcess Render;
    Render.start(QStringLiteral(VELMINO_RENDER_PROGRAM),
                 {Card, "-o", Home.filePath(QStringLiteral("out/") + Name), "--layout", "210x297", "--dpi", "72", "--copies", "3",
                  "--marks", "lines", "--gap", "3", "--margins", QString::number(Margin), "--bleed", "1"});
    ASSERT_TRUE(Render.waitForFinished(60000));
    ASSERT_EQ(Render.exitCode(), 0) << Render.readAllStandardError().toStdString();
  }
  const QStringList Pages = QDir(Home.filePath(QStringLiteral("out"))).entryList({QStringLiteral("window*.png")});
  ASSERT_EQ(Pages.size(), 4);  // two copies a page: 2 + 1 for each sheet
  for (int I = 0; I < 4; ++I) {
    const QImage Window(LayoutPageFileName(Home.filePath(QStringLiteral("out/window.png")), I));
    const QImage Command(LayoutPageFileName(Home.filePath(QStringLiteral("out/cli.png")), I));
    EXPECT_EQ(Window.size(), QSize(595, 842));
    EXPECT_TRUE(Window == Command) << "paper page " << I;
  }
  const PdfFacts FromWindow = readPdfFacts(Home.filePath(QStringLiteral("out/window.pdf")));
  const PdfFacts FromCommand = readPdfFacts(Home.filePath(QStringLiteral("out/cli.pdf")));
  EXPECT_EQ(FromWindow.Pages, 4);
  EXPECT_EQ(FromWindow.MediaBox, "0 0 595 842");
  EXPECT_EQ(FromCommand.Pages, FromWindow.Pages);
  EXPECT_EQ(FromCommand.MediaBox, FromWindow.MediaBox);
}

TEST_F(PrintTest, AFailedSaveIsReportedWithoutTheOpenQuestion) {
  openCard(100, 140);
  setLayout(72, 0, 5, 1);
  printWindow().show();
  Dialogs.LayoutFiles = {Home.filePath(QStringLiteral("missing/layout.pdf"))};
  EXPECT_EQ(printWindow().saveLayout(TLayoutFileType::Pdf), PrintOutcome::Failed);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].startsWith("Внимание: Макет не может быть сохранен\n")) << Dialogs.Messages[0].toStdString();
  EXPECT_EQ(Dialogs.OpenSavedAsked, 0);
  EXPECT_FALSE(printWindow().isVisible());
  // A cancelled file dialog does nothing.
  EXPECT_EQ(printWindow().saveLayout(TLayoutFileType::Png), PrintOutcome::Cancelled);
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
}

// Where cups-pdf writes the jobs of this user ("Out" of its configuration).
QString cupsPdfFolder() {
  QFile Config(QStringLiteral("/etc/cups/cups-pdf.conf"));
  if (!Config.open(QIODevice::ReadOnly)) return {};
  QString Out = QStringLiteral("/var/spool/cups-pdf/${USER}");
  for (const QString& Line : QString::fromUtf8(Config.readAll()).split('\n')) {
    if (Line.startsWith(QStringLiteral("Out "))) Out = Line.mid(4).trimmed();
  }
  const passwd* User = getpwuid(geteuid());
  if (!User) return {};
  return Out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(User->pw_dir))
      .replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(User->pw_name));
}

// PDFs of the card Card the queue wrote since Before, once it has written Count of them (at most a
// minute). The queue names them after the job, which is named after the card.
QStringList awaitPdfs(const QString& Folder, const QString& Card, const QStringList& Before, int Count) {
  QElapsedTimer Clock;
  Clock.start();
  QStringList New;
  while (Clock.elapsed() < 60000) {
    New.clear();
    for (const QString& Name : QDir(Folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed)) {
      if (!Before.contains(Name) && Name.startsWith(Card)) New << QDir(Folder).filePath(Name);
    }
    if (New.size() >= Count) break;
    QThread::msleep(200);
  }
  // cups-pdf writes the file in place: give it time to complete.
  QThread::msleep(500);
  return New;
}

class CupsPrintTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (QPrinterInfo::printerInfo(kTestQueue).isNull()) {
      const QString Why = QStringLiteral("the print queue %1 is missing: CUPS with the cups-pdf queue is not set up "
                                         "(./test.sh runs scripts/start-test-printer.sh)").arg(kTestQueue);
      if (qEnvironmentVariable("CI") == QLatin1String("true")) FAIL() << Why.toStdString();
      GTEST_SKIP() << Why.toStdString();
    }
    Folder = cupsPdfFolder();
    ASSERT_FALSE(Folder.isEmpty());
    Before = QDir(Folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // Cards of their own name: CTest may run the two cases side by side.
    openCard(100, 140, Card);
    setLayout(72, 0, 5, 3);
    printWindow().printerBox()->setCurrentText(kTestQueue);
    // The printer's choice resets the margins to its minimum.
    printWindow().orientationBox()->setCurrentText(QStringLiteral("Книжная"));
    ASSERT_TRUE(printWindow().printButton()->isEnabled());
  }

  void TearDown() override {
    for (const QString& Name : QDir(Folder).entryList({Card + QStringLiteral("*.pdf")}, QDir::Files)) {
      QFile::remove(QDir(Folder).filePath(Name));
    }
    PrintTest::TearDown();
  }

  QString Folder;
  QStringList Before;
  const QString Card = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// A two-sheet card prints as two jobs, front then back, with the turn-over question between them;
// each job holds the paper pages of its sheet at the paper's size.
TEST_F(CupsPrintTest, TwoSheetsPrintAsTwoJobsOfThePapersSize) {
  printWindow().copiesField()->setValue(5);
  printWindow().show();
  printWindow().updatePreview();
  const int PagesPerSheet = printWindow().pageCount() / 2;
  ASSERT_GE(PagesPerSheet, 2) << "5 copies of 10 x 14 cm need more than one A4 page";
  EXPECT_EQ(printWindow().printCard(), PrintOutcome::Done);
  EXPECT_EQ(Dialogs.TurnOverAsked, 1);
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_FALSE(printWindow().isVisible());
  const QStringList Jobs = awaitPdfs(Folder, Card, Before, 2);
  ASSERT_EQ(Jobs.size(), 2) << "the queue wrote no PDF into " << Folder.toStdString();
  for (const QString& Job : Jobs) {
    const PdfFacts Facts = readPdfFacts(Job);
    EXPECT_EQ(Facts.Pages, PagesPerSheet) << Job.toStdString();
    EXPECT_EQ(Facts.MediaBox, "0 0 595 842") << Job.toStdString();
  }
}

// Cancelling the turn-over question stops the run after the front: the back is never sent and the
// run is not reported as done.
TEST_F(CupsPrintTest, CancellingBetweenTheSidesSendsOnlyTheFront) {
  Dialogs.TurnOverAnswers = {false};
  EXPECT_EQ(printWindow().printCard(), PrintOutcome::Cancelled);
  EXPECT_TRUE(Dialogs.Messages.empty());
  const QStringList Jobs = awaitPdfs(Folder, Card, Before, 1);
  ASSERT_EQ(Jobs.size(), 1);
  QThread::msleep(2000);  // a second job would have arrived by now
  EXPECT_EQ(awaitPdfs(Folder, Card, Before, 1).size(), 1);
}

// A run that stops after a page went to the printer sends nothing of that job.
TEST_F(CupsPrintTest, AnUnfinishedRunSendsNothingOfItsJob) {
  QImage Copy(100, 100, QImage::Format_RGB32);
  Copy.fill(Qt::red);
  const TPaperPage Page{QSize(595, 842), 72, Copy, {QRect(10, 10, 100, 100)}, {}};
  QString Error;
  {
    PrinterSink Stopped(kTestQueue, Card, Dialogs, nullptr);
    ASSERT_TRUE(Stopped.AddPage(Page, Error));
  }
  PrinterSink Finished(kTestQueue, Card, Dialogs, nullptr);
  ASSERT_TRUE(Finished.AddPage(Page, Error));
  ASSERT_TRUE(Finished.Finish(Error)) << Error.toStdString();
  EXPECT_EQ(Finished.Jobs(), 1);
  // The finished job arrives; had the stopped one been sent before it, it would have arrived too.
  ASSERT_EQ(awaitPdfs(Folder, Card, Before, 1).size(), 1);
  QThread::msleep(2000);
  EXPECT_EQ(awaitPdfs(Folder, Card, Before, 1).size(), 1);
  // A queue that does not exist refuses the job, and says so.
  PrinterSink Nowhere(QStringLiteral("NoSuchQueue"), Card, Dialogs, nullptr);
  ASSERT_TRUE(Nowhere.AddPage(Page, Error));
  EXPECT_FALSE(Nowhere.Finish(Error));
  EXPECT_TRUE(Error.startsWith("the printer NoSuchQueue did not take the job")) << Error.toStdString();
}

}  // namespace
}  // namespace velmino::test
