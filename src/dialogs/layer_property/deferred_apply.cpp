/*
 * Implements the one-slot deferred apply. arm stores a single action and restarts the single-shot
 * timer, whose timeout calls fire. fire takes the action out and runs it through perform, which
 * wraps it in the Before and After hooks and hands exceptions to Failed. The armOn helpers connect
 * a control's change signal to arm, using an action that reads the control's value only when it
 * runs.
 */
#include "dialogs/layer_property/deferred_apply.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTimer>
#include <exception>

namespace velmino {

DeferredApply::DeferredApply(QObject* Parent, int Interval) : QObject(Parent), FTimer(new QTimer(this)), FInterval(Interval) {
  FTimer->setObjectName(QStringLiteral("WTimer"));
  FTimer->setSingleShot(true);
  FTimer->setInterval(Interval);
  connect(FTimer, &QTimer::timeout, this, &DeferredApply::fire);
}

void DeferredApply::arm(const QObject* Source, Action Run, int Interval) {
  if (FHeld) return;
  // A change from a different source first runs the waiting action. For example, moving the angle
  // slider and then the alpha slider applies the angle at once.
  if (FPending && FPendingSource != Source) fire();
  FPendingSource = Source;
  FPending = std::move(Run);
  FTimer->setInterval(Interval > 0 ? Interval : FInterval);
  FTimer->start();
}

void DeferredApply::runNow(Action Run) {
  fire();
  perform(Run);
}

void DeferredApply::fire() {
  FTimer->stop();
  if (!FPending) return;
  // The action is moved out and the slot cleared before it runs, so an action that arms again or
  // calls fire does not rerun itself.
  const Action Run = std::move(FPending);
  discard();
  perform(Run);
}

void DeferredApply::discard() {
  FTimer->stop();
  FPending = nullptr;
  FPendingSource = nullptr;
}

void DeferredApply::perform(const Action& Run) {
  try {
    if (FBefore) FBefore();
    Run();
    if (FAfter) FAfter();
  } catch (const std::exception& Error) {
    // Without a Failed handler the exception propagates unchanged. When Run throws, After is
    // skipped.
    if (!FFailed) throw;
    FFailed(Error);
  }
}

void armOn(DeferredApply& Deferred, QAbstractSlider* Slider, std::function<void(int)> Apply) {
  QObject::connect(Slider, &QAbstractSlider::valueChanged, &Deferred, [&Deferred, Slider, Apply] {
    Deferred.arm(Slider, [Slider, Apply] { Apply(Slider->value()); });
  });
}

void armOn(DeferredApply& Deferred, QAbstractButton* Button, std::function<void(bool)> Apply) {
  QObject::connect(Button, &QAbstractButton::toggled, &Deferred, [&Deferred, Button, Apply] {
    Deferred.arm(Button, [Button, Apply] { Apply(Button->isChecked()); });
  });
}

void armOn(DeferredApply& Deferred, QComboBox* List, std::function<void(int)> Apply) {
  QObject::connect(List, &QComboBox::currentIndexChanged, &Deferred, [&Deferred, List, Apply] {
    Deferred.arm(List, [List, Apply] { Apply(List->currentIndex()); });
  });
}

void armOn(DeferredApply& Deferred, QDoubleSpinBox* Spin, std::function<void(double)> Apply) {
  QObject::connect(Spin, &QDoubleSpinBox::valueChanged, &Deferred, [&Deferred, Spin, Apply] {
    Deferred.arm(Spin, [Spin, Apply] { Apply(Spin->value()); });
  });
}

}  // namespace velmino
