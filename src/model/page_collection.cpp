/*
 * Keeps a project's pages in order and frees them on Clear and in the destructor. Adding or
 * removing a page tells the project through Rebuild. Assign and LoadSonTags create pages through
 * the factories of registered page classes, called with this collection; a page appends itself to
 * its owner when it is created.
 */
#include "model/page_collection.h"

#include <algorithm>

#include "history/history.h"
#include "model/page.h"
#include "model/project.h"
#include "model/registry.h"
#include "storage/son.h"
#include "storage/text_values.h"

// FHistoryName reads FHistory, which works because FHistory is declared, and so initialised,
// before it.
TGR32_PageCollection::TGR32_PageCollection(TGR32_CoreProject* Owner)
    : FHistory(Owner ? &Owner->History() : nullptr),
      FHistoryName(FHistory ? TGR32_History::GenName() : QString()),
      FProject(Owner) {}

TGR32_PageCollection::~TGR32_PageCollection() { Clear(); }

int TGR32_PageCollection::IndexOf(const TGR32_CorePage* Page) const {
  const auto It = std::find(FPages.begin(), FPages.end(), Page);
  return It == FPages.end() ? -1 : int(It - FPages.begin());
}

void TGR32_PageCollection::Add(TGR32_CorePage* Page) {
  FPages.push_back(Page);
  Rebuild();
}

void TGR32_PageCollection::Remove(TGR32_CorePage* Page) {
  const auto It = std::find(FPages.begin(), FPages.end(), Page);
  if (It != FPages.end()) FPages.erase(It);
  Rebuild();
}

void TGR32_PageCollection::Move(int From, int To) {
  // The page is erased before it is inserted, so To indexes the shortened list: moving 0 to 2 in
  // [A, B, C] gives [B, C] and then [B, C, A].
  TGR32_CorePage* Page = FPages.at(std::size_t(From));
  FPages.erase(FPages.begin() + From);
  FPages.insert(FPages.begin() + To, Page);
}

void TGR32_PageCollection::Clear() {
  // Each page removes itself from the list while it is freed.
  while (!FPages.empty()) delete FPages.back();
}

bool TGR32_PageCollection::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TGR32_PageCollection*>(&Source);
  if (!Other) return false;
  // Clearing and re-creating the pages form one history change, so one undo brings back the old
  // pages. Source pages whose class has no registered factory are left out.
  HistoryChange Change(FHistory, nullptr);
  Clear();
  for (TGR32_CorePage* SourcePage : Other->FPages) {
    const TPageFactory Factory = findPageClass(SourcePage->ClassName());
    if (Factory) Factory(*this)->Assign(*SourcePage);
  }
  Change.commit();
  return true;
}

void TGR32_PageCollection::Rebuild() {
  if (FProject) FProject->RefreshEvent().Rebuild();
}

void TGR32_PageCollection::BeginUpdate() {
  if (FProject) FProject->BeginUpdate();
}

void TGR32_PageCollection::EndUpdate(bool SendMessages) {
  if (FProject) FProject->EndUpdate(SendMessages);
}

void TGR32_PageCollection::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  for (TGR32_CorePage* Page : FPages) Page->GetUsesFile(List, Props);
}

void TGR32_PageCollection::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  for (const TGR32_CorePage* Page : FPages) {
    // Deleted pages are kept for undo but not written.
    if (!Page->Deleted()) Page->SaveSonTags(Parent->createTag(Page->ClassName()), Props);
  }
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_PageCollection::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const TPageFactory Factory = findPageClass(Tag->name());
    if (Factory) {
      TGR32_CorePage* Page = Factory(*this);
      try {
        Page->LoadSonTags(Tag, Props);
      } catch (const EConvertError& Error) {
        // The page is already in the collection, so Count() includes it: the third page loaded
        // into an empty collection is reported as "page 3".
        throw EConvertError(
            QStringLiteral("page %1: %2").arg(Count()).arg(QString::fromUtf8(Error.what())).toStdString());
      }
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
}
