// The work of velmino-render: open a project file, render its sheets at release quality and write them
// as image files. Kept apart from main() so that tests can run it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "model/print_layout.h"

// A sheet, and the background of each of its pages, may have at most this many pixels (4 bytes each):
// a larger one is refused before anything is allocated.
constexpr qint64 kMaxSheetPixels = 200'000'000;

struct RenderOptions {
  QString Project;      // ".vpf", ".vtf" or ".ctf"
  QString Output;       // first sheet's file; its extension picks the format
  float Dpi = 0;        // 0: each page format's own resolution
  int Sheet = -1;       // -1: every sheet
  float BleedMm = 0;
  int Quality = 80;     // JPEG quality
  QString DataFolder;   // content library for "$DataFolder$" references; empty: the user's
  int Threads = 0;      // threads of the pixel work; 0: VELMINO_THREADS, else every core
  // Print layout (--layout): copies of the sheets on paper pages, written as PDF, TIFF, PNG or JPEG.
  QString Paper;         // a paper caption of "PrintPreset.son", or WxH in millimetres; empty: no layout
  int Copies = 1;
  TCropMarks Marks = TCropMarks::Crosses;
  double GapMm = 5;
  QMarginsF MarginsMm;
  // Personalised cards (--merge): one card per row of a CSV table, see merge_job.h.
  QString Merge;         // the table; empty: no merge
  QString NameColumn;    // the column that names each card's files; empty: the row number
  QString Rows;          // "A-B", "A-" or "A"; empty: every row
  // When set, runs on the loaded card in place of rendering it; returns the error, or empty.
  std::function<QString(TGR32_CoreProject&)> Work;
};

struct RenderResult {
  bool Ok = false;
  QString Error;         // one line, when not Ok
  QStringList Written;   // files written, in order
  QStringList Missing;   // images the project refers to that could not be read, with the reason
};

// Parses the command line (without the program name). Returns false with a message in Error, or
// with an empty Error when help was asked for.
bool parseRenderArguments(const QStringList& Arguments, RenderOptions& Options, QString& Error, bool& Help);
QString renderUsage();

// The content library the card's "$DataFolder$" pictures come from: --data, else the one Velmino
// installs for the user.
QString renderDataFolder(const RenderOptions& Options);

class TGR32_CoreProject;

// Sets a project up as every render does: a temporary folder named after ProgramName and this process
// (made by ClearTemp), images of "$DataFolder$" from DataFolder and the library's photo placeholder.
void prepareRenderProject(TGR32_CoreProject& Project, const QString& ProgramName, const QString& DataFolder);

// The project's temporary folder for the life of a render, check or thumbnail: created anew, and
// removed when the job ends, however it ends (removeRenderLeftovers removes it on a signal too).
class RenderTemporaryFolder {
 public:
  explicit RenderTemporaryFolder(TGR32_CoreProject& Project);
  ~RenderTemporaryFolder();
  RenderTemporaryFolder(const RenderTemporaryFolder&) = delete;
  RenderTemporaryFolder& operator=(const RenderTemporaryFolder&) = delete;

 private:
  QString FFolder;
};

// Call bootstrapVelmino first. Never throws. On failure no output file of this run is left behind:
// sheets are written under hidden names and renamed into place only when every one of them is complete.
RenderResult renderProject(const RenderOptions& Options);

// Removes what a run in progress has written so far: its temporary folder and the sheets not yet in
// place. For a signal that ends the process: waits while a file is being written, and keeps the run
// from writing anything after it, so the caller must end the process next.
void removeRenderLeftovers();

// The steps of renderProject, for runs that change the card before rendering it (Work). Each returns
// the error, or empty with the files written in Written.
QString renderSheets(TGR32_CoreProject& Project, const RenderOptions& Options, QStringList& Written);
QString renderLayout(TSheetSource& Sheets, const RenderOptions& Options, QStringList& Written);
