// Builds the content library Data.cdf: every kind is made into a staging folder, the folder tree is
// written as "Folder.son", and the folder is packed with sorted entries and a fixed time, so that the
// same inputs always give the same bytes.
#pragma once

#include <QString>
#include <QStringList>

struct ContentOptions {
  QString SourceFolder;  // content/ of the source tree
  QString OutputFile;    // Data.cdf
  QString DepFile;       // when set: a make-style list of every file read, for the build system
  bool Reduced = false;  // a few of each kind at small sizes
};

struct ContentReport {
  bool Ok = false;
  QStringList Errors;
  int Files = 0;  // entries packed
};

ContentReport buildContent(const ContentOptions& Options);

// Packs every file below Folder (sorted by name, fixed time) into Archive.
bool packFolder(const QString& Folder, const QString& Archive);
