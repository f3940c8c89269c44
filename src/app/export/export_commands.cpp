/*
 * Runs the main window's picture exports, wallpaper, layout preview and print commands from one
 * ExportCommands object owned by the main window. An image export goes from a command handler
 * through preflightAllowsOutput and a file dialog to exportSheets. exportSheets renders each sheet
 * with renderSheet under the shared progress window and stages its file. conclude then either
 * reports the error or offers to open the last file written. The preview and print windows are
 * created on first use and kept for later calls.
 */
#include "app/export/export_commands.h"
#include "app/export/personal_cards.h"

#include <QDir>
#include <QUrl>

#include "app/export/layout_preview.h"
#include "app/main_window/main_window.h"
#include "app/printing/print_progress.h"
#include "app/printing/preflight_commands.h"
#include "app/printing/print_window.h"
#include "dialogs/common/user_dialogs.h"
#include "imaging/bitmap.h"
#include "library/folder_manager.h"
#include "model/project.h"
#include "model/sheets.h"
#include "model/staged_files.h"
#include "storage/object.h"

namespace velmino {

namespace {

// Title of the warning boxes these commands show.
const QString kAttention = QStringLiteral("Внимание");

// Every pixel opaque: the sheet is written with 24 bits.
void dropAlpha(TBitmap32& Bitmap) {
  TColor32* Pixel = Bitmap.Bits();
  // The pixel count is multiplied in 64 bits: a 50000 x 50000 sheet has 2.5e9 pixels, which is
  // past the int range. OR-ing 0xFF000000 sets the top byte of each TColor32 and leaves the colour
  // bytes unchanged.
  for (qint64 I = 0, N = qint64(Bitmap.Width()) * Bitmap.Height(); I < N; ++I) Pixel[I] |= 0xFF000000u;
}

// Sheet is counted from 0 but shown from 1, so sheetProgressText(0, 3) gives "Лист 1 из 3".
QString sheetProgressText(int Sheet, int Count) { return QStringLiteral("Лист %1 из %2").arg(Sheet + 1).arg(Count); }

}  // namespace

QString imageNotSavedText(const QString& Reason) {
  const QString Text = QStringLiteral("Изображение не может быть сохранено");
  // With no reason the message is only the heading; otherwise the reason follows on its own line.
  return Reason.isEmpty() ? Text : Text + QStringLiteral("\n") + Reason;
}

void offerToOpen(UserDialogs& Dialogs, QWidget* Parent, const QString& File) {
  // None, the user's refusal, ends with no action, and the file stays where it was written.
  switch (Dialogs.askOpenSaved(Parent)) {
    case OpenSavedAnswer::OpenFile: Dialogs.openUrl(QUrl::fromLocalFile(File)); break;
    case OpenSavedAnswer::OpenFolder: Dialogs.showInFolder(File); break;
    case OpenSavedAnswer::None: break;
  }
}

ExportCommands::ExportCommands(TWVelminoMain& Main, UserDialogs& Dialogs)
    : QObject(&Main), FMain(Main), FDialogs(Dialogs), FProgress(new TWPrintProgress(&Main)) {
  setObjectName(QStringLiteral("ExportCommands"));
}

bool ExportCommands::renderSheet(int Sheet, TGR32_Bitmap& Bitmap, QString& Error) {
  try {
    // The bitmap is resized to the project's sheet size before drawing. The white clear gives a
    // white background to any area the sheet leaves untouched.
    const QSize Size = SheetSize(FMain.Project(), Sheet, 0);
    Bitmap.SetSize(Size.width(), Size.height());
    Bitmap.Clear(clWhite32);
    // On a DrawSheet failure, Error holds DrawSheet's reason and dropAlpha is skipped.
    if (!DrawSheet(FMain.Project(), pmPrint, Bitmap.BoundsRect(), Bitmap, 0, Sheet, &Error)) return false;
    dropAlpha(Bitmap);
    return true;
  } catch (...) {
    Error = QString::fromStdString(currentFailureReason());
    return false;
  }
}

ExportOutcome ExportCommands::exportSheets(const QString& FirstName, const TGR32_ImageEnSaveProp& Jpeg,
                                           const QString& Caption) {
  ExportOutcome Outcome;
  const int Count = SheetCount(FMain.Project());
  // With no sheets, Result stays Nothing, so no progress window appears and conclude shows no
  // dialog.
  if (Count == 0) return Outcome;
  // Files are only staged during the loop. Commit runs after every sheet has succeeded; a cancel
  // or a failure returns without it.
  TStagedFiles Files;
  FProgress->Execute(Caption, sheetProgressText(0, Count));
  // The Failed test in the condition ends the loop at the first sheet that could not be rendered
  // or written.
  for (int Sheet = 0; Sheet < Count && Outcome.Result != ExportOutcome::Failed; ++Sheet) {
    FProgress->SetText(sheetProgressText(Sheet, Count));
    FProgress->SetPosition(Sheet, Count);
    // Stop is checked before each sheet is rendered. This path finishes the progress window itself
    // because it returns early.
    if (FProgress->Stopped()) {
      FProgress->Finish();
      Outcome.Result = ExportOutcome::Cancelled;
      return Outcome;
    }
    TGR32_Bitmap Bitmap;
    // As the header describes, sheet 0 goes to FirstName and later sheets go beside it: card.jpg
    // with three sheets gives card.jpg, card_0.jpg and card_1.jpg.
    const QString File = SheetFileName(FirstName, Sheet);
    if (!renderSheet(Sheet, Bitmap, Outcome.Error)) {
      Outcome.Result = ExportOutcome::Failed;
    } else if (!Bitmap.SaveImageEn(Files.Stage(File), &Jpeg)) {
      Outcome.Result = ExportOutcome::Failed;
      Outcome.Error = QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(File));
    }
  }
  if (Outcome.Result != ExportOutcome::Failed) {
    Outcome.Result = Files.Commit(Outcome.Error) ? ExportOutcome::Written : ExportOutcome::Failed;
    // With no failure every sheet was staged, so the list holds Count names and last() has an
    // element.
    Outcome.LastFile = Files.Files().last();
  }
  FProgress->Finish();
  return Outcome;
}

void ExportCommands::reportFailure(const QString& Error) {
  FDialogs.message(&FMain, kAttention, imageNotSavedText(Error));
}

void ExportCommands::conclude(const ExportOutcome& Outcome) {
  // Cancelled and Nothing pass both tests, so the user sees no message.
  if (Outcome.Result == ExportOutcome::Failed) reportFailure(Outcome.Error);
  if (Outcome.Result == ExportOutcome::Written) offerToOpen(FDialogs, &FMain, Outcome.LastFile);
}

void ExportCommands::saveAsImage() {
  if (!preflightAllowsOutput(FMain, FDialogs)) return;
  const QString File = FDialogs.saveImageFile(&FMain);
  // An empty name means the save dialog was cancelled.
  if (File.isEmpty()) return;
  TGR32_ImageEnSaveProp Jpeg;
  // Only a lower-case JPEG extension asks for the settings; any other spelling takes the defaults.
  const QString Suffix = QFileInfo(File).suffix();
  // Declining the JPEG settings abandons the export before anything is rendered.
  if ((Suffix == QLatin1String("jpg") || Suffix == QLatin1String("jpeg")) && !FDialogs.askJpegSettings(&FMain, Jpeg)) return;
  conclude(exportSheets(File, Jpeg, QStringLiteral("Формирование изображения")));
}

bool ExportCommands::renderFirstSheet(const QString& Caption, TGR32_Bitmap& Bitmap) {
  // With no sheets this returns false with no message and no progress window.
  if (SheetCount(FMain.Project()) == 0) return false;
  FProgress->Execute(Caption, sheetProgressText(0, 1));
  QString Error;
  const bool Rendered = renderSheet(0, Bitmap, Error);
  FProgress->Finish();
  if (!Rendered) reportFailure(Error);
  return Rendered;
}

void ExportCommands::saveJpegWithQuality() {
  if (!preflightAllowsOutput(FMain, FDialogs)) return;
  TGR32_Bitmap Sheet;
  // Sheet 0 is rendered first so the quality dialog can show it; exportSheets later renders it
  // again along with every other sheet.
  if (!renderFirstSheet(QStringLiteral("Формирование изображения"), Sheet)) return;
  TGR32_ImageEnSaveProp Jpeg;
  QString File;
  // The dialog fills in both the JPEG settings and the target file; a refusal or an empty name
  // ends the command here.
  if (!FDialogs.jpegQuality(&FMain, Sheet.ImageView(), Jpeg, File) || File.isEmpty()) return;
  conclude(exportSheets(File, Jpeg, QStringLiteral("Сохранение страниц")));
}

void ExportCommands::makeWallpaper() {
  TGR32_Bitmap Sheet;
  // Unlike the image exports, this command runs no preflight check and uses only sheet 0.
  if (!renderFirstSheet(QStringLiteral("Сохранение изображения"), Sheet)) return;
  const QString Folder = FMain.Folders().GetDefaultFolder(QStringLiteral("Wallpaper"));
  const QString File = Folder + QStringLiteral("Wallpaper.bmp");
  // mkpath is tried first, so the image is not saved when its folder could not be made. Every run
  // writes under the same Wallpaper.bmp name.
  if (!QDir().mkpath(Folder) || !Sheet.SaveImageEn(File)) {
    reportFailure(QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(File)));
  } else if (!FDialogs.setWallpaper(File)) {
    FDialogs.message(&FMain, kAttention, QStringLiteral("Не удалось сделать изображение фоном рабочего стола."));
  }
}

void ExportCommands::showLayoutPreview() {
  // The preview window is made on first use and then reused; ExecuteShow draws the sheets anew on
  // each call.
  if (!FPreview) FPreview = new TWPreview(&FMain);
  QString Error;
  // A failed sheet is reported, but by then the window is already shown with the sheets that did
  // draw.
  if (!FPreview->ExecuteShow(FMain.Project(), &Error)) FDialogs.message(&FMain, kAttention, Error);
}

void ExportCommands::showPrintWindow() {
  if (!preflightAllowsOutput(FMain, FDialogs)) return;
  // The print window is also made only once, while the preflight check runs on every call before
  // it is shown.
  if (!FPrint) FPrint = new TWPrint(FMain, FDialogs);
  FPrint->ExecuteShow();
}

void installExportCommands(TWVelminoMain& Main, UserDialogs& Dialogs) {
  // Commands is parented to Main, so the raw pointer in each handler lives as long as the main
  // window.
  auto* Commands = new ExportCommands(Main, Dialogs);
  Main.setCommandHandler(Command::SaveAsImage, [Commands] { Commands->saveAsImage(); });
  Main.setCommandHandler(Command::SaveJpeg, [Commands] { Commands->saveJpegWithQuality(); });
  Main.setCommandHandler(Command::Wallpaper, [Commands] { Commands->makeWallpaper(); });
  Main.setCommandHandler(Command::LayoutPreview, [Commands] { Commands->showLayoutPreview(); });
  Main.setCommandHandler(Command::Print, [Commands] { Commands->showPrintWindow(); });
  // These two handlers capture Main and Dialogs by reference, so Dialogs must outlive the main
  // window's handlers.
  Main.setCommandHandler(Command::PersonalCards, [&Main, &Dialogs] { showPersonalCards(Main, Dialogs); });
  Main.setCommandHandler(Command::PreflightCheck, [&Main, &Dialogs] { showPreflightCheck(Main, Dialogs); });
}

}  // namespace velmino
