/*
 * A modeless progress dialog whose bar is moved by a timer, not by real progress. Execute shows it
 * and Finish hides it. Each pumps non-input events once, so the change reaches the screen before
 * the caller goes on with blocking work.
 */
#include "app/shell/progress_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace velmino {

TWProgressBar::TWProgressBar(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FText(new QLabel(this)),
      FBar(new QProgressBar(this)),
      FTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("TWProgressBar"));
  setModal(false);
  auto* Layout = new QVBoxLayout(this);
  FText->setWordWrap(true);
  Layout->addWidget(FText);
  // The bar runs endlessly: the timer moves it on one step every 200 ms.
  FBar->setRange(0, 100);
  FBar->setTextVisible(false);
  Layout->addWidget(FBar);
  setFixedWidth(380);
  FTimer->setInterval(200);
  // The value wraps from 100 to 0: the maximum is 100, so the modulus is 101 and 100 + 1 gives 0.
  // A sweep takes 101 ticks, about 20 seconds.
  connect(FTimer, &QTimer::timeout, this, [this] { FBar->setValue((FBar->value() + 1) % (FBar->maximum() + 1)); });
}

void TWProgressBar::Execute(const QString& Caption, const QString& Text, QWidget* Control) {
  setWindowTitle(Caption);
  FText->setText(Text);
  // FControl is a QPointer, so a control deleted before Finish reads as null and is not touched.
  FControl = Control;
  if (FControl) FControl->setEnabled(false);
  adjustSize();
  centre();
  show();
  FTimer->start();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TWProgressBar::Finish() {
  FTimer->stop();
  hide();
  if (FControl) {
    FControl->setEnabled(true);
    if (FControl->isVisible()) FControl->setFocus();
  }
  FControl = nullptr;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TWProgressBar::Text() const { return FText->text(); }

void TWProgressBar::centre() {
  const QWidget* Owner = parentWidget();
  QRect Area;
  if (Owner && Owner->isVisible() && !Owner->isMinimized()) {
    Area = Owner->frameGeometry();
  } else if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
    Area = Screen->availableGeometry();
  }
  // With no visible parent and no screen, Area stays invalid and the window is not moved.
  // Otherwise the offset of the centres gives the top-left. Example: on an area 0..1919 wide, a
  // 380-wide window has centre x 189, so x = 959 - 189 = 770.
  if (Area.isValid()) move(Area.center() - rect().center());
}

}  // namespace velmino
