// ThumbnailView: a grid of picture files shown as thumbnails over a wallpaper, as the galleries and the
// browsers use it. Filling it never waits for a picture: every cell shows a placeholder at once and its
// thumbnail arrives from a worker thread (through the shared ThumbnailCache); a file that cannot be
// read is shown as unusable with the reason in its hint. The columns are spread evenly over the width
// (spreadThumbnailColumns). A left press selects the cell under the cursor (Ctrl and Shift extend the
// selection where several may be chosen), a press on empty space selects none; a move of more than
// three pixels with a cell selected reports the start of a drag.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

class ThumbnailCache;

namespace velmino {

// The spacing of a thumbnail view ClientWidth wide (its scroll bar ScrollBarWidth wide) for thumbnails
// ThumbWidth wide: gap g = round(ThumbWidth × 0.1); n = (ClientWidth − ScrollBarWidth) div (ThumbWidth
// + g). With n ≥ 1 the horizontal border is ((ClientWidth − ScrollBarWidth) mod (ThumbWidth + g)) div
// (n + 1) + g div 2 and the view sets the columns (OneColumn false); with n = 0 it is g and the view has
// one column. The vertical border is g.
struct ThumbnailSpacing {
  int HorizontalBorder = 0;
  int VerticalBorder = 0;
  bool OneColumn = false;
};
ThumbnailSpacing spreadThumbnailColumns(int ClientWidth, int ScrollBarWidth, int ThumbWidth);
// How many columns fit: one column when forced, else as many cells (thumbnail plus a border before
// each) as fit after the border, at least one.
int thumbnailColumns(const ThumbnailSpacing& Spacing, int Available, int ThumbWidth);
// Every picture file of Folder this program reads, in the folder's listing order (by name).
QStringList imageFilesOf(const QString& Folder);
// The caption of a thumbnail: its file name without extension, and without the extension of the
// definition or template it stands for ("Gold.son.png" is "Gold").
QString thumbnailCaption(const QString& File);
// A drag starts when the cursor has moved more than three pixels from Press on either axis.
bool dragDistancePassed(QPoint Press, QPoint Now);

// The process-wide caches of thumbnails, one per pixel size (kThumbnailSize times the screen's pixel
// ratio), in the user's cache folder unless a test points them elsewhere first.
inline constexpr QSize kThumbnailSize{96, 96};
std::shared_ptr<ThumbnailCache> sharedThumbnailCache(QSize PixelSize);
void setSharedThumbnailCacheFolder(const QString& Folder);

class ThumbnailView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  struct Item {
    QString File;
    QString Caption;
    QString Hint;
    QImage Picture;       // in device pixels, with the screen's pixel ratio
    bool Ready = false;   // the thumbnail (or the verdict that there is none) has arrived
    bool Usable = true;   // false: unreadable picture, or marked so by the page
  };

  explicit ThumbnailView(QWidget* Parent = nullptr);
  ~ThumbnailView() override;

  void setThumbnailSize(QSize Size);
  QSize thumbnailSize() const { return FThumbSize; }
  void setMultiSelection(bool Value) { FMulti = Value; }
  void setCaptionsShown(bool Value);
  void setWallpaper(const QImage& Picture);
  // Reports presses, moves past the drag distance and releases (the galleries' dragging).
  void setDragEnabled(bool Value) { FDragEnabled = Value; }

  // Replaces the cells by Files, in that order. Captions start as thumbnailCaption of each file.
  void fill(const QStringList& Files);
  void clear();
  int count() const { return int(FItems.size()); }
  const Item& item(int Index) const { return FItems.at(std::size_t(Index)); }
  void setItemText(int Index, const QString& Caption, const QString& Hint);
  void setItemUsable(int Index, bool Usable, const QString& Hint = {});
  int readyCount() const { return FReady; }
  // Handles events until every cell is ready or Milliseconds have passed; true when all are ready.
  bool waitForThumbnails(int Milliseconds);

  // The cell at a point of the viewport, -1 for none; a cell's rectangle in viewport pixels.
  int itemAt(QPoint Point) const;
  QRect itemRect(int Index) const;
  const ThumbnailSpacing& spacing() const { return FSpacing; }
  int columns() const;

  QList<int> selection() const { return FSelection; }
  QStringList selectedFiles() const;
  // The first selected cell, -1 for none.
  int selected() const { return FSelection.isEmpty() ? -1 : FSelection.first(); }
  void select(int Index);
  void clearSelection();
  // Scrolls so that the cell is on show.
  void ensureVisible(int Index);

 Q_SIGNALS:
  void selectionChanged();
  void itemDoubleClicked(int Index);
  void pressed(int Index);
  void dragStartRequested();
  void released();
  void thumbnailArrived(int Index);
  // The thumbnails of the first screen have arrived (or the fill has none).
  void firstScreenReady();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  // Arrow keys move the selection, Return acts as a double click on the selected cell.
  void keyPressEvent(QKeyEvent* Event) override;
  bool viewportEvent(QEvent* Event) override;

 private:
  void stopLoading();
  void startLoading();
  void takeThumbnail(int Generation, int Index, const QImage& Picture, const QString& Problem);
  void relayout();
  int cellHeight() const;
  void paintItem(QPainter& Painter, int Index) const;
  void pressAt(int Index, Qt::KeyboardModifiers Modifiers);
  int firstScreenCount() const;

  std::vector<Item> FItems;
  QList<int> FSelection;
  int FAnchor = -1;
  QSize FThumbSize = kThumbnailSize;
  ThumbnailSpacing FSpacing;
  bool FMulti = false;
  bool FCaptions = true;
  bool FDragEnabled = false;
  bool FArmed = false;
  bool FFirstScreenSent = false;
  QPoint FPressPoint;
  QImage FWallpaper;
  int FGeneration = 0;
  int FReady = 0;
  struct Loading;
  std::shared_ptr<Loading> FLoading;
};

}  // namespace velmino
