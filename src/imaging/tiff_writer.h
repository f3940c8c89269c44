// TIFF files through libtiff: multi-page output for print layouts (Qt writes single pages only), and
// uncompressed single pages, and single pages of the common layouts read straight into image memory.
#pragma once

#include <QList>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

// Writes the pages as one LZW-compressed RGB TIFF, one directory per page, with the resolution in
// dots per inch when DotsPerInch > 0. Print sheets are opaque: an alpha channel is dropped. The file
// is written beside Path and renamed over it when complete. False when there is no page, a page is
// empty, or writing fails (the previous file is then kept).
bool writeMultiPageTiff(const QString& Path, const QList<QImage>& Pages, int DotsPerInch = 0);

// Writes one uncompressed page: RGB, or RGB with unassociated alpha when Alpha. Atomic as above;
// false for an empty image or a failed write.
bool writeSinglePageTiff(const QString& Path, const QImage& Image, bool Alpha);

struct SimpleTiffPage {
  QImage Image;
  bool HasAlpha = false;
};
// Memory for a page of the given size: a Format_ARGB32 image, usually a view of the caller's pixels.
using TiffPageTarget = std::function<QImage(const QSize&)>;

// Reads the first page when it is 8-bit RGB or RGBA (associated or unassociated alpha) in strips,
// top-left oriented: the layouts of exports and of most tools. The image is Format_RGB32,
// Format_ARGB32 or Format_ARGB32_Premultiplied; with a Target, a page of straight pixels (RGB or
// unassociated alpha) is read into the memory Target gives, as Format_ARGB32. Nothing for any other
// layout, a page of more than MaxPixels pixels, or a damaged file: the caller then falls back to a
// general reader.
std::optional<SimpleTiffPage> readSimpleTiff(const QString& Path, qint64 MaxPixels, const TiffPageTarget& Target = {});
