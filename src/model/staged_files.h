// Files that appear together or not at all: each is written under a hidden name beside its final
// one, and all are renamed into place by Commit. Whatever was not committed is removed when the set
// is destroyed, so a failed or cancelled export leaves no partial file and keeps the older ones.
#pragma once

#include <QString>
#include <QStringList>

class TStagedFiles {
 public:
  TStagedFiles() = default;
  TStagedFiles(const TStagedFiles&) = delete;
  TStagedFiles& operator=(const TStagedFiles&) = delete;
  ~TStagedFiles();

  // The hidden name to write Final to; it keeps the extension, which picks the format.
  QString Stage(const QString& Final);
  // Moves every staged file into place; on failure none of them stays there.
  bool Commit(QString& Error);
  // The final names, in the order they were staged.
  const QStringList& Files() const { return FFinal; }

 private:
  QStringList FHidden;
  QStringList FFinal;
};
