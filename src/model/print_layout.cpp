/*
 * Lays out copies of a card's sheets on paper pages and writes the pages to files. For each sheet,
 * runLayout asks the sink whether to go on and lets PlaceSheet compute the grid (margins, bleed,
 * gap, shrinking, turning). drawCopy draws one copy, and placeCopies turns it into TPaperPage
 * descriptions with slots and crop marks, which it hands to the sink. Finish runs only after every
 * sheet. The PDF sink paints the descriptions, the TIFF sink collects whole images, and the
 * numbered sink stages one file per page and commits them together.
 */
#include "model/print_layout.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTransform>
#include <cmath>

#include "imaging/image_files.h"
#include "imaging/tiff_writer.h"
#include "model/project.h"
#include "model/staged_files.h"
#include "raster/bitmap32.h"
#include "storage/object.h"

// 25.4 mm to the inch: 5 mm at 300 dpi is 59.06 pixels.
double MmToPixels(double Mm, float Dpi) { return Mm / 25.4 * double(Dpi); }

// A back mirrors the front's columns across the area. With area left 100, width 1000, slot width
// 300 and gap 50, front column 0 is at x 100 and column 1 at 450. Back column 0 is at 800 and
// column 1 at 450, so each back lies behind its front.
QRect SheetPlacement::Slot(int C, int R, bool Back) const {
  const QSize Size = SlotSize();
  const int X = Back ? Area.left() + Area.width() - (C + 1) * Size.width() - C * Gap
                     : Area.left() + C * (Size.width() + Gap);
  return QRect(QPoint(X, Area.top() + R * (Size.height() + Gap)), Size);
}

namespace {

int pixels(double Mm, float Dpi) { return int(std::lround(MmToPixels(Mm, Dpi))); }

// Copies of Card, Gap apart, that fit Area: columns and rows.
QPoint fitting(QSize Area, QSize Card, int Gap) {
  // No room or no card gives no copies and avoids dividing by a zero size.
  if (Area.isEmpty() || Card.isEmpty()) return {0, 0};
  // Each copy is counted together with one gap. An area 1000 wide with card 300 and gap 50 gives
  // 1000/350 = 2 columns.
  return {Area.width() / (Card.width() + Gap), Area.height() / (Card.height() + Gap)};
}

int product(QPoint P) { return P.x() * P.y(); }

// The card shrunk, keeping its proportions, to fit Area; the share it keeps in Placement.Shrink.
void shrinkToFit(SheetPlacement& Placement, QSize Area) {
  const QSize Card = Placement.Card;
  // The smaller ratio makes both sides fit. Area 2000x1000 with card 2500x1000 gives 0.8, which is
  // below kShrinkWarning and raises the warning.
  const double Factor = std::min(double(Area.width()) / Card.width(), double(Area.height()) / Card.height());
  Placement.Shrink = Factor;
  Placement.Warning = Factor < kShrinkWarning;
  // Sides are truncated and kept at least 1 pixel.
  Placement.Card = QSize(std::max(1, int(Card.width() * Factor)), std::max(1, int(Card.height() * Factor)));
  Placement.Bleed = int(std::lround(Placement.Bleed * Factor));
}

}  // namespace

SheetPlacement PlaceSheet(QSize CardSize, const PrintLayoutSettings& Settings) {
  const float Dpi = Settings.Dpi;
  const QMarginsF& M = Settings.MarginsMm;
  const double Left = MmToPixels(M.left(), Dpi), Top = MmToPixels(M.top(), Dpi);
  const double Right = MmToPixels(M.right(), Dpi), Bottom = MmToPixels(M.bottom(), Dpi);
  // The margins are converted to pixels, summed, then truncated.
  const QSize Area(Settings.Paper.width() - int(Left + Right), Settings.Paper.height() - int(Top + Bottom));
  SheetPlacement P;
  P.Bleed = pixels(Settings.BleedMm, Dpi);
  P.Gap = pixels(Settings.GapMm, Dpi);
  // Bleed is added on all four sides.
  P.Card = CardSize + QSize(2 * P.Bleed, 2 * P.Bleed);
  // Columns and Rows stay 0, so PerPage is 0 and runLayout reports that there is no room.
  if (Area.isEmpty() || CardSize.isEmpty()) return P;
  // When not even one copy plus its gap fits, the card is shrunk only if it is larger than the
  // area, and the gap is dropped either way. A card 980 wide on area 1000 with gap 59 gives 0
  // columns; without the gap it gives 1.
  if (product(fitting(Area, P.Card, P.Gap)) == 0) {
    if (P.Card.width() > Area.width() || P.Card.height() > Area.height()) shrinkToFit(P, Area);
    P.Gap = 0;
  }
  const QPoint Upright = fitting(Area, P.Card, P.Gap);
  const QPoint Turned = fitting(Area, P.Card.transposed(), P.Gap);
  // Turning is chosen only when it holds strictly more copies; a tie stays upright.
  P.Turned = product(Turned) > product(Upright);
  const QPoint Grid = P.Turned ? Turned : Upright;
  P.Columns = Grid.x();
  P.Rows = Grid.y();
  P.Area = QRect(int(Left), int(Top), Area.width(), Area.height());
  return P;
}

// Crosses are centred on the trim corners. Lines run along each trim edge, reaching Length beyond
// it, plus the gap when another copy lies before this one.
std::vector<QLine> CropMarkLines(const QRect& Trim, TCropMarks Marks, int Length, int Gap, int Column, int Row) {
  // QRect right and bottom are the last pixels inside, so the marks fall on the trim box's edge
  // pixels.
  const int X0 = Trim.left(), X1 = Trim.right(), Y0 = Trim.top(), Y1 = Trim.bottom();
  std::vector<QLine> Lines;
  if (Marks == TCropMarks::Crosses) {
    // Length 59 gives arms of 19, so each stroke covers 39 pixels.
    const int Arm = Length / 3;
    for (int X : {X0, X1}) {
      for (int Y : {Y0, Y1}) {
        Lines.emplace_back(X - Arm, Y, X + Arm, Y);
        Lines.emplace_back(X, Y - Arm, X, Y + Arm);
      }
    }
  } else if (Marks == TCropMarks::Lines) {
    const int Across = Length + (Column > 0 ? Gap : 0);
    const int Down = Length + (Row > 0 ? Gap : 0);
    for (int Y : {Y0, Y1}) Lines.emplace_back(X0 - Across, Y, X1 + Across, Y);
    for (int X : {X0, X1}) Lines.emplace_back(X, Y0 - Down, X, Y1 + Down);
  }
  return Lines;
}

namespace {

// A horizontal or vertical line of black pixels, both ends included, clipped to the image.
void drawLine(QImage& Image, const QLine& Line) {
  // Normalizing accepts reversed end points. Intersecting keeps marks near the paper's edge inside
  // the image.
  const QRect Pixels = QRect(Line.p1(), Line.p2()).normalized().intersected(Image.rect());
  for (int Y = Pixels.top(); Y <= Pixels.bottom(); ++Y) {
    auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
    std::fill(Row + Pixels.left(), Row + Pixels.right() + 1, qRgb(0, 0, 0));
  }
}

}  // namespace

QImage TPaperPage::ToImage() const {
  QImage Image(Paper, QImage::Format_RGB32);
  Image.fill(Qt::white);
  {
    // The painter is scoped so it ends before drawLine writes the scan lines directly.
    QPainter Painter(&Image);
    for (const QRect& Slot : Slots) Painter.drawImage(Slot.topLeft(), Copy);
  }
  for (const QLine& Line : Marks) drawLine(Image, Line);
  // 300 dpi gives 11811 dots per metre.
  const int DotsPerMeter = int(std::lround(Dpi / 0.0254));
  Image.setDotsPerMeterX(DotsPerMeter);
  Image.setDotsPerMeterY(DotsPerMeter);
  return Image;
}

void TPaperPage::Paint(QPainter& Painter, double Scale) const {
  Painter.fillRect(QRectF(QPointF(0, 0), QSizeF(Paper) * Scale), Qt::white);
  for (const QRect& Slot : Slots) {
    Painter.drawImage(QRectF(QPointF(Slot.topLeft()) * Scale, QSizeF(Slot.size()) * Scale), Copy);
  }
  // A mark covers its pixels: a line through their middle, one pixel wide, reaching their outer edges.
  Painter.setPen(QPen(Qt::black, Scale, Qt::SolidLine, Qt::FlatCap));
  for (const QLine& Line : Marks) {
    const QRectF Pixels = QRectF(QRect(Line.p1(), Line.p2()).normalized());
    // A one-pixel-high rect is a horizontal mark. For (0,5)-(9,5), the rect spans x 0 to 10 and y
    // 5 to 6. The line then runs at y 5.5, and its pen, Scale wide, covers exactly that row.
    const QLineF Middle = Pixels.height() <= 1 ? QLineF(Pixels.left(), Pixels.center().y(), Pixels.right(), Pixels.center().y())
                                               : QLineF(Pixels.center().x(), Pixels.top(), Pixels.center().x(), Pixels.bottom());
    Painter.drawLine(QLineF(Middle.p1() * Scale, Middle.p2() * Scale));
  }
}

int TProjectSheets::Count() { return SheetCount(FProject); }

QSize TProjectSheets::Size(int Sheet, float Dpi) { return SheetSize(FProject, Sheet, Dpi); }

bool TProjectSheets::Draw(int Sheet, TBitmap32& Bitmap, int Bleed, QString& Error) {
  // The sheet is drawn over the whole bitmap in the mode chosen at construction.
  return DrawSheet(FProject, FMode, Bitmap.BoundsRect(), Bitmap, Bleed, Sheet, &Error);
}

namespace {

// One copy of the sheet as it lies on the paper, drawn once and placed as often as asked.
bool drawCopy(TSheetSource& Sheets, int Sheet, const SheetPlacement& Placement, QImage& Copy, QString& Error) {
  // The bitmap has the card's size with bleed and a white background, and is drawn once per sheet.
  TBitmap32 Bitmap(Placement.Card.width(), Placement.Card.height());
  Bitmap.Clear(clWhite32);
  if (!Sheets.Draw(Sheet, Bitmap, Placement.Bleed, Error)) {
    Error = QStringLiteral("sheet %1: %2").arg(Sheet).arg(Error);
    return false;
  }
  Copy = Bitmap.ImageView().convertToFormat(QImage::Format_RGB32);
  // Even sheets turn by 90 degrees, odd sheets by -90.
  if (Placement.Turned) Copy = Copy.transformed(QTransform().rotate(Sheet % 2 == 0 ? 90 : -90));
  return true;
}

// Hands the paper pages of one sheet to Sink; false when the sink fails or stops the run.
bool placeCopies(int Sheet, const SheetPlacement& Placement, const QImage& Copy, const PrintLayoutSettings& Settings,
                 TPaperSink& Sink, PrintLayoutResult& Result) {
  const int Length = pixels(kCropMarkMm, Settings.Dpi);
  const QMargins Bleed(Placement.Bleed, Placement.Bleed, Placement.Bleed, Placement.Bleed);
  // Each outer pass fills one paper page; Placed advances in the inner loop. Copies 10 with 4 per
  // page gives pages of 4, 4 and 2.
  for (int Placed = 0; Placed < Settings.Copies;) {
    TPaperPage Page{Settings.Paper, Settings.Dpi, Copy, {}, {}};
    for (int I = 0; I < Placement.PerPage() && Placed < Settings.Copies; ++I, ++Placed) {
      // Slots fill row by row: with 3 columns, copy 4 is column 1, row 1.
      const int Column = I % Placement.Columns, Row = I / Placement.Columns;
      const QRect Slot = Placement.Slot(Column, Row, Sheet % 2 == 1);
      Page.Slots.push_back(Slot);
      const std::vector<QLine> Marks =
          CropMarkLines(Slot.marginsRemoved(Bleed), Settings.Marks, Length, Placement.Gap, Column, Row);
      Page.Marks.insert(Page.Marks.end(), Marks.begin(), Marks.end());
    }
    // A sink failure stops the run; the caller tells cancel from failure by whether Error was set.
    if (!Sink.AddPage(Page, Result.Error)) return false;
    ++Result.Pages;
  }
  return true;
}

PrintLayoutResult runLayout(TSheetSource& Sheets, const PrintLayoutSettings& Settings, TPaperSink& Sink) {
  PrintLayoutResult Result;
  const int Count = Sheets.Count();
  if (Count == 0) {
    Result.Error = QStringLiteral("the card has no sheets (it needs two or four pages)");
    return Result;
  }
  QImage Copy;
  for (int Sheet = 0; Sheet < Count; ++Sheet) {
    if (!Sink.BeginSheet(Sheet, Count)) {
      Result.Cancelled = true;
      return Result;
    }
    // Placement is computed per sheet, since sheet sizes can differ.
    const SheetPlacement Placement = PlaceSheet(Sheets.Size(Sheet, Settings.Dpi), Settings);
    if (Placement.PerPage() == 0) {
      Result.Error = QStringLiteral("sheet %1: the margins leave no room for the card on the paper").arg(Sheet);
      return Result;
    }
    // The warning, once raised by any sheet, stays set.
    Result.Warning = Result.Warning || Placement.Warning;
    if (!drawCopy(Sheets, Sheet, Placement, Copy, Result.Error)) return Result;
    if (!placeCopies(Sheet, Placement, Copy, Settings, Sink, Result)) {
      Result.Cancelled = Result.Error.isEmpty();
      return Result;
    }
  }
  // Ok only when the sink completes its output.
  Result.Ok = Sink.Finish(Result.Error);
  return Result;
}

}  // namespace

PrintLayoutResult RunPrintLayout(TSheetSource& Sheets, const PrintLayoutSettings& Settings, TPaperSink& Sink) {
  // Invalid settings are refused before any sheet is asked for or drawn.
  if (Settings.Paper.isEmpty() || Settings.Dpi <= 0 || Settings.Copies < 1) {
    PrintLayoutResult Result;
    Result.Error = QStringLiteral("the paper, resolution or number of copies is not set");
    return Result;
  }
  try {
    return runLayout(Sheets, Settings, Sink);
  } catch (...) {
    PrintLayoutResult Result;
    Result.Error = QString::fromStdString(currentFailureReason());
    return Result;
  }
}

QString LayoutPageFileName(const QString& FirstName, int Index) {
  // Index 0 keeps the name. Index 1 turns dir/card.png into dir/card_2.png; a name without an
  // extension gets no dot.
  if (Index <= 0) return FirstName;
  const QFileInfo Info(FirstName);
  const QString Suffix = Info.suffix().isEmpty() ? QString() : '.' + Info.suffix();
  return Info.path() + '/' + Info.completeBaseName() + '_' + QString::number(Index + 1) + Suffix;
}

bool LayoutFileTypeOf(const QString& FileName, TLayoutFileType& Type) {
  // Lower-casing makes the match case-insensitive.
  const QString Suffix = QFileInfo(FileName).suffix().toLower();
  if (Suffix == QLatin1String("pdf")) {
    Type = TLayoutFileType::Pdf;
  } else if (Suffix == QLatin1String("tif") || Suffix == QLatin1String("tiff")) {
    Type = TLayoutFileType::Tiff;
  } else if (Suffix == QLatin1String("png")) {
    Type = TLayoutFileType::Png;
  } else if (Suffix == QLatin1String("jpg") || Suffix == QLatin1String("jpeg")) {
    Type = TLayoutFileType::Jpeg;
  } else {
    return false;
  }
  return true;
}

QSize LayoutPdfPageSize(QSize Paper, float Dpi) {
  // Pixels over Dpi times 72 points per inch: 2480 pixels at 300 dpi is 595 points.
  return QSize(int(std::lround(Paper.width() / double(Dpi) * 72)), int(std::lround(Paper.height() / double(Dpi) * 72)));
}

namespace {

QString cannotWrite(const QString& File) { return QStringLiteral("cannot write the file %1").arg(File); }

// One PDF page per paper page, written to a hidden file that replaces the chosen one when complete.
class PdfSink : public TPaperSink {
 public:
  PdfSink(const QString& FileName, float Dpi) : FFile(FileName), FDpi(Dpi) {}

  bool AddPage(const TPaperPage& Page, QString& Error) override {
    if (!FWriter && !begin(Page.Paper, Error)) return false;
    // The writer starts with one page, so newPage runs before every page but the first.
    if (FPages++ > 0 && !FWriter->newPage()) {
      Error = cannotWrite(FFile.fileName());
      return false;
    }
    // The copies of a page share one picture, which the PDF holds once.
    Page.Paint(FPainter, double(FWriter->width()) / Page.Paper.width());
    return true;
  }

  bool Finish(QString& Error) override {
    if (FPainter.isActive()) FPainter.end();
    // A run with no pages is an error; without commit, the save file leaves the chosen name as it
    // was.
    if (FPages > 0 && FFile.commit()) return true;
    Error = cannotWrite(FFile.fileName());
    return false;
  }

 private:
  // The file opens lazily on the first page, which supplies the paper size.
  bool begin(QSize Paper, QString& Error) {
    if (!FFile.open(QIODevice::WriteOnly)) {
      Error = cannotWrite(FFile.fileName());
      return false;
    }
    FWriter = std::make_unique<QPdfWriter>(&FFile);
    FWriter->setCreator(QStringLiteral("Velmino"));
    FWriter->setResolution(int(std::lround(FDpi)));
    // Exactly the paper: a size close to a standard one must not be taken for it.
    const QPageSize Size(LayoutPdfPageSize(Paper, FDpi), QString(), QPageSize::ExactMatch);
    // Zero margins make the PDF page match the paper.
    FWriter->setPageLayout(QPageLayout(Size, QPageLayout::Portrait, QMarginsF()));
    if (FPainter.begin(FWriter.get())) return true;
    Error = cannotWrite(FFile.fileName());
    return false;
  }

  QSaveFile FFile;
  float FDpi;
  std::unique_ptr<QPdfWriter> FWriter;
  QPainter FPainter;
  int FPages = 0;
};

// Every page in one LZW-compressed TIFF, written when the run is complete.
class TiffSink : public TPaperSink {
 public:
  TiffSink(const QString& FileName, float Dpi) : FFileName(FileName), FDpi(Dpi) {}

  bool AddPage(const TPaperPage& Page, QString&) override {
    // All pages are kept in memory until Finish writes them in one file.
    FPages.append(Page.ToImage());
    return true;
  }

  bool Finish(QString& Error) override {
    if (writeMultiPageTiff(FFileName, FPages, int(std::lround(FDpi)))) return true;
    Error = cannotWrite(FFileName);
    return false;
  }

 private:
  QString FFileName;
  float FDpi;
  QList<QImage> FPages;
};

// Numbered image files, put in place together when the run is complete.
class NumberedSink : public TPaperSink {
 public:
  NumberedSink(const QString& FileName, const QByteArray& Format, int Quality)
      : FFirst(FileName), FFormat(Format), FJpeg{Quality, 0, true} {}

  bool AddPage(const TPaperPage& Page, QString& Error) override {
    // The number of files staged so far is the page's index, which names the files in order.
    const QString Final = LayoutPageFileName(FFirst, int(FFiles.Files().size()));
    if (writeImageFile(FFiles.Stage(Final), Page.ToImage(), FFormat, &FJpeg)) return true;
    Error = cannotWrite(Final);
    return false;
  }

  // Every staged page is put under its final name here.
  bool Finish(QString& Error) override { return FFiles.Commit(Error); }

 private:
  QString FFirst;
  QByteArray FFormat;
  JpegWriteSettings FJpeg;
  TStagedFiles FFiles;
};

}  // namespace

std::unique_ptr<TPaperSink> MakeLayoutFileSink(TLayoutFileType Type, const QString& FileName, float Dpi,
                                               int JpegQuality) {
  switch (Type) {
    case TLayoutFileType::Pdf: return std::make_unique<PdfSink>(FileName, Dpi);
    case TLayoutFileType::Tiff: return std::make_unique<TiffSink>(FileName, Dpi);
    case TLayoutFileType::Png: return std::make_unique<NumberedSink>(FileName, "png", JpegQuality);
    case TLayoutFileType::Jpeg: return std::make_unique<NumberedSink>(FileName, "jpeg", JpegQuality);
  }
  // Only reached for a value outside the enumeration.
  return nullptr;
}
