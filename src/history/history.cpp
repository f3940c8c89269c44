/*
 * Implements undo and redo as a list of notes, each holding named undo and redo values, the
 * objects they belong to and the handlers that write them back. Setters open a step with
 * BeginChange, store values into the active note and close it with EndChange; nested calls share
 * one note, and only the outermost close keeps or rolls back the step. Undo and Redo move Index,
 * the count of applied notes, and notify the note at that position. Notes are destroyed through
 * one queue, because freeing a note can destroy objects whose recorders call back into Forget.
 */
#include "history/history.h"

#include <algorithm>
#include <atomic>

#include "storage/son.h"
#include "storage/text_values.h"

// ---------------------------------------------------------------------------------------------------
// TGR32_HistoryNote

TGR32_HistoryNote::TGR32_HistoryNote(TGR32_History* Owner) : FHistory(Owner) {
  // Every method dereferences FHistory, so a null owner is refused here.
  if (!Owner) throw EGR32_VyxException(badConstructorMessage("TGR32_HistoryNote.Create"));
}

TGR32_HistoryNote::~TGR32_HistoryNote() {
  // hnmDestroy lets handlers read both values and free objects only this note holds; a silent note
  // skips this because an object it names is already gone.
  if (!FSilent) Notify(hnmDestroy);
}

bool TGR32_HistoryNote::Forget(const THistoryRecorder& Recorder) {
  std::erase_if(FOnEventList, [&](const THistoryNoteEvent& Event) { return Event.Recorder() == &Recorder; });
  return std::erase(FTargetList, Recorder.HistoryTarget()) > 0;
}

int TGR32_HistoryNote::IndexOfName(const QString& Name) const {
  // Case-insensitive, so "A.Width" and "a.width" share one slot.
  for (int I = 0; I < FNameValue.size(); ++I) {
    if (FNameValue[I].compare(Name, Qt::CaseInsensitive) == 0) return I;
  }
  return -1;
}

void TGR32_HistoryNote::SetValue(const QString& Name, const QVariant& NewValue, const QVariant& OldValue) {
  if (!FHistory->Enable()) return;
  const int I = IndexOfName(Name);
  if (I >= 0) {
    // A key already recorded keeps its first undo value: width 10→20, then 20→30 within one step
    // leaves undo 10 and redo 30.
    FRedoValue[std::size_t(I)] = NewValue;
    return;
  }
  FNameValue.append(Name);
  FRedoValue.push_back(NewValue);
  FUndoValue.push_back(OldValue);
}

bool TGR32_HistoryNote::GetValue(const QString& Name, QVariant& Value) const {
  // Value is reset before any check, so every false return leaves 0 in it.
  Value = QVariant(0);
  if (FMode != hnmUndo && FMode != hnmRedo) return false;
  const int I = IndexOfName(Name);
  if (I < 0) return false;
  Value = FMode == hnmUndo ? FUndoValue[std::size_t(I)] : FRedoValue[std::size_t(I)];
  return true;
}

bool TGR32_HistoryNote::GetValue(const QString& Name, QVariant& RedoValue, QVariant& UndoValue) const {
  RedoValue = QVariant(0);
  UndoValue = QVariant(0);
  if (FMode != hnmDestroy) return false;
  const int I = IndexOfName(Name);
  if (I < 0) return false;
  RedoValue = FRedoValue[std::size_t(I)];
  UndoValue = FUndoValue[std::size_t(I)];
  return true;
}

bool TGR32_HistoryNote::HasTarget(const TObject* Item) const {
  return std::find(FTargetList.begin(), FTargetList.end(), Item) != FTargetList.end();
}

void TGR32_HistoryNote::AddTarget(TObject* Item) {
  // Null, duplicate or disabled-history targets are ignored.
  if (!Item || !FHistory->Enable() || HasTarget(Item)) return;
  FTargetList.push_back(Item);
}

void TGR32_HistoryNote::AddEvent(const THistoryNoteEvent& Event) {
  if (!Event || !FHistory->Enable()) return;
  // Events compare by object and member function, so a handler bound twice is added once.
  if (std::find(FOnEventList.begin(), FOnEventList.end(), Event) != FOnEventList.end()) return;
  FOnEventList.push_back(Event);
}

bool TGR32_HistoryNote::IsComplete() const {
  return !FTargetList.empty() && !FNameValue.isEmpty() && !FRedoValue.empty() && !FUndoValue.empty() &&
         !FOnEventList.empty();
}

void TGR32_HistoryNote::Undo() { Notify(hnmUndo); }
void TGR32_HistoryNote::Redo() { Notify(hnmRedo); }
void TGR32_HistoryNote::Apply() { Notify(hnmApply); }
void TGR32_HistoryNote::About() { Notify(hnmAbout); }

void TGR32_HistoryNote::Notify(TGR32_HistoryNoteMode Mode) {
  FMode = Mode;
  DoEvent();
}

void TGR32_HistoryNote::DoEvent() {
  // Handlers write values back through setters: the history is off meanwhile so they record nothing.
  const bool WasEnabled = FHistory->Enable();
  FHistory->SetEnable(false);
  // Copies, so handlers that Forget or add entries meanwhile cannot break the loops; each handler
  // runs once per target, e.g. 2 targets and 3 handlers make 6 calls.
  const std::vector<TObject*> Targets = FTargetList;
  const std::vector<THistoryNoteEvent> Events = FOnEventList;
  for (TObject* Target : Targets) {
    for (const THistoryNoteEvent& Event : Events) Event(*this, Target, FMode);
  }
  if (WasEnabled) FHistory->SetEnable(true);
}

// ---------------------------------------------------------------------------------------------------
// TGR32_History

TGR32_History::TGR32_History() = default;

TGR32_History::~TGR32_History() {
  // Off first, so handlers run while freeing record nothing and BeginChange refuses.
  FEnable = false;
  Free(std::move(FActiveNote));
  // Moving the notes out first means Forget calls from objects dying meanwhile never scan a
  // half-destroyed list.
  std::vector<std::unique_ptr<TGR32_HistoryNote>> Notes = std::move(FNotes);
  FNotes.clear();
  Free(std::move(Notes));  // oldest first
  // Recorders still linked lose their pointer, so their destructors never call this freed history.
  for (THistoryRecorder* Recorder : FRecorders) Recorder->FHistory = nullptr;
}

QString TGR32_History::GenName() {
  static std::atomic<qint64> Counter{0};
  return QString::number(++Counter);
}

void TGR32_History::SetEnable(bool Value) { FEnable = Value; }

void TGR32_History::SetIndex(int Value) {
  // Notes at or after the new Index are discarded, not undone: with 5 notes, SetIndex(3) sends
  // hnmAbout to the last two and leaves 3.
  if (Value == FIndex) return;
  FIndex = Value;
  CutRedoBranch();
}

void TGR32_History::SetDepth(int Value) {
  if (Value == FDepth) return;
  // Applied at once: lowering Depth from 100 to 10 with 15 notes makes the oldest 5 permanent.
  FDepth = Value;
  CutToDepth();
}

void TGR32_History::DoOnRebuild() {
  if (FRebuildEnable && FOnRebuild) FOnRebuild(this);
}

bool TGR32_History::BeginChange(TObject* Target, const THistoryNoteEvent& Event) {
  if (!FEnable) return false;
  if (FActiveNote) {
    // A nested begin joins the open note; each begin needs its own EndChange.
    ++FActiveRef;
  } else {
    FActiveNote = std::make_unique<TGR32_HistoryNote>(this);
    FActiveRef = 1;
  }
  FActiveNote->AddTarget(Target);
  FActiveNote->AddEvent(Event);
  return true;
}

void TGR32_History::EndChange(bool Valid) {
  if (!FEnable || !FActiveNote) return;
  // Only the outermost close decides the step's fate.
  if (--FActiveRef > 0) return;
  std::unique_ptr<TGR32_HistoryNote> Note = std::move(FActiveNote);
  FActiveRef = 0;
  // An invalid or incomplete step (no target, value or handler) is undone, which rolls back what
  // setters already stored, and then freed.
  if (Valid && Note->IsComplete()) {
    Add(std::move(Note));
  } else {
    Note->Undo();
    Free(std::move(Note));
  }
  DoOnRebuild();
}

void TGR32_History::Undo() {
  // Index counts applied notes, so undo acts on the note just below it and redo on the note at it.
  if (FIndex <= 0) return;
  --FIndex;
  FNotes[std::size_t(FIndex)]->Undo();
}

void TGR32_History::Redo() {
  if (FIndex >= Count()) return;
  FNotes[std::size_t(FIndex)]->Redo();
  ++FIndex;
}

bool TGR32_History::UndoEnable() const { return FEnable && FIndex > 0; }
bool TGR32_History::RedoEnable() const { return FEnable && FIndex != Count(); }

void TGR32_History::Clear(TObject* Target) {
  // A null target selects every note.
  FreeNotes([Target](TGR32_HistoryNote& Note) { return !Target || Note.HasTarget(Target); });
  FIndex = Count();
}

void TGR32_History::Forget(const THistoryRecorder& Recorder) {
  // The step being recorded only loses the recorder's handlers and target; it stays open.
  if (FActiveNote) FActiveNote->Forget(Recorder);
  for (auto& Note : FFreeing) {
    // Notes already queued for freeing are marked silent so their destructors never call the dead
    // object.
    if (Note && Note->Forget(Recorder)) Note->FSilent = true;
  }
  FreeNotes([&](TGR32_HistoryNote& Note) {
    const bool Named = Note.Forget(Recorder);
    if (Named) Note.FSilent = true;
    return Named;
  });
}

void TGR32_History::FreeNotes(const std::function<bool(TGR32_HistoryNote&)>& Which) {
  std::vector<std::unique_ptr<TGR32_HistoryNote>> Taken;
  std::vector<std::unique_ptr<TGR32_HistoryNote>> Kept;
  for (auto& Note : FNotes) (Which(*Note) ? Taken : Kept).push_back(std::move(Note));
  FNotes = std::move(Kept);
  if (Taken.empty()) return;
  // After any removal all remaining notes count as applied.
  FIndex = Count();
  Free(std::move(Taken));
}

void TGR32_History::Free(std::unique_ptr<TGR32_HistoryNote> Note) {
  // A null note still drains whatever the queue holds.
  if (Note) FFreeing.push_back(std::move(Note));
  DrainFreeing();
}

void TGR32_History::Free(std::vector<std::unique_ptr<TGR32_HistoryNote>> Notes) {
  for (auto& Note : Notes) FFreeing.push_back(std::move(Note));
  DrainFreeing();
}

void TGR32_History::DrainFreeing() {
  // Freeing a note may free objects it holds, and their recorders come back here (Forget): notes are
  // freed one at a time from a queue those calls see, and a nested call leaves the draining to this one.
  if (FDraining) return;
  FDraining = true;
  while (!FFreeing.empty()) {
    // The note stays at the front while its destructor runs, so nested Forget calls see it (as
    // null) and notes they push land behind it and are drained by this same loop.
    FFreeing.front().reset();
    FFreeing.pop_front();
  }
  FDraining = false;
}

void TGR32_History::Add(std::unique_ptr<TGR32_HistoryNote> Note) {
  // A new step first discards the redo branch, then trims the oldest notes beyond Depth.
  CutRedoBranch();
  FNotes.push_back(std::move(Note));
  CutToDepth();
  FIndex = Count();
}

std::unique_ptr<TGR32_HistoryNote> TGR32_History::Remove(TGR32_HistoryNote* Note) {
  std::unique_ptr<TGR32_HistoryNote> Taken;
  auto It = std::find_if(FNotes.begin(), FNotes.end(), [Note](const auto& N) { return N.get() == Note; });
  if (It != FNotes.end()) {
    // The caller gets the note as it is: no About or Apply is sent.
    Taken = std::move(*It);
    FNotes.erase(It);
  }
  CutRedoBranch();
  CutToDepth();
  FIndex = Count();
  return Taken;
}

void TGR32_History::CutRedoBranch() {
  if (FNotes.empty() || FIndex >= Count()) return;
  // A negative Index discards every note.
  while (Count() > std::max(FIndex, 0)) {
    std::unique_ptr<TGR32_HistoryNote> Note = std::move(FNotes.back());
    FNotes.pop_back();
    // hnmAbout tells handlers the step is dropped before it is freed.
    Note->About();
    Free(std::move(Note));
  }
  FIndex = Count();
  DoOnRebuild();
}

void TGR32_History::CutToDepth() {
  bool Removed = false;
  // Depth 0 or less empties the list; the empty check ends the loop there.
  while (Count() > FDepth && !FNotes.empty()) {
    std::unique_ptr<TGR32_HistoryNote> Note = std::move(FNotes.front());
    FNotes.erase(FNotes.begin());
    // hnmApply lets handlers treat the oldest step as permanent before it is freed.
    Note->Apply();
    Free(std::move(Note));
    FIndex = Count();
    Removed = true;
  }
  if (Removed) DoOnRebuild();
}

void TGR32_History::SaveSonTags(vyx::SonTag* Parent) const {
  Parent->createTag(QStringLiteral("Enable"), boolToText(FEnable));
  Parent->createTag(QStringLiteral("Depth"), intToText(FDepth));
  SaveSonTagsUnknown(Parent);
}

void TGR32_History::LoadSonTags(vyx::SonTag* Parent) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() == QLatin1String("Enable")) {
      // Any nonzero number read back turns the history on.
      SetEnable(textToInt(Tag->value()) != 0);
    } else if (Tag->name() == QLatin1String("Depth")) {
      // Through SetDepth, so a smaller loaded depth trims at once.
      SetDepth(int(textToInt(Tag->value())));
    } else {
      LoadSonTagsUnknown(Tag);
    }
  }
}

// ---------------------------------------------------------------------------------------------------

THistoryRecorder::THistoryRecorder(TObject* Self, TGR32_History* History) : FSelf(Self) { SetHistory(History); }

THistoryRecorder::~THistoryRecorder() { Unlink(); }

void THistoryRecorder::SetHistory(TGR32_History* Value) {
  // Relinking to the same history keeps the link and name untouched.
  if (Value == FHistory) return;
  Unlink();
  Link(Value);
}

void THistoryRecorder::Link(TGR32_History* Value) {
  FHistory = Value;
  if (!FHistory) return;
  // Registered so the history's destructor can clear FHistory if the history dies first.
  FHistory->FRecorders.insert(this);
  // The name survives relinking; only the first link generates one.
  if (FHistoryName.isEmpty()) FHistoryName = TGR32_History::GenName();
}

void THistoryRecorder::Unlink() {
  if (!FHistory) return;
  // Forget runs first, so notes naming this object are freed silently while it is still
  // registered.
  FHistory->Forget(*this);
  FHistory->FRecorders.erase(this);
  FHistory = nullptr;
}

bool THistoryRecorder::Record(const QString& Property, const QVariant& NewValue, const QVariant& OldValue) {
  return Record(Property, NewValue, OldValue, HistoryHandler());
}

bool THistoryRecorder::Record(const QString& Property, const QVariant& NewValue, const QVariant& OldValue,
                              const THistoryNoteEvent& Handler) {
  // A disabled history makes BeginChange fail: nothing is recorded and false is returned.
  if (!FHistory || !FHistory->BeginChange(FSelf, Handler)) return false;
  // Inside an outer step this is the shared note, so the value joins that step and EndChange only
  // decrements.
  FHistory->ChangingNote()->SetValue(HistoryKey(Property), NewValue, OldValue);
  FHistory->EndChange(true);
  return true;
}

HistoryPause::HistoryPause(TGR32_History* History) : FHistory(History), FEnable(History && History->Enable()) {
  // Only a history that was on is paused and later restored, so nested pauses leave it off until
  // the outermost ends.
  if (FEnable) FHistory->SetEnable(false);
}

HistoryPause::~HistoryPause() {
  if (FEnable) FHistory->SetEnable(true);
}

HistoryChange::HistoryChange(TGR32_History* History, TObject* Target, const THistoryNoteEvent& Handler)
    : FHistory(History), FActive(History && History->BeginChange(Target, Handler)) {}

HistoryChange::~HistoryChange() {
  // Without commit, EndChange(false) rolls the step back at the outermost level.
  if (FActive) FHistory->EndChange(false);
}

void HistoryChange::commit() {
  if (!FActive) return;
  // Cleared first so the destructor does not close the step a second time.
  FActive = false;
  FHistory->EndChange(true);
}

bool THistoryReplay::operator()(QAnyStringView Property) {
  // Value is overwritten on a miss too, with 0 from GetValue.
  const bool Has = FNote.GetValue(FPrefix + Property.toString(), FValue);
  FFound = FFound || Has;
  return Has;
}
