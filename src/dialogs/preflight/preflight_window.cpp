/*
 * Builds the pre-flight warning dialog: an introduction with the warning count, a list with one
 * item per warning in the order given, and a button row chosen by purpose. Clicking or moving to a
 * row calls the owner's callback with the warning at that row number, so the list rows and
 * FWarnings must stay in step.
 */
#include "dialogs/preflight/preflight_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/common/named_widget.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"

namespace velmino {

namespace {

// The review form gives only the count and the hint; before output a line saying the card may not
// come out as it looks on screen comes first.
QString introText(PreflightPurpose Purpose, std::size_t Count) {
  const QString Found = QStringLiteral("Замечаний: %1. Щёлкните замечание, чтобы выбрать его слой.").arg(Count);
  if (Purpose == PreflightPurpose::Review) return Found;
  return QStringLiteral("Открытка может выйти не такой, как на экране.\n") + Found;
}

QPushButton* addButton(QDialog& Dialog, QHBoxLayout& Row, const QString& Name, const QString& Text) {
  auto* Button = namedWidget<QPushButton>(Name, &Dialog);
  Button->setText(Text);
  // autoDefault is off on every button so that only a button made default explicitly answers
  // Enter.
  Button->setAutoDefault(false);
  Row.addWidget(Button);
  return Button;
}

}  // namespace

QString preflightWarningText(const TGR32_CoreProject& Project, const PreflightWarning& Warning) {
  // PageIndex is used without a check, so it must name an existing page of Project.
  const TGR32_CorePage& Page = *Project.Pages()[Warning.PageIndex];
  // simplified trims and collapses whitespace, so a caption of blanks counts as empty.
  const QString Caption = Page.Caption().simplified();
  // Pages are numbered from 1 for display, e.g. index 0 gives "Страница 1".
  const QString Number = QStringLiteral("Страница %1").arg(Warning.PageIndex + 1);
  // Pages captioned by their number are not named twice.
  const QString Where = Caption.isEmpty() || Caption == Number ? Number : QStringLiteral("%1 (%2)").arg(Number, Caption);
  return QStringLiteral("%1, «%2»\n%3").arg(Where, Warning.LayerName, Warning.Message);
}

TWPreflight::TWPreflight(QWidget* Owner, const TGR32_CoreProject& Project, std::vector<PreflightWarning> Warnings,
                         PreflightPurpose Purpose, PreflightSelect Select)
    : QDialog(Owner),
      FWarnings(std::move(Warnings)),
      FSelect(std::move(Select)),
      FList(namedWidget<QListWidget>(QStringLiteral("WWarnings"), this)) {
  setObjectName(QStringLiteral("TWPreflight"));
  setWindowTitle(kPreflightCaption);
  auto* Layout = new QVBoxLayout(this);
  auto* Intro = namedWidget<QLabel>(QStringLiteral("WIntro"), this);
  Intro->setText(introText(Purpose, FWarnings.size()));
  Intro->setWordWrap(true);
  Layout->addWidget(Intro);
  const QIcon Icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (const PreflightWarning& Warning : FWarnings) {
    FList->addItem(new QListWidgetItem(Icon, preflightWarningText(Project, Warning)));
  }
  FList->setWordWrap(true);
  FList->setAlternatingRowColors(true);
  FList->setSpacing(2);
  // Both signals are connected: a click on the row that is already current sends only itemClicked,
  // while keyboard moves come through currentRowChanged.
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
  // The constructor made a QVBoxLayout the dialog's layout before calling addButtons, which is
  // what lets this cast hold.
  static_cast<QVBoxLayout*>(layout())->addLayout(Row);
}

void TWPreflight::selectWarning(int Row) {
  // Rows outside the list, such as -1 when the current row is cleared, and a missing callback are
  // ignored.
  if (Row < 0 || Row >= int(FWarnings.size()) || !FSelect) return;
  FSelect(FWarnings[std::size_t(Row)]);
}

}  // namespace velmino
