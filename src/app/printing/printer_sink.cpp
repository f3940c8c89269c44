/*
 * PrinterSink writes the pages of each sheet into a PDF in a temporary folder through a layout
 * file sink. When the next sheet begins or the run finishes, it sends that PDF to the named CUPS
 * printer and deletes the file; between sheets it asks the user to turn the paper over.
 * ProgressSink wraps another sink, updates the progress window and checks for a stop before
 * passing each sheet or page on.
 */
#include "app/printing/printer_sink.h"

#include <cups/cups.h>

#include "app/printing/print_progress.h"
#include "dialogs/common/user_dialogs.h"

namespace velmino {

PrinterSink::PrinterSink(const QString& Printer, const QString& Title, UserDialogs& Dialogs, QWidget* Parent)
    : FPrinter(Printer), FTitle(Title), FDialogs(Dialogs), FParent(Parent) {}

// Numbered by the jobs taken so far plus one: before any job is taken, this is job-1.pdf.
QString PrinterSink::jobFile() const { return FFolder.filePath(QStringLiteral("job-%1.pdf").arg(FJobs + 1)); }

bool PrinterSink::BeginSheet(int Sheet, int) {
  if (Sheet == 0) return true;
  // BeginSheet has no error out, so a send error is kept in FSendError. A refused job, or a
  // refusal to turn the paper over, stops the run.
  return sendJob(FSendError) && FDialogs.askTurnOver(FParent);
}

bool PrinterSink::AddPage(const TPaperPage& Page, QString& Error) {
  if (!FFolder.isValid()) {
    Error = QStringLiteral("no temporary folder for the print job");
    return false;
  }
  // The PDF sink is created at a sheet's first page, at that page's dpi.
  if (!FJob) FJob = MakeLayoutFileSink(TLayoutFileType::Pdf, jobFile(), Page.Dpi);
  return FJob->AddPage(Page, Error);
}

bool PrinterSink::sendJob(QString& Error) {
  if (!FJob) return true;
  const QString File = jobFile();
  const bool Written = FJob->Finish(Error);
  FJob.reset();
  if (!Written) return false;
  const int Job = cupsPrintFile(FPrinter.toLocal8Bit().constData(), QFile::encodeName(File).constData(),
                                FTitle.toUtf8().constData(), 0, nullptr);
  // The file is removed whether or not CUPS took the job; a return of 0 means it did not.
  QFile::remove(File);
  if (Job == 0) {
    Error = QStringLiteral("the printer %1 did not take the job: %2").arg(FPrinter, QString::fromUtf8(cupsLastErrorString()));
    return false;
  }
  ++FJobs;
  return true;
}

bool ProgressSink::BeginSheet(int Sheet, int SheetCount) {
  FProgress.SetText(QStringLiteral("Страница %1").arg(Sheet + 1));
  FProgress.SetPosition(Sheet, SheetCount);
  // The stop is checked first, so a stopped run never reaches the inner sink.
  return !FProgress.Stopped() && FInner.BeginSheet(Sheet, SheetCount);
}

bool ProgressSink::AddPage(const TPaperPage& Page, QString& Error) {
  // An empty error with a false result ends the run as cancelled.
  return !FProgress.Stopped() && FInner.AddPage(Page, Error);
}

}  // namespace velmino
