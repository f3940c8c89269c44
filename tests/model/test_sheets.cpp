/*
 * Checks how a project's pages are grouped into sheets, sized, drawn, previewed and named for
 * export. Every page is a solid colour, so one sampled pixel shows which page was drawn there.
 * Two-page projects give one page per sheet, four-page projects give two sheets of two pages side
 * by side, and three, one or no pages give none. A page that fails to draw makes DrawSheet and
 * DrawSheetPreview return false and fill the optional error string.
 */
#include <gtest/gtest.h>

#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/sheets.h"
#include "raster/bitmap32.h"
#include "test_page_layer.h"

namespace {

// Four distinct opaque colours, so a sampled pixel equal to one of them identifies the page.
constexpr TColor32 kColors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

// A project of Count pages of 100 x 50 mm at 254 dpi (1000 x 500 pixels), each a solid colour.
void addPages(TGR32_CoreProject& Project, int Count) {
  for (int I = 0; I < Count; ++I) {
    auto* Page = new TGR32_CorePage(&Project.Pages());
    Page->PageFormat().SetUnits(pfuMm);
    Page->PageFormat().SetWidth(100);
    Page->PageFormat().SetHeight(50);
    Page->PageFormat().SetQuality(254);
    Page->SetFillSolidColor(kColors[I % 4]);
  }
}

TEST(Sheets, CountAndSizesFollowThePages) {
  const struct {
    int Pages, Count, Width;
  } Cases[] = {{2, 2, 1000}, {4, 2, 2000}, {3, 0, 0}, {1, 0, 0}, {0, 0, 0}};
  for (const auto& C : Cases) {
    TGR32_CoreProject Project;
    addPages(Project, C.Pages);
    EXPECT_EQ(SheetCount(Project), C.Count) << C.Pages << " pages";
    EXPECT_EQ(SheetSize(Project, 1, 0).width(), C.Width) << C.Pages << " pages";
  }
  TGR32_CoreProject Project;
  addPages(Project, 4);
  // Going from 254 to 127 dpi halves both sides of the 2000 x 500 sheet.
  EXPECT_EQ(SheetSize(Project, 0, 127), QSize(1000, 250));  // a resolution overrides the formats'
  // Index 2 is past the two sheets, so the size is empty.
  EXPECT_EQ(SheetSize(Project, 2, 0), QSize(0, 0));
}

TEST(Sheets, DeletedPagesDoNotCount) {
  TGR32_CoreProject Project;
  addPages(Project, 3);
  Project.Pages()[1]->Delete();
  // With page 1 deleted only pages 0 and 2 remain, so sheet 1 holds page 2.
  EXPECT_EQ(SheetCount(Project), 2);
  EXPECT_EQ(SheetPages(Project, 1).front(), Project.Pages()[2]);
}

TEST(Sheets, FoldedCardPutsTheBackPageLeftOfTheFront) {
  TGR32_CoreProject Project;
  addPages(Project, 4);
  for (int Sheet = 0; Sheet < 2; ++Sheet) {
    TBitmap32 Bitmap(400, 100);
    DrawSheet(Project, pmPrint, Bitmap.BoundsRect(), Bitmap, 0, Sheet);
    // Sheet 0 shows page 3 on the left and page 0 on the right, and sheet 1 shows page 1 then page
    // 2. x = 10 and x = 390 sample the two 200-pixel halves.
    const TColor32 Left = Sheet == 0 ? kColors[3] : kColors[1];
    const TColor32 Right = Sheet == 0 ? kColors[0] : kColors[2];
    EXPECT_EQ(Bitmap.Pixel(10, 50), Left) << "sheet " << Sheet;
    EXPECT_EQ(Bitmap.Pixel(390, 50), Right) << "sheet " << Sheet;
  }
  EXPECT_TRUE(Project.Designed());  // back to design quality after the export
}

TEST(Sheets, PreviewDrawsTheFoldLine) {
  TGR32_CoreProject Project;
  addPages(Project, 4);
  TBitmap32 Bitmap(200, 60);
  DrawSheetPreview(Project, 0, Bitmap, false);
  // The fold line is the middle column of the 200-pixel preview, and the halves are sampled at 50
  // and 150.
  EXPECT_EQ(Bitmap.Pixel(100, 30), clBlack32);
  EXPECT_EQ(Bitmap.Pixel(50, 30), kColors[3]);
  EXPECT_EQ(Bitmap.Pixel(150, 30), kColors[0]);
}

TEST(Sheets, FileNamesOfLaterSheets) {
  EXPECT_EQ(SheetFileName("/out/card.jpg", 0), "/out/card.jpg");
  // Sheet N from 1 on gets _(N-1) inserted before the last extension only.
  EXPECT_EQ(SheetFileName("/out/card.jpg", 1), "/out/card_0.jpg");
  EXPECT_EQ(SheetFileName("/out/card.v2.png", 2), "/out/card.v2_1.png");
}

// A page that cannot be drawn fails the sheet, named by its number and caption, in the export and
// in the preview alike.
TEST(Sheets, APageThatFailsToDrawFailsTheSheetAndIsNamed) {
  TestLayer::registerClass();
  TGR32_CoreProject Project;
  addPages(Project, 4);
  Project.Pages()[2]->SetCaption(QStringLiteral("Inside\nright"));
  Project.Pages()[2]->Layers().Add<TestLayer>()->ThrowOnPaint = true;
  TBitmap32 Bitmap(400, 100);
  QString Error;
  // Sheet 0 holds pages 3 and 0, not the failing one, so it succeeds and leaves the error empty.
  EXPECT_TRUE(DrawSheet(Project, pmPrint, Bitmap.BoundsRect(), Bitmap, 0, 0, &Error));
  EXPECT_TRUE(Error.isEmpty());
  EXPECT_FALSE(DrawSheet(Project, pmPrint, Bitmap.BoundsRect(), Bitmap, 0, 1, &Error));
  // Page index 2 is reported as page 3, and the newline in its caption becomes a space.
  EXPECT_EQ(Error, "page 3 (Inside right): paint failed");
  Error.clear();
  EXPECT_FALSE(DrawSheetPreview(Project, 1, Bitmap, false, &Error));
  EXPECT_EQ(Error, "page 3 (Inside right): paint failed");
  EXPECT_TRUE(Project.Designed());
}

}  // namespace
