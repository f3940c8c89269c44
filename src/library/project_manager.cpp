/*
 * Keeps the recently used projects newest first, at most Depth of them and each name only once
 * regardless of case, and stores them in a son file in the folder manager's work folder.
 * AddProject and SetDepth both trim to Depth. Loading merges the file's entries into the current
 * list instead of replacing it.
 */
#include "library/project_manager.h"

#include <algorithm>
#include <climits>

#include "library/folder_manager.h"
#include "storage/son.h"
#include "storage/son_reader.h"
#include "storage/text_values.h"

namespace {

const QString kRootName = QStringLiteral("ManagerProject");
const QString kDepth = QStringLiteral("Depth");
const QString kProject = QStringLiteral("Project");

}  // namespace

TManagerProject::TManagerProject(const TManagerFolder& FolderSetting) : FFolderSetting(&FolderSetting) {}

void TManagerProject::SetDepth(int Value) {
  FDepth = Value;
  trim();
}

void TManagerProject::trim() {
  // A negative depth keeps nothing.
  const qsizetype Keep = std::max(FDepth, 0);
  if (FList.size() > Keep) FList.resize(Keep);
}

void TManagerProject::AddProject(const QString& Name) {
  if (Name.trimmed().isEmpty()) return;
  // The comparison ignores case, so adding "a.son" after "A.son" leaves one entry, spelled as last
  // added.
  FList.removeIf([&Name](const QString& Entry) { return Entry.compare(Name, Qt::CaseInsensitive) == 0; });
  FList.prepend(Name);
  trim();
}

void TManagerProject::LoadSonTags(vyx::SonTag* Parent) {
  // Tags act in file order, so a Depth tag placed before the projects trims the list as each
  // project is added.
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() == kDepth) {
      SetDepth(int(std::clamp<qint64>(textToInt(Tag->value()), INT_MIN, INT_MAX)));
    } else if (Tag->name() == kProject) {
      AddProject(Tag->value());
    }
  }
}

void TManagerProject::SaveSonTags(vyx::SonTag* Parent) const {
  Parent->createTag(kDepth, intToText(FDepth));
  // Written oldest first because loading prepends each entry: [C, B, A] is saved as A, B, C and
  // read back as [C, B, A].
  for (auto Path = FList.crbegin(); Path != FList.crend(); ++Path) Parent->createTag(kProject, *Path);
}

bool TManagerProject::LoadSon(const QString& Name) {
  return vyx::readSonFile(FFolderSetting->WorkFolder() + Name, kRootName,
                          [this](vyx::SonTag& Root) { mergeList(Root); }, FErrorString);
}

void TManagerProject::mergeList(vyx::SonTag& Root) {
  // Merge into a copy first, so a malformed file leaves the list as it was.
  TManagerProject Staging(*FFolderSetting);
  // Existing entries are kept, and the file's projects are added on top of them.
  Staging.FDepth = FDepth;
  Staging.FList = FList;
  Staging.LoadSonTags(&Root);
  FDepth = Staging.FDepth;
  FList = Staging.FList;
}

bool TManagerProject::SaveSon(const QString& Name) const {
  vyx::SonDocument Doc;
  Doc.root().setName(kRootName);
  SaveSonTags(&Doc.root());
  return Doc.saveTo(FFolderSetting->WorkFolder() + Name);
}
