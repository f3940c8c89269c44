// The recent projects: the project files the user opened or saved last, most recent first, kept in
// "Projects.son" in the work folder.
#pragma once

#include <QString>
#include <QStringList>

#include "storage/object.h"

namespace vyx {
class SonTag;
}

class TManagerFolder;

class TManagerProject : public TObject {
 public:
  // The work folder is the folder manager's (not owned).
  explicit TManagerProject(const TManagerFolder& FolderSetting);

  // Maximum number of paths kept; setting it drops the oldest entries beyond it (all for 0 or less).
  int Depth() const { return FDepth; }
  void SetDepth(int Value);
  // Project paths, most recent first. Paths that differ only in letter case are one entry.
  const QStringList& List() const { return FList; }

  // Records a use of a path: a blank path is ignored; an entry equal to it without regard to case is
  // removed; the path as given goes to the front; the oldest entries beyond Depth are dropped.
  void AddProject(const QString& Name);

  // Merges the work folder + Name into the list ("Depth" first, then each "Project" in file order).
  // False, with the list unchanged and the reason in ErrorString, for a missing or unreadable file,
  // another root tag or a malformed "Depth". Never throws a conversion error.
  bool LoadSon(const QString& Name);
  // Why the last LoadSon failed, naming the file; empty after one that succeeded.
  const QString& ErrorString() const { return FErrorString; }
  // Writes "Depth" and the paths from the oldest to the most recent, atomically.
  bool SaveSon(const QString& Name) const;
  void LoadSonTags(vyx::SonTag* Parent);
  void SaveSonTags(vyx::SonTag* Parent) const;

 private:
  void trim();
  void mergeList(vyx::SonTag& Root);

  const TManagerFolder* FFolderSetting;
  QString FErrorString;
  int FDepth = 5;
  QStringList FList;
};
