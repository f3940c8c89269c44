/*
 * Files templates on disk. Free names are sought across a group folder and its two kind folders.
 * Thumbnails are painted into a TBitmap32 and become a QImage only when painting reports success,
 * with the sheet view falling back to a single page. writeTemplate saves a copy of the project and
 * then its picture, restoring the project's path and flags in between.
 */
#include "app/wizard/template_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "library/folder_manager.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/sheets.h"
#include "raster/bitmap32.h"

namespace velmino {
namespace {

bool nameTaken(const QString& GroupFolder, const QString& Name) {
  // The group root plus "Single/" and "Double/": a name is free only when none of the three holds
  // it.
  for (const QString& Kind : {QString(), cardKindFolder(2), cardKindFolder(4)}) {
    const QString File = GroupFolder + Kind + Name + kTemplateFileExtension;
    // File + kThumbnailExtension is "Name.vtf.jpg", the name writeTemplate gives the picture.
    if (QFileInfo::exists(File) || QFileInfo::exists(File + kThumbnailExtension)) return true;
  }
  return false;
}

// A failed paint yields a null image, which writeTemplate rejects.
QImage paintedOrNull(const TBitmap32& Bitmap, bool Painted) { return Painted ? Bitmap.ToImage() : QImage(); }

}  // namespace

QString cardKindFolder(int PageCount) {
  if (PageCount == 2) return QStringLiteral("Single/");
  if (PageCount == 4) return QStringLiteral("Double/");
  return {};
}

QStringList templateGroups(const TManagerFolder& Folders) {
  QStringList Captions;
  if (const TManagerFolderItem* Kind = Folders.GetItem(kTemplateFolder)) {
    for (const TManagerFolderItem* Group : Kind->List()) Captions << Group->Caption();
  }
  return Captions;
}

int defaultTemplateGroup(const TManagerFolder& Folders) {
  const TManagerFolderItem* Kind = Folders.GetItem(kTemplateFolder);
  if (!Kind) return 0;
  for (std::size_t I = 0; I < Kind->List().size(); ++I) {
    if (Kind->List()[I]->Default()) return int(I);
  }
  return 0;
}

QString uniqueTemplateName(const QString& GroupFolder, const QString& Stamp) {
  QString Name = Stamp;
  // The counter starts at 1: if S and S_1 are both taken, the result is S_2. The loop ends only on
  // a free name.
  for (int Counter = 1; nameTaken(GroupFolder, Name); ++Counter) Name = Stamp + '_' + QString::number(Counter);
  return Name;
}

QImage sheetThumbnail(TGR32_CoreProject& Project, bool Blank) {
  const std::vector<TGR32_CorePage*> Pages = SheetPages(Project, 0);
  if (Pages.empty()) return pageThumbnail(Project, Blank);
  QSize Size;
  for (const TGR32_CorePage* Page : Pages) {
    const QPoint Side = Page->GetSize();
    // Pages lie side by side, so widths add up and the tallest page sets the height: 400x600 and
    // 500x550 give 900x600.
    Size = QSize(Size.width() + Side.x(), std::max(Size.height(), Side.y()));
  }
  // If every page has zero width or height, a null image is returned instead of an empty bitmap.
  if (Size.isEmpty()) return {};
  TBitmap32 Sheet;
  Sheet.SetSize(Size.width(), Size.height());
  return paintedOrNull(Sheet, DrawSheetPreview(Project, 0, Sheet, Blank));
}

QImage pageThumbnail(TGR32_CoreProject& Project, bool Blank) {
  TGR32_CorePage* Page = Project.ActivePage();
  // With no active page, the first page is used.
  if (!Page && Project.Pages().Count() > 0) Page = Project.Pages().Items(0);
  if (!Page) return {};
  TBitmap32 Image;
  const TGR32_PagePaintToFlag Flag = Blank ? TGR32_PagePaintToFlag(pptfBlankImage) : TGR32_PagePaintToFlag();
  return paintedOrNull(Image, Page->GetThumbnail(Image, Flag));
}

bool writeTemplate(TGR32_CoreProject& Project, const QString& Target, const QImage& Thumbnail) {
  // Short-circuiting rejects a null thumbnail before any folder is created.
  if (Thumbnail.isNull() || !QDir().mkpath(QFileInfo(Target).absolutePath())) return false;
  // Saving under another name marks a project saved and untitled; a template is a copy: the project
  // keeps its path and, unsaved, still asks to be saved.
  const QString Path = Project.Path();
  const bool Saved = Project.Saved();
  const bool Modified = Project.Modifed();
  const bool Written = Project.Save(Target, false);
  Project.SetPath(Path);
  Project.SetSaved(Saved);
  Project.SetModifed(Modified);
  if (!Written) return false;
  // Conversion to RGB32 drops any alpha channel before the JPEG write. Because the project file is
  // written first, a failure here must delete it.
  if (Thumbnail.convertToFormat(QImage::Format_RGB32).save(Target + kThumbnailExtension)) return true;
  QFile::remove(Target);
  return false;
}

}  // namespace velmino
