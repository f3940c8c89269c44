#include "licences.h"

#include <QDir>
#include <QFile>
#include <QStringList>

bool LicenceList::load(const QString& File, QString& Error) {
  QFile Table(File);
  if (!Table.open(QIODevice::ReadOnly | QIODevice::Text)) {
    Error = QStringLiteral("cannot read the licence list %1").arg(File);
    return false;
  }
  FSources.clear();
  for (const QString& Line : QString::fromUtf8(Table.readAll()).split(u'\n')) {
    const QStringList Cells = Line.trimmed().split(u'|');
    // "| a | b | c |" splits into five cells, the outer two empty.
    if (Cells.size() != 5) continue;
    // Backticks around a folder are dropped first. The header row and its dashed line are skipped
    // by the next check, because their third cells do not start with "/".
    const QString Folder = Cells[3].trimmed().remove(u'`');
    if (!Folder.startsWith(u'/')) continue;
    FSources.push_back({Cells[1].trimmed(), Cells[2].trimmed(), QDir::cleanPath(Folder) + u'/'});
  }
  if (FSources.empty()) Error = QStringLiteral("the licence list %1 names no source").arg(File);
  return !FSources.empty();
}

const LicensedSource* LicenceList::sourceOf(const QString& File) const {
  const QString Path = QDir::cleanPath(File);
  for (const LicensedSource& Source : FSources) {
    // Stored folders end in "/", so /usr/share/fonts-x/a does not match the folder
    // /usr/share/fonts/. The first matching row in table order wins.
    if (Path.startsWith(Source.Folder)) return &Source;
    if (Path == QStringLiteral("/usr/share/doc/%1/copyright").arg(Source.Package)) return &Source;
  }
  return nullptr;
}
