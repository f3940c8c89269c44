// WTimer of the property windows: a control's change only arms the timer, and the change is applied
// once the control has been still for the interval, so a burst of changes gives one action.
//
// One action waits at a time. A change of another control while one waits applies the waiting one
// first, so no change is ever dropped; "ОК" applies what waits (fire), "Отмена" drops it (discard).
#pragma once

#include <QObject>
#include <functional>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QDoubleSpinBox;
class QTimer;

namespace velmino {

class DeferredApply : public QObject {
 public:
  using Action = std::function<void()>;

  // Interval is the delay of arm() without one. Before runs ahead of every action (hides the
  // hint), After behind it; Failed receives what an action or After threw.
  DeferredApply(QObject* Parent, int Interval);

  void setBefore(Action Value) { FBefore = std::move(Value); }
  void setAfter(Action Value) { FAfter = std::move(Value); }
  void setFailed(std::function<void(const std::exception&)> Value) { FFailed = std::move(Value); }
  // While held, changes arm nothing (the controls are being filled from the model).
  void setHeld(bool Value) { FHeld = Value; }
  bool held() const { return FHeld; }

  // Source's change: Run waits Interval (the default when 0) from now.
  void arm(const QObject* Source, Action Run, int Interval = 0);
  // Applies now what Source's change would apply later; what waits goes first.
  void runNow(Action Run);
  // What the timer does when it fires: applies the waiting action, if any.
  void fire();
  void discard();
  bool pending() const { return bool(FPending); }
  const QObject* pendingSource() const { return FPendingSource; }
  QTimer& timer() const { return *FTimer; }

 private:
  void perform(const Action& Run);

  QTimer* FTimer;
  int FInterval;
  const QObject* FPendingSource = nullptr;
  Action FPending;
  Action FBefore;
  Action FAfter;
  std::function<void(const std::exception&)> FFailed;
  bool FHeld = false;
};

// A control's change arms Apply, which reads the control's value when it runs (the last one).
void armOn(DeferredApply& Deferred, QAbstractSlider* Slider, std::function<void(int)> Apply);
void armOn(DeferredApply& Deferred, QAbstractButton* Button, std::function<void(bool)> Apply);
void armOn(DeferredApply& Deferred, QComboBox* List, std::function<void(int)> Apply);
void armOn(DeferredApply& Deferred, QDoubleSpinBox* Spin, std::function<void(double)> Apply);

}  // namespace velmino
