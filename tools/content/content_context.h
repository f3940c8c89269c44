// What every maker of a content kind works with: the staging folder that becomes Data.cdf, the
// sources in content/, the licence list for outside files, the folder tree ("Folder.son") and the
// list of every file read (for the build's dependency file).
#pragma once

#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "library/folder_manager.h"
#include "licences.h"

class ContentContext {
 public:
  ContentContext(const QString& SourceFolder, const QString& StageFolder, const LicenceList& Licences, bool Reduced);

  // A reduced build makes a few of each kind at small sizes (tests).
  bool reduced() const { return FReduced; }
  // count, or a smaller one in a reduced build.
  int count(int Full, int Reduced = 2) const { return FReduced ? std::min(Full, Reduced) : Full; }

  // Staging path of Relative; its folder is created.
  QString stagePath(const QString& Relative) const;
  // content/ + Relative, recorded as an input of the build.
  QString sourcePath(const QString& Relative);
  // Reads a text file of content/ (UTF-8); empty with an error recorded when it cannot be read.
  QString readSource(const QString& Relative);

  // Writes Image by the extension of Relative (JPEG with Quality when given).
  bool saveImage(const QImage& Image, const QString& Relative, int Quality = -1);
  // Copies a file from outside content/; refused (with an error) unless the licence list covers it.
  bool copyOutside(const QString& File, const QString& Relative);
  // True when the licence list covers File; otherwise records the refusal.
  bool checkOutside(const QString& File);
  // The package of an outside file as the licence list names it; empty when unlisted.
  QString packageOf(const QString& File) const;
  // Records an input read by other means (QSvgRenderer, QFontDatabase).
  void addInput(const QString& File);

  void fail(const QString& Message);
  QStringList errors() const;
  QStringList inputs() const;

  // The folder tree. Kinds are created in the fixed order of the constructor.
  TManagerFolder& folders() { return FFolders; }
  // The top-level item of a kind.
  TManagerFolderItem* kind(const QString& Folder) const;
  // A group (sub-folder) of a kind, created on first use, with its caption.
  TManagerFolderItem* group(const QString& Kind, const QString& Folder, const QString& Caption);
  // The groups of a kind in their order: pairs of folder (Latin-1) and caption (UTF-8).
  using GroupNames = std::span<const std::pair<const char*, const char*>>;
  void groups(const QString& Kind, GroupNames Groups);

  // Runs Work(0) … Work(Count − 1) on the thread pool (painting into QImages only: the model is not
  // shared between threads).
  static void parallel(int Count, const std::function<void(int)>& Work);

 private:
  QString FSourceFolder;
  QString FStageFolder;
  const LicenceList& FLicences;
  bool FReduced;
  TManagerFolder FFolders;
  mutable QMutex FMutex;
  QStringList FErrors;
  QStringList FInputs;
};

// Every maker: fills its kinds into the staging folder.
void makeLanguage(ContentContext& Context);
void makeFixedImages(ContentContext& Context);
void makeGradients(ContentContext& Context);
void makeTextures(ContentContext& Context);
void makeBackgrounds(ContentContext& Context);
void makeFrames(ContentContext& Context);
void makeMasks(ContentContext& Context);
void makeShapes(ContentContext& Context);
void makeFonts(ContentContext& Context);
void makeTextStyles(ContentContext& Context);
void makeClipart(ContentContext& Context);
void makeGreetingWords(ContentContext& Context);
void makeFilters(ContentContext& Context);
void makeSkins(ContentContext& Context);
void makeIcons(ContentContext& Context);
void makeMarkers(ContentContext& Context);
void makeTemplates(ContentContext& Context);
