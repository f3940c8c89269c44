// velmino-selfcheck: runs the headless pieces of Velmino that exist so far and reports what they did.
// It makes an A4 card format, changes and undoes it through the history, saves it as a tag file,
// packs that file into a project-style archive and unpacks it again.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "history/history.h"
#include "model/page_format.h"
#include "storage/archive.h"
#include "storage/son.h"

namespace {

// Converts to UTF-8 so that paths and text print the same way whatever the locale.
void say(const QString& Line) { std::printf("%s\n", Line.toUtf8().constData()); }

QString sizeText(int W, int H) { return QStringLiteral("%1 x %2").arg(W).arg(H); }

// Runs each step in order and returns false at the first one that fails. The temporary folder Work
// is removed when the function returns.
bool run() {
  TGR32_History History;
  History.SetEnable(true);
  // The format records its changes in the enabled History, so the undo below reverts its last
  // setter, the orientation.
  TGR32_PageFormat Format(&History);
  Format.SetUnits(pfuMm);
  Format.SetWidth(297);
  Format.SetHeight(210);
  Format.SetQuality(300);
  Format.SetOrientation(pfoPortrait);
  int W = 0, H = 0;
  Format.OriginalSize(W, H);
  say("A4 portrait at 300 dpi: release size " + sizeText(W, H));
  Format.DisignSize(W, H, 60);
  say("design size at 60% of a 1920 x 1080 screen: " + sizeText(W, H));
  History.Undo();
  say(QStringLiteral("undo of the orientation: %1").arg(Format.Orientation() == pfoLandscape ? "landscape" : "portrait"));
  // Redo puts the orientation back, so the format that is saved and reloaded is the portrait one.
  History.Redo();

  QTemporaryDir Work;
  if (!Work.isValid()) return false;
  vyx::SonDocument Doc;
  Doc.root().setName(QStringLiteral("PageFormat"));
  Format.SaveSonTags(&Doc.root(), TGR32_SaveProperty());
  const QString SonPath = Work.filePath(QStringLiteral("Format.son"));
  if (!Doc.saveTo(SonPath)) return false;
  say("saved " + SonPath + ": " + QString::fromUtf8(Doc.toBytes()).simplified());

  vyx::Archive Packer;
  // The tag file goes into the archive under the name Project.son, which is the path read back
  // after unpacking.
  Packer.createFile(SonPath, QStringLiteral("Project.son"));
  const QString ArchivePath = Work.filePath(QStringLiteral("Card.vpf"));
  if (!Packer.compress(ArchivePath)) return false;
  const QString Unpacked = Work.filePath(QStringLiteral("unpacked"));
  if (!vyx::Archive().decompress(ArchivePath, Unpacked)) return false;
  vyx::SonDocument Reloaded;
  if (!vyx::loadSonFile(Unpacked + QStringLiteral("/Project.son"), QStringLiteral("PageFormat"), Reloaded)) return false;
  // Copy has no history and takes every value from the reloaded tags, so its release size shows
  // whether the round trip kept them.
  TGR32_PageFormat Copy;
  Copy.LoadSonTags(&Reloaded.root(), TGR32_LoadProperty());
  Copy.OriginalSize(W, H);
  say("packed into " + ArchivePath + ", unpacked and read back: release size " + sizeText(W, H));
  return true;
}

}  // namespace

// Exits 1 when any step fails and 0 otherwise.
int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  say(QStringLiteral("Velmino: the application window is not built yet; running the headless pieces."));
  if (!run()) {
    std::fprintf(stderr, "velmino-selfcheck: a step failed\n");
    return 1;
  }
  say(QStringLiteral("all steps succeeded"));
  return 0;
}
