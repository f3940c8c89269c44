#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "model/page.h"
#include "model/page_collection.h"
#include "model/print_layout.h"
#include "model/project.h"
#include "raster/bitmap32.h"
#include "test_page_layer.h"
#include "test_support.h"

namespace {

constexpr TColor32 kFront = 0xFFFF0000u, kBack = 0xFF0000FFu, kTop = 0xFF00FF00u;
const QSize kA4At300(2480, 3508);

// Sheets of one colour each (red outside, blue inside) of a size given in millimetres at any resolution.
class SolidSheets : public TSheetSource {
 public:
  explicit SolidSheets(QSizeF Mm, int Count = 2) : FMm(Mm), FCount(Count) {}
  int Count() override { return FCount; }
  QSize Size(int, float Dpi) override {
    return QSize(int(std::lround(MmToPixels(FMm.width(), Dpi))), int(std::lround(MmToPixels(FMm.height(), Dpi))));
  }
  bool Draw(int Sheet, TBitmap32& Bitmap, int Bleed, QString& Error) override {
    Bleeds.push_back(Bleed);
    if (Fail) {
      Error = QStringLiteral("paint failed");
      return false;
    }
    Bitmap.Clear(Sheet == 0 ? kFront : kBack);
    // The card's top edge, to tell which way a copy lies.
    Bitmap.FillRect(0, 0, Bitmap.Width(), Bitmap.Height() / 20, kTop);
    return true;
  }
  std::vector<int> Bleeds;
  bool Fail = false;

 private:
  QSizeF FMm;
  int FCount;
};

// Keeps the pages; may stop the run before a sheet.
class KeptPages : public TPaperSink {
 public:
  bool BeginSheet(int Sheet, int) override { return Sheet < StopBeforeSheet; }
  bool AddPage(const TPaperPage& Page, QString&) override {
    Pages.push_back(Page.ToImage());
    return true;
  }
  std::vector<QImage> Pages;
  int StopBeforeSheet = 99;
};

PrintLayoutSettings a4(double GapMm, int Copies = 1) {
  PrintLayoutSettings Settings;
  Settings.Paper = kA4At300;
  Settings.GapMm = GapMm;
  Settings.Copies = Copies;
  Settings.Marks = TCropMarks::None;
  return Settings;
}

QSize cardAt300(double WidthMm, double HeightMm) {
  return SolidSheets(QSizeF(WidthMm, HeightMm)).Size(0, 300);
}

TEST(PrintLayout, CopiesPerPaperPageInTheOrientationThatHoldsMore) {
  const struct {
    double W, H, Gap;
    int PerPage;
    bool Turned;
  } Cases[] = {
      {100, 150, 5, 2, false},  // 10 x 15 on A4: two either way, so upright
      {105, 148, 0, 4, false},  // A6 on A4 without a gap: four
      {105, 148, 5, 2, true},   // with a gap: one upright, two turned
      {99, 69, 0, 9, true},     // upright 2 x 4, turned 3 x 3
      {210, 297, 0, 1, false},  // exactly the paper
  };
  for (const auto& C : Cases) {
    const SheetPlacement P = PlaceSheet(cardAt300(C.W, C.H), a4(C.Gap));
    EXPECT_EQ(P.PerPage(), C.PerPage) << C.W << " x " << C.H;
    EXPECT_EQ(P.Turned, C.Turned) << C.W << " x " << C.H;
    EXPECT_FALSE(P.Warning);
  }
}

TEST(PrintLayout, SevenCopiesWhereFourFitMakeTwoPaperPagesPerSheet) {
  SolidSheets Card(QSizeF(105, 148));
  KeptPages Sink;
  const PrintLayoutResult Result = RunPrintLayout(Card, a4(0, 7), Sink);
  ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
  ASSERT_EQ(Result.Pages, 4);
  ASSERT_EQ(Sink.Pages.size(), 4u);
  const QImage& SecondFront = Sink.Pages[1];
  EXPECT_EQ(SecondFront.size(), kA4At300);
  EXPECT_EQ(SecondFront.dotsPerMeterX(), 11811);
  // 3 copies on the second page: the fourth place stays white.
  EXPECT_EQ(SecondFront.pixel(100, 100), QColor(Qt::red).rgb());
  EXPECT_EQ(SecondFront.pixel(1300, 100), QColor(Qt::red).rgb());
  EXPECT_EQ(SecondFront.pixel(100, 2000), QColor(Qt::red).rgb());
  EXPECT_EQ(SecondFront.pixel(1300, 2000), QColor(Qt::white).rgb());
  EXPECT_EQ(Sink.Pages[2].pixel(100, 100), QColor(Qt::blue).rgb());
  // The sheet is drawn once per sheet, not once per copy.
  EXPECT_EQ(Card.Bleeds.size(), 2u);
}

TEST(PrintLayout, ACardLargerThanTheAreaIsShrunkWithAWarningBelowTheLimit) {
  // The area is the paper less 10 mm margins: 190 x 277 mm.
  const struct {
    double Factor;
    bool Warning;
    int PerPage;  // recounted without the gap: 277 mm hold two copies 94 mm high, three 92 mm high
  } Cases[] = {{0.94, false, 2}, {0.92, true, 3}};
  for (const auto& C : Cases) {
    PrintLayoutSettings Settings = a4(5);
    Settings.MarginsMm = QMarginsF(10, 10, 10, 10);
    const SheetPlacement P = PlaceSheet(cardAt300(190 / C.Factor, 100), Settings);
    EXPECT_EQ(P.Warning, C.Warning) << C.Factor;
    EXPECT_NEAR(P.Shrink, C.Factor, 0.002);
    EXPECT_EQ(P.PerPage(), C.PerPage);
    EXPECT_LE(P.Card.width(), P.Area.width());
  }
  // A card that fits without the gap only is not shrunk.
  const SheetPlacement Exact = PlaceSheet(kA4At300, a4(5));
  EXPECT_EQ(Exact.Shrink, 1.0);
  EXPECT_EQ(Exact.PerPage(), 1);
  // The warning belongs to the run that needed it.
  SolidSheets Large(QSizeF(300, 400)), Small(QSizeF(100, 150));
  KeptPages Sink;
  EXPECT_TRUE(RunPrintLayout(Large, a4(5), Sink).Warning);
  EXPECT_FALSE(RunPrintLayout(Small, a4(5), Sink).Warning);
}

TEST(PrintLayout, TheBackSheetRunsFromTheRightEdgeOfTheArea) {
  PrintLayoutSettings Settings = a4(5);
  Settings.MarginsMm = QMarginsF(10, 0, 20, 0);
  SolidSheets Card(QSizeF(100, 200));  // fits upright only
  KeptPages Sink;
  ASSERT_TRUE(RunPrintLayout(Card, Settings, Sink).Ok);
  ASSERT_EQ(Sink.Pages.size(), 2u);
  const int Left = int(MmToPixels(10, 300)), Right = kA4At300.width() - int(MmToPixels(20, 300));
  const int Card300 = cardAt300(100, 200).width();
  const QImage& Front = Sink.Pages[0];
  const QImage& Back = Sink.Pages[1];
  EXPECT_EQ(Front.pixel(Left, 500), QColor(Qt::red).rgb());
  EXPECT_EQ(Front.pixel(Left - 1, 500), QColor(Qt::white).rgb());
  EXPECT_EQ(Front.pixel(Left + Card300, 500), QColor(Qt::white).rgb());
  EXPECT_EQ(Back.pixel(Right - 1, 500), QColor(Qt::blue).rgb());
  EXPECT_EQ(Back.pixel(Right, 500), QColor(Qt::white).rgb());
  EXPECT_EQ(Back.pixel(Right - Card300 - 1, 500), QColor(Qt::white).rgb());
}

// Copies on their side: a front turned clockwise from the left of the area, a back turned the other
// way from the right, so that each back lands upright behind its front when the paper is turned
// over about its vertical axis.
TEST(PrintLayout, TurnedCopiesLieFrontClockwiseAndBackCounterClockwise) {
  PrintLayoutSettings Settings = a4(0, 1);
  Settings.MarginsMm = QMarginsF(0, 10, 0, 0);  // only the top
  SolidSheets Card(QSizeF(140, 90));  // upright 1 x 3, turned 2 x 2
  const SheetPlacement P = PlaceSheet(Card.Size(0, 300), Settings);
  ASSERT_TRUE(P.Turned);
  EXPECT_EQ(P.PerPage(), 4);
  KeptPages Sink;
  ASSERT_TRUE(RunPrintLayout(Card, Settings, Sink).Ok);
  ASSERT_EQ(Sink.Pages.size(), 2u);
  const int Top = int(MmToPixels(10, 300));
  const QSize Slot = Card.Size(0, 300).transposed();
  const int Middle = Top + Slot.height() / 2;
  const QImage& Front = Sink.Pages[0];
  const QImage& Back = Sink.Pages[1];
  EXPECT_EQ(Front.size(), kA4At300);
  EXPECT_EQ(Front.pixel(1200, Top - 1), QColor(Qt::white).rgb());
  EXPECT_EQ(Front.pixel(2, Middle), QColor(Qt::red).rgb());
  EXPECT_EQ(Front.pixel(Slot.width() - 3, Middle), QColor(Qt::green).rgb());  // the card's top, turned right
  EXPECT_EQ(Front.pixel(Slot.width() + 2, Middle), QColor(Qt::white).rgb());
  const int BackLeft = kA4At300.width() - Slot.width();
  EXPECT_EQ(Back.pixel(BackLeft - 2, Middle), QColor(Qt::white).rgb());
  EXPECT_EQ(Back.pixel(BackLeft + 2, Middle), QColor(Qt::green).rgb());  // the card's top, turned left
  EXPECT_EQ(Back.pixel(kA4At300.width() - 2, Middle), QColor(Qt::blue).rgb());
}

// Marks drawn on 80 x 80 white paper around a copy trimmed to Trim.
QImage marked(const QRect& Trim, TCropMarks Marks, int Column, int Row) {
  return TPaperPage{QSize(80, 80), 300, QImage(), {}, CropMarkLines(Trim, Marks, 9, 5, Column, Row)}.ToImage();
}

TEST(PrintLayout, CropMarks) {
  const QRect Trim(20, 20, 30, 20);
  const QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255);
  const QImage Crosses = marked(Trim, TCropMarks::Crosses, 0, 0);
  EXPECT_EQ(Crosses.pixel(17, 20), Black);  // a third of the length to either side
  EXPECT_EQ(Crosses.pixel(16, 20), White);
  EXPECT_EQ(Crosses.pixel(49, 22), Black);
  EXPECT_EQ(Crosses.pixel(35, 20), White);  // not along the edge
  const QImage Lines = marked(Trim, TCropMarks::Lines, 1, 0);
  EXPECT_EQ(Lines.pixel(35, 20), Black);   // along the edge
  EXPECT_EQ(Lines.pixel(20 - 14, 39), Black);  // over the gap: not the first column
  EXPECT_EQ(Lines.pixel(20 - 15, 39), White);
  EXPECT_EQ(Lines.pixel(20, 20 - 9), Black);   // first row: the length only
  EXPECT_EQ(Lines.pixel(20, 20 - 10), White);
  EXPECT_TRUE(CropMarkLines(Trim, TCropMarks::None, 9, 5, 0, 0).empty());
}

TEST(PrintLayout, BleedWidensTheCopyAndMarksTheTrimBox) {
  PrintLayoutSettings Settings = a4(5);
  Settings.BleedMm = 2;
  Settings.Marks = TCropMarks::Crosses;
  SolidSheets Card(QSizeF(150, 200), 1);  // one copy, upright
  const SheetPlacement P = PlaceSheet(Card.Size(0, 300), Settings);
  EXPECT_EQ(P.Bleed, 24);
  EXPECT_EQ(P.Card, Card.Size(0, 300) + QSize(48, 48));
  KeptPages Sink;
  ASSERT_TRUE(RunPrintLayout(Card, Settings, Sink).Ok);
  EXPECT_EQ(Card.Bleeds, std::vector<int>{24});
  EXPECT_EQ(Sink.Pages[0].pixel(24, 24 + 10), QColor(Qt::black).rgb());  // the trim corner's mark
}

TEST(PrintLayout, FoldedSheetsKeepNoBleedAtTheFold) {
  TestLayer::registerClass();
  TGR32_CoreProject Project;
  for (int I = 0; I < 4; ++I) {
    auto* Page = new TGR32_CorePage(&Project.Pages());
    Page->PageFormat().SetUnits(pfuPx);
    Page->PageFormat().SetWidth(200);
    Page->PageFormat().SetHeight(100);
    Page->SetFillSolidColor(kFront);
    auto* Layer = Page->Layers().Add<TestLayer>();
    Layer->SetLocation({-1000, -1000, 100000, 100000});  // everywhere the page lets it paint
    Layer->PaintColor = kBack;
  }
  TProjectSheets Sheets(Project, pmMaket);
  TBitmap32 Bitmap(400, 100);
  QString Error;
  ASSERT_TRUE(Sheets.Draw(0, Bitmap, 10, Error)) << Error.toStdString();
  EXPECT_EQ(Bitmap.Pixel(5, 50), kFront);     // outer edges: bleed
  EXPECT_EQ(Bitmap.Pixel(395, 50), kFront);
  EXPECT_EQ(Bitmap.Pixel(200, 5), kFront);
  EXPECT_EQ(Bitmap.Pixel(199, 50), kBack);    // at the fold the layers reach the edge of each half
  EXPECT_EQ(Bitmap.Pixel(200, 50), kBack);
}

TEST(LayoutFiles, PdfHasOnePagePerPaperPageOfThePapersSize) {
  QTemporaryDir Dir;
  const QString Name = Dir.filePath(QStringLiteral("layout.pdf"));
  SolidSheets Card(QSizeF(100, 150));
  const auto Sink = MakeLayoutFileSink(TLayoutFileType::Pdf, Name, 300);
  const PrintLayoutResult Result = RunPrintLayout(Card, a4(5, 3), *Sink);
  ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
  const velmino::test::PdfFacts Facts = velmino::test::readPdfFacts(Name);
  EXPECT_EQ(Facts.Pages, 4);
  EXPECT_EQ(Facts.MediaBox, "0 0 595 842");
  EXPECT_EQ(LayoutPdfPageSize(QSize(1181, 1772), 300), QSize(283, 425));  // 10 x 15 cm: no snapping to A6
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"layout.pdf"});
}

TEST(LayoutFiles, NumberedImagesAndMultiPageTiff) {
  QTemporaryDir Dir;
  SolidSheets Card(QSizeF(100, 150));
  for (TLayoutFileType Type : {TLayoutFileType::Png, TLayoutFileType::Jpeg}) {
    const QString Name = Dir.filePath(Type == TLayoutFileType::Png ? "layout.png" : "layout.JPG");
    const auto Sink = MakeLayoutFileSink(Type, Name, 300, 65);
    ASSERT_TRUE(RunPrintLayout(Card, a4(5, 3), *Sink).Ok);
    for (int I = 0; I < 4; ++I) EXPECT_TRUE(QFile::exists(LayoutPageFileName(Name, I))) << I;
    EXPECT_FALSE(QFile::exists(LayoutPageFileName(Name, 4)));
    EXPECT_EQ(QImageReader(Name).read().dotsPerMeterX(), 11811);
  }
  EXPECT_EQ(LayoutPageFileName("/out/layout.png", 1), "/out/layout_2.png");
  EXPECT_EQ(LayoutPageFileName("/out/layout.png", 2), "/out/layout_3.png");
  const QString Tiff = Dir.filePath(QStringLiteral("layout.tif"));
  ASSERT_TRUE(RunPrintLayout(Card, a4(5, 3), *MakeLayoutFileSink(TLayoutFileType::Tiff, Tiff, 300)).Ok);
  QImageReader Reader(Tiff);
  EXPECT_EQ(Reader.imageCount(), 4);
  EXPECT_EQ(Reader.size(), kA4At300);
}

// A failed or cancelled layout leaves no file of its own behind and keeps the older one.
TEST(LayoutFiles, FailureOrCancelLeavesNoPartialFile) {
  QTemporaryDir Dir;
  for (TLayoutFileType Type : {TLayoutFileType::Pdf, TLayoutFileType::Tiff, TLayoutFileType::Png}) {
    const QString Name = Dir.filePath(QStringLiteral("old.out"));
    QFile Old(Name);
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    Old.write("previous");
    Old.close();
    SolidSheets Failing(QSizeF(100, 150));
    Failing.Fail = true;
    const PrintLayoutResult Failed = RunPrintLayout(Failing, a4(5, 3), *MakeLayoutFileSink(Type, Name, 300));
    EXPECT_FALSE(Failed.Ok);
    EXPECT_FALSE(Failed.Cancelled);
    EXPECT_EQ(Failed.Error, "sheet 0: paint failed");
    SolidSheets Card(QSizeF(100, 150));
    EXPECT_FALSE(RunPrintLayout(Card, a4(5, 3), *MakeLayoutFileSink(Type, Dir.filePath("no/such/folder.x"), 300)).Ok);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.out"});
    QFile Kept(Name);
    ASSERT_TRUE(Kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(Kept.readAll(), "previous");
  }
  SolidSheets Card(QSizeF(100, 150));
  KeptPages Sink;
  Sink.StopBeforeSheet = 1;
  const PrintLayoutResult Cancelled = RunPrintLayout(Card, a4(5), Sink);
  EXPECT_TRUE(Cancelled.Cancelled);
  EXPECT_FALSE(Cancelled.Ok);
  EXPECT_EQ(Sink.Pages.size(), 1u);
}

TEST(PrintLayout, NoRoomOrNoSheetsIsAnError) {
  PrintLayoutSettings Settings = a4(5);
  Settings.MarginsMm = QMarginsF(150, 0, 150, 0);
  SolidSheets Card(QSizeF(100, 150)), None(QSizeF(100, 150), 0);
  KeptPages Sink;
  EXPECT_EQ(RunPrintLayout(Card, Settings, Sink).Error, "sheet 0: the margins leave no room for the card on the paper");
  EXPECT_FALSE(RunPrintLayout(None, a4(5), Sink).Ok);
  EXPECT_TRUE(Sink.Pages.empty());
}

}  // namespace
