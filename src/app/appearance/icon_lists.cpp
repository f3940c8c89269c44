/*
 * Builds the six icon lists of the main window from fixed tables of file names and pixel sizes,
 * and reads their pictures from an icon folder. The two common lists share one head of 60 names
 * from commonFiles and differ only in their tails, so an index below 60 means the same picture in
 * both. IconLists::fill walks each list's names in order and ends a list at its first unreadable
 * file, which keeps every loaded picture at the index its name has in the table. Lists that
 * already hold pictures are skipped on later calls.
 */
#include "app/appearance/icon_lists.h"

#include <QFileInfo>
#include <QImage>

namespace velmino {

namespace {

// The shared head of Common32 and Common24; its order must match the CommonIcon enumerators
// ciCreate to ciEdit, since those values are positions in this list.
std::vector<QString> commonFiles() {
  return {QStringLiteral("Common/Create.png"), QStringLiteral("Common/Open.png"), QStringLiteral("Common/Save.png"),
          QStringLiteral("Common/SaveAs.png"), QStringLiteral("Common/Mail.png"), QStringLiteral("Common/Desktop.png"),
          QStringLiteral("Common/Print.png"), QStringLiteral("Common/Exit.png"), QStringLiteral("Common/Undo.png"),
          QStringLiteral("Common/Redo.png"), QStringLiteral("Common/Cut.png"), QStringLiteral("Common/Copy.png"),
          QStringLiteral("Common/Paste.png"), QStringLiteral("Common/Help.png"), QStringLiteral("Common/Hint.png"),
          QStringLiteral("Common/Info.png"), QStringLiteral("Common/Favorites.png"), QStringLiteral("Common/refresh.png"),
          QStringLiteral("Common/Wizard.png"), QStringLiteral("Common/Ok.png"), QStringLiteral("Common/Cancel.png"),
          QStringLiteral("Common/Add.png"), QStringLiteral("Common/Sub.png"), QStringLiteral("Common/Shop.png"),
          QStringLiteral("Common/Delete.png"), QStringLiteral("Gallery/Template.png"),
          QStringLiteral("Gallery/Background.png"), QStringLiteral("Gallery/FrameMask.png"),
          QStringLiteral("Gallery/Decor.png"), QStringLiteral("Gallery/Text.png"), QStringLiteral("Common/Settings.png"),
          QStringLiteral("Layer/Up.png"), QStringLiteral("Layer/Down.png"), QStringLiteral("Layer/ToFront.png"),
          QStringLiteral("Layer/ToBack.png"), QStringLiteral("Layer/Lock.png"), QStringLiteral("Layer/UnLock.png"),
          QStringLiteral("Layer/CenterVertical.png"), QStringLiteral("Layer/CenterHorizontal.png"),
          QStringLiteral("Layer/CenterAbsolute.png"), QStringLiteral("Layer/AlignLeft.png"),
          QStringLiteral("Layer/AlignTop.png"), QStringLiteral("Layer/AlignRight.png"),
          QStringLiteral("Layer/AlignBottom.png"), QStringLiteral("Layer/AlignMinWidth.png"),
          QStringLiteral("Layer/AlignMaxWidth.png"), QStringLiteral("Layer/AlignMinHeight.png"),
          QStringLiteral("Layer/AlignMaxHeight.png"), QStringLiteral("Layer/RotateAntiClockwise.png"),
          QStringLiteral("Layer/RotateClockwise.png"), QStringLiteral("Layer/FlipX.png"), QStringLiteral("Layer/FlipY.png"),
          QStringLiteral("Layer/Delete.png"), QStringLiteral("Layer/Crop.png"), QStringLiteral("Layer/Property.png"),
          QStringLiteral("Common/Web.png"), QStringLiteral("Common/Back.png"), QStringLiteral("Common/Next.png"),
          QStringLiteral("Common/Support.png"), QStringLiteral("Common/Edit.png")};
}

// Head is taken by value and returned with Tail appended: the 60 common names plus Upgrade and
// Program give 62 names, so ciUpgrade is 60 and ciProgram 61.
std::vector<QString> withTail(std::vector<QString> Head, std::initializer_list<const char*> Tail) {
  for (const char* File : Tail) Head.push_back(QLatin1String(File));
  return Head;
}

std::vector<QString> fileList(std::initializer_list<const char*> Files) { return withTail({}, Files); }

// One row per IconList value in enum order (Common32, Common24, Gallery24, Text24, Page24,
// PageType96); a new enumerator before Count needs a row here and a size in kSizes.
const std::vector<QString> kFiles[std::size_t(IconList::Count)] = {
    withTail(commonFiles(), {"Common/Upgrade.png", "Common/Program.png"}),
    withTail(commonFiles(), {"Common/ImageAdd.png", "Common/ImageEdit.png", "Common/TextEdit.png"}),
    fileList({"Gallery/Template.png", "Gallery/Background.png", "Gallery/FrameMask.png", "Gallery/Decor.png", "Gallery/Text.png"}),
    fileList({"Text/StyleBold.png", "Text/StyleItalic.png", "Text/AlignHLeft.png", "Text/AlignHCenter.png",
              "Text/AlignHRight.png", "Text/Setup.png"}),
    fileList({"Page/Settings.png"}),
    fileList({"PageType/Book_1.png", "PageType/Book_2.png", "PageType/Book_3.png", "PageType/Book_4.png",
              "PageType/Page_1.png", "PageType/Page_2.png"}),
};

// Pixel edge of each list in the same enum order: 32 for Common32, 96 for PageType96, 24 for the
// others.
const int kSizes[std::size_t(IconList::Count)] = {32, 24, 24, 24, 24, 96};

// The picture at its list's size; null when neither file can be read.
QPixmap readPicture(const QString& Folder, const QString& File, int Size) {
  // Example: Folder "Icon/", Size 24 and File "Common/Create.png" try "Icon/24/Common/Create.png"
  // first and fall back to "Icon/Common/Create.png".
  const QString Sized = Folder + QString::number(Size) + '/' + File;
  QImage Image(QFileInfo::exists(Sized) ? Sized : Folder + File);
  if (Image.isNull()) return {};
  // Only a picture of another size is scaled; with KeepAspectRatio a non-square source ends up
  // smaller than Size on one side, e.g. 48x32 becomes 24x16.
  if (Image.size() != QSize(Size, Size)) Image = Image.scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return QPixmap::fromImage(Image);
}

}  // namespace

// The enum value is the table index; Count itself has no row.
const std::vector<QString>& iconFiles(IconList List) { return kFiles[std::size_t(List)]; }

int iconSize(IconList List) { return kSizes[std::size_t(List)]; }

void IconLists::fill(const QString& Folder) {
  for (std::size_t L = 0; L < std::size_t(IconList::Count); ++L) {
    std::vector<QPixmap>& Pictures = FLists[L];
    // A non-empty list was filled by an earlier call and is kept as it is, even when Folder has
    // changed.
    if (!Pictures.empty()) continue;
    for (const QString& File : kFiles[L]) {
      QPixmap Picture = readPicture(Folder, File, kSizes[L]);
      // Stopping rather than skipping keeps later pictures from moving to lower indices;
      // everything after the gap is missing and picture() gives null for it.
      if (Picture.isNull()) break;
      Pictures.push_back(std::move(Picture));
    }
  }
}

QPixmap IconLists::picture(IconList List, int Index) const {
  const std::vector<QPixmap>& Pictures = list(List);
  // Negative or too-large indices, including those cut off by a failed read in fill, give a null
  // pixmap instead of an out-of-range access.
  return Index >= 0 && Index < int(Pictures.size()) ? Pictures[std::size_t(Index)] : QPixmap();
}

}  // namespace velmino
