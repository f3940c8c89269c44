#include "app/printing/printer_sink.h"

#include <QPrinter>

#include "app/printing/print_progress.h"
#include "dialogs/common/user_dialogs.h"

namespace velmino {

PrinterSink::PrinterSink(QPrinter& Printer, UserDialogs& Dialogs, QWidget* Parent)
    : FPrinter(Printer), FDialogs(Dialogs), FParent(Parent) {
  FPrinter.setFullPage(true);
}

PrinterSink::~PrinterSink() {
  if (!FPainter.isActive()) return;
  FPrinter.abort();
  FPainter.end();
}

bool PrinterSink::endJob() {
  if (!FPainter.isActive()) return true;
  const bool Ended = FPainter.end() && FPrinter.printerState() != QPrinter::Error;
  if (Ended) ++FJobs;
  return Ended;
}

bool PrinterSink::BeginSheet(int Sheet, int) {
  if (Sheet == 0) return true;
  return endJob() && FDialogs.askTurnOver(FParent);
}

bool PrinterSink::AddPage(const TPaperPage& Page, QString& Error) {
  const bool Started = FPainter.isActive() ? FPrinter.newPage() : FPainter.begin(&FPrinter);
  if (!Started) {
    Error = QStringLiteral("the printer %1 does not take the job").arg(FPrinter.printerName());
    return false;
  }
  // The page's own resolution gives its physical size; the printer draws at its own.
  Page.Paint(FPainter, double(FPrinter.resolution()) / Page.Dpi);
  return true;
}

bool PrinterSink::Finish(QString& Error) {
  if (endJob()) return true;
  Error = QStringLiteral("the printer %1 did not take the job").arg(FPrinter.printerName());
  return false;
}

bool ProgressSink::BeginSheet(int Sheet, int SheetCount) {
  FProgress.SetText(QStringLiteral("Страница %1").arg(Sheet + 1));
  FProgress.SetPosition(Sheet, SheetCount);
  return !FProgress.Stopped() && FInner.BeginSheet(Sheet, SheetCount);
}

bool ProgressSink::AddPage(const TPaperPage& Page, QString& Error) {
  // An empty error with a false result ends the run as cancelled.
  return !FProgress.Stopped() && FInner.AddPage(Page, Error);
}

}  // namespace velmino
