// The pages of a project in order. The collection owns its pages: a page appends itself when it is
// created and removes itself when it is freed.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "storage/load_save_property.h"
#include "storage/object.h"

namespace vyx {
class SonTag;
}
class TGR32_CorePage;
class TGR32_CoreProject;
class TGR32_History;

class TGR32_PageCollection : public TPersistent {
 public:
  // Project may be none: pages then have no history and a pixel size of (0, 0).
  explicit TGR32_PageCollection(TGR32_CoreProject* Owner);
  ~TGR32_PageCollection() override;

  TGR32_History* History() const { return FHistory; }
  const QString& HistoryName() const { return FHistoryName; }
  TGR32_CoreProject* Project() const { return FProject; }

  int Count() const { return int(FPages.size()); }
  TGR32_CorePage* Items(int Index) const { return FPages.at(std::size_t(Index)); }
  TGR32_CorePage* operator[](int Index) const { return Items(Index); }
  int IndexOf(const TGR32_CorePage* Page) const;

  // Appends a page and takes ownership of it.
  void Add(TGR32_CorePage* Page);
  // Takes the page out of the list; the caller becomes its owner.
  void Remove(TGR32_CorePage* Page);
  // Moves the page at From to To (both valid indices).
  void Move(int From, int To);
  // Frees every page.
  void Clear();

  // Re-creates the source's pages (same classes) as one history step.
  bool Assign(const TPersistent& Source) override;

  // Tells the project that the document changed.
  void Rebuild();
  void BeginUpdate();
  void EndUpdate(bool SendMessages);

  // Files of every page, deleted or not.
  virtual void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props);
  // One child per page that is not deleted, named after its class.
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;
  // Children naming a registered page class become pages; others go to LoadSonTagsUnknown.
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);

 protected:
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}

 private:
  TGR32_History* FHistory;
  QString FHistoryName;
  TGR32_CoreProject* FProject;
  // Owned: freed by Clear and the destructor.
  std::vector<TGR32_CorePage*> FPages;
};
