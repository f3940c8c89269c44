/*
 * Builds the "Печать" window: a settings column, buttons and a preview pane of paper pages. Any
 * setting change calls requestPreview, which shows the waiting panel and restarts a single-shot
 * timer. When the timer fires, updatePreview runs the layout in preview mode at a lowered
 * resolution into KeptPages, filling FPages, and showPage puts one of those pages on show and
 * tracks it in FShown. printCard and saveLayout run the same layout at the full settings into a
 * printer or file sink wrapped in ProgressSink, report any failure and then close the window.
 * Changing the printer or orientation first goes through applyPrinterSettings, which resets the
 * margin fields to that printer's minimums.
 */
#include "app/printing/print_window.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "app/export/export_commands.h"
#include "app/main_window/main_window.h"
#include "app/printing/print_progress.h"
#include "app/printing/printer_sink.h"
#include "dialogs/common/user_dialogs.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "library/print_paper.h"
#include "model/project.h"

namespace velmino {

namespace {

const int kResolutions[] = {72, 96, 300, 600, 1200};
constexpr int kDefaultResolution = 2;  // 300 dpi
// Each change restarts the timer, so changes less than this far apart produce a single preview
// run.
constexpr int kPreviewDelayMs = 1500;
constexpr int kPushMs = 200;
const QString kAttention = QStringLiteral("Внимание");

// One entry of "Сохранить макет как...": its caption, the file type and the JPEG quality handed to
// saveLayout; entries that are not JPEG carry 100.
struct LayoutMenuEntry {
  const char* Caption;
  TLayoutFileType Type;
  int Quality;
};

const LayoutMenuEntry kLayoutMenu[] = {
    {"Файл в формате PDF", TLayoutFileType::Pdf, 100},          {"Файл в формате TIFF", TLayoutFileType::Tiff, 100},
    {"Файлы PNG", TLayoutFileType::Png, 100},                   {"Файлы JPEG (качество 100%)", TLayoutFileType::Jpeg, 100},
    {"Файлы JPEG (качество 90%)", TLayoutFileType::Jpeg, 90},   {"Файлы JPEG (качество 80%)", TLayoutFileType::Jpeg, 80},
    {"Файлы JPEG (качество 65%)", TLayoutFileType::Jpeg, 65},
};

// A printer's unprintable margin as the lowest margin field value: millimetres plus a half,
// rounded to the nearest whole number, ties to even.
int lowestMargin(double Millimetres) { return int(std::nearbyint(Millimetres + 0.5)); }

// The range is set before the value, so a Value outside 0..Maximum is clamped into it.
QSpinBox* millimetres(QWidget* Parent, int Maximum, int Value) {
  auto* Field = new QSpinBox(Parent);
  Field->setRange(0, Maximum);
  Field->setValue(Value);
  Field->setSuffix(QStringLiteral(" мм"));
  return Field;
}

// Keeps the pages of a preview run.
class KeptPages : public TPaperSink {
 public:
  // Holds a reference to the window's FPages, which must outlive this sink; updatePreview keeps
  // the sink local to one run.
  explicit KeptPages(std::vector<QImage>& Pages) : FPages(Pages) {}
  // Each page is appended as an image; the run is never refused, and Error is left untouched.
  bool AddPage(const TPaperPage& Page, QString&) override {
    FPages.push_back(Page.ToImage());
    return true;
  }

 private:
  std::vector<QImage>& FPages;
};

}  // namespace

// The paper page on show, scaled to fit; a change of page pushes the new page in over the old one,
// from below when going forward and from above when going back.
class PreviewPane : public QWidget {
 public:
  // The wait label is a child laid over the pane and stays hidden until setWaiting(true).
  explicit PreviewPane(QWidget* Parent) : QWidget(Parent), FWait(new QLabel(QStringLiteral("Пожалуйста, подождите..."), this)) {
    setMinimumSize(360, 420);
    FWait->setAlignment(Qt::AlignCenter);
    FWait->setAutoFillBackground(true);
    FWait->setFrameShape(QFrame::Box);
    FWait->hide();
    // The push runs from 0 to 1 over kPushMs; each value repaints the pane, and paintEvent reads
    // the current value.
    FPush.setDuration(kPushMs);
    FPush.setStartValue(0.0);
    FPush.setEndValue(1.0);
    QObject::connect(&FPush, &QVariantAnimation::valueChanged, this, [this] { update(); });
  }

  // Shows Page; Direction 1 pushes it in from below, -1 from above, 0 shows it at once.
  void setPage(const QImage& Page, int Direction) {
    // The old page is kept only for drawing during the push. There is no push for the first page
    // or when Direction is 0. Stopping first makes a new push start from 0 even if one is still
    // running.
    FOld = FPage;
    FPage = Page;
    FDirection = Direction;
    FPush.stop();
    if (Direction != 0 && !FOld.isNull()) FPush.start();
    update();
  }
  void setWaiting(bool Waiting) {
    FWait->setVisible(Waiting);
    FWait->raise();
  }
  QWidget* waitPanel() const { return FWait; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    // The panel keeps a fixed 220×48 size and is centred again on every resize.
    FWait->resize(220, 48);
    FWait->move((width() - FWait->width()) / 2, (height() - FWait->height()) / 2);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool Pushing = FPush.state() == QAbstractAnimation::Running;
    const double Progress = Pushing ? FPush.currentValue().toDouble() : 1.0;
    // Example: height 400, progress 0.25, forward: Shift = 300, so the new page is 300 px down and
    // the old one at -100. Both move up until the new page reaches 0. Going back, the signs flip:
    // -300 and 100, moving down.
    const int Shift = int(height() * (1.0 - Progress)) * FDirection;
    if (Pushing) drawPage(Painter, FOld, Shift - height() * FDirection);
    drawPage(Painter, FPage, Shift);
  }

 private:
  void drawPage(QPainter& Painter, const QImage& Page, int Shift) {
    if (Page.isNull()) return;
    // An 8 px border around the page; the page is scaled to fit with its aspect ratio kept,
    // centred, and moved vertically by Shift.
    const QRect Area = rect().adjusted(8, 8, -8, -8);
    const QSize Fitted = Page.size().scaled(Area.size(), Qt::KeepAspectRatio);
    const QRect Target(QPoint(Area.left() + (Area.width() - Fitted.width()) / 2,
                              Area.top() + (Area.height() - Fitted.height()) / 2 + Shift),
                       Fitted);
    // The shadow is drawn first, 3 px down and right, so the page covers all of it but an edge.
    Painter.fillRect(Target.translated(3, 3), QColor(0, 0, 0, 80));
    Painter.drawImage(Target, Page);
  }

  QImage FPage, FOld;
  int FDirection = 0;
  QVariantAnimation FPush;
  QLabel* FWait;
};

// FProgress is a child of this window, so it is centred over it and blocks it while a run shows.
TWPrint::TWPrint(TWVelminoMain& Main, UserDialogs& Dialogs)
    : QDialog(&Main),
      FMain(Main),
      FDialogs(Dialogs),
      FPresets(std::make_unique<TManagerPreset>(&Main.Folders())),
      FPrinter(QPrinter::HighResolution),
      FTimer(new QTimer(this)),
      FProgress(new TWPrintProgress(this)) {
  setObjectName(QStringLiteral("TWPrint"));
  setWindowTitle(QStringLiteral("Печать"));
  auto* Layout = new QHBoxLayout(this);
  auto* Left = new QVBoxLayout();
  Left->addWidget(buildSettings());
  Left->addStretch();
  Left->addWidget(buildButtons());
  Layout->addLayout(Left);
  Layout->addWidget(buildPreview(), 1);
  FTimer->setSingleShot(true);
  FTimer->setInterval(kPreviewDelayMs);
  connect(FTimer, &QTimer::timeout, this, &TWPrint::updatePreview);
  // Only the paper formats are loaded here; the printer list is filled by prepare.
  ExecuteInit();
}

TWPrint::~TWPrint() = default;

QWidget* TWPrint::buildSettings() {
  auto* Box = new QWidget(this);
  auto* Layout = new QVBoxLayout(Box);
  Layout->setContentsMargins(0, 0, 0, 0);
  auto* Printer = new QFormLayout();
  FPrinters = new QComboBox(Box);
  FPrinters->setMinimumWidth(220);
  Printer->addRow(QStringLiteral("Принтер:"), FPrinters);
  Layout->addLayout(Printer);

  auto* Paper = new QGroupBox(QStringLiteral("Бумага:"), Box);
  auto* PaperForm = new QFormLayout(Paper);
  FPapers = new QComboBox(Paper);
  FResolution = new QComboBox(Paper);
  // Each item carries its dpi as data, which settings reads back.
  for (int Dpi : kResolutions) FResolution->addItem(QStringLiteral("%1 dpi").arg(Dpi), Dpi);
  FResolution->setCurrentIndex(kDefaultResolution);
  FOrientation = new QComboBox(Paper);
  // The items carry QPageLayout orientation values, read by applyPrinterSettings and settings;
  // Landscape comes first, so it is the default.
  FOrientation->addItem(QStringLiteral("Альбомная"), int(QPageLayout::Landscape));
  FOrientation->addItem(QStringLiteral("Книжная"), int(QPageLayout::Portrait));
  PaperForm->addRow(QStringLiteral("Формат:"), FPapers);
  PaperForm->addRow(QStringLiteral("Разрешение:"), FResolution);
  PaperForm->addRow(QStringLiteral("Ориентация:"), FOrientation);
  Layout->addWidget(Paper);

  auto* Margins = new QGroupBox(QStringLiteral("Поля:"), Box);
  auto* MarginGrid = new QFormLayout(Margins);
  const QString Sides[] = {QStringLiteral("Слева:"), QStringLiteral("Сверху:"), QStringLiteral("Справа:"), QStringLiteral("Снизу:")};
  for (int I = 0; I < 4; ++I) {
    // Margins start at a minimum of 0; applyPrinterSettings raises each minimum to the printer's.
    FMargins[std::size_t(I)] = millimetres(Margins, 99999, 0);
    MarginGrid->addRow(Sides[I], FMargins[std::size_t(I)]);
  }
  Layout->addWidget(Margins);

  auto* Copies = new QGroupBox(QStringLiteral("Копии:"), Box);
  auto* CopiesForm = new QFormLayout(Copies);
  FCopies = new QSpinBox(Copies);
  FCopies->setRange(1, 100);
  FCopies->setSuffix(QStringLiteral(" шт"));
  CopiesForm->addRow(QStringLiteral("Количество:"), FCopies);
  FMarks = new QComboBox(Copies);
  FMarks->addItems({QStringLiteral("Нет"), QStringLiteral("Крестики"), QStringLiteral("Линии")});
  // settings casts this index straight to TCropMarks, so the order of the three items must follow
  // that enum.
  FMarks->setCurrentIndex(int(TCropMarks::Crosses));
  CopiesForm->addRow(QStringLiteral("Маркеры обрезки:"), FMarks);
  Layout->addWidget(Copies);

  auto* Spacing = new QGroupBox(QStringLiteral("Отступы"), Box);
  auto* SpacingForm = new QFormLayout(Spacing);
  FGap = millimetres(Spacing, 99999, 5);
  SpacingForm->addRow(QStringLiteral("Отступ:"), FGap);
  FBleed = new QDoubleSpinBox(Spacing);
  FBleed->setRange(0, 5);
  FBleed->setDecimals(1);
  FBleed->setSingleStep(0.5);
  FBleed->setSuffix(QStringLiteral(" мм"));
  SpacingForm->addRow(QStringLiteral("Выпуск за обрез:"), FBleed);
  Layout->addWidget(Spacing);

  // All initial values above are set before these connects, so building the controls requests no
  // preview. Printer and orientation changes go through applyPrinterSettings, which requests a
  // preview itself.
  connect(FPrinters, &QComboBox::currentIndexChanged, this, &TWPrint::applyPrinterSettings);
  connect(FOrientation, &QComboBox::currentIndexChanged, this, &TWPrint::applyPrinterSettings);
  for (QComboBox* Choice : {FPapers, FResolution, FMarks}) {
    connect(Choice, &QComboBox::currentIndexChanged, this, &TWPrint::requestPreview);
  }
  for (QSpinBox* Field : {FMargins[0], FMargins[1], FMargins[2], FMargins[3], FCopies, FGap}) {
    connect(Field, &QSpinBox::valueChanged, this, &TWPrint::requestPreview);
  }
  connect(FBleed, &QDoubleSpinBox::valueChanged, this, &TWPrint::requestPreview);
  return Box;
}

QWidget* TWPrint::buildPreview() {
  auto* Box = new QWidget(this);
  auto* Layout = new QVBoxLayout(Box);
  Layout->setContentsMargins(0, 0, 0, 0);
  // Hidden until a layout run reports a warning (runLayout).
  FWarning = new QLabel(QStringLiteral("Предупреждение: Размер открытки изменен для умещения его на листе."), Box);
  FWarning->setStyleSheet(QStringLiteral("background: #fff3b0; color: #5a4500; padding: 4px; border: 1px solid #d8b800;"));
  FWarning->setWordWrap(true);
  FWarning->hide();
  Layout->addWidget(FWarning);
  FPreview = new PreviewPane(Box);
  Layout->addWidget(FPreview, 1);
  auto* Navigation = new QHBoxLayout();
  FBack = new QToolButton(Box);
  FBack->setArrowType(Qt::UpArrow);
  FNext = new QToolButton(Box);
  FNext->setArrowType(Qt::DownArrow);
  FPageNumber = new QSpinBox(Box);
  // 1..1 until the first preview sets the real range.
  FPageNumber->setRange(1, 1);
  FPageCount = new QLabel(QStringLiteral("из 0"), Box);
  Navigation->addStretch();
  Navigation->addWidget(FBack);
  Navigation->addWidget(FPageNumber);
  Navigation->addWidget(FPageCount);
  Navigation->addWidget(FNext);
  Navigation->addStretch();
  Layout->addLayout(Navigation);
  // The spin box counts from 1 and FShown from 0; showPage clamps any index that falls outside the
  // pages.
  connect(FBack, &QToolButton::clicked, this, [this] { showPage(FShown - 1); });
  connect(FNext, &QToolButton::clicked, this, [this] { showPage(FShown + 1); });
  connect(FPageNumber, &QSpinBox::valueChanged, this, [this](int Number) { showPage(Number - 1); });
  return Box;
}

QWidget* TWPrint::buildButtons() {
  auto* Box = new QWidget(this);
  auto* Layout = new QHBoxLayout(Box);
  Layout->setContentsMargins(0, 0, 0, 0);
  FPrint = new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Печать"), Box);
  // Enabled by applyPrinterSettings only when a printer is selected.
  FPrint->setEnabled(false);
  connect(FPrint, &QPushButton::clicked, this, [this] { printCard(); });
  auto* Save = new QPushButton(QStringLiteral("Сохранить макет как..."), Box);
  auto* Menu = new QMenu(Save);
  for (const LayoutMenuEntry& Entry : kLayoutMenu) {
    // Entry is captured by value, so each action keeps its own type and quality.
    Menu->addAction(QString::fromUtf8(Entry.Caption), this, [this, Entry] { saveLayout(Entry.Type, Entry.Quality); });
  }
  Save->setMenu(Menu);
  auto* Close = new QPushButton(QStringLiteral("Закрыть"), Box);
  connect(Close, &QPushButton::clicked, this, &QDialog::reject);
  Layout->addWidget(FPrint);
  Layout->addWidget(Save);
  Layout->addWidget(Close);
  return Box;
}

// Signals are blocked during the refill so that it requests no preview. A row of FPapers keeps the
// same index as the preset in FPresets->Page(), which settings relies on; with no formats nothing
// is selected (-1).
void TWPrint::ExecuteInit() {
  FPresets->Clear();
  FPresets->LoadSon(kPrintPresetFile);
  const QSignalBlocker Blocker(FPapers);
  FPapers->clear();
  for (const TManagerPagePreset* Preset : FPresets->Page()) FPapers->addItem(Preset->Caption());
  FPapers->setCurrentIndex(FPapers->count() > 0 ? 0 : -1);
}

// Picks the system default printer when the list has it, otherwise the first printer, otherwise
// none. Signals are blocked, so applyPrinterSettings is called once, explicitly.
void TWPrint::prepare() {
  {
    const QSignalBlocker Blocker(FPrinters);
    FPrinters->clear();
    const QIcon Icon = QIcon::fromTheme(QStringLiteral("printer"));
    for (const QString& Name : QPrinterInfo::availablePrinterNames()) FPrinters->addItem(Icon, Name);
    const int Current = FPrinters->findText(QPrinterInfo::defaultPrinterName());
    FPrinters->setCurrentIndex(Current >= 0 ? Current : (FPrinters->count() > 0 ? 0 : -1));
  }
  applyPrinterSettings();
}

void TWPrint::ExecuteShow() {
  prepare();
  if (FMain.isVisible()) move(FMain.frameGeometry().center() - rect().center());
  exec();
}

// With no printer (index -1) "Печать" is disabled and every minimum is 0. Otherwise FPrinter takes
// the name and orientation, and the printer's minimum margins are read in millimetres. Each
// field's minimum and value are set to that minimum, overwriting the user's margins. Each field's
// signals are blocked, so the four resets lead to only the single requestPreview at the end.
void TWPrint::applyPrinterSettings() {
  const bool HasPrinter = FPrinters->currentIndex() >= 0;
  FPrint->setEnabled(HasPrinter);
  QMarginsF Lowest;
  if (HasPrinter) {
    FPrinter.setPrinterName(FPrinters->currentText());
    FPrinter.setPageOrientation(QPageLayout::Orientation(FOrientation->currentData().toInt()));
    QPageLayout Page = FPrinter.pageLayout();
    Page.setUnits(QPageLayout::Millimeter);
    Lowest = Page.minimumMargins();
  }
  const double Sides[] = {Lowest.left(), Lowest.top(), Lowest.right(), Lowest.bottom()};
  for (std::size_t I = 0; I < 4; ++I) {
    const QSignalBlocker Blocker(FMargins[I]);
    // Example: 4.23 mm gives nearbyint(4.73) = 5; 3.5 gives 4; 2.0 gives nearbyint(2.5) = 2 (ties
    // to even).
    const int Minimum = HasPrinter ? lowestMargin(Sides[I]) : 0;
    FMargins[I]->setMinimum(Minimum);
    FMargins[I]->setValue(Minimum);
  }
  requestPreview();
}

PrintLayoutSettings TWPrint::settings(double PreviewScale) const {
  PrintLayoutSettings Layout;
  // The scale only lowers the resolution: 300 dpi at PreviewScale 0.2 gives 60 dpi, and a scale of
  // 1.5 keeps 300 dpi.
  Layout.Dpi = float(FResolution->currentData().toInt() * std::min(1.0, PreviewScale));
  const int Paper = FPapers->currentIndex();
  if (Paper >= 0 && Paper < int(FPresets->Page().size())) {
    const auto Orientation = FOrientation->currentData().toInt() == int(QPageLayout::Portrait) ? pfoPortrait : pfoLandscape;
    // The paper size is computed at this Dpi and orientation. With no format selected it stays at
    // its default.
    Layout.Paper = PresetPaperSize(*FPresets->Page()[std::size_t(Paper)], Layout.Dpi, Orientation);
  }
  // The order is left, top, right, bottom, as in the Sides labels of buildSettings.
  Layout.MarginsMm = QMarginsF(FMargins[0]->value(), FMargins[1]->value(), FMargins[2]->value(), FMargins[3]->value());
  Layout.GapMm = FGap->value();
  Layout.BleedMm = FBleed->value();
  Layout.Copies = FCopies->value();
  Layout.Marks = TCropMarks(FMarks->currentIndex());
  return Layout;
}

QWidget* TWPrint::waitPanel() const { return FPreview->waitPanel(); }

// Each call restarts the timer, so the preview runs kPreviewDelayMs after the last change.
void TWPrint::requestPreview() {
  FPreview->setWaiting(true);
  FTimer->start();
}

PrintLayoutResult TWPrint::runLayout(TPrintMode Mode, const PrintLayoutSettings& Layout, TPaperSink& Sink) {
  // Hidden before the run, so the strip reflects only the result of this run.
  FWarning->hide();
  TProjectSheets Sheets(FMain.Project(), Mode);
  const PrintLayoutResult Result = RunPrintLayout(Sheets, Layout, Sink);
  FWarning->setVisible(Result.Warning);
  return Result;
}

void TWPrint::updatePreview() {
  // Also stops a pending timeout when this is called directly, so the same preview is not run
  // again.
  FTimer->stop();
  const PrintLayoutSettings Full = settings();
  const QScreen* Screen = QGuiApplication::primaryScreen();
  // The scale is the screen width divided by the paper width at full resolution. Example: 1920 px
  // over 2480 px gives about 0.774, so 300 dpi drops to about 232 dpi. Without a screen or a paper
  // the scale is 1.
  const double Scale = Screen && !Full.Paper.isEmpty() ? double(Screen->size().width()) / Full.Paper.width() : 1;
  FPages.clear();
  KeptPages Sink(FPages);
  // On an error, any pages already kept are dropped, and the pane shows none.
  if (runLayout(pmPreview, settings(Scale), Sink).Error.size() > 0) FPages.clear();
  FPreview->setWaiting(false);
  const QSignalBlocker Blocker(FPageNumber);
  FPageNumber->setRange(FPages.empty() ? 0 : 1, std::max(1, pageCount()));
  FPageCount->setText(QStringLiteral("из %1").arg(pageCount()));
  // -1 makes showPage(0) redraw even when page 0 was on show, without a push.
  FShown = -1;
  showPage(0);
}

// Clamps Index to the existing pages; with none it uses 0 and shows an empty image. Direction is 1
// forward, -1 back, and 0 after a new preview. Asking again for the page on show returns early,
// which also absorbs the spin box's echo. The spin box is updated with its signals blocked, so
// this does not recurse.
void TWPrint::showPage(int Index) {
  const int Clamped = FPages.empty() ? 0 : std::clamp(Index, 0, pageCount() - 1);
  const int Direction = FShown < 0 || Clamped == FShown ? 0 : (Clamped > FShown ? 1 : -1);
  if (FShown >= 0 && Clamped == FShown) return;
  FShown = Clamped;
  FPreview->setPage(FPages.empty() ? QImage() : FPages[std::size_t(FShown)], Direction);
  const QSignalBlocker Blocker(FPageNumber);
  FPageNumber->setValue(FShown + 1);
  FBack->setEnabled(FShown > 0);
  FNext->setEnabled(FShown + 1 < pageCount());
}

void TWPrint::reportFailure(const QString& Text, const QString& Reason) {
  // The reason goes on a second line, and only when there is one.
  FDialogs.message(this, kAttention, Reason.isEmpty() ? Text : Text + QStringLiteral("\n") + Reason);
}

PrintOutcome TWPrint::printCard() {
  FProgress->Execute(QStringLiteral("Печать"), QStringLiteral("Подготовка"));
  // The queue names the job after the card.
  const QString Card = QFileInfo(FMain.Project().Path()).completeBaseName();
  PrintLayoutResult Result;
  {
    // The block ends both sinks before the progress window hides.
    PrinterSink Printer(FPrinters->currentText(), Card.isEmpty() ? QStringLiteral("Velmino") : Card, FDialogs, this);
    ProgressSink Sink(Printer, *FProgress);
    Result = runLayout(pmPrint, settings(), Sink);
    // A job refused between sheets stops the run the way a cancel does; here it is turned back
    // into a failure with that error, so it is reported.
    if (!Printer.SendError().isEmpty()) {
      Result.Cancelled = false;
      Result.Error = Printer.SendError();
    }
  }
  FProgress->Finish();
  if (!Result.Ok && !Result.Cancelled) reportFailure(QStringLiteral("Открытка не может быть напечатана"), Result.Error);
  // The window closes whether the run printed, was cancelled or failed.
  accept();
  return Result.Ok ? PrintOutcome::Done : (Result.Cancelled ? PrintOutcome::Cancelled : PrintOutcome::Failed);
}

PrintOutcome TWPrint::saveLayout(TLayoutFileType Type, int JpegQuality) {
  const QString File = FDialogs.saveLayoutFile(this, Type);
  // No file name chosen: nothing runs and the window stays open.
  if (File.isEmpty()) return PrintOutcome::Cancelled;
  FProgress->Execute(QStringLiteral("Сохраниение макета"), QStringLiteral("Подготовка"));
  // The settings are taken once, so the file sink and the layout use the same Dpi.
  const PrintLayoutSettings Layout = settings();
  PrintLayoutResult Result;
  {
    const std::unique_ptr<TPaperSink> Files = MakeLayoutFileSink(Type, File, Layout.Dpi, JpegQuality);
    ProgressSink Sink(*Files, *FProgress);
    Result = runLayout(pmMaket, Layout, Sink);
  }
  FProgress->Finish();
  if (Result.Ok) {
    offerToOpen(FDialogs, this, File);
  } else if (!Result.Cancelled) {
    reportFailure(QStringLiteral("Макет не может быть сохранен"), Result.Error);
  }
  accept();
  return Result.Ok ? PrintOutcome::Done : (Result.Cancelled ? PrintOutcome::Cancelled : PrintOutcome::Failed);
}

}  // namespace velmino
