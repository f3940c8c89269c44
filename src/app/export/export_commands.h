// The export commands of the main window: "Сохранить как изображение...", "Сохранить JPEG с
// настройкой качества", "Сделать фоном рабочего стола", "Макет открытки" and "Печать открытки".
// Every export shows its progress (sheet k of n) and can be cancelled; a failure is reported and
// leaves no file of its own; only a file that was written is offered for opening.
// The image exports and printing run the pre-flight check first and stop when the user goes back.
#pragma once

#include <QObject>

class TGR32_Bitmap;
class TGR32_ImageEnSaveProp;

namespace velmino {

class TWPreview;
class TWPrint;
class TWPrintProgress;
class TWVelminoMain;
class UserDialogs;

// What an export run came to.
struct ExportOutcome {
  enum Kind { Written, Nothing, Cancelled, Failed } Result = Nothing;
  QString LastFile;  // when Written
  QString Error;     // when Failed
};

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  ExportCommands(TWVelminoMain& Main, UserDialogs& Dialogs);

  void saveAsImage();
  void saveJpegWithQuality();
  void makeWallpaper();
  void showLayoutPreview();
  void showPrintWindow();

  // Writes every sheet with the JPEG settings, the format following the extension: sheet 0 to
  // FirstName, sheet k beside it as <name>_<k - 1>.<ext>.
  ExportOutcome exportSheets(const QString& FirstName, const TGR32_ImageEnSaveProp& Jpeg, const QString& Caption);
  TWPrintProgress& progress() const { return *FProgress; }
  TWPreview* preview() const { return FPreview; }
  TWPrint* printWindow() const { return FPrint; }

 private:
  // Sheet Sheet at release resolution as a 24-bit picture; false with a reason in Error.
  bool renderSheet(int Sheet, TGR32_Bitmap& Bitmap, QString& Error);
  // Sheet 0 under a progress window with Caption; false when it failed (reported) or there is none.
  bool renderFirstSheet(const QString& Caption, TGR32_Bitmap& Bitmap);
  // Reports a failure, or offers to open what was written.
  void conclude(const ExportOutcome& Outcome);
  void reportFailure(const QString& Error);

  TWVelminoMain& FMain;
  UserDialogs& FDialogs;
  TWPrintProgress* FProgress;
  TWPreview* FPreview = nullptr;  // made when first asked for, then kept
  TWPrint* FPrint = nullptr;
};

// Registers the export and print commands with the window.
void installExportCommands(TWVelminoMain& Main, UserDialogs& Dialogs);

// The message of a failed export: "Изображение не может быть сохранено" and the reason.
QString imageNotSavedText(const QString& Reason);
// TWRequestOpen about File, just saved: opens it, or shows it in its folder, as the user chooses.
void offerToOpen(UserDialogs& Dialogs, QWidget* Parent, const QString& File);

}  // namespace velmino
