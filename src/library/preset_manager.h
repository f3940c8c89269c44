// The lists from which the user picks a page format: named page formats, units, output resolutions
// and orientations, each with its caption. They live in "Preset.son" of the active "Language" folder.
#pragma once

#include <QString>
#include <vector>

#include "imaging/units.h"
#include "model/page_format.h"
#include "storage/object.h"

namespace vyx {
class SonTag;
}

class TManagerFolder;
class TManagerPreset;

// Base of the list entries: the manager and a caption. An entry appends itself to its manager's list
// on creation and removes itself on deletion; the manager deletes the entries it still holds.
class TManagerPresetItem : public TObject {
 public:
  TManagerPreset* Manager() const { return FManager; }
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& Value) { FCaption = Value; }

 protected:
  // Throws EGR32_VyxException("Bad constructor from \"<Constructor>\"") without a manager.
  TManagerPresetItem(TManagerPreset* Manager, const char* Constructor);

  TManagerPreset* FManager;
  QString FCaption;

  friend class TManagerPreset;
};

// An entry with a caption and one value ("Caption" and "Value" tags).
template <class V>
class TManagerValuePreset : public TManagerPresetItem {
 public:
  V Value() const { return FValue; }
  void SetValue(V Value) { FValue = Value; }

  // Reads the children of Tag by name, ignoring unknown ones; a malformed "Value" throws
  // EConvertError.
  void LoadSonTags(vyx::SonTag* Tag);
  void SaveSonTags(vyx::SonTag* Parent) const;

 protected:
  using TManagerPresetItem::TManagerPresetItem;

  V FValue{};
};

class TManagerPagePreset : public TManagerPresetItem {
 public:
  explicit TManagerPagePreset(TManagerPreset* Manager);
  ~TManagerPagePreset() override;

  int Group() const { return FGroup; }
  void SetGroup(int Value) { FGroup = Value; }
  const QString& Width() const { return FWidth; }
  void SetWidth(const QString& Value) { FWidth = Value; }
  const QString& Height() const { return FHeight; }
  void SetHeight(const QString& Value) { FHeight = Value; }
  // Units, Quality and Orientation hold captions of entries of the manager's lists.
  const QString& Units() const { return FUnits; }
  void SetUnits(const QString& Value) { FUnits = Value; }
  const QString& Quality() const { return FQuality; }
  void SetQuality(const QString& Value) { FQuality = Value; }
  const QString& Orientation() const { return FOrientation; }
  void SetOrientation(const QString& Value) { FOrientation = Value; }

  // Applies the preset to Format as one step of its history, with its rebuild notification held.
  // Width and height must be numbers with a comma as decimal separator (else EConvertError, and
  // Format is unchanged); units, quality and orientation come from the last list entry whose caption
  // equals the preset's text, and stay as they are when none does.
  void ReadPageFormat(TGR32_PageFormat& Format) const;

  void LoadSonTags(vyx::SonTag* Tag);
  void SaveSonTags(vyx::SonTag* Parent) const;

 private:
  int FGroup = 0;
  QString FWidth;
  QString FHeight;
  QString FUnits;
  QString FQuality;
  QString FOrientation;
};

class TManagerUnitsPreset : public TManagerValuePreset<TGR32_PageFormatUnits> {
 public:
  explicit TManagerUnitsPreset(TManagerPreset* Manager);
  ~TManagerUnitsPreset() override;
};

// Value: dots per inch.
class TManagerQualityPreset : public TManagerValuePreset<float> {
 public:
  explicit TManagerQualityPreset(TManagerPreset* Manager);
  ~TManagerQualityPreset() override;
};

class TManagerOrientationPreset : public TManagerValuePreset<TGR32_PageFormatOrientation> {
 public:
  explicit TManagerOrientationPreset(TManagerPreset* Manager);
  ~TManagerOrientationPreset() override;
};

class TManagerPreset : public TObject {
 public:
  // Throws EGR32_VyxException without a folder manager (which is not owned).
  explicit TManagerPreset(TManagerFolder* FolderSetting);
  ~TManagerPreset() override;

  TManagerFolder* FolderSetting() const { return FFolderSetting; }
  const std::vector<TManagerPagePreset*>& Page() const { return FPage; }
  const std::vector<TManagerUnitsPreset*>& Units() const { return FUnits; }
  const std::vector<TManagerQualityPreset*>& Quality() const { return FQuality; }
  const std::vector<TManagerOrientationPreset*>& Orientation() const { return FOrientation; }

  // Deletes every entry of the four lists.
  void Clear();
  // Reads the active "Language" folder + Name. A missing or unreadable file, one with another root
  // tag or one with a malformed number leaves the lists empty (false; never half-read, so a later
  // save cannot write back part of a file). ErrorString says why; never throws a conversion error.
  bool LoadSon(const QString& Name);
  // Why the last LoadSon failed, naming the file; empty after one that succeeded.
  const QString& ErrorString() const { return FErrorString; }
  // Writes the four lists to the active "Language" folder + Name atomically.
  bool SaveSon(const QString& Name) const;

 protected:
  // Root children other than the four sections, in file order, after the sections were read.
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag) {}
  // Appends further children after the four sections.
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent) const {}

 private:
  QString filePath(const QString& Name) const;
  void readSections(vyx::SonTag* Root);
  void replaceLists(vyx::SonTag& Root);
  // Moves every entry of Source to the end of this manager's lists.
  void takeItems(TManagerPreset& Source);

  TManagerFolder* FFolderSetting;
  std::vector<TManagerPagePreset*> FPage;
  std::vector<TManagerUnitsPreset*> FUnits;
  std::vector<TManagerQualityPreset*> FQuality;
  std::vector<TManagerOrientationPreset*> FOrientation;
  QString FErrorString;

  friend class TManagerPagePreset;
  friend class TManagerUnitsPreset;
  friend class TManagerQualityPreset;
  friend class TManagerOrientationPreset;
};
