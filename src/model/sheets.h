// Sheets: what one side of the paper shows. A card of two pages (front and back) or four pages
// (folded) has two sheets, 0 outside and 1 inside; any other number of pages has none.
//   2 pages: sheet 0 = page 0, sheet 1 = page 1.
//   4 pages: sheet 0 = page 3 | page 0, sheet 1 = page 1 | page 2 (left | right of the fold).
// Pages marked deleted do not count.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class TBitmap32;
class TGR32_CorePage;
class TGR32_CoreProject;

enum TPrintMode { pmPreview = 0, pmPrint = 1, pmMaket = 2 };

// The pages of a sheet, left to right: one for a flat card, two for a folded one; empty when the
// project has no such sheet.
std::vector<TGR32_CorePage*> SheetPages(const TGR32_CoreProject& Project, int Sheet);
// Number of sheets: 2 for two or four pages, else 0.
int SheetCount(const TGR32_CoreProject& Project);
// Sheet size in pixels at Dpi (0 or less: each page format's own resolution).
QSize SheetSize(const TGR32_CoreProject& Project, int Sheet, float Dpi);
// Sheet size in the pages' design pixels (what the editing view shows).
QSize SheetDesignSize(const TGR32_CoreProject& Project, int Sheet);

// Draws the sheet at release quality into Target of Bitmap (modes other than pmPreview switch the
// project to release quality for the duration). Backgrounds fill Target; layers keep to Target less
// Bleed pixels on the outer sides, never at the fold. False when a page could not be drawn (the
// sheet is then incomplete), with the page and the reason in Error when given.
bool DrawSheet(TGR32_CoreProject& Project, TPrintMode Mode, const QRect& Target, TBitmap32& Bitmap, int Bleed,
               int Sheet, QString* Error = nullptr);
// Draws one page of a sheet as DrawSheet draws it, at its place in Target: Page 0 is the left page of
// a folded card's sheet (or the only page of a flat card's), 1 the right one. Nothing else of Bitmap
// is touched, so the pages of a sheet may be drawn one by one, in either order, or into bitmaps of
// their own that hold their place. False as for DrawSheet, also for a page the sheet does not have.
bool DrawSheetPage(TGR32_CoreProject& Project, TPrintMode Mode, const QRect& Target, TBitmap32& Bitmap, int Bleed,
                   int Sheet, int Page, QString* Error = nullptr);
// Draws the sheet over the whole bitmap at the current quality, with a black fold line on a folded
// card; BlankImages draws placeholder images instead of photos (template previews). False as for
// DrawSheet.
bool DrawSheetPreview(TGR32_CoreProject& Project, int Sheet, TBitmap32& Bitmap, bool BlankImages,
                      QString* Error = nullptr);
// A page as messages name it: its number in the project and its caption ("page 2 (Inside)").
QString PageDescription(const TGR32_CorePage& Page);

// The file a sheet is written to when the user chose FirstName: sheet 0 to FirstName, sheet k >= 1
// beside it as <name>_<k - 1><extension> (card.jpg, card_0.jpg).
QString SheetFileName(const QString& FirstName, int Sheet);
