#include "library/folder_manager.h"

#include <QCoreApplication>
#include <algorithm>

#include "imaging/file_helpers.h"
#include "storage/son.h"
#include "storage/son_reader.h"
#include "storage/text_values.h"

namespace {

const QString kRootName = QStringLiteral("ManagerFolder");
const QString kItem = QStringLiteral("Item");
const QString kDefault = QStringLiteral("Default");
const QString kCaption = QStringLiteral("Caption");
const QString kFolder = QStringLiteral("Folder");
const QString kItems = QStringLiteral("Items");

// Appends one path component with its "/". An empty component adds nothing, so an unnamed root
// never produces a doubled "/" (paths are compared as text, e.g. against the data folder).
QString component(const QString& Folder) { return Folder.isEmpty() ? QString() : Folder + u'/'; }

// Depth-first, pre-order search below P for the first item that Matches; Path receives P's folder and
// every folder down to the found item.
template <class Match>
bool findBelow(const TManagerFolderItem* P, const Match& Matches, QString& Path) {
  for (const TManagerFolderItem* Q : P->List()) {
    QString Sub;
    if (Matches(Q)) {
      Sub = component(Q->Folder());
    } else if (!findBelow(Q, Matches, Sub)) {
      continue;
    }
    Path = component(P->Folder()) + Sub;
    return true;
  }
  return false;
}

void clearDefaults(TManagerFolderItem* Item) {
  Item->SetDefault(false);
  for (TManagerFolderItem* Child : Item->List()) clearDefaults(Child);
}

}  // namespace

TManagerFolderItem::TManagerFolderItem(TManagerFolderItem* Owner) : FOwner(Owner) {
  if (FOwner) FOwner->FList.push_back(this);
}

TManagerFolderItem::~TManagerFolderItem() {
  clearItems();
  if (FOwner) std::erase(FOwner->FList, this);
}

void TManagerFolderItem::clearItems() {
  while (!FList.empty()) delete FList.front();
}

void TManagerFolderItem::takeItems(TManagerFolderItem& Source) {
  for (TManagerFolderItem* Item : Source.FList) {
    Item->FOwner = this;
    FList.push_back(Item);
  }
  Source.FList.clear();
}

QString TManagerFolderItem::ParentPath() const {
  if (!FOwner) return FFolder;
  QString Path = component(FFolder);
  for (const TManagerFolderItem* Item = FOwner; Item; Item = Item->FOwner) Path.prepend(component(Item->FFolder));
  return Path;
}

QString TManagerFolderItem::FindFolder(const QString& Name) const {
  const bool Found =
      std::any_of(FList.begin(), FList.end(), [&](const TManagerFolderItem* Item) { return Item->FFolder == Name; });
  return Found ? Name : QString();
}

void TManagerFolderItem::LoadSonTags(vyx::SonTag* Parent) {
  if (Parent->name() != kItem) return;
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    if (Name == kDefault) {
      FDefault = textToInt(Tag->value()) == 1;
    } else if (Name == kCaption) {
      FCaption = Tag->value();
    } else if (Name == kFolder) {
      FFolder = Tag->value();
    } else if (Name == kItems) {
      for (vyx::SonTag* Child = Tag->firstTag(); Child; Child = Child->next()) {
        if (Child->name() == kItem) (new TManagerFolderItem(this))->LoadSonTags(Child);
      }
    }
  }
}

void TManagerFolderItem::SaveSonTags(vyx::SonTag* Parent) const {
  vyx::SonTag* Tag = Parent->createTag(kItem);
  Tag->createTag(kDefault, intToText(FDefault ? 1 : 0));
  Tag->createTag(kCaption, FCaption);
  Tag->createTag(kFolder, FFolder);
  vyx::SonTag* Items = Tag->createTag(kItems);
  for (const TManagerFolderItem* Item : FList) Item->SaveSonTags(Items);
}

TManagerFolder::TManagerFolder()
    : FWorkFolder(IncludeBackslash(QCoreApplication::applicationDirPath())), FRoot(new TManagerFolderItem) {}

TManagerFolder::~TManagerFolder() { delete FRoot; }

void TManagerFolder::SetWorkFolder(const QString& Value) {
  FWorkFolder = Value.isEmpty() ? Value : IncludeBackslash(Value);
}

bool TManagerFolder::LoadSon(const QString& Name) {
  return vyx::readSonFile(FWorkFolder + Name, kRootName, [this](vyx::SonTag& Root) { replaceTree(Root); },
                          FErrorString);
}

void TManagerFolder::replaceTree(vyx::SonTag& Root) {
  // Read into a detached root first, so a malformed file cannot leave a half-read tree behind.
  TManagerFolderItem Staging;
  Staging.SetDefault(FRoot->Default());
  Staging.SetCaption(FRoot->Caption());
  Staging.SetFolder(FRoot->Folder());
  for (vyx::SonTag* Tag = Root.firstTag(); Tag; Tag = Tag->next()) Staging.LoadSonTags(Tag);
  FRoot->clearItems();
  FRoot->SetDefault(Staging.Default());
  FRoot->SetCaption(Staging.Caption());
  FRoot->SetFolder(Staging.Folder());
  FRoot->takeItems(Staging);
}

bool TManagerFolder::SaveSon(const QString& Name) const {
  vyx::SonDocument Doc;
  Doc.root().setName(kRootName);
  SaveSonTags(&Doc.root());
  return Doc.saveTo(FWorkFolder + Name);
}

void TManagerFolder::LoadSonTags(vyx::SonTag* Parent) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) FRoot->LoadSonTags(Tag);
}

void TManagerFolder::SaveSonTags(vyx::SonTag* Parent) const { FRoot->SaveSonTags(Parent); }

TManagerFolderItem* TManagerFolder::GetItem(const QString& Index) const {
  if (FRoot->Folder() == Index || FRoot->Default()) return FRoot;
  for (TManagerFolderItem* Item : FRoot->List()) {
    if (Item->Folder() == Index) return Item;
  }
  return nullptr;
}

// Shared walk of GetDefaultFolder and GetFolder: a top-level child C takes part only when Considered(C);
// it resolves to itself when Matches(C), else to the first item below it that Matches.
template <class Consider, class Match>
QString TManagerFolder::resolve(bool RootMatches, Consider Considered, Match Matches) const {
  const QString Base = FWorkFolder + component(FRoot->Folder());
  if (RootMatches) return Base;
  for (const TManagerFolderItem* C : FRoot->List()) {
    if (!Considered(C)) continue;
    if (Matches(C)) return Base + component(C->Folder());
    QString Path;
    if (findBelow(C, Matches, Path)) return Base + Path;
  }
  return FWorkFolder;
}

QString TManagerFolder::GetDefaultFolder(const QString& Index) const {
  return resolve(
      FRoot->Folder() == Index || FRoot->Default(),
      [&Index](const TManagerFolderItem* Item) { return Item->Folder() == Index; },
      [](const TManagerFolderItem* Item) { return Item->Default(); });
}

QString TManagerFolder::GetFolder(const QString& Index) const {
  return resolve(
      FRoot->Folder() == Index, [](const TManagerFolderItem*) { return true; },
      [&Index](const TManagerFolderItem* Item) { return Item->Folder() == Index; });
}

bool TManagerFolder::chooseDefault(const QString& Kind, int Position) {
  TManagerFolderItem* Item = GetItem(Kind);
  if (!Item || Position < 0 || std::size_t(Position) >= Item->List().size()) return false;
  // Defaults deeper in the siblings' subtrees go too: the first default in depth-first order wins,
  // so one left below an earlier sibling would hide the choice.
  for (TManagerFolderItem* Child : Item->List()) clearDefaults(Child);
  Item->Items(Position)->SetDefault(true);
  return true;
}
