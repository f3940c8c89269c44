/*
 * Builds a dialog that lists pre-flight warnings, one row per warning with page number, optional
 * page caption, layer name and message. Clicking a row, or moving the current row, selects that
 * warning's layer and refreshes the main window. For review the dialog has only a close button,
 * which rejects. Before output it has a continue button, which accepts, and a default back button,
 * which rejects, so preflightAllowsOutput is true only when the user continues.
 */
#include "app/printing/preflight_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/main_window/main_window.h"
#include "dialogs/common/named_widget.h"
#include "dialogs/common/user_dialogs.h"
#include "editing/editing_overlays.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"

namespace velmino {

namespace {

const QString kCaption = QStringLiteral("Проверка перед печатью");

QString introText(PreflightPurpose Purpose, std::size_t Count) {
  const QString Found = QStringLiteral("Замечаний: %1. Щёлкните замечание, чтобы выбрать его слой.").arg(Count);
  if (Purpose == PreflightPurpose::Review) return Found;
  // Before output, an extra first line is put ahead of the warning count.
  return QStringLiteral("Открытка может выйти не такой, как на экране.\n") + Found;
}

QPushButton* addButton(QDialog& Dialog, QHBoxLayout& Row, const QString& Name, const QString& Text) {
  auto* Button = namedWidget<QPushButton>(Name, &Dialog);
  Button->setText(Text);
  // With autoDefault off, Enter triggers only a button explicitly marked default.
  Button->setAutoDefault(false);
  Row.addWidget(Button);
  return Button;
}

}  // namespace

QString preflightWarningText(const TGR32_CoreProject& Project, const PreflightWarning& Warning) {
  // PageIndex is used unchecked here and shown one-based. simplified collapses whitespace, so
  // index 0 with caption "  Front  side " gives "Страница 1 (Front side)". An empty caption drops
  // the parentheses.
  const TGR32_CorePage& Page = *Project.Pages()[Warning.PageIndex];
  const QString Caption = Page.Caption().simplified();
  const QString Where = Caption.isEmpty() ? QStringLiteral("Страница %1").arg(Warning.PageIndex + 1)
                                          : QStringLiteral("Страница %1 (%2)").arg(Warning.PageIndex + 1).arg(Caption);
  return QStringLiteral("%1, «%2»\n%3").arg(Where, Warning.LayerName, Warning.Message);
}

void selectPreflightLayer(TGR32_CoreProject& Project, const PreflightWarning& Warning) {
  if (Warning.PageIndex < 0 || Warning.PageIndex >= Project.Pages().Count()) return;
  TGR32_CorePage* Page = Project.Pages()[Warning.PageIndex];
  if (Page->Layers().IndexOf(Warning.Layer) < 0 || Warning.Layer->Deleted()) return;
  Project.SetActivePage(Page);
  if (TGR32_EditingOverlays* Overlays = editingOverlays(&Project)) Overlays->ClearGroup();
  Page->SetActiveLayer(Warning.Layer);
}

// Warnings are moved into FWarnings before the body runs, so the body reads the member rather than
// the moved-from parameter. List rows are added in the same order, so a row number is an index
// into FWarnings.
TWPreflight::TWPreflight(TWVelminoMain& Main, std::vector<PreflightWarning> Warnings, PreflightPurpose Purpose)
    : QDialog(&Main), FMain(Main), FWarnings(std::move(Warnings)), FList(namedWidget<QListWidget>(QStringLiteral("WWarnings"), this)) {
  setObjectName(QStringLiteral("TWPreflight"));
  setWindowTitle(kCaption);
  auto* Layout = new QVBoxLayout(this);
  auto* Intro = namedWidget<QLabel>(QStringLiteral("WIntro"), this);
  Intro->setText(introText(Purpose, FWarnings.size()));
  Intro->setWordWrap(true);
  Layout->addWidget(Intro);
  const QIcon Icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (const PreflightWarning& Warning : FWarnings) {
    FList->addItem(new QListWidgetItem(Icon, preflightWarningText(Main.Project(), Warning)));
  }
  FList->setWordWrap(true);
  FList->setAlternatingRowColors(true);
  FList->setSpacing(2);
  // itemClicked covers a click on the row that is already current, which does not fire
  // currentRowChanged; a click that changes the row triggers both, selecting twice.
  connect(FList, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) { selectWarning(FList->row(Item)); });
  connect(FList, &QListWidget::currentRowChanged, this, &TWPreflight::selectWarning);
  Layout->addWidget(FList, 1);
  addButtons(Purpose);
  resize(560, 380);
}

void TWPreflight::addButtons(PreflightPurpose Purpose) {
  auto* Row = new QHBoxLayout;
  Row->addStretch();
  if (Purpose == PreflightPurpose::Review) {
    connect(addButton(*this, *Row, QStringLiteral("WClose"), QStringLiteral("Закрыть")), &QPushButton::clicked, this,
            &QDialog::reject);
  } else {
    connect(addButton(*this, *Row, QStringLiteral("WContinue"), QStringLiteral("Продолжить")), &QPushButton::clicked,
            this, &QDialog::accept);
    // Going back is the safe answer: Enter and Escape both take it.
    QPushButton* Back = addButton(*this, *Row, QStringLiteral("WBack"), QStringLiteral("Вернуться"));
    Back->setDefault(true);
    connect(Back, &QPushButton::clicked, this, &QDialog::reject);
  }
  // layout() is the QVBoxLayout made in the constructor, so addButtons must run after that layout
  // is installed.
  static_cast<QVBoxLayout*>(layout())->addLayout(Row);
}

void TWPreflight::selectWarning(int Row) {
  // Also rejects the -1 that currentRowChanged reports when the list has no current row.
  if (Row < 0 || Row >= int(FWarnings.size())) return;
  selectPreflightLayer(FMain.Project(), FWarnings[std::size_t(Row)]);
  FMain.DoRefresh();
}

void showPreflightCheck(TWVelminoMain& Main, UserDialogs& Dialogs) {
  std::vector<PreflightWarning> Warnings = preflightCheck(Main.Project());
  if (Warnings.empty()) {
    Dialogs.message(&Main, kCaption, QStringLiteral("Замечаний нет: открытку можно печатать."));
    return;
  }
  TWPreflight Window(Main, std::move(Warnings), PreflightPurpose::Review);
  Window.exec();
}

bool preflightAllowsOutput(TWVelminoMain& Main) {
  std::vector<PreflightWarning> Warnings = preflightCheck(Main.Project());
  if (Warnings.empty()) return true;
  TWPreflight Window(Main, std::move(Warnings), PreflightPurpose::BeforeOutput);
  // Escape or the back button rejects, so output goes ahead only on continue.
  return Window.exec() == QDialog::Accepted;
}

}  // namespace velmino
