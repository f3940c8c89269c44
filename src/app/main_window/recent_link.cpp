/*
 * A link label that starts disabled with placeholder text, underlines its font while hovered only
 * when enabled, and emits clicked on a left-button release.
 */
#include "app/main_window/recent_link.h"

#include <QMouseEvent>

namespace velmino {

RecentLink::RecentLink(QWidget* Parent) : QLabel(QStringLiteral("Пусто"), Parent) {
  setCursor(Qt::PointingHandCursor);
  setEnabled(false);
}

void RecentLink::setUnderline(bool On) {
  QFont Font = font();
  Font.setUnderline(On);
  setFont(Font);
}

void RecentLink::enterEvent(QEnterEvent*) { setUnderline(isEnabled()); }
void RecentLink::leaveEvent(QEvent*) { setUnderline(false); }

void RecentLink::mouseReleaseEvent(QMouseEvent* Event) {
  // The release must fall inside the label, so pressing and then dragging off it does not count as
  // a click.
  if (isEnabled() && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) Q_EMIT clicked();
}

}  // namespace velmino
