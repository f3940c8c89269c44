// Personalised cards from the command line and the window: the card rendered once for each row of a
// CSV table (--merge), each row filling the card's tagged texts and its first photo, as one card's
// files per row or as one print layout of all rows. A row that cannot make a good card (a text that
// does not fit, a photo that is missing) is skipped and reported by its number; the others render.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

#include "render_job.h"
#include "storage/csv_table.h"
#include "text_shapes/card_merge.h"

struct MergeSkippedRow {
  int Row = 0;           // data row, from 1
  MergeProblems Problems;  // why it was skipped
};

struct MergeResult {
  bool Ok = false;         // false on a failure that stopped the run (Error), or when cancelled
  bool Cancelled = false;
  QString Error;           // one line, on such a failure
  int Rows = 0;            // rows the run was asked for
  int Rendered = 0;        // rows made into cards
  QStringList Written;     // files written, in order
  std::vector<MergeSkippedRow> Skipped;
  QStringList Missing;     // images of the card that could not be read, as renderProject reports them
};

// Follows a run: Step after each row (Done of Total); the run stops between rows once Cancel is set.
struct MergeControl {
  std::function<void(int Done, int Total)> Step;
  const std::atomic_bool* Cancel = nullptr;
};

// The table and the rows of a run, checked against the options; false with the reason in Error.
struct MergeTable {
  CsvTable Table;
  QString Folder;    // where relative photo paths start
  int First = 0, Last = -1;  // from 0
  QStringList Files;         // each row's first file (sheets mode)
};
bool loadMergeTable(const RenderOptions& Options, MergeTable& Merge, QString& Error);

// Call bootstrapVelmino first. Never throws. With Options.Paper empty, writes each row's sheets like
// renderProject (the first sheet to mergeFileNames' name); with it, one layout of the rows' sheets to
// Options.Output. A failure removes what the run wrote; a cancelled run keeps the rows it completed
// (a layout is written only when complete).
MergeResult renderMerge(const RenderOptions& Options, const MergeControl& Control = {});

// The one-line account of a run: cards written, rows skipped by number, or the failure.
QString mergeSummary(const MergeResult& Result);

// Sheet Sheet (0 outside, 1 inside) of the card filled with Row (from 0) of Merge, Height pixels
// high, drawn at the card's release quality; a null image with the reason in Error when it cannot be
// drawn. The row's problems, if any, go to Problems (the card is drawn all the same).
QImage mergePreview(const RenderOptions& Options, const MergeTable& Merge, int Row, int Sheet, int Height,
                    MergeProblems& Problems, QString& Error);

// The options and what they do, for --help.
QString mergeUsage();
