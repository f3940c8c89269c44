/*
 * Holds what all content makers share: absolute source and staging folders, the licence list, the
 * reduced flag and the folder tree, seeded with one item per kind. Paths given to it are relative;
 * reading through sourcePath records the file as an input, and outside files must be listed by the
 * licence table before they are copied. Inputs and errors are collected under a mutex, and
 * parallel() runs work items on the Qt thread pool, returning only when all are done.
 */
#include "content_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentMap>
#include <numeric>
#include <vector>

namespace {

// Kinds of content in the order of the tree, with their captions.
const std::pair<const char*, const char*> kKinds[] = {
    {"Template", "Шаблоны"},   {"Background", "Фоны"},     {"Frame", "Рамки"},      {"Mask", "Маски"},
    {"Clipart", "Клипарт"},    {"Shape", "Фигуры"},        {"Text", "Стили текста"}, {"Texture", "Текстуры"},
    {"Gradient", "Градиенты"}, {"Filter", "Фильтры"},      {"Wallpaper", "Обои"},   {"Image", "Изображения"},
    {"Data", "Данные"},        {"Font", "Шрифты"},         {"Skin", "Скины"},       {"Icon", "Значки"},
    {"Marker", "Маркеры"},     {"Cursor", "Курсоры"},      {"Language", "Язык"},
};

}  // namespace

// Both folders are made absolute and end in "/", so a relative path can simply be appended.
ContentContext::ContentContext(const QString& SourceFolder, const QString& StageFolder, const LicenceList& Licences,
                               bool Reduced)
    : FSourceFolder(QDir(SourceFolder).absolutePath() + u'/'),
      FStageFolder(QDir(StageFolder).absolutePath() + u'/'),
      FLicences(Licences),
      FReduced(Reduced) {
  FFolders.SetWorkFolder(FStageFolder);
  // One tree item per entry of kKinds, in that order, which fixes the order of kinds in the tree.
  for (const auto& [Folder, Caption] : kKinds) {
    auto* Item = new TManagerFolderItem(FFolders.Root());
    Item->SetFolder(QString::fromLatin1(Folder));
    Item->SetCaption(QString::fromUtf8(Caption));
  }
}

QString ContentContext::stagePath(const QString& Relative) const {
  const QString Path = FStageFolder + Relative;
  // Parent folders are created on demand, so makers can write nested paths without creating them
  // first.
  QDir().mkpath(QFileInfo(Path).path());
  return Path;
}

QString ContentContext::sourcePath(const QString& Relative) {
  const QString Path = FSourceFolder + Relative;
  // Recorded even if the file turns out to be missing, so the dependency file also names inputs
  // that failed.
  addInput(Path);
  return Path;
}

QString ContentContext::readSource(const QString& Relative) {
  QFile File(sourcePath(Relative));
  if (!File.open(QIODevice::ReadOnly)) {
    fail(QStringLiteral("cannot read %1").arg(File.fileName()));
    // Callers get an empty string; the error is kept and ends the build before packing.
    return {};
  }
  return QString::fromUtf8(File.readAll());
}

bool ContentContext::saveImage(const QImage& Image, const QString& Relative, int Quality) {
  QImageWriter Writer(stagePath(Relative));
  // Frame pictures and masks are JPEG files under their own extensions.
  if (Relative.endsWith(QLatin1String(".frame")) || Relative.endsWith(QLatin1String(".mask"))) Writer.setFormat("jpeg");
  // A negative Quality leaves the writer's default.
  if (Quality >= 0) Writer.setQuality(Quality);
  if (Writer.format() == "jpeg" || Relative.endsWith(QLatin1String(".jpg"))) Writer.setOptimizedWrite(true);
  // A null image counts as a failure and is not passed to the writer.
  const bool Written = !Image.isNull() && Writer.write(Image);
  if (!Written) fail(QStringLiteral("cannot write %1: %2").arg(Relative, Writer.errorString()));
  return Written;
}

bool ContentContext::checkOutside(const QString& File) {
  // A file is accepted only when the licence table lists a source for it.
  if (FLicences.sourceOf(File)) return true;
  fail(QStringLiteral("%1 comes from a source that content/LICENSES.md does not list").arg(File));
  return false;
}

bool ContentContext::copyOutside(const QString& File, const QString& Relative) {
  if (!checkOutside(File)) return false;
  addInput(File);
  const QString Target = stagePath(Relative);
  // QFile::copy does not overwrite an existing file, so any earlier target is removed first.
  QFile::remove(Target);
  if (QFile::copy(File, Target)) return true;
  fail(QStringLiteral("cannot copy %1").arg(File));
  return false;
}

QString ContentContext::packageOf(const QString& File) const {
  const LicensedSource* Source = FLicences.sourceOf(File);
  // An empty string when the table lists no source for File.
  return Source ? Source->Package : QString();
}

void ContentContext::addInput(const QString& File) {
  QMutexLocker Lock(&FMutex);
  // Stored as absolute paths so the same file given two ways is counted once by inputs().
  FInputs << QFileInfo(File).absoluteFilePath();
}

void ContentContext::fail(const QString& Message) {
  QMutexLocker Lock(&FMutex);
  FErrors << Message;
}

QStringList ContentContext::errors() const {
  QMutexLocker Lock(&FMutex);
  return FErrors;
}

QStringList ContentContext::inputs() const {
  QMutexLocker Lock(&FMutex);
  QStringList Sorted = FInputs;
  Sorted.sort();
  // Sorted before removing duplicates, so the dependency file lists each input once in a fixed
  // order.
  Sorted.removeDuplicates();
  return Sorted;
}

TManagerFolderItem* ContentContext::kind(const QString& Folder) const { return FFolders.GetItem(Folder); }

// Finds a group by folder name or creates it; a second call for an existing folder returns the
// first item and ignores the new Caption. Kind must be one of the kinds seeded in the constructor.
TManagerFolderItem* ContentContext::group(const QString& Kind, const QString& Folder, const QString& Caption) {
  TManagerFolderItem* Parent = kind(Kind);
  for (TManagerFolderItem* Child : Parent->List()) {
    if (Child->Folder() == Folder) return Child;
  }
  auto* Item = new TManagerFolderItem(Parent);
  Item->SetFolder(Folder);
  Item->SetCaption(Caption);
  return Item;
}

void ContentContext::groups(const QString& Kind, GroupNames Groups) {
  for (const auto& [Folder, Caption] : Groups) group(Kind, QString::fromLatin1(Folder), QString::fromUtf8(Caption));
}

void ContentContext::parallel(int Count, const std::function<void(int)>& Work) {
  // A Count of zero or below gives no indexes, so Work is never called.
  std::vector<int> Indexes(std::size_t(std::max(Count, 0)));
  std::iota(Indexes.begin(), Indexes.end(), 0);
  // blockingMap returns only after every index has run, which is why Work may be captured by
  // reference; Work may run on several threads at once.
  QtConcurrent::blockingMap(Indexes, [&Work](int Index) { Work(Index); });
}
