/*
 * Keeps an ordered list of texts it owns and reads or writes that list as one son document, with
 * root kRoot and one kItem tag per text. Add stores a copy of the caller's text, so every entry
 * belongs to the collection, and Remove and Clear free entries through their unique pointers. The
 * one-argument LoadSon and SaveSon take the "Data" and "Text" default folders from the folder
 * setting, then call the two-argument forms, which look up Name in WorkFolder. Loading builds the
 * new list in full before it drops the old one.
 */
#include "text_shapes/text_collection.h"

#include <algorithm>

#include "imaging/file_helpers.h"
#include "library/folder_manager.h"
#include "storage/son.h"

namespace {

const QString kRoot = QStringLiteral("TGR32_TextCollection");
const QString kItem = QStringLiteral("Text");

// Name inside the folder; a bare name without a folder stays relative.
QString filePath(const QString& Folder, const QString& Name) {
  // With an empty Folder, "a.son" stays "a.son". Otherwise IncludeBackslash puts a separator
  // between the folder and the name.
  return Folder.isEmpty() ? Name : IncludeBackslash(Folder) + Name;
}

}  // namespace

TGR32_TextCollection::TGR32_TextCollection(TManagerFolder* FolderSetting) : FFolderSetting(FolderSetting) {}

TGR32_TextCollection::~TGR32_TextCollection() { Clear(); }

TGR32_Text* TGR32_TextCollection::Add(const TGR32_Text* Text) {
  if (!Text) return nullptr;
  // Built with a null argument, as LoadSonTags also does, where TGR32_TextLayer passes its
  // history.
  auto Copy = std::make_unique<TGR32_Text>(nullptr);
  Copy->Assign(*Text);
  FTexts.push_back(std::move(Copy));
  return FTexts.back().get();
}

void TGR32_TextCollection::Remove(const TGR32_Text* Text) {
  // Matches by address only. Passing the original text that was given to Add finds nothing,
  // because the collection holds a copy, and nothing is removed.
  const auto It = std::find_if(FTexts.begin(), FTexts.end(), [Text](const auto& Item) { return Item.get() == Text; });
  if (It != FTexts.end()) FTexts.erase(It);
}

int TGR32_TextCollection::IndexOf(const TGR32_Text* Text) const {
  for (std::size_t I = 0; I < FTexts.size(); ++I)
    if (FTexts[I].get() == Text) return int(I);
  // Also returned for null and for any text the collection does not hold.
  return -1;
}

void TGR32_TextCollection::Clear() {
  // First to last, as the texts were added.
  for (auto& Text : FTexts) Text.reset();
  FTexts.clear();
}

void TGR32_TextCollection::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  for (auto& Text : FTexts) Text->GetUsesFile(List, Props);
}

template <class Record>
bool TGR32_TextCollection::folderRecord(Record& Props) const {
  // Without a folder setting, Props is left untouched. Because of the && in the callers, no file
  // is read or written.
  if (!FFolderSetting) return false;
  Props.DataFolder = FFolderSetting->GetDefaultFolder(QStringLiteral("Data"));
  Props.WorkFolder = FFolderSetting->GetDefaultFolder(QStringLiteral("Text"));
  return true;
}

bool TGR32_TextCollection::LoadSon(const QString& Name) {
  TGR32_LoadProperty Props;
  return folderRecord(Props) && LoadSon(Name, Props);
}

bool TGR32_TextCollection::LoadSon(const QString& Name, const TGR32_LoadProperty& Props) {
  vyx::SonDocument Document;
  if (!vyx::loadSonFile(filePath(Props.WorkFolder, Name), kRoot, Document)) return false;
  LoadSonTags(&Document.root(), Props);
  return true;
}

bool TGR32_TextCollection::SaveSon(const QString& Name) {
  TGR32_SaveProperty Props;
  Props.GenerationName = false;
  Props.OnlyName = false;
  return folderRecord(Props) && SaveSon(Name, Props);
}

bool TGR32_TextCollection::SaveSon(const QString& Name, const TGR32_SaveProperty& Props) {
  vyx::SonDocument Document;
  Document.root().setName(kRoot);
  SaveSonTags(&Document.root(), Props);
  // A failed write is reported, so that a caller never takes a lost style for a saved one.
  return Document.saveTo(filePath(Props.WorkFolder, Name));
}

void TGR32_TextCollection::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  // Each text gets a new kItem child in list order, so LoadSonTags reads the texts back in the
  // same order.
  for (auto& Text : FTexts) Text->SaveSonTags(Parent->createTag(kItem), Props);
}

void TGR32_TextCollection::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // Read into a new list first: a malformed value throws and must not leave half a collection.
  std::vector<std::unique_ptr<TGR32_Text>> Loaded;
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    // Children with other names are skipped rather than rejected.
    if (Tag->name() != kItem) continue;
    auto Text = std::make_unique<TGR32_Text>(nullptr);
    Text->LoadSonTags(Tag, Props);
    Loaded.push_back(std::move(Text));
  }
  // Reached only after every tag has loaded, so a throw above leaves the old texts in place.
  Clear();
  FTexts = std::move(Loaded);
}
