/*
 * Filters every event of the application until the first paint of Target or a widget inside it,
 * then removes itself and queues the quit.
 */
#include "app/shell/first_paint.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace velmino {

namespace {

class FirstPaintWatch : public QObject {
 public:
  // Parented to Target, the watcher is deleted with it.
  explicit FirstPaintWatch(QWidget& Target) : QObject(&Target), FTarget(Target) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::Paint || !Watched->isWidgetType()) return false;
    auto* Painted = static_cast<QWidget*>(Watched);
    if (Painted != &FTarget && !FTarget.isAncestorOf(Painted)) return false;
    qApp->removeEventFilter(this);
    // A zero-delay timer queues the quit, so this paint event is still delivered before the loop
    // ends.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return false;
  }

 private:
  QWidget& FTarget;
};

}  // namespace

void quitAfterFirstPaint(QWidget& Target) { new FirstPaintWatch(Target); }

}  // namespace velmino
