/*
 * Draws a page outline whose aspect ratio follows the given size, centred in the widget with an
 * 8-pixel margin. The page is filled white, or covered by the background image stretched to the
 * page rectangle. setPage stores the size and image and schedules a repaint.
 */
#include "app/wizard/page_preview.h"

#include <QPainter>

namespace velmino {

PagePreview::PagePreview(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("WProjectPage"));
  setMinimumSize(240, 180);
}

void PagePreview::setPage(QSizeF Size, const QImage& Background) {
  FSize = Size;
  FBackground = Background;
  update();
}

void PagePreview::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.fillRect(rect(), palette().window());
  if (FSize.isEmpty()) return;
  // For example, in a 240×180 widget the usable area is 224×164, and a 2:1 page fits as 224×112.
  const QSizeF Fitted = FSize.scaled(QSizeF(rect().adjusted(8, 8, -8, -8).size()), Qt::KeepAspectRatio);
  const QRectF Page(QPointF((width() - Fitted.width()) / 2, (height() - Fitted.height()) / 2), Fitted);
  if (FBackground.isNull()) {
    Painter.fillRect(Page, Qt::white);
  } else {
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(Page, FBackground);
  }
  Painter.setPen(QColor(96, 96, 96));
  // The rectangle is shrunk by one pixel so the right and bottom edges of the outline fall inside
  // the page area.
  Painter.drawRect(Page.adjusted(0, 0, -1, -1));
}

}  // namespace velmino
