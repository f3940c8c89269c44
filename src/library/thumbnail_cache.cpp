/*
 * Keeps thumbnails as PNG files in a cache folder and makes them on demand. entryFile hashes a
 * file's absolute path, its modification time in milliseconds, its byte size and the thumbnail
 * size into an SHA-1 hex name, so a change to any of these gives a different entry. find only
 * reads that entry; obtain reads it, or else renders the picture and writes the result. prune
 * deletes PNG entries by their modification time. render picks decoding sizes per format, then
 * fittedSize shrinks the decoded image to fit the bound.
 */
#include "library/thumbnail_cache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "imaging/image_files.h"

namespace {

// The largest size of Source's proportions inside Bound, never larger than Source.
QSize fittedSize(QSize Source, QSize Bound) {
  // A source with a zero side has no proportions to keep, so the bound itself is returned.
  if (Source.isEmpty()) return Bound;
  // A source that already fits is kept as is, e.g. 100x80 inside 200x200 stays 100x80.
  if (Source.width() <= Bound.width() && Source.height() <= Bound.height()) return Source;
  // E.g. 4000x3000 into 200x200 gives 200x150; expandedTo keeps each side at least 1, so a very
  // thin source whose scaled height rounds to 0 still gets 1 pixel.
  return Source.scaled(Bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

ThumbnailCache::ThumbnailCache(const QString& Folder, QSize Size)
    : FFolder(Folder.endsWith('/') || Folder.isEmpty() ? Folder : Folder + '/'), FSize(Size) {}

QString ThumbnailCache::defaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/thumbnails/");
}

QString ThumbnailCache::entryFile(const QString& Path) const {
  const QFileInfo Info(Path);
  return Info.isFile() ? entryFile(Info) : QString();
}

QString ThumbnailCache::entryFile(const QFileInfo& Info) const {
  // The four parts are joined with newlines before hashing, so neighbouring values cannot run
  // together.
  const QString Key = QStringLiteral("%1\n%2\n%3\n%4x%5")
                          .arg(Info.absoluteFilePath())
                          .arg(Info.lastModified().toMSecsSinceEpoch())
                          .arg(Info.size())
                          .arg(FSize.width())
                          .arg(FSize.height());
  return FFolder + QString::fromLatin1(QCryptographicHash::hash(Key.toUtf8(), QCryptographicHash::Sha1).toHex()) +
         QStringLiteral(".png");
}

QImage ThumbnailCache::find(const QString& Path) const {
  const QString Entry = entryFile(Path);
  // Not a regular file (missing, or a folder): there is no entry, so the result is a null image.
  if (Entry.isEmpty()) return {};
  QImage Image;
  // A damaged entry (a full disk, another program) counts as missing and is made again.
  if (!Image.load(Entry, "png")) return {};
  return Image;
}

QImage ThumbnailCache::obtain(const QString& Path, QString* Problem) const {
  const QFileInfo Info(Path);
  if (!Info.isFile()) {
    if (Problem) *Problem = QStringLiteral("%1: no such file").arg(Path);
    return {};
  }
  const QString Entry = entryFile(Info);
  QImage Image;
  // A cache hit returns without decoding the picture at all.
  if (Image.load(Entry, "png")) return Image;
  Image = render(Path, FSize, Problem);
  // The cache is a help, not a need: a folder that cannot be written leaves the thumbnail in memory.
  if (!Image.isNull() && QDir().mkpath(FFolder)) writeImageFile(Entry, Image, "png");
  return Image;
}

int ThumbnailCache::prune(const QDateTime& Before) const {
  // QDir on an empty path would list the current directory, so an empty folder removes nothing.
  if (FFolder.isEmpty()) return 0;
  int Removed = 0;
  for (const QFileInfo& Entry : QDir(FFolder).entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
    // Only removals that succeed are counted.
    if (Entry.lastModified() < Before && QFile::remove(Entry.absoluteFilePath())) ++Removed;
  }
  return Removed;
}

QImage ThumbnailCache::render(const QString& Path, QSize Size, QString* Problem) {
  // An extension with no known format gives an empty Format; Decoded then stays empty and the "not
  // a picture" message is chosen.
  const QByteArray Format = imageFormatForExtension(imageFileExtension(Path));
  QString Why;
  std::optional<DecodedImage> Decoded;
  if (!Format.isEmpty()) {
    // Drawings are drawn at the size they are shown; photos decode at the smallest size still large enough.
    const bool Drawing = Format == "svg";
    const QSize Natural = Drawing ? readImageFileSize(Path, Format) : QSize();
    // For SVG the natural size is scaled to fit Size, e.g. 50x100 into 200x200 gives 100x200; an
    // unknown natural size falls back to Size. Raster formats pass Size as the decode bound
    // instead.
    const QSize Vector = Natural.isEmpty() ? Size : Natural.scaled(Size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    Decoded = readImageFile(Path, Format, Drawing ? QSize() : Size, Drawing ? Vector : QSize(), &Why);
  }
  if (!Decoded || Decoded->Image.isNull()) {
    if (Problem) {
      *Problem = Format.isEmpty() ? QStringLiteral("%1: not a picture this program reads").arg(Path)
                                  : QStringLiteral("%1: %2").arg(Path, Why.isEmpty() ? QStringLiteral("cannot be read") : Why);
    }
    return {};
  }
  const QImage& Image = Decoded->Image;
  const QSize Target = fittedSize(Image.size(), Size);
  // The image is scaled only when it exceeds Size; one that already fits is returned untouched.
  return Target == Image.size() ? Image : Image.scaled(Target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
