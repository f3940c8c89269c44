/*
 * Keeps the four preset lists and moves them to and from a son file in the folder that the folder
 * manager resolves as the default "Language" variant. Each entry adds itself to its manager's list
 * in its constructor and erases itself in its destructor, so deleting an entry is enough to remove
 * it, and Clear relies on that. LoadSon parses into a staging manager and moves the entries over
 * with takeItems only after the whole file has parsed. It then passes unrecognised root children
 * to the virtual hook. ReadPageFormat turns a page preset's captions into values through the
 * manager's other three lists.
 */
#include "library/preset_manager.h"

#include "library/folder_manager.h"
#include "storage/son.h"
#include "storage/son_reader.h"
#include "storage/text_values.h"

namespace {

// Expected root tag name handed to readSonFile; SaveSon writes it as the document root's name.
const QString kRootName = QStringLiteral("ManagerPreset");
const QString kLanguage = QStringLiteral("Language");
const QString kCaption = QStringLiteral("Caption");
const QString kValue = QStringLiteral("Value");
const QString kGroup = QStringLiteral("Group");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kUnits = QStringLiteral("Units");
const QString kQuality = QStringLiteral("Quality");
const QString kOrientation = QStringLiteral("Orientation");
const QString kPage = QStringLiteral("Page");
const QString kPageSection = QStringLiteral("PagePreset");
const QString kUnitsSection = QStringLiteral("UnitsPreset");
const QString kQualitySection = QStringLiteral("QualityPreset");
const QString kOrientationSection = QStringLiteral("OrientationPreset");

// Numbers of the preset files use the program's decimal comma only; a point is a malformed number.
double commaTextToFloat(const QString& Text) {
  // Checked before textToFloat: "21.5" throws here, while "21,5" goes on to be converted.
  if (Text.contains(u'.')) {
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text).toStdString());
  }
  return textToFloat(Text);
}

// An enumeration stored as its number; a number outside Last's range is malformed.
template <class E>
E textToEnum(const QString& Text, E Last) {
  // Accepts every number from 0 up to Last's number and casts it to E; a negative or larger number
  // throws before the cast.
  const qint64 Value = textToInt(Text);
  if (Value < 0 || Value > Last) {
    throw EConvertError(QStringLiteral("'%1' is out of range").arg(Text).toStdString());
  }
  return E(Value);
}

// Here pfuInch and pfoPortrait serve as the highest accepted number of their enumerations.
void readValue(const QString& Text, TGR32_PageFormatUnits& Value) { Value = textToEnum(Text, pfuInch); }
void readValue(const QString& Text, TGR32_PageFormatOrientation& Value) { Value = textToEnum(Text, pfoPortrait); }
void readValue(const QString& Text, float& Value) { Value = float(commaTextToFloat(Text)); }

QString valueText(TGR32_PageFormatUnits Value) { return intToText(Value); }
QString valueText(TGR32_PageFormatOrientation Value) { return intToText(Value); }
QString valueText(float Value) { return floatToText(Value); }

// The value of the last entry whose caption equals Caption; Current when none does.
template <class T, class V>
V valueByCaption(const std::vector<T*>& List, const QString& Caption, V Current) {
  // There is no early exit: with two entries captioned "mm", the second one's value is returned.
  for (const T* Item : List) {
    if (Item->Caption() == Caption) Current = Item->Value();
  }
  return Current;
}

// Ends only because each entry's destructor erases it from the list it sits in; taking the back
// keeps that erase from shifting the rest.
template <class T>
void deleteAll(std::vector<T*>& List) {
  while (!List.empty()) delete List.back();
}

// One entry per child named ChildName, created in Manager and read from its tag.
template <class T>
void readSection(vyx::SonTag* Section, const QString& ChildName, TManagerPreset* Manager) {
  for (vyx::SonTag* Tag = Section->firstTag(); Tag; Tag = Tag->next()) {
    // The constructor has already registered the entry with Manager, so if its LoadSonTags throws,
    // the half-read entry stays in Manager's list and is deleted with it.
    if (Tag->name() == ChildName) (new T(Manager))->LoadSonTags(Tag);
  }
}

template <class T>
void writeSection(vyx::SonTag* Parent, const QString& SectionName, const QString& ChildName,
                  const std::vector<T*>& List) {
  // The section tag is written even for an empty list, so a saved file always holds all four
  // sections.
  vyx::SonTag* Section = Parent->createTag(SectionName);
  for (const T* Item : List) Item->SaveSonTags(Section->createTag(ChildName));
}

}  // namespace

TManagerPresetItem::TManagerPresetItem(TManagerPreset* Manager, const char* Constructor) : FManager(Manager) {
  // Throwing here, before any derived constructor body runs, means an entry without a manager is
  // never pushed into a list.
  if (!FManager) throw EGR32_VyxException(badConstructorMessage(Constructor));
}

template <class V>
void TManagerValuePreset<V>::LoadSonTags(vyx::SonTag* Tag) {
  // Children are read in order, so a repeated "Caption" or "Value" keeps the last one; a malformed
  // Value throws after an earlier Caption may already be set.
  for (vyx::SonTag* Field = Tag->firstTag(); Field; Field = Field->next()) {
    if (Field->name() == kCaption) {
      FCaption = Field->value();
    } else if (Field->name() == kValue) {
      readValue(Field->value(), FValue);
    }
  }
}

template <class V>
void TManagerValuePreset<V>::SaveSonTags(vyx::SonTag* Parent) const {
  Parent->createTag(kCaption, FCaption);
  Parent->createTag(kValue, valueText(FValue));
}

// The member templates are defined only in this file, so these three instantiations are the ones
// other files can link against.
template class TManagerValuePreset<TGR32_PageFormatUnits>;
template class TManagerValuePreset<float>;
template class TManagerValuePreset<TGR32_PageFormatOrientation>;

TManagerPagePreset::TManagerPagePreset(TManagerPreset* Manager)
    : TManagerPresetItem(Manager, "TManagerPagePreset.Create") {
  // Friendship gives the entry access to the manager's private list; the matching erase is in the
  // destructor.
  FManager->FPage.push_back(this);
}

TManagerPagePreset::~TManagerPagePreset() { std::erase(FManager->FPage, this); }

TManagerUnitsPreset::TManagerUnitsPreset(TManagerPreset* Manager)
    : TManagerValuePreset(Manager, "TManagerUnitsPreset.Create") {
  FManager->FUnits.push_back(this);
}

TManagerUnitsPreset::~TManagerUnitsPreset() { std::erase(FManager->FUnits, this); }

TManagerQualityPreset::TManagerQualityPreset(TManagerPreset* Manager)
    : TManagerValuePreset(Manager, "TManagerQualityPreset.Create") {
  FManager->FQuality.push_back(this);
}

TManagerQualityPreset::~TManagerQualityPreset() { std::erase(FManager->FQuality, this); }

TManagerOrientationPreset::TManagerOrientationPreset(TManagerPreset* Manager)
    : TManagerValuePreset(Manager, "TManagerOrientationPreset.Create") {
  FManager->FOrientation.push_back(this);
}

TManagerOrientationPreset::~TManagerOrientationPreset() { std::erase(FManager->FOrientation, this); }

// Only Group is converted on reading; width, height and the three captions stay text, so a
// malformed width is noticed only by ReadPageFormat.
void TManagerPagePreset::LoadSonTags(vyx::SonTag* Tag) {
  for (vyx::SonTag* Field = Tag->firstTag(); Field; Field = Field->next()) {
    const QString& Name = Field->name();
    if (Name == kGroup) {
      FGroup = int(textToInt(Field->value()));
    } else if (Name == kCaption) {
      FCaption = Field->value();
    } else if (Name == kWidth) {
      FWidth = Field->value();
    } else if (Name == kHeight) {
      FHeight = Field->value();
    } else if (Name == kUnits) {
      FUnits = Field->value();
    } else if (Name == kQuality) {
      FQuality = Field->value();
    } else if (Name == kOrientation) {
      FOrientation = Field->value();
    }
  }
}

void TManagerPagePreset::SaveSonTags(vyx::SonTag* Parent) const {
  Parent->createTag(kGroup, intToText(FGroup));
  Parent->createTag(kCaption, FCaption);
  Parent->createTag(kWidth, FWidth);
  Parent->createTag(kHeight, FHeight);
  Parent->createTag(kUnits, FUnits);
  Parent->createTag(kQuality, FQuality);
  Parent->createTag(kOrientation, FOrientation);
}

void TManagerPagePreset::ReadPageFormat(TGR32_PageFormat& Format) const {
  // Everything is worked out on a detached copy first (the numbers may be malformed), then handed
  // over through Assign, which records the five properties as one step of the format's history.
  TGR32_PageFormat Target;
  // Starting from a copy of Format keeps every property not set below, and gives valueByCaption
  // Format's current units, quality and orientation as the fallback.
  Target.Assign(Format);
  // A throw here or on the next line leaves Format untouched, because only Target has been changed
  // so far.
  Target.SetWidth(float(commaTextToFloat(FWidth)));
  Target.SetHeight(float(commaTextToFloat(FHeight)));
  Target.SetUnits(valueByCaption(FManager->Units(), FUnits, Target.Units()));
  Target.SetQuality(valueByCaption(FManager->Quality(), FQuality, Target.Quality()));
  Target.SetOrientation(valueByCaption(FManager->Orientation(), FOrientation, Target.Orientation()));
  // The previous flag is restored afterwards, so a format whose rebuild was already off stays off.
  const bool Enabled = Format.RebuildEnable();
  Format.SetRebuildEnable(false);
  Format.Assign(Target);
  Format.SetRebuildEnable(Enabled);
}

TManagerPreset::TManagerPreset(TManagerFolder* FolderSetting) : FFolderSetting(FolderSetting) {
  if (!FFolderSetting) throw EGR32_VyxException(badConstructorMessage("TManagerPreset.Create"));
}

// Clear deletes each entry, and each entry's destructor erases it from these member lists, which
// are still alive at this point.
TManagerPreset::~TManagerPreset() { Clear(); }

void TManagerPreset::Clear() {
  deleteAll(FPage);
  deleteAll(FUnits);
  deleteAll(FQuality);
  deleteAll(FOrientation);
}

QString TManagerPreset::filePath(const QString& Name) const {
  // GetDefaultFolder falls back to the work folder when there is no "Language" item or default
  // variant. With a root folder "Data", a top-level "Language" and its default child "English",
  // the path is WorkFolder + "Data/Language/English/" + Name.
  return FFolderSetting->GetDefaultFolder(kLanguage) + Name;
}

void TManagerPreset::readSections(vyx::SonTag* Root) {
  // Sections may repeat, and each one adds to its list; tags other than the four are skipped here
  // and go to LoadSonTagsUnknown in replaceLists.
  for (vyx::SonTag* Section = Root->firstTag(); Section; Section = Section->next()) {
    const QString& Name = Section->name();
    if (Name == kPageSection) {
      readSection<TManagerPagePreset>(Section, kPage, this);
    } else if (Name == kUnitsSection) {
      readSection<TManagerUnitsPreset>(Section, kUnits, this);
    } else if (Name == kQualitySection) {
      readSection<TManagerQualityPreset>(Section, kQuality, this);
    } else if (Name == kOrientationSection) {
      readSection<TManagerOrientationPreset>(Section, kOrientation, this);
    }
  }
}

void TManagerPreset::takeItems(TManagerPreset& Source) {
  const auto MoveAll = [this](auto& From, auto& To) {
    for (auto* Item : From) {
      // FManager is rewired so each moved entry's destructor erases it from this manager's lists;
      // Source is left empty, so its own destruction deletes nothing.
      Item->FManager = this;
      To.push_back(Item);
    }
    From.clear();
  };
  MoveAll(Source.FPage, FPage);
  MoveAll(Source.FUnits, FUnits);
  MoveAll(Source.FQuality, FQuality);
  MoveAll(Source.FOrientation, FOrientation);
}

bool TManagerPreset::LoadSon(const QString& Name) {
  // Whatever the failure, the lists end up empty, never half-read: a later save cannot write back
  // part of a file.
  if (vyx::readSonFile(filePath(Name), kRootName, [this](vyx::SonTag& Root) { replaceLists(Root); }, FErrorString)) {
    return true;
  }
  // Reached when the file cannot be read or has another root, as well as when parsing throws; in
  // that last case the lists still hold the previous entries until this call.
  Clear();
  return false;
}

void TManagerPreset::replaceLists(vyx::SonTag& Root) {
  // The staging manager gets the same folder manager only to pass the constructor's check; if
  // readSections throws, its destructor deletes whatever was read.
  TManagerPreset Staging(FFolderSetting);
  Staging.readSections(&Root);
  // Old entries are dropped only after the whole file has parsed.
  Clear();
  takeItems(Staging);
  // The new lists are already in place when the hook runs on the remaining root children.
  const QStringList Sections = {kPageSection, kUnitsSection, kQualitySection, kOrientationSection};
  for (vyx::SonTag* Tag = Root.firstTag(); Tag; Tag = Tag->next()) {
    if (!Sections.contains(Tag->name())) LoadSonTagsUnknown(Tag);
  }
}

bool TManagerPreset::SaveSon(const QString& Name) const {
  vyx::SonDocument Doc;
  vyx::SonTag* Root = &Doc.root();
  Root->setName(kRootName);
  writeSection(Root, kPageSection, kPage, FPage);
  writeSection(Root, kUnitsSection, kUnits, FUnits);
  writeSection(Root, kQualitySection, kQuality, FQuality);
  writeSection(Root, kOrientationSection, kOrientation, FOrientation);
  SaveSonTagsUnknown(Root);
  // The path is worked out at save time, so if the default "Language" variant has changed since
  // loading, the lists go to the new variant's folder.
  return Doc.saveTo(filePath(Name));
}
