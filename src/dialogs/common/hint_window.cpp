/*
 * A frameless tooltip-style label placed in global coordinates at 90 % of a field's size; FField
 * remembers the field and is cleared when the hint hides or the field is deleted.
 */
#include "dialogs/common/hint_window.h"

namespace velmino {

HintWindow::HintWindow(QWidget* Parent) : QLabel(Parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("WHint"));
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  setFrameShape(QFrame::Box);
  setMargin(4);
  hide();
}

void HintWindow::showAt(QWidget* Field, const QString& Text) {
  FField = Field;
  setText(Text);
  adjustSize();
  move(Field->mapToGlobal(QPoint(Field->width() * 9 / 10, Field->height() * 9 / 10)));
  show();
}

void HintWindow::hideHint() {
  hide();
  FField = nullptr;
}

}  // namespace velmino
