/*
 * Builds the window that fills the saved card from each row of a CSV table and writes the results.
 * loadTable reads the table and fills the name-column list and the row range. showRow draws one
 * row through mergePreview. start hands the options from options() and personalCardOptions to
 * renderMerge on a pool thread. Its progress comes back through queued step calls, and finish
 * shows its result. A shared atomic flag carries cancellation to the worker, and updateState locks
 * the inputs while a run is going.
 */
#include "app/export/personal_cards.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "app/main_window/main_window.h"
#include "dialogs/common/dialog_layout.h"
#include "dialogs/common/user_dialogs.h"
#include "model/project.h"

namespace velmino {

namespace {

const QString kCaption = QStringLiteral("Персональные открытки");
const QString kAttention = QStringLiteral("Внимание");
// Each card's files are named after this, then the row's name or number.
const QString kCardName = QStringLiteral("Открытка");
// The single PDF layout is written under this name, as Открытки.pdf in the chosen folder.
const QString kLayoutName = QStringLiteral("Открытки");
// The paper of the print layout: A4 in millimetres.
const QString kLayoutPaper = QStringLiteral("210x297");
// Preview height in logical pixels. The picture label is at least 3:2, that is 330 x 220.
constexpr int kPreviewHeight = 220;
constexpr int kMinimumWidth = 560;

QString problemText(const MergeProblem& Problem) {
  switch (Problem.What) {
    case MergeProblem::MissingPhoto: return QStringLiteral("нет фотографии %1").arg(Problem.Subject);
    case MergeProblem::UnreadablePhoto: return QStringLiteral("фотография %1 не может быть прочитана").arg(Problem.Subject);
    case MergeProblem::NoPictureLayer: return QStringLiteral("в открытке нет слоя для фотографии");
    case MergeProblem::TextTooLarge:
      return QStringLiteral("текст %1 не помещается в свой слой (его пришлось бы уменьшить до %2 %)")
          .arg(Problem.Subject)
          .arg(Problem.Percent);
  }
  // Reached only for a value outside the enum's cases; the line then carries no description.
  return {};
}

QString rowLine(int Row, const MergeProblem& Problem) {
  // Row is the 1-based number the user sees, as in "Строка 3: нет фотографии ...".
  return QStringLiteral("Строка %1: %2").arg(Row).arg(problemText(Problem));
}

QString russianSummary(const MergeResult& Result) {
  // A run error replaces the whole summary.
  if (!Result.Error.isEmpty()) return QStringLiteral("Ошибка: ") + Result.Error;
  QString Line = QStringLiteral("%1: открыток %2 из %3")
                     .arg(Result.Cancelled ? QStringLiteral("Остановлено") : QStringLiteral("Готово"))
                     .arg(Result.Rendered)
                     .arg(Result.Rows);
  if (Result.Skipped.empty()) return Line;
  QStringList Numbers;
  for (const MergeSkippedRow& Row : Result.Skipped) Numbers << QString::number(Row.Row);
  // For example, 8 of 10 cards with rows 4 and 7 skipped gives "Готово: открыток 8 из 10;
  // пропущены строки: 4, 7".
  return Line + QStringLiteral("; пропущены строки: ") + Numbers.join(QStringLiteral(", "));
}

QPushButton* chooseButton(QWidget* Parent) { return new QPushButton(QStringLiteral("Выбрать..."), Parent); }

}  // namespace

const std::vector<PersonalCardFormat>& personalCardFormats() {
  // The list is built once, on the first call. Its order is the order of the format combo box, so
  // an index into one is an index into the other. Only the PDF entry sets Layout.
  static const std::vector<PersonalCardFormat> Formats{
      {QStringLiteral("JPEG (.jpg)"), QStringLiteral(".jpg")},
      {QStringLiteral("PNG (.png)"), QStringLiteral(".png")},
      {QStringLiteral("TIFF (.tif)"), QStringLiteral(".tif")},
      {QStringLiteral("PDF для печати, все открытки на листах A4"), QStringLiteral(".pdf"), true},
  };
  return Formats;
}

RenderOptions personalCardOptions(const QString& Card, const QString& DataFolder, const QString& Table,
                                  const QString& NameColumn, const QString& Folder, int Format) {
  // at() throws std::out_of_range for an index outside the four entries.
  const PersonalCardFormat& Chosen = personalCardFormats().at(std::size_t(Format));
  RenderOptions Options;
  Options.Project = Card;
  Options.DataFolder = DataFolder;
  Options.Merge = Table;
  Options.NameColumn = NameColumn;
  // Format 0 in folder F gives F/Открытка.jpg; format 3 gives F/Открытки.pdf and also sets the
  // paper.
  Options.Output = QDir(Folder).filePath((Chosen.Layout ? kLayoutName : kCardName) + Chosen.Extension);
  if (Chosen.Layout) Options.Paper = kLayoutPaper;
  return Options;
}

TWPersonalCards::TWPersonalCards(const QString& Card, const QString& DataFolder, UserDialogs& Dialogs, QWidget* Parent)
    : QDialog(Parent), FCard(Card), FDataFolder(DataFolder), FDialogs(Dialogs) {
  setWindowTitle(kCaption);
  setMinimumWidth(kMinimumWidth);
  FTablePath = new QLineEdit(this);
  FTablePath->setReadOnly(true);
  FNameColumn = new QComboBox(this);
  // The output folder starts as the card's own folder.
  FFolder = new QLineEdit(QFileInfo(Card).absolutePath(), this);
  FFormat = new QComboBox(this);
  for (const PersonalCardFormat& Each : personalCardFormats()) FFormat->addItem(Each.Caption);
  FRow = new QSpinBox(this);
  FSide = new QComboBox(this);
  // The side index, 0 for outside and 1 for inside, goes to mergePreview unchanged.
  FSide->addItems({QStringLiteral("Внешняя сторона"), QStringLiteral("Внутренняя сторона")});
  FPicture = new QLabel(this);
  FPicture->setAlignment(Qt::AlignCenter);
  FPicture->setMinimumSize(kPreviewHeight * 3 / 2, kPreviewHeight);
  FPicture->setFrameShape(QFrame::StyledPanel);
  FProblems = new QListWidget(this);
  FProblems->setWordWrap(true);
  FProgress = new QProgressBar(this);
  FSummary = new QLabel(this);
  FSummary->setWordWrap(true);
  FStart = new QPushButton(QStringLiteral("Создать"), this);
  FStop = new QPushButton(QStringLiteral("Остановить"), this);
  auto* Close = new QPushButton(QStringLiteral("Закрыть"), this);
  QPushButton* TableButton = chooseButton(this);
  QPushButton* FolderButton = chooseButton(this);

  auto* Form = new QGridLayout;
  Form->addWidget(new QLabel(QStringLiteral("Таблица (CSV):"), this), 0, 0);
  Form->addWidget(FTablePath, 0, 1);
  Form->addWidget(TableButton, 0, 2);
  Form->addWidget(new QLabel(QStringLiteral("Имена файлов:"), this), 1, 0);
  Form->addWidget(FNameColumn, 1, 1, 1, 2);
  Form->addWidget(new QLabel(QStringLiteral("Папка:"), this), 2, 0);
  Form->addWidget(FFolder, 2, 1);
  Form->addWidget(FolderButton, 2, 2);
  Form->addWidget(new QLabel(QStringLiteral("Формат:"), this), 3, 0);
  Form->addWidget(FFormat, 3, 1, 1, 2);
  auto* RowLine = new QHBoxLayout;
  RowLine->addWidget(new QLabel(QStringLiteral("Просмотр строки:"), this));
  RowLine->addWidget(FRow);
  RowLine->addWidget(FSide);
  RowLine->addStretch();
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(FStart);
  Buttons->addWidget(FStop);
  Buttons->addWidget(Close);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Form);
  Layout->addLayout(RowLine);
  Layout->addWidget(FPicture, 1);
  Layout->addWidget(new QLabel(QStringLiteral("Строки, которые не станут открытками:"), this));
  Layout->addWidget(FProblems);
  Layout->addWidget(FProgress);
  Layout->addWidget(FSummary);
  Layout->addLayout(Buttons);

  connect(TableButton, &QPushButton::clicked, this, &TWPersonalCards::chooseTable);
  connect(FolderButton, &QPushButton::clicked, this, &TWPersonalCards::chooseFolder);
  connect(FRow, &QSpinBox::valueChanged, this, &TWPersonalCards::showRow);
  // Changing the side redraws the row being shown.
  connect(FSide, &QComboBox::currentIndexChanged, this, [this] { showRow(FRow->value()); });
  connect(FStart, &QPushButton::clicked, this, &TWPersonalCards::start);
  connect(FStop, &QPushButton::clicked, this, &TWPersonalCards::cancel);
  connect(Close, &QPushButton::clicked, this, &QDialog::reject);
  connect(&FWatcher, &QFutureWatcher<MergeResult>::finished, this, &TWPersonalCards::finish);
  // With no table loaded yet, every input and Создать start disabled.
  updateState();
}

TWPersonalCards::~TWPersonalCards() {
  cancel();
  // The wait matters because the worker's Step callback holds this, so the worker must not outlive
  // the window.
  FWatcher.waitForFinished();
}

bool TWPersonalCards::loadTable(const QString& File) {
  MergeTable Table;
  QString Error;
  // The current options are used with the new file and no name column, so a column chosen for the
  // old table plays no part in reading the new one.
  RenderOptions Options = options();
  Options.Merge = File;
  Options.NameColumn.clear();
  // On failure nothing below runs, so the previous table, path and lists stay as they were.
  if (!loadMergeTable(Options, Table, Error)) {
    FDialogs.message(this, kAttention, QStringLiteral("Таблица не может быть прочитана\n") + Error);
    return false;
  }
  FTableFile = File;
  FTable = std::move(Table);
  FTablePath->setText(File);
  FNameColumn->clear();
  // Entry 0 means naming by row number; options() maps it to an empty column.
  FNameColumn->addItem(QStringLiteral("Номер строки"));
  FNameColumn->addItems(FTable.Table.Header);
  FProblems->clear();
  FSummary->clear();
  // The blocker keeps setRange and setValue from calling showRow along the way; the row is shown
  // once, explicitly, below.
  const QSignalBlocker Quiet(FRow);
  FRow->setRange(1, int(FTable.Table.Rows.size()));
  FRow->setValue(1);
  showRow(1);
  updateState();
  return true;
}

void TWPersonalCards::setFolder(const QString& Folder) { FFolder->setText(Folder); }

void TWPersonalCards::showRow(int Row) {
  // No preview is drawn before a table is loaded or while a run is going.
  if (FTableFile.isEmpty() || running()) return;
  MergeProblems Problems;
  QString Error;
  // Drawn at the screen's pixel density, so that a scaled desktop shows it sharp.
  const qreal Density = devicePixelRatioF();
  // The height is in device pixels. At a ratio of 1.5 the image is 330 pixels high and, marked
  // with that ratio, shows 220 logical pixels high. Row is 1-based here but 0-based for
  // mergePreview.
  FPreview = mergePreview(options(), FTable, Row - 1, FSide->currentIndex(), int(kPreviewHeight * Density), Problems, Error);
  QPixmap Picture = QPixmap::fromImage(FPreview);
  Picture.setDevicePixelRatio(Density);
  FPicture->setPixmap(Picture);
  // A null image leaves the label empty, so the reason is written in its place.
  if (FPreview.isNull()) FPicture->setText(Error);
  setProblems(Row, Problems);
}

void TWPersonalCards::setProblems(int Row, const MergeProblems& Problems) {
  FProblems->clear();
  for (const MergeProblem& Problem : Problems) FProblems->addItem(rowLine(Row, Problem));
}

QStringList TWPersonalCards::problems() const {
  QStringList Lines;
  for (int I = 0; I < FProblems->count(); ++I) Lines << FProblems->item(I)->text();
  return Lines;
}

RenderOptions TWPersonalCards::options() const {
  const QString Column = FNameColumn->currentIndex() > 0 ? FNameColumn->currentText() : QString();
  // The options are read from the widgets at each call. start copies them into the worker, so
  // later edits do not reach a running job.
  return personalCardOptions(FCard, FDataFolder, FTableFile, Column, FFolder->text(), FFormat->currentIndex());
}

void TWPersonalCards::start() {
  if (FTableFile.isEmpty() || running()) return;
  // An empty folder is refused too, with the same message.
  if (FFolder->text().isEmpty() || !QDir().mkpath(FFolder->text())) {
    FDialogs.message(this, kAttention, QStringLiteral("Папка не может быть создана\n") + FFolder->text());
    return;
  }
  // Each run gets a new flag, so a cancel from the previous run does not carry over.
  FCancel = std::make_shared<std::atomic_bool>(false);
  FProblems->clear();
  FSummary->clear();
  // A range of 0..0 shows a busy bar until the first step reports a total.
  FProgress->setRange(0, 0);
  MergeControl Control;
  Control.Cancel = FCancel.get();
  // Delivered on the window's thread; the window awaits the run before it goes.
  Control.Step = [this](int Done, int Total) {
    QMetaObject::invokeMethod(this, [this, Done, Total] { step(Done, Total); }, Qt::QueuedConnection);
  };
  // The worker captures a copy of FCancel, which keeps alive the flag that Control.Cancel points
  // into for as long as the job runs.
  FWatcher.setFuture(QtConcurrent::run([Options = options(), Control, Cancel = FCancel] { return renderMerge(Options, Control); }));
  updateState();
}

void TWPersonalCards::cancel() {
  // This only raises the flag; the worker notices it, and finish runs when the job returns. Before
  // any run it does nothing.
  if (FCancel) FCancel->store(true);
}

void TWPersonalCards::step(int Done, int Total) {
  FProgress->setRange(0, Total);
  FProgress->setValue(Done);
}

void TWPersonalCards::finish() {
  // Called through FWatcher's finished signal, on the window's thread.
  FResult = FWatcher.result();
  FProblems->clear();
  for (const MergeSkippedRow& Row : FResult.Skipped) {
    // Each skipped row lists its problems under that row's number.
    for (const MergeProblem& Problem : Row.Problems) FProblems->addItem(rowLine(Row.Row, Problem));
  }
  FSummary->setText(russianSummary(FResult));
  FProgress->setRange(0, 1);
  // The bar is full when the result is Ok and empty otherwise.
  FProgress->setValue(FResult.Ok ? 1 : 0);
  updateState();
  Q_EMIT runFinished();
}

void TWPersonalCards::chooseTable() {
  const QString File = FDialogs.openTableFile(this);
  // An empty name means the dialog was cancelled, and a table that fails to load leaves the old
  // one in place.
  if (!File.isEmpty()) loadTable(File);
}

void TWPersonalCards::chooseFolder() {
  const QString Folder = FDialogs.chooseFolder(this, FFolder->text());
  if (!Folder.isEmpty()) setFolder(Folder);
}

void TWPersonalCards::updateState() {
  const bool Running = running();
  const bool HasTable = !FTableFile.isEmpty();
  for (QWidget* Input : std::initializer_list<QWidget*>{FNameColumn, FFolder, FFormat, FRow, FSide}) {
    // The inputs accept changes only with a table loaded and no run going; the two choose buttons
    // are not in this list.
    Input->setEnabled(HasTable && !Running);
  }
  FStart->setEnabled(HasTable && !Running);
  FStop->setEnabled(Running);
}

void showPersonalCards(TWVelminoMain& Main, UserDialogs& Dialogs) {
  // If the save does not happen, the window does not open, since it works from the saved file.
  if (!Main.DoSaveProject(sdtProject)) return;
  TGR32_CoreProject& Project = Main.Project();
  // The window reads the card from its saved path and the data folder from the project's
  // properties.
  TWPersonalCards Window(Project.Path(), Project.LoadProperty().DataFolder, Dialogs, &Main);
  centerOnOwner(Window);
  // The window is modal; on return it is destroyed, which cancels and awaits any run still going.
  Window.exec();
}

}  // namespace velmino
