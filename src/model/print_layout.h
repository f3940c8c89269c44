// Print layout: copies of a card's sheets laid out on paper pages, with margins, a gap between
// copies, bleed and crop marks, and the paper pages written as PDF, multi-page TIFF or numbered PNG or
// JPEG files. The print window previews, prints and saves through it; velmino-render --layout saves
// through it too, so both give the same pages.
#pragma once

#include <QImage>
#include <QLine>
#include <QMarginsF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "model/sheets.h"

class QPainter;
class TBitmap32;
class TGR32_CoreProject;

enum class TCropMarks { None, Crosses, Lines };

// Length of a crop mark, in millimetres.
constexpr double kCropMarkMm = 5;
// A card shrunk below this share of its size to fit the paper raises the warning.
constexpr double kShrinkWarning = 0.93;

struct PrintLayoutSettings {
  QSize Paper;          // paper page in pixels at Dpi, orientation applied
  float Dpi = 300;      // every pixel quantity of the layout is at this resolution
  QMarginsF MarginsMm;  // left, top, right, bottom
  double GapMm = 5;     // between copies
  double BleedMm = 0;   // background drawn beyond the trim box
  int Copies = 1;       // of each sheet
  TCropMarks Marks = TCropMarks::Crosses;
};

// Where the copies of one sheet go on a paper page, in the paper's pixels.
//
// Turned copies lie on their side: a front turned clockwise, a back counter-clockwise. The paper is
// turned over about its vertical axis; a copy on its side is then turned over about its own
// horizontal axis, and its back must be drawn the other way up to land upright behind its front.
struct SheetPlacement {
  QSize Card;           // one copy as drawn upright, bleed included (after any shrink)
  int Bleed = 0;        // pixels (after any shrink)
  int Columns = 0;
  int Rows = 0;
  bool Turned = false;  // copies on their side, which holds more of them
  double Shrink = 1;    // share of its size the card was shrunk to, to fit the paper
  bool Warning = false; // Shrink below kShrinkWarning
  int Gap = 0;          // pixels between copies (0 when only the card without the gap fits)
  QRect Area;           // printable area: the paper less the margins

  int PerPage() const { return Columns * Rows; }
  // One copy as it lies on the paper.
  QSize SlotSize() const { return Turned ? Card.transposed() : Card; }
  // The copy at column C, row R, row by row from the top of the area; a front's columns run from the
  // left edge of the area, a back's from the right edge, so that the back lands behind its front
  // when the paper is turned over.
  QRect Slot(int C, int R, bool Back) const;
};

// How the copies of a card of CardSize pixels (without bleed) fit the paper of Settings.
SheetPlacement PlaceSheet(QSize CardSize, const PrintLayoutSettings& Settings);

// Millimetres to pixels at Dpi.
double MmToPixels(double Mm, float Dpi);

// Crop marks of one copy: black one-pixel lines, horizontal or vertical, both ends included, around
// Trim (the copy less its bleed). Column and Row tell whether line marks reach over the gap before the
// copy.
std::vector<QLine> CropMarkLines(const QRect& Trim, TCropMarks Marks, int Length, int Gap, int Column, int Row);

// One paper page of a layout: white paper, copies of one picture at their places, and the crop
// marks. Kept as a description, so that a PDF or a printer takes each sheet's picture once however
// many copies a page holds.
struct TPaperPage {
  QSize Paper;               // pixels at Dpi
  float Dpi = 300;
  QImage Copy;               // one copy as it lies on the paper (Format_RGB32)
  std::vector<QRect> Slots;  // where the copies go
  std::vector<QLine> Marks;  // crop marks

  // The page as one picture (Format_RGB32), carrying the resolution.
  QImage ToImage() const;
  // Paints the page onto Painter, Scale device pixels to a pixel of the page.
  void Paint(QPainter& Painter, double Scale) const;
};

// The sheets a layout places: a card, or a stand-in in tests.
class TSheetSource {
 public:
  virtual ~TSheetSource() = default;
  virtual int Count() = 0;
  // Size in pixels at Dpi.
  virtual QSize Size(int Sheet, float Dpi) = 0;
  // Draws the sheet over the whole of Bitmap with Bleed pixels of background on its outer sides.
  // False with a reason in Error when it could not.
  virtual bool Draw(int Sheet, TBitmap32& Bitmap, int Bleed, QString& Error) = 0;
};

// The sheets of a card's project at release quality (preview mode draws at the current quality).
class TProjectSheets : public TSheetSource {
 public:
  TProjectSheets(TGR32_CoreProject& Project, TPrintMode Mode) : FProject(Project), FMode(Mode) {}
  int Count() override;
  QSize Size(int Sheet, float Dpi) override;
  bool Draw(int Sheet, TBitmap32& Bitmap, int Bleed, QString& Error) override;

 private:
  TGR32_CoreProject& FProject;
  TPrintMode FMode;
};

// Takes the paper pages of a layout run in order.
class TPaperSink {
 public:
  virtual ~TPaperSink() = default;
  // Before the pages of each sheet (Sheet counts from 0); false stops the run as cancelled.
  virtual bool BeginSheet(int Sheet, int SheetCount) { return true; }
  // One paper page. False stops the run: as failed with the reason in Error, as cancelled with Error
  // left empty.
  virtual bool AddPage(const TPaperPage& Page, QString& Error) = 0;
  // After the last page of a run that neither failed nor was cancelled: makes the output complete.
  virtual bool Finish(QString& Error) { return true; }
};

struct PrintLayoutResult {
  bool Ok = false;
  bool Cancelled = false;
  QString Error;        // when neither Ok nor Cancelled
  int Pages = 0;        // paper pages handed to the sink
  bool Warning = false; // some sheet was shrunk below kShrinkWarning
};

// Lays out every sheet of Sheets and hands the paper pages to Sink. Never throws.
PrintLayoutResult RunPrintLayout(TSheetSource& Sheets, const PrintLayoutSettings& Settings, TPaperSink& Sink);

// The file types a layout can be saved as.
enum class TLayoutFileType { Pdf, Tiff, Png, Jpeg };

// The file paper page Index (from 0) goes to when the first goes to FirstName: FirstName, then
// <name>_2<extension>, <name>_3<extension>, ... beside it.
QString LayoutPageFileName(const QString& FirstName, int Index);

// A sink writing the layout to files. Nothing appears under the final names until the run
// finishes; a run that fails or is cancelled leaves no file of its own and keeps older ones.
std::unique_ptr<TPaperSink> MakeLayoutFileSink(TLayoutFileType Type, const QString& FileName, float Dpi,
                                               int JpegQuality = 100);
// The type a file name's extension asks for; false for any other.
bool LayoutFileTypeOf(const QString& FileName, TLayoutFileType& Type);

// The page size of a layout PDF in points: the paper's pixels at Dpi, in whole points.
QSize LayoutPdfPageSize(QSize Paper, float Dpi);
