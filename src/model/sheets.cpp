/*
 * Maps a project's live pages onto sheets and paints them into 32-bit bitmaps. Sheet lookup drops
 * deleted pages and then chooses the sheet's pages by how many remain. Sheet sizes add up page
 * widths. The drawing functions split the target at the fold and paint each page in two passes:
 * first the background over its whole part, then the layers inside it less the bleed. Print modes
 * go through a guard that switches the project to release quality and back to design quality on
 * every exit.
 */
#include "model/sheets.h"

#include <QFileInfo>
#include <cmath>

#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "raster/bitmap32.h"
#include "raster/lines.h"

namespace {

// Deleted pages are dropped before counting, so five pages with one deleted count as four and give
// two sheets.
std::vector<TGR32_CorePage*> livePages(const TGR32_CoreProject& Project) {
  std::vector<TGR32_CorePage*> Pages;
  const TGR32_PageCollection& Collection = Project.Pages();
  for (int I = 0; I < Collection.Count(); ++I) {
    if (!Collection[I]->Deleted()) Pages.push_back(Collection[I]);
  }
  return Pages;
}

// Splits Target at the fold: the left half is width div 2 wide.
std::pair<QRect, QRect> halves(const QRect& Target) {
  // An odd width gives the extra pixel to the right half: 101 splits into 50 and 51.
  const int Half = Target.width() / 2;
  return {QRect(Target.left(), Target.top(), Half, Target.height()),
          QRect(Target.left() + Half, Target.top(), Target.width() - Half, Target.height())};
}

// False with the page and its reason in Error (when given) for a paint that failed.
bool reportPaint(const TGR32_CorePage& Page, bool Painted, QString* Error) {
  if (!Painted && Error) *Error = PageDescription(Page) + QStringLiteral(": ") + Page.ErrorString();
  return Painted;
}

bool paintPage(TGR32_CorePage& Page, TBitmap32& Bitmap, const QRect& Rect, TGR32_PagePaintToFlag Flag, QString* Error) {
  return reportPaint(Page, Page.PaintTo(Bitmap, Rect, Flag), Error);
}

// Background over the whole rectangle, layers inside it less the bleed on the given sides.
bool paintWithBleed(TGR32_CorePage& Page, TBitmap32& Bitmap, const QRect& Rect, const QMargins& Bleed, QString* Error) {
  // The layers are painted only when the background succeeded, so Error names the first pass that
  // failed.
  return paintPage(Page, Bitmap, Rect, pptfNoLayers, Error) &&
         paintPage(Page, Bitmap, Rect.marginsRemoved(Bleed), pptfNoPage, Error);
}

// Switches the project to release quality for the lifetime of the guard (and back to design).
class ReleaseQuality {
 public:
  ReleaseQuality(TGR32_CoreProject& Project, bool Active) : FProject(Project), FActive(Active) {
    // Only an active guard touches the project, in both the constructor and the destructor, so
    // previews leave the quality as it was.
    if (FActive) FProject.SetDesigned(false);
  }
  ~ReleaseQuality() {
    if (FActive) FProject.SetDesigned(true);
  }
  ReleaseQuality(const ReleaseQuality&) = delete;
  ReleaseQuality& operator=(const ReleaseQuality&) = delete;

 private:
  TGR32_CoreProject& FProject;
  bool FActive;
};

std::vector<TGR32_CorePage*> sheetPagesOf(const std::vector<TGR32_CorePage*>& Pages, int Sheet) {
  // With four pages, sheet 0 puts page 3 left of the fold and page 0 right of it.
  if (Sheet < 0 || Sheet > 1) return {};
  if (Pages.size() == 2) return {Pages[std::size_t(Sheet)]};
  if (Pages.size() == 4) return Sheet == 0 ? std::vector{Pages[3], Pages[0]} : std::vector{Pages[1], Pages[2]};
  return {};
}

}  // namespace

std::vector<TGR32_CorePage*> SheetPages(const TGR32_CoreProject& Project, int Sheet) {
  return sheetPagesOf(livePages(Project), Sheet);
}

int SheetCount(const TGR32_CoreProject& Project) {
  const std::size_t Count = livePages(Project).size();
  return Count == 2 || Count == 4 ? 2 : 0;
}

namespace {

// Pages side by side: the widths add up, the height is the first page's.
template <class PageSize>
QSize sheetSizeOf(const TGR32_CoreProject& Project, int Sheet, PageSize SizeOf) {
  const std::vector<TGR32_CorePage*> Pages = SheetPages(Project, Sheet);
  // Every page adds to the width, but the height comes only from the first page: two 500 x 700
  // pages give 1000 x 700.
  if (Pages.empty()) return QSize(0, 0);
  int Width = 0;
  for (TGR32_CorePage* Page : Pages) Width += SizeOf(*Page).x();
  return QSize(Width, SizeOf(*Pages.front()).y());
}

}  // namespace

QSize SheetSize(const TGR32_CoreProject& Project, int Sheet, float Dpi) {
  return sheetSizeOf(Project, Sheet, [Dpi](const TGR32_CorePage& Page) {
    int W = 0, H = 0;
    Page.PageFormat().OriginalSize(W, H, Dpi);
    return QPoint(W, H);
  });
}

QSize SheetDesignSize(const TGR32_CoreProject& Project, int Sheet) {
  return sheetSizeOf(Project, Sheet, [](const TGR32_CorePage& Page) { return Page.GetSize(); });
}

namespace {

// Page Page of the sheet's Pages at its place in Target, at the project's current quality.
bool drawPageOfSheet(const std::vector<TGR32_CorePage*>& Pages, const QRect& Target, TBitmap32& Bitmap, int Bleed,
                     std::size_t Page, QString* Error) {
  // A flat card's page gets bleed on all four sides. A folded card's pages get bleed on every side
  // except the fold. For example, Bleed 10 on a Target 200 wide at x 0 keeps the left page's
  // layers to x 10..99.
  if (Pages.size() == 1) {
    return paintWithBleed(*Pages[0], Bitmap, Target, QMargins(Bleed, Bleed, Bleed, Bleed), Error);
  }
  const auto [Left, Right] = halves(Target);
  if (Page == 0) return paintWithBleed(*Pages[0], Bitmap, Left, QMargins(Bleed, Bleed, 0, Bleed), Error);
  return paintWithBleed(*Pages[1], Bitmap, Right, QMargins(0, Bleed, Bleed, Bleed), Error);
}

}  // namespace

bool DrawSheet(TGR32_CoreProject& Project, TPrintMode Mode, const QRect& Target, TBitmap32& Bitmap, int Bleed,
               int Sheet, QString* Error) {
  const std::vector<TGR32_CorePage*> Pages = SheetPages(Project, Sheet);
  // A project that has no such sheet counts as drawn, with nothing painted.
  if (Pages.empty()) return true;
  ReleaseQuality Quality(Project, Mode != pmPreview);
  for (std::size_t Page = 0; Page < Pages.size(); ++Page) {
    // Stops at the first page that fails, so the pages after it are not drawn.
    if (!drawPageOfSheet(Pages, Target, Bitmap, Bleed, Page, Error)) return false;
  }
  return true;
}

bool DrawSheetPage(TGR32_CoreProject& Project, TPrintMode Mode, const QRect& Target, TBitmap32& Bitmap, int Bleed,
                   int Sheet, int Page, QString* Error) {
  const std::vector<TGR32_CorePage*> Pages = SheetPages(Project, Sheet);
  // A page index outside the sheet, including any index for a missing sheet, returns false without
  // setting Error.
  if (Page < 0 || std::size_t(Page) >= Pages.size()) return false;
  ReleaseQuality Quality(Project, Mode != pmPreview);
  return drawPageOfSheet(Pages, Target, Bitmap, Bleed, std::size_t(Page), Error);
}

bool DrawSheetPreview(TGR32_CoreProject& Project, int Sheet, TBitmap32& Bitmap, bool BlankImages, QString* Error) {
  const std::vector<TGR32_CorePage*> Pages = SheetPages(Project, Sheet);
  if (Pages.empty()) return true;
  // Previews have no bleed and keep the project's current quality.
  const TGR32_PagePaintToFlag Flag = BlankImages ? TGR32_PagePaintToFlag(pptfBlankImage) : TGR32_PagePaintToFlag();
  if (Pages.size() == 1) return paintPage(*Pages[0], Bitmap, Bitmap.BoundsRect(), Flag, Error);
  const auto [Left, Right] = halves(Bitmap.BoundsRect());
  const bool Painted =
      paintPage(*Pages[0], Bitmap, Left, Flag, Error) && paintPage(*Pages[1], Bitmap, Right, Flag, Error);
  // The fold line is drawn even when a page failed. It lies at half the bitmap's width, which for
  // a width of 101 is x 50, the right half's first column.
  VertLineS(Bitmap, Bitmap.Width() / 2, 0, Bitmap.Height() - 1, clBlack32);
  return Painted;
}

QString PageDescription(const TGR32_CorePage& Page) {
  const QString Number = QStringLiteral("page %1").arg(Page.Index() + 1);
  // Captions come from files: one short line of them.
  constexpr int kCaptionLength = 40;
  const QString Caption = Page.Caption().simplified();
  if (Caption.isEmpty()) return Number;
  // Whitespace in the caption is collapsed first; a caption of 45 characters shows its first 40
  // followed by "...".
  const QString Shown =
      Caption.size() > kCaptionLength ? Caption.left(kCaptionLength) + QStringLiteral("...") : Caption;
  return QStringLiteral("%1 (%2)").arg(Number, Shown);
}

QString SheetFileName(const QString& FirstName, int Sheet) {
  if (Sheet <= 0) return FirstName;
  const QFileInfo Info(FirstName);
  // The suffix is what follows the last dot, so "card.tar.gz" for sheet 2 gives "card.tar_1.gz" in
  // the same folder; a name without a suffix gets none.
  const QString Suffix = Info.suffix().isEmpty() ? QString() : '.' + Info.suffix();
  return Info.path() + '/' + Info.completeBaseName() + '_' + QString::number(Sheet - 1) + Suffix;
}
