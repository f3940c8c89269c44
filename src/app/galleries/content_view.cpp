/*
 * A modal greetings chooser: eleven fixed groups on the left, each with a drawn icon, and a
 * one-column table of the current group's greetings on the right. Choosing a group reads its texts
 * through readGreetings and fills the table, keeping each row's raw text in Qt::UserRole beside
 * the text on show. The current row's raw text, trimmed, becomes FValue, and a non-empty FValue
 * alone enables "Добавить". ExecuteShow succeeds only when the dialog is accepted with a non-empty
 * FValue.
 */
#include "app/galleries/content_view.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/galleries/gallery_changes.h"

namespace velmino {

namespace {

// The small picture before a group's name: a card with a heart.
QIcon groupIcon(int Group) {
  QPixmap Picture(20, 20);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QColor(120, 90, 60));
  // The hue steps 33 degrees per group, wrapping at 360: group 0 is hue 0, group 10 is hue 330.
  Painter.setBrush(QColor::fromHsv((Group * 33) % 360, 70, 250));
  Painter.drawRoundedRect(QRectF(2.5, 3.5, 15, 13), 2, 2);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor(200, 40, 60));
  // Two circles with a triangle below them make the heart.
  Painter.drawEllipse(QRectF(6, 7, 4, 4));
  Painter.drawEllipse(QRectF(9.5, 7, 4, 4));
  Painter.drawPolygon(QPolygonF({QPointF(6.2, 9.8), QPointF(13.3, 9.8), QPointF(9.75, 14)}));
  return QIcon(Picture);
}

}  // namespace

// A name's index is the group number handed to readGreetings, so this order decides which text
// file each entry shows.
const std::array<QString, 11>& TWContentView::groupNames() {
  static const std::array<QString, 11> Names{
      QStringLiteral("Поздравляем"),      QStringLiteral("Новогодние"), QStringLiteral("С днём рождения"),
      QStringLiteral("Романтические"),    QStringLiteral("Свадебные"),  QStringLiteral("Для женщин"),
      QStringLiteral("Для мужчин"),       QStringLiteral("Детские"),    QStringLiteral("Профессиональные"),
      QStringLiteral("Прикольные"),       QStringLiteral("Прочие")};
  return Names;
}

TWContentView::TWContentView(const QString& LanguageFolder, QWidget* Parent) : QDialog(Parent), FFolder(LanguageFolder) {
  setObjectName(QStringLiteral("TWContentView"));
  setWindowTitle(QStringLiteral("Поздравления"));
  resize(760, 520);
  auto* Layout = new QVBoxLayout(this);
  auto* Lists = new QHBoxLayout;
  FGroups = new QListWidget(this);
  FGroups->setIconSize(QSize(20, 20));
  for (int Group = 0; Group < int(groupNames().size()); ++Group) {
    FGroups->addItem(new QListWidgetItem(groupIcon(Group), groupNames()[std::size_t(Group)]));
  }
  FGroups->setFixedWidth(200);
  FGreetings = new QTableWidget(0, 1, this);
  FGreetings->horizontalHeader()->hide();
  FGreetings->verticalHeader()->hide();
  // The one column takes the full width, and rows grow with their wrapped text.
  FGreetings->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  FGreetings->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FGreetings->setWordWrap(true);
  FGreetings->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 4px; }"));
  FGreetings->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGreetings->setSelectionMode(QAbstractItemView::SingleSelection);
  FGreetings->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Lists->addWidget(FGroups);
  Lists->addWidget(FGreetings, 1);
  Layout->addLayout(Lists, 1);
  auto* Buttons = new QDialogButtonBox(this);
  FAdd = Buttons->addButton(QStringLiteral("Добавить"), QDialogButtonBox::AcceptRole);
  Buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  Layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FGroups, &QListWidget::currentRowChanged, this, &TWContentView::showGroup);
  // currentCellChanged passes the new row first; the lambda takes only that, which is -1 when no
  // cell is current.
  connect(FGreetings, &QTableWidget::currentCellChanged, this, [this](int Row) { selectRow(Row); });
  connect(FGreetings, &QTableWidget::cellDoubleClicked, this, [this](int Row) {
    selectRow(Row);
    // A double click accepts only when the row holds non-blank text.
    if (FAdd->isEnabled()) accept();
  });
  // Selecting the first group fills the table through currentRowChanged before the dialog shows.
  FGroups->setCurrentRow(0);
}

void TWContentView::showGroup(int Group) {
  const QStringList Texts = readGreetings(FFolder, Group);
  FGreetings->clearContents();
  FGreetings->setRowCount(int(Texts.size()));
  for (int Row = 0; Row < Texts.size(); ++Row) {
    QString Shown = Texts[Row];
    // Shown is edited on its own: CRLF breaks become LF and the text is trimmed, while Texts[Row]
    // stays raw for the data stored below.
    FGreetings->setItem(Row, 0, new QTableWidgetItem(Shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed()));
    FGreetings->item(Row, 0)->setData(Qt::UserRole, Texts[Row]);
  }
  // After each refill no greeting is chosen, so "Добавить" stays off until a row is picked.
  selectRow(-1);
}

void TWContentView::selectRow(int Row) {
  const QTableWidgetItem* Cell = Row >= 0 ? FGreetings->item(Row, 0) : nullptr;
  // Whitespace-only text counts as empty and leaves "Добавить" disabled.
  FValue = Cell ? Cell->data(Qt::UserRole).toString().trimmed() : QString();
  FAdd->setEnabled(!FValue.isEmpty());
}

bool TWContentView::ExecuteShow() {
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  return exec() == QDialog::Accepted && !FValue.isEmpty();
}

}  // namespace velmino
