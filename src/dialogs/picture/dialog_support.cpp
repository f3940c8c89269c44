#include "dialogs/picture/dialog_support.h"

#include <QPixmap>
#include <QWidget>
#include <algorithm>

namespace velmino {

QIcon colourSwatch(TColor32 Colour) {
  QPixmap Swatch(18, 18);
  Swatch.fill(QColor::fromRgb(Colour | 0xFF000000u));
  return QIcon(Swatch);
}

void keepInsideParent(QWidget& Window) {
  const QWidget* Parent = Window.parentWidget();
  if (!Parent) return;
  const QRect Area = Parent->window()->frameGeometry();
  QRect Frame = Window.frameGeometry();
  Frame.moveLeft(std::max(Area.left(), std::min(Frame.left(), Area.right() - Frame.width())));
  Frame.moveTop(std::max(Area.top(), std::min(Frame.top(), Area.bottom() - Frame.height())));
  Window.move(Frame.topLeft());
}

void centerOnParent(QWidget& Window) {
  const QWidget* Parent = Window.parentWidget();
  if (!Parent) return;
  const QRect Area = Parent->window()->frameGeometry();
  QRect Frame = Window.frameGeometry();
  Frame.moveCenter(Area.center());
  Window.move(Frame.topLeft());
}

}  // namespace velmino
