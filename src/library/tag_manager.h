// The tag list: named values read from "Tag.son" of the active "Language" folder.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "storage/object.h"

namespace vyx {
class SonTag;
}

class TManagerFolder;

class TManagerTagItem : public TObject {
 public:
  explicit TManagerTagItem(const QString& Name = {}, const QString& Value = {}) : FName(Name), FValue(Value) {}

  const QString& Name() const { return FName; }
  void SetName(const QString& Value) { FName = Value; }
  const QString& Value() const { return FValue; }
  void SetValue(const QString& Value) { FValue = Value; }

 private:
  QString FName;
  QString FValue;
};

class TManagerTag : public TObject {
 public:
  // LoadSon(Name) and SaveSon(Name) resolve the active "Language" folder through FolderSetting
  // (not owned).
  explicit TManagerTag(const TManagerFolder& FolderSetting);
  ~TManagerTag() override;

  const std::vector<std::unique_ptr<TManagerTagItem>>& List() const { return FList; }
  // Appends an item and returns it.
  TManagerTagItem* Add(const QString& Name, const QString& Value);
  // Destroys the items from the last to the first.
  void Clear();

  // Replaces the list with the items of a readable file whose root tag is "ManagerTag"; otherwise
  // the list is left as it is, the result is false and ErrorString says why. Reading a file twice
  // gives the list once.
  bool LoadSon(const QString& Name);
  bool LoadSon(const QString& Path, const QString& Name);
  // Why the last LoadSon failed, naming the file; empty after one that succeeded.
  const QString& ErrorString() const { return FErrorString; }
  // Writes the list atomically; false when the file cannot be written.
  bool SaveSon(const QString& Name) const;
  bool SaveSon(const QString& Path, const QString& Name) const;
  // One new item per child of Parent, appended in order.
  void LoadSonTags(vyx::SonTag* Parent);
  // One child per item.
  void SaveSonTags(vyx::SonTag* Parent) const;

 private:
  QString languageFolder() const;

  const TManagerFolder* FFolderSetting;
  std::vector<std::unique_ptr<TManagerTagItem>> FList;
  QString FErrorString;
};
