// Paper pages to a printer, and the progress of a layout run: the sinks the print window adds to
// the layout.
#pragma once

#include <QPainter>

#include "model/print_layout.h"

class QPrinter;
class QWidget;

namespace velmino {

class TWPrintProgress;
class UserDialogs;

// Prints the paper pages, each sheet as a print job of its own: after the front the job ends and
// the user is asked to turn the paper over. Every page is printed over the whole paper (the layout's
// margins are measured from the paper's edge) at the physical size its resolution gives. A run that
// does not finish aborts the job in progress, so that nothing half-done is printed.
class PrinterSink : public TPaperSink {
 public:
  PrinterSink(QPrinter& Printer, UserDialogs& Dialogs, QWidget* Parent);
  PrinterSink(const PrinterSink&) = delete;
  PrinterSink& operator=(const PrinterSink&) = delete;
  ~PrinterSink() override;

  bool BeginSheet(int Sheet, int SheetCount) override;
  bool AddPage(const TPaperPage& Page, QString& Error) override;
  bool Finish(QString& Error) override;
  // Print jobs handed to the printer so far.
  int Jobs() const { return FJobs; }

 private:
  bool endJob();

  QPrinter& FPrinter;
  UserDialogs& FDialogs;
  QWidget* FParent;
  QPainter FPainter;
  int FJobs = 0;
};

// Passes the pages on to another sink, showing "Страница" and the sheet's number in the progress
// window; "Отмена" there stops the run before the next sheet or page.
class ProgressSink : public TPaperSink {
 public:
  ProgressSink(TPaperSink& Inner, TWPrintProgress& Progress) : FInner(Inner), FProgress(Progress) {}
  bool BeginSheet(int Sheet, int SheetCount) override;
  bool AddPage(const TPaperPage& Page, QString& Error) override;
  bool Finish(QString& Error) override { return FInner.Finish(Error); }

 private:
  TPaperSink& FInner;
  TWPrintProgress& FProgress;
};

}  // namespace velmino
