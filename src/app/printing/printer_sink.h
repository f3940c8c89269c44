// Paper pages to a printer, and the progress of a layout run: the sinks the print window adds to
// the layout.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "model/print_layout.h"

class QWidget;

namespace velmino {

class TWPrintProgress;
class UserDialogs;

// Prints the paper pages on a CUPS printer, each sheet as a print job of its own: after the front the
// job is sent and the user is asked to turn the paper over. A job is the layout's PDF (the pages at
// the paper's size, margins measured from its edge), written aside and sent only when complete: a
// run that does not finish sends nothing of the job in progress.
class PrinterSink : public TPaperSink {
 public:
  PrinterSink(const QString& Printer, const QString& Title, UserDialogs& Dialogs, QWidget* Parent);

  bool BeginSheet(int Sheet, int SheetCount) override;
  bool AddPage(const TPaperPage& Page, QString& Error) override;
  bool Finish(QString& Error) override { return sendJob(Error); }
  // Print jobs the printer took so far.
  int Jobs() const { return FJobs; }
  // Why a job was not taken between the sheets (that run ends as stopped); empty otherwise.
  const QString& SendError() const { return FSendError; }

 private:
  bool sendJob(QString& Error);
  QString jobFile() const;

  QString FPrinter;
  QString FTitle;
  UserDialogs& FDialogs;
  QWidget* FParent;
  QTemporaryDir FFolder;
  std::unique_ptr<TPaperSink> FJob;
  int FJobs = 0;
  QString FSendError;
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
