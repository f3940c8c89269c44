// A counted, deferred change signal: Rebuild() only counts; DoRebuild() delivers once.
#pragma once

#include "storage/object.h"

class TGR32_RebuildEvent : public TObject {
 public:
  bool Enable() const { return FEnable; }
  void SetEnable(bool Value) { FEnable = Value; }
  const TNotifyEvent& Event() const { return FEvent; }
  void SetEvent(TNotifyEvent Value) { FEvent = std::move(Value); }
  int Count() const { return FCount; }

  // Counts one signal; nothing is called.
  void Rebuild() { ++FCount; }
  // When enabled and a signal is pending: calls Event (when set) and resets the count. A disabled
  // event keeps its count for a later delivery.
  void DoRebuild();

 private:
  bool FEnable = true;
  TNotifyEvent FEvent;
  int FCount = 0;
};
