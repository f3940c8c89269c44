/*
 * Shared dialog helpers: a two-button accept/reject row, and two ways of moving a window relative
 * to its owner's top-level window, one clamping it inside and one centring it.
 */
#include "dialogs/common/dialog_layout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

#include "dialogs/common/named_widget.h"

namespace velmino {

QHBoxLayout* okCancelRow(QDialog& Dialog, QPushButton*& Ok) {
  Ok = namedWidget<QPushButton>(QStringLiteral("WOk"), &Dialog);
  Ok->setText(QStringLiteral(u"ОК"));
  Ok->setDefault(true);
  auto* Cancel = namedWidget<QPushButton>(QStringLiteral("WCancel"), &Dialog);
  Cancel->setText(QStringLiteral(u"Отмена"));
  QObject::connect(Ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
  QObject::connect(Cancel, &QPushButton::clicked, &Dialog, &QDialog::reject);
  // The row has no parent; the caller must add it to a layout, which then owns it.
  auto* Row = new QHBoxLayout;
  Row->addStretch();
  Row->addWidget(Ok);
  Row->addWidget(Cancel);
  return Row;
}

void keepInsideOwner(QWidget& Window) {
  const QWidget* Owner = Window.parentWidget() ? Window.parentWidget()->window() : nullptr;
  if (!Owner || !Owner->isVisible()) return;
  const QRect Area = Owner->frameGeometry();
  QRect Frame = Window.frameGeometry();
  // Clamps left into the range from Area.left to Area.right minus the width. An owner with left 0
  // and right 999 and a 300-wide window at 800 gives 699; a window wider than the owner lands at
  // Area.left.
  Frame.moveLeft(std::max(Area.left(), std::min(Frame.left(), Area.right() - Frame.width())));
  Frame.moveTop(std::max(Area.top(), std::min(Frame.top(), Area.bottom() - Frame.height())));
  Window.move(Frame.topLeft());
}

void centerOnOwner(QWidget& Window) {
  const QWidget* Owner = Window.parentWidget();
  if (!Owner) return;
  QRect Frame = Window.frameGeometry();
  Frame.moveCenter(Owner->window()->frameGeometry().center());
  Window.move(Frame.topLeft());
}

}  // namespace velmino
