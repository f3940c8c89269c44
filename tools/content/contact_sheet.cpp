/*
 * Draws one picture showing every thumbnail of one kind of library content with its caption.
 * drawContactSheet looks the kind up in kKinds, unpacks the data archive into a temporary folder
 * and loads the folder tree from Folder.son there; thumbnails() then collects the matching files
 * below the kind's folder, sorted, with captions taken from the tree, and sheet() lays them out in
 * a grid under a title. The temporary folder lasts only for the call.
 */
#include "contact_sheet.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>
#include <QPainter>
#include <QTemporaryDir>

#include "library/folder_manager.h"
#include "storage/archive.h"

namespace {

// Maps a command-line kind name to the folder the library keeps it in and to the endings that mark
// its thumbnails.
struct SheetKind {
  const char* Name;    // as given on the command line
  const char* Folder;  // content kind
  const char* Suffix;  // thumbnails end with this; several are separated by "|"
};

const SheetKind kKinds[] = {
    {"templates", "Template", ".jpg"}, {"frames", "Frame", ".son.png"}, {"masks", "Mask", ".jpg"},
    {"clipart", "Clipart", ".png|.svg"},    {"backgrounds", "Background", ".jpg"}, {"shapes", "Shape", ".son.png"},
    {"gradients", "Gradient", ".png"}, {"textures", "Texture", ".jpg"},   {"filters", "Filter", ".png"},
    {"text", "Text", ".png"},          {"fonts", "Font", ".png"},         {"icons", "Icon", ".png"},
    {"skins", "Skin", ".jpg"},
};

// Each cell is kCell pixels square with the thumbnail box of kThumb centred in it, i.e. 15 pixels
// in from each side, and kCaption extra pixels below for the caption.
constexpr int kCell = 180, kThumb = 150, kCaption = 28;

struct Thumb {
  QString File;
  QString Caption;
};

// The caption of a group folder as the tree gives it, else the folder name.
QString groupCaption(const TManagerFolderItem* Kind, const QString& Folder) {
  // With a null Kind the loop runs over an empty vector, so the folder name itself is returned.
  for (const TManagerFolderItem* Group : Kind ? Kind->List() : std::vector<TManagerFolderItem*>{}) {
    if (Group->Folder() == Folder) return Group->Caption();
  }
  return Folder;
}

std::vector<Thumb> thumbnails(const QString& Root, const SheetKind& Kind, const TManagerFolder& Tree) {
  const QString Folder = Root + u'/' + QString::fromLatin1(Kind.Folder);
  // Subfolders are searched too, since group folders hold thumbnails one level below the kind's
  // folder.
  QDirIterator It(Folder, QDir::Files, QDirIterator::Subdirectories);
  const QStringList Suffixes = QString::fromLatin1(Kind.Suffix).split(u'|');
  QStringList Files;
  while (It.hasNext()) {
    const QString File = It.next();
    // A file is kept when it ends with any of the kind's suffixes, e.g. both .png and .svg for
    // clipart.
    if (std::any_of(Suffixes.begin(), Suffixes.end(), [&](const QString& Suffix) { return File.endsWith(Suffix); })) Files << File;
  }
  // Sorting by full path keeps the thumbnails of one group together and the sheet the same from
  // run to run.
  Files.sort();
  std::vector<Thumb> Thumbs;
  for (const QString& File : Files) {
    // The path below the kind's folder; its first part is the group folder when the file sits in a
    // subfolder.
    const QString Relative = File.mid(Folder.size() + 1);
    const QString Group = Relative.section(u'/', 0, 0);
    QString Name = QFileInfo(File).fileName();
    for (const QString& Suffix : Suffixes) {
      // Every matching suffix is cut off, so "rose.son.png" becomes "rose".
      if (Name.endsWith(Suffix)) Name.chop(Suffix.size());
    }
    // A file in a group, e.g. Clipart/hearts/red.png, gets "<caption of hearts> · red"; a file
    // directly in the kind's folder gets only its name.
    const QString Caption = Relative.contains(u'/') ? groupCaption(Tree.GetItem(Kind.Folder), Group) + " · " + Name : Name;
    Thumbs.push_back({File, Caption});
  }
  return Thumbs;
}

QImage sheet(const std::vector<Thumb>& Thumbs, const QString& Title) {
  // About 1.6 columns per row, capped at 16: 10 thumbnails give ceil(sqrt(16)) = 4 columns and (10
  // + 3) / 4 = 3 rows, so a 720 × 684 picture.
  const int Columns = std::clamp(int(std::ceil(std::sqrt(double(Thumbs.size()) * 1.6))), 1, 16);
  const int Rows = int((Thumbs.size() + std::size_t(Columns) - 1) / std::size_t(Columns));
  // The top 60 pixels hold the title; each row of cells then takes kCell + kCaption pixels.
  QImage Image(Columns * kCell, 60 + Rows * (kCell + kCaption), QImage::Format_RGB32);
  Image.fill(QColor(236, 236, 240));
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  Painter.setRenderHint(QPainter::Antialiasing);
  QFont Font(QStringLiteral("PT Sans"));
  Font.setPixelSize(28);
  Painter.setFont(Font);
  Painter.drawText(QRect(16, 0, Image.width(), 60), Qt::AlignVCenter, Title);
  Font.setPixelSize(12);
  Painter.setFont(Font);
  for (std::size_t I = 0; I < Thumbs.size(); ++I) {
    // Cells fill left to right, then top to bottom.
    const int X = int(I % std::size_t(Columns)) * kCell, Y = 60 + int(I / std::size_t(Columns)) * (kCell + kCaption);
    QImageReader Reader(Thumbs[I].File);
    const QImage Picture = Reader.read();
    // A checker board shows transparency.
    const QRect Box(X + (kCell - kThumb) / 2, Y + (kCell - kThumb) / 2, kThumb, kThumb);
    // 10-pixel squares alternate in colour by (Cx + Cy) / 10, so neighbours differ.
    for (int Cy = 0; Cy < kThumb; Cy += 10) {
      for (int Cx = 0; Cx < kThumb; Cx += 10) {
        Painter.fillRect(QRect(Box.x() + Cx, Box.y() + Cy, 10, 10), ((Cx + Cy) / 10) % 2 ? QColor(250, 250, 250) : QColor(226, 226, 230));
      }
    }
    // A file that cannot be read leaves only the checker board and the caption in its cell.
    if (!Picture.isNull()) {
      // The picture is scaled into the box with its aspect ratio kept and centred, so a wide
      // picture leaves checker board above and below.
      const QSize Fitted = Picture.size().scaled(Box.size(), Qt::KeepAspectRatio);
      Painter.drawImage(QRect(Box.center() - QPoint(Fitted.width() / 2, Fitted.height() / 2), Fitted), Picture);
    }
    // The caption starts 8 pixels above the cell's bottom edge and may wrap within kCaption + 6
    // pixels.
    Painter.drawText(QRect(X + 2, Y + kCell - 8, kCell - 4, kCaption + 6), Qt::AlignHCenter | Qt::TextWordWrap, Thumbs[I].Caption);
  }
  return Image;
}

}  // namespace

// Names in the order of kKinds; drawContactSheet lists them in its error for an unknown kind.
QStringList contactSheetKinds() {
  QStringList Names;
  for (const SheetKind& Kind : kKinds) Names << QString::fromLatin1(Kind.Name);
  return Names;
}

bool drawContactSheet(const QString& DataFile, const QString& KindName, const QString& OutFile, QString& Error) {
  const auto* Kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const SheetKind& K) { return KindName == QLatin1String(K.Name); });
  if (Kind == std::end(kKinds)) {
    Error = QStringLiteral("unknown kind %1 (one of: %2)").arg(KindName, contactSheetKinds().join(u' '));
    return false;
  }
  QTemporaryDir Folder;
  // The QTemporaryDir removes the unpacked folder when the call returns, whether it succeeds or
  // fails.
  if (!Folder.isValid() || !vyx::Archive().decompress(DataFile, Folder.path())) {
    Error = QStringLiteral("cannot unpack %1").arg(DataFile);
    return false;
  }
  TManagerFolder Tree;
  Tree.SetWorkFolder(Folder.path());
  // The tree only supplies group captions; groupCaption falls back to folder names when no caption
  // is found.
  Tree.LoadSon(QStringLiteral("Folder.son"));
  const std::vector<Thumb> Thumbs = thumbnails(Folder.path(), *Kind, Tree);
  // An empty list is an error, so sheet() is never called with no thumbnails.
  if (Thumbs.empty()) {
    Error = QStringLiteral("%1 holds no thumbnails of %2").arg(DataFile, KindName);
    return false;
  }
  const QString Title = QStringLiteral("%1 — %2").arg(QString::fromLatin1(Kind->Folder)).arg(Thumbs.size());
  // QImage::save picks the format from OutFile's suffix.
  if (!sheet(Thumbs, Title).save(OutFile)) {
    Error = QStringLiteral("cannot write %1").arg(OutFile);
    return false;
  }
  return true;
}
