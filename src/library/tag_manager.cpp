/*
 * Keeps an owned list of name/value items that is read from and written to a tagged file whose
 * root tag is "ManagerTag". The one-argument LoadSon and SaveSon take the folder manager's default
 * "Language" folder; the two-argument forms take the caller's folder. Loading goes through
 * readSonFile, whose callback clears the list and then appends one item per child tag, so the list
 * changes only when that callback runs. Saving builds a fresh document, names its root and adds
 * one child per item before writing it.
 */
#include "library/tag_manager.h"

#include "library/folder_manager.h"
#include "storage/son.h"
#include "storage/son_reader.h"

namespace {

const QString kRootName = QStringLiteral("ManagerTag");

}  // namespace

TManagerTag::TManagerTag(const TManagerFolder& FolderSetting) : FFolderSetting(&FolderSetting) {}

TManagerTag::~TManagerTag() { Clear(); }

TManagerTagItem* TManagerTag::Add(const QString& Name, const QString& Value) {
  return FList.emplace_back(std::make_unique<TManagerTagItem>(Name, Value)).get();
}

void TManagerTag::Clear() {
  while (!FList.empty()) FList.pop_back();
}

QString TManagerTag::languageFolder() const { return FFolderSetting->GetDefaultFolder(QStringLiteral("Language")); }

bool TManagerTag::LoadSon(const QString& Name) { return LoadSon(languageFolder(), Name); }

bool TManagerTag::LoadSon(const QString& Path, const QString& Name) {
  // The list is replaced, not extended: start-up may run again while the program runs.
  return vyx::readSonFile(
      Path + Name, kRootName,
      [this](vyx::SonTag& Root) {
        Clear();
        LoadSonTags(&Root);
      },
      FErrorString);
}

bool TManagerTag::SaveSon(const QString& Name) const { return SaveSon(languageFolder(), Name); }

bool TManagerTag::SaveSon(const QString& Path, const QString& Name) const {
  vyx::SonDocument Doc;
  Doc.root().setName(kRootName);
  SaveSonTags(&Doc.root());
  // Path and Name are joined as given, with no separator added between them.
  return Doc.saveTo(Path + Name);
}

void TManagerTag::LoadSonTags(vyx::SonTag* Parent) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) Add(Tag->name(), Tag->value());
}

void TManagerTag::SaveSonTags(vyx::SonTag* Parent) const {
  for (const auto& Item : FList) Parent->createTag(Item->Name(), Item->Value());
}
