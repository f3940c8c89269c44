/*
 * Renders one card per row of a CSV table, either as sheet files for each row or as one print
 * layout holding every row without problems. renderMerge loads the table through loadMergeTable,
 * then picks mergeSheets when no paper is given and mergeLayout otherwise. Each card comes from
 * onFilledCard, which runs renderProject on the project and fills it from the row before the given
 * work runs. Both paths record row outcomes into one MergeResult through recordRow, report
 * progress through MergeControl's Step and poll its Cancel flag. mergePreview reuses the same
 * loading to draw one sheet as an image.
 */
#include "merge_job.h"

#include <QFile>
#include <QFileInfo>
#include <map>

#include "model/page.h"
#include "model/page_format.h"
#include "model/print_layout.h"
#include "model/sheets.h"
#include "raster/bitmap32.h"

namespace {

// Every card the renderer takes has an outside and an inside.
constexpr int kSheetsPerCard = 2;

using CardWork = std::function<QString(TGR32_CoreProject&)>;

// The stand-in error that keeps renderProject from going on with a row that has problems.
const QString kRowSkipped = QStringLiteral("row skipped");

// Loads the card, fills it with Row and runs Work on it; the row's problems go to Problems, and with
// SkipBadRow a row with problems does not get to Work.
RenderResult onFilledCard(const RenderOptions& Options, const MergeTable& Merge, int Row, MergeProblems& Problems,
                          bool SkipBadRow, const CardWork& Work) {
  // The copy gets its own Work, so the caller's options keep theirs.
  RenderOptions Each = Options;
  // Captures by reference, which holds because renderProject runs before this function returns.
  // Problems is overwritten each time the work runs.
  Each.Work = [&](TGR32_CoreProject& Project) {
    Problems = fillCardFromRow(Project, Merge.Table, Row, Merge.Folder);
    // With SkipBadRow false, as in layout drawing and previews, the work still runs on a row that
    // has problems.
    return SkipBadRow && !Problems.empty() ? kRowSkipped : Work(Project);
  };
  return renderProject(Each);
}

// A null Cancel pointer means the run cannot be cancelled.
bool cancelled(const MergeControl& Control) { return Control.Cancel && Control.Cancel->load(); }

void step(const MergeControl& Control, int Done, int Total) {
  if (Control.Step) Control.Step(Done, Total);
}

// Keeps the first-seen order and drops repeats, so an image missing from many rows is listed once.
void addMissing(MergeResult& Result, const QStringList& Missing) {
  for (const QString& Line : Missing) {
    if (!Result.Missing.contains(Line)) Result.Missing << Line;
  }
}

// A row's outcome: skipped with its problems, a failure that stops the run (true), or rendered.
bool recordRow(MergeResult& Result, int Row, const MergeProblems& Problems, const RenderResult& Rendered) {
  // Missing images are gathered before the outcome is decided, so skipped and failed rows still
  // report them.
  addMissing(Result, Rendered.Missing);
  if (!Problems.empty()) {
    // Stored 1-based for the user, so table row 0 is reported as row 1.
    Result.Skipped.push_back({Row + 1, Problems});
    return false;
  }
  // Only a row without problems gets here, and its failure ends the whole run.
  if (!Rendered.Ok) {
    Result.Error = Rendered.Error;
    return true;
  }
  ++Result.Rendered;
  return false;
}

// Lets a failure leave none of the run's files behind.
void removeWritten(MergeResult& Result) {
  for (const QString& File : Result.Written) QFile::remove(File);
  Result.Written.clear();
}

MergeResult mergeSheets(const RenderOptions& Options, const MergeTable& Merge, const MergeControl& Control,
                        MergeResult Result) {
  // First and Last are zero-based and inclusive.
  for (int Row = Merge.First; Row <= Merge.Last; ++Row) {
    // A cancelled run returns with Ok false but keeps the files already written.
    if (cancelled(Control)) {
      Result.Cancelled = true;
      return Result;
    }
    RenderOptions Each = Options;
    // Merge.Files is indexed by table row, not by the offset from First.
    Each.Output = Merge.Files[Row];
    MergeProblems Problems;
    // This row's files join Result.Written only after recordRow has accepted the row.
    QStringList Written;
    const RenderResult Rendered =
        onFilledCard(Each, Merge, Row, Problems, true, [&](TGR32_CoreProject& Project) {
          return renderSheets(Project, Each, Written);
        });
    if (recordRow(Result, Row, Problems, Rendered)) {
      removeWritten(Result);
      return Result;
    }
    Result.Written << Written;
    // For example, with First 2 and Row 4, this reports 3 done out of Result.Rows.
    step(Control, Row - Merge.First + 1, Result.Rows);
  }
  Result.Ok = true;
  return Result;
}

// The sheets of the good rows, each card loaded and filled when one of its sheets is drawn.
class MergedSheets : public TSheetSource {
 public:
  // Holds references only, so the options, table, rows and control must outlive the object. In
  // mergeLayout they all do.
  MergedSheets(const RenderOptions& Options, const MergeTable& Merge, const std::vector<int>& Rows,
               const MergeControl& Control)
      : FOptions(Options), FMerge(Merge), FRows(Rows), FControl(Control) {}

  // For example, three good rows give six sheets.
  int Count() override { return int(FRows.size()) * kSheetsPerCard; }

  // Filling a card changes no page, so every card's sheets have the first card's sizes.
  QSize Size(int Sheet, float Dpi) override {
    // The sheet's parity and the dpi form the key, so sheets 1, 3 and 5 at 300 dpi share one entry
    // and load a card only once.
    const std::pair Key(Sheet % kSheetsPerCard, Dpi);
    if (!FSizes.contains(Key)) {
      QString Error;
      onCard(Sheet, Error, [&](TGR32_CoreProject& Project) {
        FSizes[Key] = SheetSize(Project, Key.first, Dpi);
        return QString();
      });
    }
    return FSizes[Key];
  }

  bool Draw(int Sheet, TBitmap32& Bitmap, int Bleed, QString& Error) override {
    // Polled before each sheet. FCancelled lets mergeLayout tell a cancellation apart from a
    // drawing failure.
    if (cancelled(FControl)) {
      FCancelled = true;
      Error = QStringLiteral("cancelled");
      return false;
    }
    const bool Drawn = onCard(Sheet, Error, [&](TGR32_CoreProject& Project) {
      QString DrawError;
      // Draws in pmMaket mode only this card's own sheet, Sheet % 2.
      TProjectSheets(Project, pmMaket).Draw(Sheet % kSheetsPerCard, Bitmap, Bleed, DrawError);
      return DrawError;
    });
    // This is the second half of the progress, after the row checks. For example, with three good
    // rows, sheet 3 reports 3 + 1 + 1 = 5 of 6.
    if (Sheet % kSheetsPerCard == kSheetsPerCard - 1) step(FControl, int(FRows.size()) + Sheet / kSheetsPerCard + 1, 2 * int(FRows.size()));
    return Drawn;
  }

  bool wasCancelled() const { return FCancelled; }
  const QStringList& missing() const { return FMissing; }

 private:
  // Each call loads and fills the card again, so a card's two sheets load it twice. FRows.at
  // throws for a sheet beyond Count().
  bool onCard(int Sheet, QString& Error, const CardWork& Work) {
    MergeProblems Problems;
    const RenderResult Result =
        onFilledCard(FOptions, FMerge, FRows.at(std::size_t(Sheet / kSheetsPerCard)), Problems, false, Work);
    for (const QString& Line : Result.Missing) {
      if (!FMissing.contains(Line)) FMissing << Line;
    }
    Error = Result.Error;
    return Result.Ok;
  }

  const RenderOptions& FOptions;
  const MergeTable& FMerge;
  const std::vector<int>& FRows;
  const MergeControl& FControl;
  // Sheet sizes already asked for, keyed by (sheet % 2, dpi).
  std::map<std::pair<int, float>, QSize> FSizes;
  // Missing images from every card drawn, each listed once.
  QStringList FMissing;
  bool FCancelled = false;
};

MergeResult mergeLayout(const RenderOptions& Options, const MergeTable& Merge, const MergeControl& Control,
                        MergeResult Result) {
  // The rows are checked first: a layout places only good cards, and is written whole or not at all.
  std::vector<int> Good;
  for (int Row = Merge.First; Row <= Merge.Last; ++Row) {
    if (cancelled(Control)) {
      Result.Cancelled = true;
      return Result;
    }
    MergeProblems Problems;
    const RenderResult Checked =
        onFilledCard(Options, Merge, Row, Problems, true, [](TGR32_CoreProject&) { return QString(); });
    // A failure returns before any layout is rendered, so no file is written.
    if (recordRow(Result, Row, Problems, Checked)) return Result;
    if (Problems.empty()) Good.push_back(Row);
    // The checks take the first half of a total of 2 * Rows steps.
    step(Control, Row - Merge.First + 1, 2 * Result.Rows);
  }
  // When every row was skipped, the run succeeds with no file written.
  if (Good.empty()) {
    Result.Ok = true;
    return Result;
  }
  MergedSheets Sheets(Options, Merge, Good, Control);
  const QString Error = renderLayout(Sheets, Options, Result.Written);
  addMissing(Result, Sheets.missing());
  // A cancellation is not reported as an error, but its non-empty Error still makes Ok false.
  Result.Cancelled = Sheets.wasCancelled();
  if (!Result.Cancelled) Result.Error = Error;
  Result.Ok = Error.isEmpty();
  return Result;
}

}  // namespace

bool loadMergeTable(const RenderOptions& Options, MergeTable& Merge, QString& Error) {
  if (!readCsvFile(Options.Merge, Merge.Table, Error)) return false;
  const int Count = int(Merge.Table.Rows.size());
  // A table with a header and no rows is refused.
  if (Count == 0) {
    Error = QStringLiteral("%1: the table has no rows below its header").arg(Options.Merge);
    return false;
  }
  Merge.First = 0;
  Merge.Last = Count - 1;
  // The whole table is the default. --rows narrows First and Last.
  if (!Options.Rows.isEmpty() && !parseRowRange(Options.Rows, Count, Merge.First, Merge.Last, Error)) return false;
  // Column returns a negative index for an unknown name, and the message lists the header so the
  // right name can be picked.
  if (!Options.NameColumn.isEmpty() && Merge.Table.Column(Options.NameColumn) < 0) {
    Error = QStringLiteral("--name-column %1: the table has no such column (it has %2)")
                .arg(Options.NameColumn, Merge.Table.Header.join(QStringLiteral(", ")));
    return false;
  }
  // Relative photo paths in the table are resolved against this folder.
  Merge.Folder = QFileInfo(Options.Merge).absolutePath();
  // A name is made for every row of the table, so the names stay indexed by table row whatever
  // --rows selects.
  Merge.Files = mergeFileNames(Merge.Table, Options.NameColumn, Options.Output);
  return true;
}

MergeResult renderMerge(const RenderOptions& Options, const MergeControl& Control) {
  MergeResult Result;
  MergeTable Merge;
  if (!loadMergeTable(Options, Merge, Result.Error)) return Result;
  // Counts only the selected range. For example, First 4 and Last 9 give 6.
  Result.Rows = Merge.Last - Merge.First + 1;
  // No --paper means separate sheet files, and a given paper means one layout.
  return Options.Paper.isEmpty() ? mergeSheets(Options, Merge, Control, Result)
                                 : mergeLayout(Options, Merge, Control, Result);
}

QString mergeSummary(const MergeResult& Result) {
  // An error replaces the summary entirely.
  if (!Result.Error.isEmpty()) return Result.Error;
  // For example, "7 of 10 rows rendered; rows skipped: 3, 8".
  QString Line = QStringLiteral("%1 of %2 rows rendered").arg(Result.Rendered).arg(Result.Rows);
  if (!Result.Skipped.empty()) {
    QStringList Numbers;
    for (const MergeSkippedRow& Row : Result.Skipped) Numbers << QString::number(Row.Row);
    Line += QStringLiteral("; rows skipped: ") + Numbers.join(QStringLiteral(", "));
  }
  if (Result.Cancelled) Line += QStringLiteral("; cancelled");
  return Line;
}

QImage mergePreview(const RenderOptions& Options, const MergeTable& Merge, int Row, int Sheet, int Height,
                    MergeProblems& Problems, QString& Error) {
  QImage Preview;
  const RenderResult Result = onFilledCard(Options, Merge, Row, Problems, false, [&](TGR32_CoreProject& Project) {
    const std::vector<TGR32_CorePage*> Pages = SheetPages(Project, Sheet);
    const QSize Own = SheetSize(Project, Sheet, 0);
    if (Pages.empty() || Own.isEmpty()) return QStringLiteral("the card has no pages to show");
    // Scales the page's Quality by Height over the sheet height from SheetSize at dpi 0. For
    // example, Quality 300, a height of 1500 and a Height of 500 give 100.
    const float Dpi = Pages.front()->PageFormat().Quality() * float(Height) / float(Own.height());
    const QSize Size = SheetSize(Project, Sheet, Dpi);
    TBitmap32 Bitmap;
    Bitmap.SetSize(Size.width(), Size.height());
    // Cleared to white before drawing, so what the sheet leaves unpainted stays white.
    Bitmap.Clear(clWhite32);
    QString DrawError;
    // Drawn in pmPrint mode with no bleed.
    if (!DrawSheet(Project, pmPrint, QRect(QPoint(0, 0), Size), Bitmap, 0, Sheet, &DrawError)) return DrawError;
    Preview = Bitmap.ToImage();
    return QString();
  });
  Error = Result.Error;
  // Problems is filled even when drawing succeeds. On failure the image is empty and Error holds
  // the reason.
  return Result.Ok ? Preview : QImage();
}

// main prints this after renderUsage when help is asked for.
QString mergeUsage() {
  return QStringLiteral(
      "\n"
      "Personalised cards: one card for each row of a table:\n"
      "  velmino-render PROJECT --merge TABLE.csv -o OUT [--name-column COL] [--rows A-B] [options above]\n"
      "  --merge CSV       UTF-8 table, comma or semicolon separated, with a header row. Columns named\n"
      "                    after the tags of the card's texts (TO, HOLIDAY, CONTENT, FROM, DATE or\n"
      "                    your own) fill those texts; PHOTO gives the first photo (a path, relative\n"
      "                    to the table's folder). Each row's first sheet goes to NAME_<row>.EXT\n"
      "                    beside OUT; with --layout all rows go into the one layout file OUT\n"
      "  --name-column COL name each row's files after its field of COL instead of its number\n"
      "  --rows A-B        only rows A to B (from 1; also A- and A), to share a run between processes\n"
      "A row whose text does not fit or whose photo is missing or unreadable is skipped and reported\n"
      "by its number; the others are rendered. Exits 0 when every row was rendered, 4 when some\n"
      "were skipped, 1 on a failure (which leaves none of the run's files behind).\n");
}
