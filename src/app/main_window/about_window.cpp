/*
 * Builds the About dialog in its constructor as a column of labels and buttons, over a background
 * painted by hand, with no system frame. The link labels pass the clicked page name to the
 * OpenPage callback instead of opening it themselves. Because there is no title bar, the dialog
 * filters mouse events for itself and its heading, and it moves while the left button drags.
 */
#include "app/main_window/about_window.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "dialogs/common/app_constants.h"

namespace velmino {

namespace {

QLabel* link(const QString& Caption, const QString& Page, const std::function<void(const QString&)>& OpenPage, QWidget* Parent) {
  // The page name becomes the link target, so linkActivated hands that name back unchanged to
  // OpenPage.
  auto* Label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(Page, Caption), Parent);
  Label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // The connection's context is Parent, so the connection ends when the dialog is destroyed.
  QObject::connect(Label, &QLabel::linkActivated, Parent, [OpenPage](const QString& Target) { OpenPage(Target); });
  return Label;
}

}  // namespace

TWAbout::TWAbout(std::function<void(const QString&)> OpenPage, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TWAbout"));
  setWindowTitle(QStringLiteral("О программе...."));
  setFixedSize(599, 441);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(32, 24, 32, 24);
  auto* Heading = new QLabel(QStringLiteral("О программе..."), this);
  Heading->setObjectName(QStringLiteral("AboutHeading"));
  // The heading works as a drag handle: its mouse events go through this dialog's eventFilter.
  Heading->installEventFilter(this);
  auto* Icon = new QLabel(this);
  Icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
  auto* Title = new QLabel(QStringLiteral("<span style=\"font-size:22pt; font-weight:600\">%1</span>").arg(kProgramTitle), this);
  auto* Version = new QLabel(QStringLiteral("Версия: ") + versionText(), this);
  Version->setObjectName(QStringLiteral("AboutVersion"));
  auto* Description = new QLabel(
      QStringLiteral("Велмино — программа для создания поздравительных открыток и фотоколлажей. Выберите "
                     "формат или шаблон, добавьте фотографии в рамки и маски, украсьте открытку клипартом, "
                     "фигурами и поздравлениями, а затем сохраните, экспортируйте или напечатайте её."),
      this);
  Description->setWordWrap(true);
  auto* Close = new QPushButton(QStringLiteral("Закрыть"), this);
  connect(Close, &QPushButton::clicked, this, &QDialog::accept);

  Layout->addWidget(Heading);
  Layout->addSpacing(12);
  Layout->addWidget(Icon);
  Layout->addWidget(Title);
  Layout->addWidget(Version);
  Layout->addSpacing(8);
  Layout->addWidget(Description);
  Layout->addStretch();
  Layout->addWidget(link(QStringLiteral("Сайт программы"), QStringLiteral("site.html"), OpenPage, this));
  Layout->addWidget(link(QStringLiteral("Техническая поддержка"), QStringLiteral("support.html"), OpenPage, this));
  Layout->addWidget(Close, 0, Qt::AlignRight);
  installEventFilter(this);
  // Centres the window on the primary screen's available area. With no screen, the window stays
  // where Qt places it.
  if (const QScreen* Screen = QGuiApplication::primaryScreen()) move(Screen->availableGeometry().center() - rect().center());
}

void TWAbout::paintEvent(QPaintEvent*) {
  // The background picture: a soft paper gradient with a band of colour along the top.
  QPainter Painter(this);
  QLinearGradient Paper(0, 0, 0, height());
  Paper.setColorAt(0, QColor(255, 248, 236));
  Paper.setColorAt(1, QColor(240, 226, 206));
  Painter.fillRect(rect(), Paper);
  QLinearGradient Band(0, 0, width(), 0);
  Band.setColorAt(0, QColor(176, 32, 48));
  Band.setColorAt(1, QColor(250, 196, 40));
  Painter.fillRect(QRect(0, 0, width(), 8), Band);
  Painter.setPen(QColor(176, 32, 48));
  // Adjusting by -1 keeps the one-pixel border inside the widget, since drawRect draws the right
  // and bottom edges one pixel further out.
  Painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TWAbout::eventFilter(QObject* Watched, QEvent* Event) {
  // Only the dialog and its heading can be dragged; events of any other watched object pass
  // through.
  const bool Draggable = Watched == this || Watched->objectName() == QLatin1String("AboutHeading");
  if (!Draggable) return false;
  auto* Mouse = static_cast<QMouseEvent*>(Event);
  switch (Event->type()) {
    case QEvent::MouseButtonPress:
      FDragging = Mouse->button() == Qt::LeftButton;
      // The offset from the frame's corner to the cursor is kept, so each move places the frame at
      // the cursor minus that offset and the window does not jump.
      FDragOffset = Mouse->globalPosition().toPoint() - frameGeometry().topLeft();
      // Only a left press is consumed; presses of other buttons reach the widget.
      return FDragging;
    case QEvent::MouseMove:
      if (FDragging) move(Mouse->globalPosition().toPoint() - FDragOffset);
      return FDragging;
    case QEvent::MouseButtonRelease:
      FDragging = false;
      return false;
    default:
      return false;
  }
}

}  // namespace velmino
