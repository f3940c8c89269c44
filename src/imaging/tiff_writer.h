// Multi-page TIFF output for print layouts (libtiff; Qt writes single pages only).
#pragma once

#include <QList>
#include <QImage>
#include <QString>

// Writes the pages as one LZW-compressed RGB TIFF, one directory per page, with the resolution in
// dots per inch when DotsPerInch > 0. Print sheets are opaque: an alpha channel is dropped. The file
// is written beside Path and renamed over it when complete. False when there is no page, a page is
// empty, or writing fails (the previous file is then kept).
bool writeMultiPageTiff(const QString& Path, const QList<QImage>& Pages, int DotsPerInch = 0);
