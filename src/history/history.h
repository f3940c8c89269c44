// Undo and redo. The history keeps no snapshots: each step (a note) holds named old and new values
// ("<object key>.<property>") and the handlers that write them back into their objects.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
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
class THistoryRecorder;

// A handler bound to its object. Two events are equal when they are bound to the same object and
// the same member function, so an object registers its handler once per step however often it records.
// A handler bound to a recording object (a THistoryRecorder) leaves every note when that object dies.
class THistoryNoteEvent {
 public:
  using Handler = std::function<void(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode)>;

  THistoryNoteEvent() = default;

  template <class C>
  static THistoryNoteEvent Bind(C* Object, void (C::*Method)(TGR32_HistoryNote&, TObject*, TGR32_HistoryNoteMode)) {
    THistoryNoteEvent Event;
    Event.FObject = Object;
    if constexpr (std::is_base_of_v<THistoryRecorder, C>) Event.FRecorder = static_cast<const THistoryRecorder*>(Object);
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
  // The recording object the handler belongs to; none for a handler that outlives every note.
  const THistoryRecorder* Recorder() const { return FRecorder; }

 private:
  const void* FObject = nullptr;
  const THistoryRecorder* FRecorder = nullptr;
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
  friend class TGR32_History;
  int IndexOfName(const QString& Name) const;
  void Notify(TGR32_HistoryNoteMode Mode);
  // Lets go of a recording object that is being destroyed: drops its handlers and its place among
  // the targets. Returns whether the note named it as a target.
  bool Forget(const THistoryRecorder& Recorder);
  // A note freed because an object it names is gone tells nobody.
  bool FSilent = false;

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
  friend class THistoryRecorder;
  void CutRedoBranch();
  void CutToDepth();
  // A recording object that is being destroyed: notes that name it are freed without telling
  // anyone, and its handlers leave the others (the step being recorded included).
  void Forget(const THistoryRecorder& Recorder);
  // Takes the notes Which picks out of the list (Index becomes the count left) and frees them.
  void FreeNotes(const std::function<bool(TGR32_HistoryNote&)>& Which);
  void Free(std::unique_ptr<TGR32_HistoryNote> Note);
  void Free(std::vector<std::unique_ptr<TGR32_HistoryNote>> Notes);
  void DrainFreeing();

  // The recording objects linked to this history, told when it goes first.
  std::unordered_set<THistoryRecorder*> FRecorders;
  // Notes being freed; a recorder that dies meanwhile leaves them too.
  std::deque<std::unique_ptr<TGR32_HistoryNote>> FFreeing;
  bool FDraining = false;

  bool FEnable = false;
  int FIndex = 0;
  int FDepth = 100;
  std::vector<std::unique_ptr<TGR32_HistoryNote>> FNotes;
  std::unique_ptr<TGR32_HistoryNote> FActiveNote;
  int FActiveRef = 0;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};

// What every object that records history notes about itself derives from (after its TObject base).
// It keeps the link to the history and the object's key prefix, and guarantees, whichever of the two
// dies first, that no note calls the object's handlers or names it once it is gone, and that the
// object never calls a history that is gone. It also holds the setter protocol all recording classes
// share: record the new and the old value under "<HistoryName>.<Property>", then store.
class THistoryRecorder {
 public:
  // Self is the object notes name as their target. HistoryName is generated when a history is given.
  THistoryRecorder(TObject* Self, TGR32_History* History);
  THistoryRecorder(const THistoryRecorder&) = delete;
  THistoryRecorder& operator=(const THistoryRecorder&) = delete;
  virtual ~THistoryRecorder();

  TGR32_History* History() const { return FHistory; }
  const QString& HistoryName() const { return FHistoryName; }
  TObject* HistoryTarget() const { return FSelf; }

  // The key of Property in notes: "<HistoryName>.<Property>".
  QString HistoryKey(const QString& Property) const { return FHistoryName + '.' + Property; }
  // The handler that replays this object's keys.
  virtual THistoryNoteEvent HistoryHandler() = 0;

 protected:
  // Links the object to another history (none: records nothing); a name is generated if it has none.
  void SetHistory(TGR32_History* Value);
  void SetHistoryName(const QString& Value) { FHistoryName = Value; }

  // One step holding Property's new and old value, replayed by Handler (by default HistoryHandler).
  // Returns whether it recorded (there is a history and it is on).
  bool Record(const QString& Property, const QVariant& NewValue, const QVariant& OldValue);
  bool Record(const QString& Property, const QVariant& NewValue, const QVariant& OldValue,
              const THistoryNoteEvent& Handler);
  // The setter protocol: records Field's change to Value under Property, then stores it. Callers
  // check equality and locks first and notify afterwards.
  template <class T>
  void RecordAndStore(T& Field, const T& Value, const QString& Property, const THistoryNoteEvent& Handler) {
    Record(Property, historyValue(Value), historyValue(Field), Handler);
    Field = Value;
  }
  template <class T>
  void RecordAndStore(T& Field, const T& Value, const QString& Property) {
    RecordAndStore(Field, Value, Property, HistoryHandler());
  }
  // Enumerations are recorded as integers, like every value of the history.
  template <class T>
  static QVariant historyValue(const T& Value) {
    if constexpr (std::is_enum_v<T>) {
      return QVariant(int(Value));
    } else {
      return QVariant::fromValue(Value);
    }
  }

 private:
  friend class TGR32_History;
  void Link(TGR32_History* Value);
  void Unlink();

  TObject* FSelf;
  TGR32_History* FHistory = nullptr;
  QString FHistoryName;
};

// Reads a recording object's keys from a note being replayed, for its history handler: each call
// looks "<HistoryName>.<Property>" up, puts what it finds into Value and tells whether the note holds
// it; Found tells whether any call did.
class THistoryReplay {
 public:
  THistoryReplay(const TGR32_HistoryNote& Note, const THistoryRecorder& Recorder, QVariant& Value)
      : FNote(Note), FPrefix(Recorder.HistoryName() + u'.'), FValue(Value) {}

  bool operator()(QAnyStringView Property);
  bool Found() const { return FFound; }

 private:
  const TGR32_HistoryNote& FNote;
  QString FPrefix;
  QVariant& FValue;
  bool FFound = false;
};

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
