// The outside sources the content library may take files from, read from content/LICENSES.md: each
// row of its table names a Debian package, the package's licence and the folder the files come from.
#pragma once

#include <QString>
#include <vector>

struct LicensedSource {
  QString Package;
  QString Licence;
  QString Folder;  // absolute, ending in "/"
};

class LicenceList {
 public:
  // Reads the table rows "| package | licence | /folder/ |"; false (with Error set) when the file
  // cannot be read or holds no row.
  bool load(const QString& File, QString& Error);
  // The source a file belongs to: a file below a listed folder, or the Debian copyright file of a
  // listed package. Null for any other file.
  const LicensedSource* sourceOf(const QString& File) const;
  const std::vector<LicensedSource>& sources() const { return FSources; }

 private:
  std::vector<LicensedSource> FSources;
};
