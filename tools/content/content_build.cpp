/*
 * Builds the content library archive: the licence table is loaded first, every maker in kMakers
 * writes its kind into a shared ContentContext over a staging folder, defaults are chosen, the
 * folder tree is saved, and the staging folder is packed. Any error collected along the way stops
 * the build before packing, so no partial archive is written; the make-style dependency file is
 * written only after the archive.
 */
#include "content_build.h"

#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include "content_context.h"
#include "licences.h"
#include "storage/archive.h"

namespace {

// Every entry of the library carries this time.
const QDateTime kEntryTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

using Maker = void (*)(ContentContext&);

// Fonts come first: the makers after them draw with the bundled faces.
const Maker kMakers[] = {makeFonts,   makeLanguage, makeFixedImages, makeGradients,     makeTextures,
                         makeBackgrounds, makeFrames, makeMasks,     makeShapes,        makeTextStyles,
                         makeClipart, makeGreetingWords, makeFilters, makeSkins,        makeIcons,
                         makeMarkers, makeTemplates};

// Paths are relative to Folder and include hidden files; sorting fixes the order of entries in the
// archive.
QStringList filesBelow(const QString& Folder) {
  QStringList Files;
  QDirIterator It(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (It.hasNext()) Files << It.next().mid(Folder.size() + 1);
  Files.sort();
  return Files;
}

// A kind with groups resolves to its first group unless a maker chose another; a kind without groups
// (or one that marked itself) resolves to its own folder.
void chooseDefaults(TManagerFolder& Folders) {
  // A kind already marked by a maker is left as it is.
  for (TManagerFolderItem* Kind : Folders.Root()->List()) {
    if (Kind->Default()) continue;
    bool Chosen = false;
    // Any group a maker marked counts as a choice, so the first group is only a fallback.
    for (const TManagerFolderItem* Group : Kind->List()) Chosen = Chosen || Group->Default();
    if (Kind->List().empty()) {
      Kind->SetDefault(true);
    } else if (!Chosen) {
      // e.g. a kind with groups "a" and "b" and no marks makes "a" the default.
      Kind->Items(0)->SetDefault(true);
    }
  }
}

QString escapeDepPath(QString Path) { return Path.replace(u' ', QStringLiteral("\\ ")).replace(u'$', QStringLiteral("$$")); }

// The text reads "output: \" followed by one input per line, each line but the last ending in a
// backslash. QSaveFile replaces the file only on commit, so a failed write leaves any old one as
// it was.
bool writeDepFile(const QString& DepFile, const QString& Output, const QStringList& Inputs) {
  QSaveFile File(DepFile);
  if (!File.open(QIODevice::WriteOnly)) return false;
  QString Text = escapeDepPath(Output) + u':';
  for (const QString& Input : Inputs) Text += QStringLiteral(" \\\n  ") + escapeDepPath(Input);
  File.write(Text.toUtf8() + '\n');
  return File.commit();
}

}  // namespace

bool packFolder(const QString& Folder, const QString& ArchivePath) {
  vyx::Archive Archive;
  // Every entry gets the same time, so the archive's bytes do not depend on when the files were
  // made.
  Archive.entryTime = kEntryTime;
  Archive.storeCompressedPictures = true;
  // Entries take the sorted relative names from filesBelow, so the same staging folder gives the
  // same archive.
  for (const QString& Name : filesBelow(Folder)) Archive.createFile(Folder + u'/' + Name, Name);
  return Archive.compress(ArchivePath);
}

ContentReport buildContent(const ContentOptions& Options) {
  ContentReport Report;
  LicenceList Licences;
  QString Error;
  const QString Table = Options.SourceFolder + QStringLiteral("/LICENSES.md");
  // Without the licence table no outside file can be checked, so nothing is staged.
  if (!Licences.load(Table, Error)) {
    Report.Errors << Error;
    return Report;
  }
  QTemporaryDir Stage;
  if (!Stage.isValid()) {
    Report.Errors << QStringLiteral("cannot create a staging folder");
    return Report;
  }
  ContentContext Context(Options.SourceFolder, Stage.path(), Licences, Options.Reduced);
  // The table itself is an input, so a change to it shows up in the dependency file.
  Context.addInput(Table);
  for (Maker Make : kMakers) Make(Context);
  // Runs after all makers, since a maker may mark its own default, and before SaveSon, so the
  // marks reach Folder.son.
  chooseDefaults(Context.folders());
  if (!Context.folders().SaveSon(QStringLiteral("Folder.son"))) Context.fail(QStringLiteral("cannot write Folder.son"));
  Report.Errors = Context.errors();
  // Any error recorded by a maker or by the save stops here; the staging folder is then removed
  // with Stage.
  if (!Report.Errors.isEmpty()) return Report;
  // Counted before packing, from the same sorted list packFolder will use.
  Report.Files = int(filesBelow(Stage.path()).size());
  if (!packFolder(Stage.path(), Options.OutputFile)) {
    Report.Errors << QStringLiteral("cannot write %1").arg(Options.OutputFile);
    return Report;
  }
  if (!Options.DepFile.isEmpty() && !writeDepFile(Options.DepFile, Options.OutputFile, Context.inputs())) {
    Report.Errors << QStringLiteral("cannot write %1").arg(Options.DepFile);
    return Report;
  }
  Report.Ok = true;
  return Report;
}
