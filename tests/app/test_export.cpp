// The export commands: images of the sheets, the JPEG windows, the wallpaper and the layout preview.
#include <QAction>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "app/export/export_commands.h"
#include "app/export/layout_preview.h"
#include "app/printing/print_progress.h"
#include "app_test_support.h"
#include "dialogs/export/jpeg_dialogs.h"

namespace velmino::test {
namespace {

// Four opaque colours, one per page index taken modulo four, so that a single pixel read from a
// written sheet tells which page was drawn at that spot.
const QRgb kPageColors[] = {0xFFCC0000, 0xFF00AA00, 0xFF0000CC, 0xFFDDAA00};

// Fixture for the export commands, built on AppTest; the application is started only by openCard,
// so every test that drives a command opens a card first, while the JPEG window test builds its
// widget without one.
class ExportTest : public AppTest {
 protected:
  // Opens a card of Pages pages of 600 x 400 pixels, page n filled with kPageColors[n].
  void openCard(int Pages) {
    // start() has to come first: Window and project() are used at once below.
    start();
    ASSERT_TRUE(Window->DoOpenProject(writeCard(QStringLiteral("card.vpf"), Pages)));
    // Pages past the fourth reuse the colours, e.g. page index 5 gets kPageColors[1].
    for (int I = 0; I < Pages; ++I) project().Pages()[I]->SetFillSolidColor(TColor32(kPageColors[I % 4]));
  }
  // findChild's result is dereferenced without a check, so this needs start() to have created the
  // window's ExportCommands.
  ExportCommands& commands() { return *Window->findChild<ExportCommands*>(); }
  // Triggering the window's QAction runs the same path a menu click would.
  void run(Command Id) { Window->action(Id)->trigger(); }
  QString out(const QString& Name) { return Home.filePath(QStringLiteral("out/") + Name); }
  // Hidden files are listed too, so a temporary file left behind by a failed or cancelled export
  // would show up in the comparisons.
  QStringList written() { return QDir(Home.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden); }
  // Runs before each test body, so the out folder exists before any export; the "missing" folder
  // used by the failure test is never made.
  void SetUp() override { QDir().mkpath(Home.filePath(QStringLiteral("out"))); }
};

// A folded card: the outside puts page 4 left of page 1, the inside page 2 left of page 3; the last
// file written is the one offered for opening.
TEST_F(ExportTest, FourPagesGiveTwoSheetFilesNamedAfterTheChosenOne) {
  openCard(4);
  // The scripted save dialog hands back this name; the second sheet gets "_0" put before the
  // extension.
  Dialogs.ImageSaveFiles = {out(QStringLiteral("card.png"))};
  Dialogs.OpenSavedAnswers = {OpenSavedAnswer::OpenFile};
  run(Command::SaveAsImage);
  // Four pages make two sheets, the outside and the inside.
  EXPECT_EQ(written(), QStringList({"card.png", "card_0.png"}));
  const QImage Outside(out(QStringLiteral("card.png"))), Inside(out(QStringLiteral("card_0.png")));
  // Two 600-pixel pages side by side give a width of 1200.
  EXPECT_EQ(Outside.size(), QSize(1200, 400));
  // x = 10 lies in the left half and x = 1190 in the right, both near the bottom at y = 390, so
  // each pixel belongs to one page.
  EXPECT_EQ(Outside.pixel(10, 390), kPageColors[3]);
  EXPECT_EQ(Outside.pixel(1190, 390), kPageColors[0]);
  EXPECT_EQ(Inside.pixel(10, 390), kPageColors[1]);
  EXPECT_EQ(Inside.pixel(1190, 390), kPageColors[2]);
  EXPECT_FALSE(Outside.hasAlphaChannel());
  // A PNG never opens the JPEG settings.
  EXPECT_EQ(Dialogs.JpegSettingsAsked, 0);
  ASSERT_EQ(Dialogs.OpenedUrls.size(), 1u);
  // Only the last file written is offered, and here it is the inside sheet.
  EXPECT_EQ(Dialogs.OpenedUrls[0], QUrl::fromLocalFile(out(QStringLiteral("card_0.png"))));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// Only ".jpg" and ".jpeg" typed in lower case ask for the JPEG settings; any other spelling uses the
// defaults. Cancelling the settings writes nothing.
TEST_F(ExportTest, JpegSettingsFollowTheExtensionAsTyped) {
  openCard(2);
  // A photo of noise, so that the quality shows in the size of the file.
  QImage Noise(300, 200, QImage::Format_RGB32);
  // Each pixel differs from its neighbours, so JPEG quality changes the file size a lot.
  for (int Y = 0; Y < Noise.height(); ++Y) {
    for (int X = 0; X < Noise.width(); ++X) Noise.setPixel(X, Y, qRgb((X * 37 + Y * 91) % 256, (X * Y) % 256, (X ^ Y) % 256));
  }
  ASSERT_TRUE(Noise.save(Home.filePath(QStringLiteral("noise.png"))));
  ASSERT_TRUE(Window->DoAddPhoto(Home.filePath(QStringLiteral("noise.png"))));
  const struct {
    const char* Name;
    bool Asked;
  } Cases[] = {{"a.jpg", true}, {"b.jpeg", true}, {"c.JPG", false}, {"d.Jpeg", false}};
  for (const auto& C : Cases) {
    Dialogs.JpegSettingsAsked = 0;
    // Each pass queues one settings answer with quality 5; the upper- or mixed-case names leave it
    // unused because they are never asked.
    TGR32_ImageEnSaveProp Low;
    Low.JPEG.Compress = 5;
    Dialogs.JpegSettingsAnswers = {Low};
    Dialogs.ImageSaveFiles = {out(QString::fromLatin1(C.Name))};
    run(Command::SaveAsImage);
    EXPECT_EQ(Dialogs.JpegSettingsAsked, C.Asked ? 1 : 0) << C.Name;
    // Every spelling still writes JPEG data, whether the settings were asked or not.
    EXPECT_EQ(QImageReader(out(QString::fromLatin1(C.Name))).format(), "jpeg") << C.Name;
  }
  // Quality 5 makes a far smaller file than the default 80.
  EXPECT_LT(QFileInfo(out("a.jpg")).size() * 2, QFileInfo(out("c.JPG")).size());
  // An empty answer list makes the settings window count as cancelled.
  Dialogs.JpegSettingsAnswers.clear();
  Dialogs.ImageSaveFiles = {out(QStringLiteral("cancelled.jpg"))};
  // The count is taken first so that the cancelled run can be shown to add no "open it?" question.
  const int Asked = Dialogs.OpenSavedAsked;
  run(Command::SaveAsImage);
  EXPECT_FALSE(QFile::exists(out(QStringLiteral("cancelled.jpg"))));
  EXPECT_EQ(Dialogs.OpenSavedAsked, Asked);
}

TEST_F(ExportTest, ACardWithoutSheetsExportsNothingAndAsksNothing) {
  // Going by the expectations below, three pages make no sheet, so none of the three commands
  // writes or asks anything.
  openCard(3);
  Dialogs.ImageSaveFiles = {out(QStringLiteral("card.png"))};
  run(Command::SaveAsImage);
  Dialogs.JpegQualityFiles = {out(QStringLiteral("q.jpg"))};
  run(Command::SaveJpeg);
  run(Command::Wallpaper);
  EXPECT_TRUE(written().isEmpty());
  EXPECT_EQ(Dialogs.OpenSavedAsked, 0);
  EXPECT_TRUE(Dialogs.JpegQualitySheets.empty());
  EXPECT_TRUE(Dialogs.Wallpapers.empty());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// A failed export is reported, leaves nothing behind and asks no "open it?" question.
TEST_F(ExportTest, AFailedExportIsReportedAndLeavesNoFile) {
  openCard(2);
  // The folder "missing" does not exist, so the write fails.
  Dialogs.ImageSaveFiles = {Home.filePath(QStringLiteral("missing/card.png"))};
  run(Command::SaveAsImage);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].startsWith("Внимание: Изображение не может быть сохранено\n")) << Dialogs.Messages[0].toStdString();
  EXPECT_EQ(Dialogs.OpenSavedAsked, 0);
  // A page too large to draw fails the second sheet: the first is not left behind either, and the
  // older file of that name is kept.
  QFile Old(out(QStringLiteral("card.png")));
  // A five-byte file "older" sits where the export will try to write.
  ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
  Old.write("older");
  Old.close();
  // At 60000 × 60000 the second page is too large to draw, which makes its sheet fail after the
  // first one has been made.
  project().Pages()[1]->PageFormat().SetWidth(60000);
  project().Pages()[1]->PageFormat().SetHeight(60000);
  Dialogs.ImageSaveFiles = {out(QStringLiteral("card.png"))};
  run(Command::SaveAsImage);
  EXPECT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_EQ(written(), QStringList{"card.png"});
  // A size of 5 is the length of "older": the old file was left untouched.
  EXPECT_EQ(QFileInfo(out(QStringLiteral("card.png"))).size(), 5);
  EXPECT_EQ(Dialogs.OpenSavedAsked, 0);
}

TEST_F(ExportTest, CancellingTheProgressStopsTheExportWithoutFiles) {
  openCard(4);
  Dialogs.ImageSaveFiles = {out(QStringLiteral("card.png"))};
  // "Отмена" is pressed as soon as the progress window shows.
  QTimer::singleShot(0, &commands().progress(), [this] { commands().progress().Stop(); });
  run(Command::SaveAsImage);
  EXPECT_TRUE(written().isEmpty());
  EXPECT_EQ(Dialogs.OpenSavedAsked, 0);
  EXPECT_TRUE(Dialogs.Messages.empty());
  // After a cancel the progress window is hidden again.
  EXPECT_FALSE(commands().progress().isVisible());
}

TEST_F(ExportTest, JpegWithQualityShowsTheFirstSheetThenWritesEverySheet) {
  openCard(2);
  Dialogs.JpegQualityFiles = {out(QStringLiteral("q.jpg"))};
  Dialogs.JpegQuality = 40;
  Dialogs.OpenSavedAnswers = {OpenSavedAnswer::OpenFolder};
  run(Command::SaveJpeg);
  ASSERT_EQ(Dialogs.JpegQualitySheets.size(), 1u);
  // The first sheet of a two-page card is a single 600 × 400 page, so its top-left pixel has page
  // 0's colour.
  EXPECT_EQ(Dialogs.JpegQualitySheets[0].size(), QSize(600, 400));
  EXPECT_EQ(Dialogs.JpegQualitySheets[0].pixel(5, 5), kPageColors[0]);
  EXPECT_EQ(written(), QStringList({"q.jpg", "q_0.jpg"}));
  // The OpenFolder answer shows the last file written in its folder instead of opening it.
  EXPECT_EQ(Dialogs.ShownInFolder, std::vector<QString>{out(QStringLiteral("q_0.jpg"))});
}

TEST_F(ExportTest, TheJpegWindowShowsBothSizes) {
  TWJpegProperty Window;
  QImage Sheet(600, 400, QImage::Format_RGB32);
  Sheet.fill(Qt::darkCyan);
  Window.setImage(Sheet);
  // That is 720000 bytes, and 720000 / 1024 = 703.125 is shown as 703.
  EXPECT_EQ(Window.originalSizeText(), "Размер 703 Кб");  // 600 × 400 × 3 ÷ 1024
  EXPECT_TRUE(Window.encodedSizeText().startsWith("Размер ")) << Window.encodedSizeText().toStdString();
  EXPECT_TRUE(Window.encodedSizeText().endsWith(" Кб 80%")) << Window.encodedSizeText().toStdString();
  // Setting the quality and calling preview() encodes again, so the text shows the new percentage.
  Window.settingsBox()->qualityField()->setValue(15);
  Window.preview();
  EXPECT_TRUE(Window.encodedSizeText().endsWith(" Кб 15%"));
  // The preview encoding leaves no file behind.
  EXPECT_FALSE(QFile::exists(jpegPreviewFile()));
  TGR32_ImageEnSaveProp Prop;
  // GetProperty copies the quality field into the save properties.
  Window.GetProperty(Prop);
  EXPECT_EQ(Prop.JPEG.Compress, 15);
}

TEST_F(ExportTest, WallpaperIsTheOutsideWrittenToTheWallpaperFolder) {
  openCard(2);
  run(Command::Wallpaper);
  ASSERT_EQ(Dialogs.Wallpapers.size(), 1u);
  const QString File = Dialogs.Wallpapers[0];
  // The outside sheet goes to a file named Wallpaper.bmp, and that path is handed to the scripted
  // wallpaper setter.
  EXPECT_TRUE(File.endsWith("/Wallpaper.bmp")) << File.toStdString();
  const QImage Picture(File);
  EXPECT_EQ(Picture.size(), QSize(600, 400));
  EXPECT_EQ(Picture.pixel(5, 5), kPageColors[0]);
  EXPECT_EQ(Dialogs.OpenSavedAsked, 0);
  EXPECT_TRUE(project().Designed());
  // With the scripted setter failing, the command reports it with a single message.
  Dialogs.WallpaperWorks = false;
  run(Command::Wallpaper);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0], "Внимание: Не удалось сделать изображение фоном рабочего стола.");
}

TEST_F(ExportTest, LayoutPreviewShowsEachSheet) {
  openCard(4);
  run(Command::LayoutPreview);
  TWPreview* Preview = commands().preview();
  ASSERT_NE(Preview, nullptr);
  EXPECT_TRUE(Preview->isVisible());
  EXPECT_EQ(Preview->windowTitle(), "Макет");
  ASSERT_EQ(Preview->sheetCount(), 2);
  const QImage& Outside = Preview->sheet(0);
  // The centre of the outside sheet falls on the fold, which is drawn black.
  EXPECT_EQ(Outside.pixel(Outside.width() / 2, Outside.height() / 2), qRgb(0, 0, 0));  // the fold
  // Its bottom-left corner shows page index 3, as on the outside of a folded card.
  EXPECT_EQ(Outside.pixel(2, Outside.height() - 2), kPageColors[3]);
  Preview->findChild<QPushButton*>(QStringLiteral("Inside"))->click();
  EXPECT_EQ(Preview->shownSheet(), 1);
  // Sheet 7 does not exist, so the request is ignored and sheet 1 stays shown.
  Preview->showSheet(7);
  EXPECT_EQ(Preview->shownSheet(), 1);
  EXPECT_GE(Preview->width(), 640);
}

}  // namespace
}  // namespace velmino::test
