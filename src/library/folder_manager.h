// The tree of content folders in the work folder: which kinds of content exist, their groups and
// variants with display captions, and which variant of each kind is the chosen one. Every content
// path of the program is resolved here by the kind's folder name ("Skin", "Template", "Frame", ...).
#pragma once

#include <QString>
#include <vector>

#include "storage/object.h"

namespace vyx {
class SonTag;
}

// One folder of the tree. An item owns its children, like a Qt parent: creating an item with an
// owner appends it to the owner's List, deleting an item detaches it from its owner and deletes its
// children first.
class TManagerFolderItem : public TObject {
 public:
  explicit TManagerFolderItem(TManagerFolderItem* Owner = nullptr);
  ~TManagerFolderItem() override;

  TManagerFolderItem* Owner() const { return FOwner; }
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& Value) { FCaption = Value; }
  const QString& Folder() const { return FFolder; }
  void SetFolder(const QString& Value) { FFolder = Value; }
  const std::vector<TManagerFolderItem*>& List() const { return FList; }
  TManagerFolderItem* Items(int Index) const { return FList.at(std::size_t(Index)); }

  // For the root its Folder; below it the folders from the root's down to this one, each followed by
  // "/" ("<root folder>/<folder>/" for a top-level item), relative to the work folder.
  QString ParentPath() const;
  // Name when a direct child has exactly that Folder, else empty.
  QString FindFolder(const QString& Name) const;

  // Reads one "Item" tag (any other tag is ignored), appending the children it lists. A "Default"
  // value that is not an integer throws EConvertError.
  void LoadSonTags(vyx::SonTag* Parent);
  // Appends one "Item" tag describing this item and its subtree under Parent.
  void SaveSonTags(vyx::SonTag* Parent) const;

  // Deletes every child.
  void clearItems();

 private:
  // Moves every child of Source to the end of this item's List.
  void takeItems(TManagerFolderItem& Source);

  TManagerFolderItem* FOwner;
  bool FDefault = false;
  QString FCaption;
  QString FFolder;
  std::vector<TManagerFolderItem*> FList;

  friend class TManagerFolder;
};

class TManagerFolder : public TObject {
 public:
  // WorkFolder starts as the folder of the executable; the root is empty.
  TManagerFolder();
  ~TManagerFolder() override;

  const QString& WorkFolder() const { return FWorkFolder; }
  // Stored with a trailing "/" (an empty value stays empty).
  void SetWorkFolder(const QString& Value);
  TManagerFolderItem* Root() const { return FRoot; }

  // Reads WorkFolder + Name. Only a readable file whose root tag is "ManagerFolder" and whose values
  // are well-formed replaces the tree; otherwise the tree is left as it is, the result is false and
  // ErrorString says why. Never throws a conversion error.
  bool LoadSon(const QString& Name);
  // Why the last LoadSon failed, naming the file; empty after one that succeeded.
  const QString& ErrorString() const { return FErrorString; }
  // Writes the tree to WorkFolder + Name atomically; false when it cannot be written.
  bool SaveSon(const QString& Name) const;
  // Hands every child of Parent to the root (the tree is not cleared first).
  void LoadSonTags(vyx::SonTag* Parent);
  void SaveSonTags(vyx::SonTag* Parent) const;

  // The top-level item for a folder name (the root itself when its Folder matches or it is default).
  TManagerFolderItem* GetItem(const QString& Index) const;
  // Absolute path, with trailing "/", of the chosen variant of a top-level folder; WorkFolder when
  // the kind or a default item in its subtree is missing.
  QString GetDefaultFolder(const QString& Index) const;
  // Absolute path, with trailing "/", of the first folder of that name anywhere in the tree (in
  // depth-first pre-order below the top-level items); WorkFolder when there is none.
  QString GetFolder(const QString& Index) const;

  // Makes the child at Position of the kind's item its only default child and clears the defaults
  // below the other children, so that GetDefaultFolder resolves to it; false (nothing changed) when
  // the kind is missing or Position is out of range.
  bool chooseDefault(const QString& Kind, int Position);

 private:
  template <class Consider, class Match>
  QString resolve(bool RootMatches, Consider Considered, Match Matches) const;
  void replaceTree(vyx::SonTag& Root);

  QString FWorkFolder;
  QString FErrorString;
  TManagerFolderItem* FRoot;
};
