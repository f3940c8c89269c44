// Thumbnails of the content library's pictures, kept on disk between runs. An entry is named after the
// picture's path, its modification time, its byte size and the thumbnail size, so that a changed or
// replaced file gets a new entry and never shows a stale picture. Making a thumbnail reads the picture
// at a reduced size (JPEG decodes smaller, SVG is drawn at the thumbnail size).
//
// Every call may run on any thread: entries are written atomically and read whole.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QDateTime;
class QFileInfo;

class ThumbnailCache {
 public:
  // Entries live in Folder (created on first write); Size bounds every thumbnail.
  ThumbnailCache(const QString& Folder, QSize Size);

  // "<user cache folder>/thumbnails/" (XDG: ~/.cache/<organisation>/<application>/thumbnails/).
  static QString defaultFolder();

  const QString& folder() const { return FFolder; }
  QSize size() const { return FSize; }

  // The stored thumbnail of Path when there is one for the file as it is now; null otherwise.
  QImage find(const QString& Path) const;
  // The stored thumbnail, or a new one made, stored and returned. Null when the picture cannot be read;
  // Problem then says why, naming the file.
  QImage obtain(const QString& Path, QString* Problem = nullptr) const;
  // The entry file that stands for Path as it is now; empty for a file that does not exist.
  QString entryFile(const QString& Path) const;

  // Removes the entries written before Before (their pictures are made again when next shown), so that
  // the folder does not keep growing with files long changed or gone. Returns how many were removed.
  int prune(const QDateTime& Before) const;

  // The picture of Path reduced to fit Size, keeping its proportions (never enlarged); null with
  // Problem set when it cannot be read.
  static QImage render(const QString& Path, QSize Size, QString* Problem = nullptr);

 private:
  QString entryFile(const QFileInfo& Info) const;

  QString FFolder;
  QSize FSize;
};
