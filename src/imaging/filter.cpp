/*
 * Implements the filter base and its owning list. A filter joins a collection in its constructor
 * and leaves it in its destructor, which keeps the collection's vector and each filter's
 * back-pointer in step; Clear frees filters by deleting them. Setters go through StoreParameter,
 * which records the change in the history and then calls DoOnRebuild, whose default handler,
 * installed by Add, asks the owner to rebuild. Undo and redo come back through OnHistory and
 * Replay, which write the recorded values straight into the fields. Presets hold one child tag per
 * filter, named by class and re-created through the filter class list.
 */
#include "imaging/filter.h"

#include <algorithm>
#include <typeinfo>

#include "imaging/filter_list.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// These tag names are matched on loading, so files saved under other names send those children to
// LoadSonTagsUnknown.
const QString kCaption = QStringLiteral("Caption");
const QString kEnable = QStringLiteral("Enable");
const QString kCollectionRoot = QStringLiteral("TGR32_FilterCollection");

// Counts filter constructions over the whole run; gives the default captions.
int CaptionCounter = 0;

}  // namespace

// ---- TGR32_CoreFilter ----

TGR32_CoreFilter::TGR32_CoreFilter(TGR32_FilterCollection* Owner)
    : THistoryRecorder(this, Owner ? Owner->History() : nullptr),
      FCaption(QStringLiteral(u"Еффект №") + QString::number(++CaptionCounter)) {
  // Joining first gives the filter the collection's rebuild handler before DoOnRebuild below runs.
  if (Owner) Owner->Add(this);
  if (HistoryName().isEmpty()) SetHistoryName(TGR32_History::GenName());
  // Replay reads this Create key: undoing it disables the filter, and redoing it enables the
  // filter again.
  Record(QStringLiteral("Create"), 0, 0);
  DoOnRebuild();
}

// Remove asks the owner to rebuild; the collection's destructor clears FOwner first, so this does
// nothing there.
TGR32_CoreFilter::~TGR32_CoreFilter() {
  if (FFilterCollection) FFilterCollection->Remove(this);
}

// The filter stays in the list. FEnable is written directly rather than through SetEnable, so the
// step holds only the Delete key, from which Replay derives Enable.
void TGR32_CoreFilter::Delete() {
  Record(QStringLiteral("Delete"), 0, 0);
  FDeleted = true;
  FEnable = false;
  DoOnRebuild();
}

bool TGR32_CoreFilter::Assign(const TPersistent& Source) {
  const auto* Filter = dynamic_cast<const TGR32_CoreFilter*>(&Source);
  if (!Filter) return false;
  HistoryChange Step(History(), this, HistoryHandler());
  SetCaption(Filter->Caption());
  FDescription = Filter->Description();
  SetEnable(Filter->Enable());
  // Parameters pass only between identical dynamic classes; another filter kind takes just
  // caption, description and enable. FDescription is not recorded in the step.
  if (typeid(*Filter) == typeid(*this)) AssignParameters(*Filter);
  Step.commit();
  return true;
}

int TGR32_CoreFilter::Index() const { return FFilterCollection ? FFilterCollection->IndexOf(this) : -1; }

void TGR32_CoreFilter::SetIndex(int Value) {
  const int Current = Index();
  if (Current < 0 || Value == Current) return;
  // Without a collection Index is -1 and nothing happens; otherwise 7 in a list of 3 becomes 2
  // before DoSetIndex.
  DoSetIndex(std::clamp(Value, 0, FFilterCollection->Count() - 1));
}

int TGR32_CoreFilter::FiltersCount() const { return FFilterCollection ? FFilterCollection->Count() : -1; }

void TGR32_CoreFilter::SetCaption(const QString& Value) {
  // Equal values are skipped, so they record nothing and cause no rebuild.
  if (Value != FCaption) DoSetCaption(Value);
}

void TGR32_CoreFilter::SetEnable(bool Value) {
  if (Value != FEnable) DoSetEnable(Value);
}

void TGR32_CoreFilter::DoSetCaption(const QString& Value) { StoreParameter("Caption", FCaption, Value); }

void TGR32_CoreFilter::DoSetEnable(bool Value) { StoreParameter("Enable", FEnable, Value); }

void TGR32_CoreFilter::DoOnRebuild() {
  // With FRebuildEnable false, notifications are dropped, not queued.
  if (FRebuildEnable && FOnRebuild) FOnRebuild(this);
}

THistoryNoteEvent TGR32_CoreFilter::HistoryHandler() {
  return THistoryNoteEvent::Bind(this, &TGR32_CoreFilter::OnHistory);
}

// Every handler of a step sees every target: each target replays its own keys.
void TGR32_CoreFilter::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  auto* Filter = dynamic_cast<TGR32_CoreFilter*>(Target);
  // Targets that are not filters, and modes other than undo and redo, are ignored.
  if (Filter && (Mode == hnmUndo || Mode == hnmRedo)) Filter->Replay(Note, Mode);
}

void TGR32_CoreFilter::Replay(const TGR32_HistoryNote& Note, TGR32_HistoryNoteMode Mode) {
  const bool Undo = Mode == hnmUndo;
  QVariant Value;
  const bool Created = Note.GetValue(Key("Create"), Value);
  // On undo, a Create key disables the filter and a Delete key clears Deleted and re-enables it;
  // on redo it is the reverse. Recorded Caption and Enable values then override these.
  if (Created) FEnable = !Undo;
  if (Note.GetValue(Key("Delete"), Value)) {
    FDeleted = !Undo;
    FEnable = Undo;
  }
  RestoreParameter(Note, "Caption", FCaption);
  RestoreParameter(Note, "Enable", FEnable);
  RestoreParameters(Note);
  // An undone creation leaves the filter listed but disabled, even when the same step also changed
  // its Enable (a copy made by a collection's Assign).
  if (Created && Undo) FEnable = false;
  DoOnRebuild();
}

void TGR32_CoreFilter::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  Parent->createTag(kCaption, FCaption);
  Parent->createTag(kEnable, boolToText(FEnable));
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_CoreFilter::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // Values are applied through the setters, so each loaded value is recorded and triggers a
  // rebuild.
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() == kCaption)
      SetCaption(Tag->value());
    else if (Tag->name() == kEnable)
      SetEnable(textToInt(Tag->value()) != 0);
    else
      LoadSonTagsUnknown(Tag, Props);
  }
}

// ---- TGR32_FilterCollection ----

TGR32_FilterCollection::TGR32_FilterCollection(FilterOwner* Owner) : FOwner(Owner) {
  // Without an owner FHistory stays null, and the filters created in this collection get no
  // history.
  if (Owner) FHistory = Owner->filterHistory();
  FHistoryName = TGR32_History::GenName();
}

TGR32_FilterCollection::~TGR32_FilterCollection() {
  // The owner layer is being destroyed too: it must not be asked to rebuild.
  FOwner = nullptr;
  Clear();
}

int TGR32_FilterCollection::IndexOf(const TGR32_CoreFilter* Filter) const {
  const auto It = std::find(FFilters.begin(), FFilters.end(), Filter);
  return It == FFilters.end() ? -1 : int(It - FFilters.begin());
}

bool TGR32_FilterCollection::Assign(const TPersistent& Source) {
  const auto* Collection = dynamic_cast<const TGR32_FilterCollection*>(&Source);
  if (!Collection) return false;
  // Without this check, Clear would free Source's own filters before they were copied.
  if (Collection == this) return true;
  HistoryChange Step(FHistory, nullptr);
  Clear();
  for (const TGR32_CoreFilter* Filter : Collection->FFilters) {
    const FilterClass* Class = findFilterClass(Filter->ClassName());
    // Classes missing from the list are skipped. Copies are never marked deleted.
    if (Class) Class->Create(this)->Assign(*Filter);
  }
  Step.commit();
  return true;
}

void TGR32_FilterCollection::Rebuild() {
  // Clear and Remove call this once per filter removed.
  if (FOwner) FOwner->rebuildFilters();
}

void TGR32_FilterCollection::Clear() {
  while (!FFilters.empty()) delete FFilters.front();  // each destructor leaves the list
}

void TGR32_FilterCollection::Add(TGR32_CoreFilter* Filter) {
  FFilters.push_back(Filter);
  Filter->FFilterCollection = this;
  // A handler set before Add is kept.
  if (!Filter->OnRebuild()) Filter->SetOnRebuild([this](TObject*) { Rebuild(); });
  Rebuild();
}

void TGR32_FilterCollection::Remove(TGR32_CoreFilter* Filter) {
  const int I = IndexOf(Filter);
  if (I < 0) return;
  FFilters.erase(FFilters.begin() + I);
  Filter->FFilterCollection = nullptr;
  Rebuild();
}

void TGR32_FilterCollection::DoPaint(TGR32_Bitmap& Buffer) {
  for (TGR32_CoreFilter* Filter : FFilters) {
    if (FOwner) FOwner->filterProgress();
    // Progress is reported for disabled and deleted filters too.
    if (Filter->Enable()) Filter->DoPaint(Buffer);
  }
}

void TGR32_FilterCollection::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  for (TGR32_CoreFilter* Filter : FFilters) Filter->GetUsesFile(List, Props);
}

bool TGR32_FilterCollection::LoadSon(const QString& Name, const TGR32_LoadProperty& Props) {
  vyx::SonDocument Doc;
  if (!vyx::loadSonFile(Name, kCollectionRoot, Doc)) return false;
  LoadSonTags(&Doc.root(), Props);
  return true;
}

bool TGR32_FilterCollection::SaveSon(const QString& Name, const TGR32_SaveProperty& Props) const {
  vyx::SonDocument Doc;
  Doc.root().setName(kCollectionRoot);
  SaveSonTags(&Doc.root(), Props);
  return Doc.saveTo(Name);
}

void TGR32_FilterCollection::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // Loading replaces the list; Add appends, so the file's order is kept.
  Clear();
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const FilterClass* Class = findFilterClass(Tag->name());
    if (Class)
      Class->Create(this)->LoadSonTags(Tag, Props);
    else
      LoadSonTagsUnknown(Tag, Props);
  }
}

void TGR32_FilterCollection::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  for (const TGR32_CoreFilter* Filter : FFilters)
    if (!Filter->Deleted()) Filter->SaveSonTags(Parent->createTag(Filter->ClassName()), Props);
  SaveSonTagsUnknown(Parent, Props);
}
