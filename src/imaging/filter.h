// The filter framework: TGR32_CoreFilter, the base of every image filter a layer runs over its rendered
// image, and TGR32_FilterCollection, the ordered list of filters a layer owns. Filters are stored by
// class name and re-created from the process-wide filter class list (filter_list.h).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "history/history.h"
#include "imaging/bitmap.h"
#include "storage/load_save_property.h"
#include "storage/object.h"

namespace vyx {
class SonTag;
}

class TGR32_FilterCollection;

// What a filter collection needs from whatever owns it (in the program, a layer of a page). The owner
// implements it, so that the filters know nothing of the document.
class FilterOwner {
 public:
  virtual ~FilterOwner() = default;
  virtual TGR32_History* filterHistory() = 0;
  // Asks the owner to rebuild its image.
  virtual void rebuildFilters() = 0;
  // Reports render progress; called once before each filter (the owner may do nothing).
  virtual void filterProgress() = 0;
  // True while the owner is painted at release size (export, print).
  virtual bool paintToMode() const = 0;
};

class TGR32_CoreFilter : public TPersistent, public THistoryRecorder {
 public:
  // Adds the filter to Owner (when given) and records its creation as one history step.
  explicit TGR32_CoreFilter(TGR32_FilterCollection* Owner = nullptr);
  // Leaves the collection and drops every history step that names the filter.
  ~TGR32_CoreFilter() override;

  // The class name under which the filter is stored and found in the filter class list.
  virtual QString ClassName() const = 0;

  // Marks the filter deleted (kept for undo, neither drawn nor saved) as one history step.
  virtual void Delete();
  // Changes Buffer in place; the buffer keeps its size.
  virtual void DoPaint(TGR32_Bitmap& Buffer) {}
  // Files the filter needs in a project archive: none for the filters of this program.
  virtual void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {}

  // From any filter: caption, description and enable; from a filter of the same class also the
  // parameters. One history step.
  bool Assign(const TPersistent& Source) override;

  TGR32_FilterCollection* FilterCollection() const { return FFilterCollection; }
  int Index() const;         // -1 without a collection
  void SetIndex(int Value);  // the order of filters is fixed: accepted, clamped, changes nothing
  int FiltersCount() const;  // -1 without a collection
  bool Deleted() const { return FDeleted; }
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  const QString& Description() const { return FDescription; }
  void SetDescription(const QString& Value) { FDescription = Value; }
  bool Enable() const { return FEnable; }
  void SetEnable(bool Value);
  bool RebuildEnable() const { return FRebuildEnable; }
  void SetRebuildEnable(bool Value) { FRebuildEnable = Value; }
  const TNotifyEvent& OnRebuild() const { return FOnRebuild; }
  void SetOnRebuild(TNotifyEvent Value) { FOnRebuild = std::move(Value); }
  void DoOnRebuild();

  // "Caption" and "Enable", then the parameters (SaveSonTagsUnknown).
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;
  // "Caption" and "Enable" through their setters; every other child goes to LoadSonTagsUnknown.
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);

 protected:
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}
  virtual void DoSetIndex(int Value) {}
  virtual void DoSetCaption(const QString& Value);
  virtual void DoSetEnable(bool Value);

  // Copies the parameters of Source, which has this filter's class, through the setters.
  virtual void AssignParameters(const TGR32_CoreFilter& Source) {}
  // Writes the parameter values a history step recorded straight into the fields.
  virtual void RestoreParameters(const TGR32_HistoryNote& Note) {}

  // The setter protocol for a parameter: records HistoryName + "." + Name, stores, notifies.
  template <class T>
  void StoreParameter(const char* Name, T& Field, T Value) {
    RecordAndStore(Field, Value, QLatin1String(Name));
    DoOnRebuild();
  }
  // Writes the value recorded for Name (if the step has it) straight into Field.
  template <class T>
  void RestoreParameter(const TGR32_HistoryNote& Note, const char* Name, T& Field) const {
    QVariant Value;
    if (Note.GetValue(Key(Name), Value)) Field = Value.value<T>();
  }

  THistoryNoteEvent HistoryHandler() override;
  QString Key(const char* Name) const { return HistoryKey(QLatin1String(Name)); }

 private:
  friend class TGR32_FilterCollection;
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);
  void Replay(const TGR32_HistoryNote& Note, TGR32_HistoryNoteMode Mode);

  TGR32_FilterCollection* FFilterCollection = nullptr;
  bool FDeleted = false;
  QString FCaption;
  QString FDescription;
  bool FEnable = true;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};

class TGR32_FilterCollection : public TPersistent {
 public:
  // Takes the history from the owner (none without an owner: presets).
  explicit TGR32_FilterCollection(FilterOwner* Owner = nullptr);
  // Frees every filter.
  ~TGR32_FilterCollection() override;

  TGR32_History* History() const { return FHistory; }
  const QString& HistoryName() const { return FHistoryName; }
  FilterOwner* Owner() const { return FOwner; }
  int Count() const { return int(FFilters.size()); }
  TGR32_CoreFilter* Filters(int I) const { return FFilters[std::size_t(I)]; }
  int IndexOf(const TGR32_CoreFilter* Filter) const;
  // True while the owner is painted at release size.
  bool PaintToMode() const { return FOwner && FOwner->paintToMode(); }

  // A copy of every filter of Source (deleted ones arrive disabled), as one history step.
  bool Assign(const TPersistent& Source) override;
  // Asks the owner to rebuild; nothing without an owner.
  void Rebuild();
  void Clear();
  // Takes ownership; a filter without a rebuild handler gets the collection's.
  void Add(TGR32_CoreFilter* Filter);
  // Takes the filter out of the list without freeing it.
  void Remove(TGR32_CoreFilter* Filter);

  // Runs the enabled filters in list order, with the owner's progress callback before each one.
  void DoPaint(TGR32_Bitmap& Buffer);
  void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props);

  // Filter preset files: a son document whose root is "TGR32_FilterCollection". LoadSon leaves the
  // collection unchanged and returns false for a missing file or one of another kind.
  bool LoadSon(const QString& Name, const TGR32_LoadProperty& Props);
  bool SaveSon(const QString& Name, const TGR32_SaveProperty& Props) const;
  // One child per filter that is not deleted, named by its class; unknown names go to the hook.
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

 protected:
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}

 private:
  FilterOwner* FOwner;
  TGR32_History* FHistory = nullptr;
  QString FHistoryName;
  std::vector<TGR32_CoreFilter*> FFilters;  // owned
};
