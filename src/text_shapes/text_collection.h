// TGR32_TextCollection: an ordered list of owned texts without history — the library of saved
// text styles, kept in one son file of the content folder "Text".
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "storage/load_save_property.h"
#include "storage/object.h"
#include "text_shapes/text.h"

class TManagerFolder;
namespace vyx {
class SonTag;
}

class TGR32_TextCollection : public TPersistent {
 public:
  // FolderSetting resolves the "Text" and "Data" content folders for the one-argument LoadSon and
  // SaveSon; it is not owned and may be null (those forms then fail).
  explicit TGR32_TextCollection(TManagerFolder* FolderSetting = nullptr);
  ~TGR32_TextCollection() override;

  TManagerFolder* FolderSetting() const { return FFolderSetting; }
  void SetFolderSetting(TManagerFolder* Value) { FFolderSetting = Value; }

  int Count() const { return int(FTexts.size()); }
  TGR32_Text* Items(int Index) const { return FTexts.at(std::size_t(Index)).get(); }
  // Appends a copy of Text (null is ignored) and returns it; the argument stays the caller's.
  TGR32_Text* Add(const TGR32_Text* Text);
  // Removes and frees the first occurrence.
  void Remove(const TGR32_Text* Text);
  int IndexOf(const TGR32_Text* Text) const;
  void Clear();

  void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props);

  // The file Name in the "Text" content folder. LoadSon reads only a son file whose root is
  // "TGR32_TextCollection"; a missing, unreadable or foreign file returns false and changes nothing.
  // SaveSon writes atomically and returns false when the file could not be written.
  bool LoadSon(const QString& Name);
  bool LoadSon(const QString& Name, const TGR32_LoadProperty& Props);
  bool SaveSon(const QString& Name);
  bool SaveSon(const QString& Name, const TGR32_SaveProperty& Props);
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props);

 private:
  // The data folder and the "Text" folder as the records' DataFolder and WorkFolder.
  template <class Record>
  bool folderRecord(Record& Props) const;

  TManagerFolder* FFolderSetting;
  std::vector<std::unique_ptr<TGR32_Text>> FTexts;
};
