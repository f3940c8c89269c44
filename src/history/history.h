// Undo and redo. The history keeps no snapshots: each step (a note) holds named old and new values
// ("<object key>.<property>") and the handlers that write them back into their objects.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "storage/object.h"

Q_DECLARE_METATYPE(TObject*)

namespace vyx {
class SonTag;
}

// Why a note calls its handlers.
enum TGR32_HistoryNoteMode {
  hnmUnknown = 0,  // initial value, never sent
  hnmDestroy = 1,  // the note is being freed
  hnmUndo = 2,     // the step is undone (also when an abandoned step is rolled back)
  hnmRedo = 3,     // the step is redone
  hnmApply = 4,    // the step fell off the oldest end and became permanent
  hnmAbout = 5,    // the step is discarded from the redo branch
};

class TGR32_History;
class TGR32_HistoryNote;

// A handler bound to its object. Two events are equal when they are bound to the same object and
// the same member function, so an object registers its handler once per step however often it records.
class THistoryNoteEvent {
 public:
  using Handler = std::function<void(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode)>;

  THistoryNoteEvent() = default;

  template <class C>
  static THistoryNoteEvent Bind(C* Object, void (C::*Method)(TGR32_HistoryNote&, TObject*, TGR32_HistoryNoteMode)) {
    THistoryNoteEvent Event;
    Event.FObject = Object;
    static_assert(sizeof(Method) <= sizeof(Event.FCode), "member function pointer too large");
    std::memcpy(Event.FCode.data(), &Method, sizeof(Method));
    Event.FCall = [Object, Method](TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
      (Object->*Method)(Note, Target, Mode);
    };
    return Event;
  }

  explicit operator bool() const { return bool(FCall); }
  bool operator==(const THistoryNoteEvent& Other) const {
    return FObject == Other.FObject && FCode == Other.FCode;
  }
  void operator()(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) const {
    FCall(Note, Target, Mode);
  }

 private:
  const void* FObject = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> FCode{};
  Handler FCall;
};

// One undo step.
class TGR32_HistoryNote : public TPersistent {
 public:
  explicit TGR32_HistoryNote(TGR32_History* Owner);
  ~TGR32_HistoryNote() override;

  TGR32_History* History() const { return FHistory; }
  TGR32_HistoryNoteMode Mode() const { return FMode; }

  // Records a key: the first call keeps OldValue as the undo value; later calls replace only the
  // redo value, so a step restores the value from before its first change.
  void SetValue(const QString& Name, const QVariant& NewValue, const QVariant& OldValue);
  // In hnmUndo the undo value, in hnmRedo the redo value; false (and Value = 0) otherwise.
  bool GetValue(const QString& Name, QVariant& Value) const;
  // Both values, only while the note is being destroyed (to free objects only the note holds).
  bool GetValue(const QString& Name, QVariant& RedoValue, QVariant& UndoValue) const;

  void AddTarget(TObject* Item);
  void AddEvent(const THistoryNoteEvent& Event);

  virtual void Undo();
  virtual void Redo();
  virtual void Apply();
  virtual void About();

  const std::vector<TObject*>& TargetList() const { return FTargetList; }
  const QStringList& NameValue() const { return FNameValue; }
  int EventCount() const { return int(FOnEventList.size()); }
  bool HasTarget(const TObject* Item) const;
  // A step worth keeping: at least one target, one key with both values, and one handler.
  bool IsComplete() const;

 protected:
  virtual void DoEvent();

 private:
  int IndexOfName(const QString& Name) const;
  void Notify(TGR32_HistoryNoteMode Mode);

  TGR32_History* FHistory;
  TGR32_HistoryNoteMode FMode = hnmUnknown;
  std::vector<TObject*> FTargetList;
  QStringList FNameValue;
  std::vector<QVariant> FRedoValue;
  std::vector<QVariant> FUndoValue;
  std::vector<THistoryNoteEvent> FOnEventList;
};

class TGR32_History : public TPersistent {
 public:
  TGR32_History();
  ~TGR32_History() override;

  // Process-wide key generator: "1", "2", ... unique within one run, never saved.
  static QString GenName();

  bool Enable() const { return FEnable; }
  void SetEnable(bool Value);
  int Index() const { return FIndex; }
  void SetIndex(int Value);
  int Depth() const { return FDepth; }
  void SetDepth(int Value);
  int Count() const { return int(FNotes.size()); }
  TGR32_HistoryNote* Notes(int I) const { return FNotes[std::size_t(I)].get(); }
  TGR32_HistoryNote* ChangingNote() const { return FActiveNote.get(); }
  bool RebuildEnable() const { return FRebuildEnable; }
  void SetRebuildEnable(bool Value) { FRebuildEnable = Value; }
  const TNotifyEvent& OnRebuild() const { return FOnRebuild; }
  void SetOnRebuild(TNotifyEvent Value) { FOnRebuild = std::move(Value); }
  void DoOnRebuild();

  // Opens (or nests into) the step being recorded; false when the history is disabled.
  bool BeginChange(TObject* Target, const THistoryNoteEvent& Event = {});
  // Closes one nesting level. The outermost end keeps a complete valid step, otherwise rolls the
  // step back through its handlers and frees it.
  void EndChange(bool Valid);

  void Undo();
  void Redo();
  bool UndoEnable() const;
  bool RedoEnable() const;

  // Frees the notes that name Target (all notes without a target); Index becomes the count left.
  void Clear(TObject* Target = nullptr);
  void Add(std::unique_ptr<TGR32_HistoryNote> Note);
  // Takes the note out of the list without freeing it; the caller receives ownership.
  std::unique_ptr<TGR32_HistoryNote> Remove(TGR32_HistoryNote* Note);

  void LoadSonTags(vyx::SonTag* Parent);
  void SaveSonTags(vyx::SonTag* Parent) const;

 protected:
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent) const {}

 private:
  void CutRedoBranch();
  void CutToDepth();

  bool FEnable = false;
  int FIndex = 0;
  int FDepth = 100;
  std::vector<std::unique_ptr<TGR32_HistoryNote>> FNotes;
  std::unique_ptr<TGR32_HistoryNote> FActiveNote;
  int FActiveRef = 0;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};

// The setter protocol in one call: when History is set and BeginChange(Target, Handler) succeeds,
// records Name with its new and old value and ends the change. Returns whether it recorded.
bool recordHistoryValue(TGR32_History* History, TObject* Target, const THistoryNoteEvent& Handler,
                        const QString& Name, const QVariant& NewValue, const QVariant& OldValue);

// Switches the history off for a scope and restores it afterwards when it was on: work that follows
// from an edit already recorded (reloading pixels, re-placing layers) records nothing itself.
class HistoryPause {
 public:
  explicit HistoryPause(TGR32_History* History);
  ~HistoryPause();
  HistoryPause(const HistoryPause&) = delete;
  HistoryPause& operator=(const HistoryPause&) = delete;

 private:
  TGR32_History* FHistory;
  bool FEnable;
};

// One step around work that may fail: begins on construction; the destructor abandons the step (rolls
// it back) unless commit() was called. Does nothing without a history or when it is disabled.
class HistoryChange {
 public:
  HistoryChange(TGR32_History* History, TObject* Target, const THistoryNoteEvent& Handler = {});
  HistoryChange(const HistoryChange&) = delete;
  HistoryChange& operator=(const HistoryChange&) = delete;
  ~HistoryChange();
  bool active() const { return FActive; }
  void commit();

 private:
  TGR32_History* FHistory;
  bool FActive;
};
