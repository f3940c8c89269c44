// TWPrint, "Печать": lays the card's sheets out on paper (as many copies per paper page as fit,
// margins, gap, bleed, crop marks), previews the paper pages, prints them through the system's
// printers, the two sides as two jobs with a pause for turning the paper over, or saves the same
// layout as PDF, multi-page TIFF or numbered PNG or JPEG files. Its settings last for the run of the
// program and are stored nowhere.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <array>
#include <memory>
#include <vector>

#include "model/print_layout.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;
class TManagerPreset;

namespace velmino {

class PreviewPane;
class TWPrintProgress;
class TWVelminoMain;
class UserDialogs;

// What a print or save run came to.
enum class PrintOutcome { Done, Cancelled, Failed };

class TWPrint : public QDialog {
  Q_OBJECT

 public:
  TWPrint(TWVelminoMain& Main, UserDialogs& Dialogs);
  ~TWPrint() override;

  // Loads the paper formats ("PrintPreset.son") and selects the first.
  void ExecuteInit();
  // Prepares the window and shows it modally.
  void ExecuteShow();
  // Everything ExecuteShow does before it waits: the printer list anew, the current printer and its
  // settings, the preview requested.
  void prepare();

  // The layout the controls describe, at the chosen resolution (PreviewScale below 1 lowers it).
  PrintLayoutSettings settings(double PreviewScale = 1) const;
  // The layout in preview mode now (what the preview timer runs).
  void updatePreview();
  void showPage(int Index);
  int pageCount() const { return int(FPages.size()); }
  int shownPage() const { return FShown; }
  const std::vector<QImage>& pages() const { return FPages; }

  // "Печать" and the entries of "Сохранить макет как...". Both close the window.
  PrintOutcome printCard();
  PrintOutcome saveLayout(TLayoutFileType Type, int JpegQuality = 100);

  // The controls, for the program's tests.
  QComboBox* printerBox() const { return FPrinters; }
  QComboBox* paperBox() const { return FPapers; }
  QComboBox* resolutionBox() const { return FResolution; }
  QComboBox* orientationBox() const { return FOrientation; }
  QComboBox* marksBox() const { return FMarks; }
  const std::array<QSpinBox*, 4>& marginFields() const { return FMargins; }
  QSpinBox* copiesField() const { return FCopies; }
  QSpinBox* gapField() const { return FGap; }
  QDoubleSpinBox* bleedField() const { return FBleed; }
  QPushButton* printButton() const { return FPrint; }
  QLabel* warningStrip() const { return FWarning; }
  QWidget* waitPanel() const;
  TWPrintProgress& progress() const { return *FProgress; }

 private:
  QWidget* buildSettings();
  QWidget* buildPreview();
  QWidget* buildButtons();
  // The printer's settings: orientation, paper, and its unprintable margins as the lowest margins.
  void applyPrinterSettings();
  // Shows the waiting panel and restarts the preview timer.
  void requestPreview();
  // One layout run into Sink; shows or hides the warning strip.
  PrintLayoutResult runLayout(TPrintMode Mode, const PrintLayoutSettings& Layout, TPaperSink& Sink);
  void reportFailure(const QString& Text, const QString& Reason);

  TWVelminoMain& FMain;
  UserDialogs& FDialogs;
  std::unique_ptr<TManagerPreset> FPresets;
  QPrinter FPrinter;
  std::vector<QImage> FPages;
  int FShown = 0;

  QComboBox* FPrinters = nullptr;
  QComboBox* FPapers = nullptr;
  QComboBox* FResolution = nullptr;
  QComboBox* FOrientation = nullptr;
  std::array<QSpinBox*, 4> FMargins{};
  QSpinBox* FCopies = nullptr;
  QComboBox* FMarks = nullptr;
  QSpinBox* FGap = nullptr;
  QDoubleSpinBox* FBleed = nullptr;
  QLabel* FWarning = nullptr;
  PreviewPane* FPreview = nullptr;
  QSpinBox* FPageNumber = nullptr;
  QLabel* FPageCount = nullptr;
  QToolButton* FBack = nullptr;
  QToolButton* FNext = nullptr;
  QPushButton* FPrint = nullptr;
  QTimer* FTimer = nullptr;
  TWPrintProgress* FProgress = nullptr;
};

}  // namespace velmino
