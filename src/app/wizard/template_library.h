// The write side of the template library: where a card is filed ("Single/" for two pages, "Double/"
// for four), the time-stamp names of saved templates made unique on disk, the thumbnails and the
// writing of a template file with its thumbnail beside it.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class TGR32_CoreProject;
class TManagerFolder;

namespace velmino {

inline const QString kTemplateFolder = QStringLiteral("Template");
inline const QString kTemplateFileExtension = QStringLiteral(".vtf");
inline const QString kThumbnailExtension = QStringLiteral(".jpg");
inline const QString kCannotSaveTemplate = QStringLiteral("Шаблон не может быть сохранен");

// "Single/" for a card of two pages, "Double/" for four, empty for any other number.
QString cardKindFolder(int PageCount);
// The captions of the template groups, in library order.
QStringList templateGroups(const TManagerFolder& Folders);
// The position of the default template group; 0 when none is marked.
int defaultTemplateGroup(const TManagerFolder& Folders);

// Stamp, or Stamp + "_" + a counter when a template of that name (or its thumbnail) already lies in
// GroupFolder, directly or in its "Single" or "Double" folder: two templates saved within the same
// millisecond must not overwrite one another.
QString uniqueTemplateName(const QString& GroupFolder, const QString& Stamp);

// The first sheet at its design size (the active page's when the card has no sheets), with the
// placeholder drawn instead of photos when Blank is set. Null when it cannot be drawn.
QImage sheetThumbnail(TGR32_CoreProject& Project, bool Blank);
// The active page at its own pixel size, placeholders as above.
QImage pageThumbnail(TGR32_CoreProject& Project, bool Blank);

// Writes the project to Target (a ".vtf" name; the project keeps its path and its saved state) and
// Thumbnail to Target +
// ".jpg". False when either fails; a thumbnail that fails removes the template written with it, so
// that the library holds no template without its picture.
bool writeTemplate(TGR32_CoreProject& Project, const QString& Target, const QImage& Thumbnail);

}  // namespace velmino
