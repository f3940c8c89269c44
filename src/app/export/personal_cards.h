// "Персональные открытки": the saved card filled from each row of a CSV table and written as one
// card per row (JPEG, PNG or TIFF) or as one print layout (PDF). The window chooses the table, the
// column that names the files, the folder and the format, previews any row, lists the rows that
// cannot make a good card, and runs the cards on a worker thread with a progress bar and cancel.
// The work itself is velmino-render's merge job (tools/render/merge_job.h).
#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <QImage>
#include <atomic>
#include <memory>

#include "merge_job.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace velmino {

class TWVelminoMain;
class UserDialogs;

// The formats the window offers: the extension of the files, and whether all rows go into one layout.
struct PersonalCardFormat {
  QString Caption;
  QString Extension;
  bool Layout = false;
};
const std::vector<PersonalCardFormat>& personalCardFormats();

// The options of a run from the window's choices: the card, the table, the name column ("" for the
// row number), the folder and the format (an index of personalCardFormats()).
RenderOptions personalCardOptions(const QString& Card, const QString& DataFolder, const QString& Table,
                                  const QString& NameColumn, const QString& Folder, int Format);

class TWPersonalCards : public QDialog {
  Q_OBJECT

 public:
  TWPersonalCards(const QString& Card, const QString& DataFolder, UserDialogs& Dialogs, QWidget* Parent = nullptr);
  // A run still going is cancelled and awaited: it leaves no half-written file.
  ~TWPersonalCards() override;

  // Reads the table; a table that cannot be read is reported and the window keeps the one it had.
  bool loadTable(const QString& File);
  void setFolder(const QString& Folder);
  // Draws the chosen side of the card filled with row Row (from 1) and lists its problems.
  void showRow(int Row);
  void start();
  void cancel();
  bool running() const { return FWatcher.isRunning(); }

  const QImage& preview() const { return FPreview; }
  QStringList problems() const;
  const MergeResult& lastResult() const { return FResult; }
  QComboBox* nameColumn() const { return FNameColumn; }
  QComboBox* format() const { return FFormat; }
  QSpinBox* row() const { return FRow; }
  QComboBox* side() const { return FSide; }
  QProgressBar* progress() const { return FProgress; }

 Q_SIGNALS:
  void runFinished();

 private:
  void chooseTable();
  void chooseFolder();
  RenderOptions options() const;
  void step(int Done, int Total);
  void finish();
  void setProblems(int Row, const MergeProblems& Problems);
  void updateState();

  const QString FCard, FDataFolder;
  UserDialogs& FDialogs;
  QString FTableFile;
  MergeTable FTable;
  QImage FPreview;
  MergeResult FResult;
  std::shared_ptr<std::atomic_bool> FCancel;
  QFutureWatcher<MergeResult> FWatcher;

  QLineEdit* FTablePath;
  QComboBox* FNameColumn;
  QLineEdit* FFolder;
  QComboBox* FFormat;
  QSpinBox* FRow;
  QComboBox* FSide;
  QLabel* FPicture;
  QListWidget* FProblems;
  QProgressBar* FProgress;
  QLabel* FSummary;
  QPushButton* FStart;
  QPushButton* FStop;
};

// "Файл" -> "Персональные открытки...": saves the card first (a card never saved is saved under a
// name the user gives), then opens the window on it.
void showPersonalCards(TWVelminoMain& Main, UserDialogs& Dialogs);

}  // namespace velmino
