/*
 * Draws a scrolling grid of image thumbnails with optional captions and reports presses, double
 * clicks, keys and drag starts through signals. fill replaces the items and queues one task per
 * file on a private pool. Each task gets its picture from a cache shared by every view of the same
 * pixel size, then posts it back to the application's thread. There, takeThumbnail keeps the
 * picture only while the view exists and the fill's generation still matches. itemRect and itemAt
 * convert between index and viewport position, using the borders from spreadThumbnailColumns and
 * the scroll value.
 */
#include "dialogs/thumbnails/thumbnail_view.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QThreadPool>
#include <QToolTip>
#include <cmath>
#include <map>

#include "imaging/image_files.h"
#include "library/thumbnail_cache.h"

namespace velmino {

// One fill's work on the pool: whether the view still wants it.
struct ThumbnailView::Loading {
  // Shared by all tasks of one fill; stopLoading sets it so that tasks not yet begun return at
  // once.
  std::atomic<bool> Cancelled{false};
};

namespace {

// Pixels added below each thumbnail when captions are shown.
constexpr int kCaptionHeight = 18;
constexpr int kThumbnailKeepDays = 60;

// Guards cacheFolder, cacheInstances and the list of pruned folders.
QMutex& cacheMutex() {
  static QMutex Mutex;
  return Mutex;
}

QString& cacheFolder() {
  static QString Folder;
  return Folder;
}

std::map<std::pair<int, int>, std::shared_ptr<ThumbnailCache>>& cacheInstances() {
  static std::map<std::pair<int, int>, std::shared_ptr<ThumbnailCache>> Caches;
  return Caches;
}

// Thumbnails are made on a pool of their own, so that they never hold up other background work.
QThreadPool& thumbnailPool() {
  // Made on first use with at least two threads, and owned by the application object; a
  // QCoreApplication must exist by then.
  static QThreadPool* Pool = [] {
    auto* Made = new QThreadPool(QCoreApplication::instance());
    Made->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    return Made;
  }();
  return *Pool;
}

}  // namespace

// The gap is a tenth of the thumbnail width, and the width left after whole columns is spread over
// the spaces at both ends and between columns. For example, client 500, scroll bar 16 and
// thumbnail 100 give gap 10 and 484 available. That makes 4 columns of 110 with 44 left, so the
// horizontal border is 44 / 5 + 5 = 13. If no column fits, one column with plain gaps is used.
ThumbnailSpacing spreadThumbnailColumns(int ClientWidth, int ScrollBarWidth, int ThumbWidth) {
  const int Gap = int(std::nearbyint(ThumbWidth * 0.1));
  const int Available = ClientWidth - ScrollBarWidth;
  const int Columns = ThumbWidth + Gap > 0 ? Available / (ThumbWidth + Gap) : 0;
  if (Columns >= 1) return {(Available % (ThumbWidth + Gap)) / (Columns + 1) + Gap / 2, Gap, false};
  return {Gap, Gap, true};
}

int thumbnailColumns(const ThumbnailSpacing& Spacing, int Available, int ThumbWidth) {
  if (Spacing.OneColumn) return 1;
  const int Cell = ThumbWidth + Spacing.HorizontalBorder;
  return Cell > 0 ? std::max(1, (Available - Spacing.HorizontalBorder) / Cell) : 1;
}

QStringList imageFilesOf(const QString& Folder) {
  QStringList Files;
  // An empty folder name would make QDir use the current directory, so it yields nothing instead.
  // Files are kept only when their extension names a known image format.
  if (Folder.isEmpty()) return Files;
  const QDir Dir(Folder);
  for (const QFileInfo& Info : Dir.entryInfoList(QDir::Files, QDir::Name)) {
    if (!imageFormatForExtension(imageFileExtension(Info.fileName())).isEmpty()) Files << Info.absoluteFilePath();
  }
  return Files;
}

QString thumbnailCaption(const QString& File) {
  const QString Name = QFileInfo(File).completeBaseName();
  const QFileInfo Inner(Name);
  // "Gold.son.png" stands for the definition "Gold.son", "Stars.vtf.jpg" for the template "Stars.vtf".
  static const QStringList kDefinitions{QStringLiteral("son"), QStringLiteral("vtf"), QStringLiteral("ctf")};
  // For example, "Gold.son.png" gives "Gold", "Photo.png" gives "Photo", and "a.b.png" keeps
  // "a.b".
  return kDefinitions.contains(Inner.suffix().toLower()) ? Inner.completeBaseName() : Name;
}

bool dragDistancePassed(QPoint Press, QPoint Now) {
  return std::abs(Now.x() - Press.x()) > 3 || std::abs(Now.y() - Press.y()) > 3;
}

std::shared_ptr<ThumbnailCache> sharedThumbnailCache(QSize PixelSize) {
  QMutexLocker Lock(&cacheMutex());
  // operator[] inserts an empty pointer for a new size, which is then filled, so all views with
  // that pixel size share one cache.
  std::shared_ptr<ThumbnailCache>& Cache = cacheInstances()[{PixelSize.width(), PixelSize.height()}];
  if (!Cache) {
    const QString Folder = cacheFolder().isEmpty() ? ThumbnailCache::defaultFolder() : cacheFolder();
    Cache = std::make_shared<ThumbnailCache>(Folder, PixelSize);
    // Once a run per folder, in the background: entries untouched for two months go.
    static QStringList Pruned;
    // The task holds its own reference, so the cache lives until pruning ends even if the map is
    // cleared meanwhile. Pruned is guarded by the same mutex.
    if (!Pruned.contains(Folder)) {
      Pruned << Folder;
      thumbnailPool().start([Cache] { Cache->prune(QDateTime::currentDateTime().addDays(-kThumbnailKeepDays)); });
    }
  }
  return Cache;
}

void setSharedThumbnailCacheFolder(const QString& Folder) {
  QMutexLocker Lock(&cacheMutex());
  cacheFolder() = Folder;
  // Caches already handed out stay with their holders; only later requests get caches in the new
  // folder.
  cacheInstances().clear();
}

ThumbnailView::ThumbnailView(QWidget* Parent) : QAbstractScrollArea(Parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(false);
  verticalScrollBar()->setSingleStep(24);
}

// Cancels without waiting: tasks under way finish, and their results find no view through the
// QPointer.
ThumbnailView::~ThumbnailView() { stopLoading(); }

void ThumbnailView::setThumbnailSize(QSize Size) {
  FThumbSize = Size;
  relayout();
}

void ThumbnailView::setCaptionsShown(bool Value) {
  FCaptions = Value;
  relayout();
}

void ThumbnailView::setWallpaper(const QImage& Picture) {
  FWallpaper = Picture;
  viewport()->update();
}

void ThumbnailView::fill(const QStringList& Files) {
  // Stopping first bumps the generation, so results of the previous fill are dropped. The
  // selection is cleared too, hence selectionChanged at the end.
  stopLoading();
  FItems.clear();
  FSelection.clear();
  FAnchor = -1;
  FReady = 0;
  FFirstScreenSent = false;
  FItems.reserve(std::size_t(Files.size()));
  for (const QString& File : Files) FItems.push_back({File, thumbnailCaption(File), File, QImage(), false, true});
  relayout();
  startLoading();
  Q_EMIT selectionChanged();
}

void ThumbnailView::clear() { fill({}); }

// Cells not begun are skipped; a cell under way finishes on its own and its result, arriving for a view
// that is gone or refilled, is dropped. Nothing waits.
void ThumbnailView::stopLoading() {
  ++FGeneration;
  if (FLoading) FLoading->Cancelled = true;
  FLoading.reset();
}

void ThumbnailView::startLoading() {
  // With no files nothing will arrive, so the first screen counts as ready at once.
  if (FItems.empty()) {
    FFirstScreenSent = true;
    Q_EMIT firstScreenReady();
    return;
  }
  FLoading = std::make_shared<Loading>();
  const int Generation = FGeneration;
  const QPointer<ThumbnailView> Self(this);
  // Sharp on screens of any pixel ratio: thumbnails are made in device pixels.
  const qreal Ratio = devicePixelRatioF();
  // For example, 96×96 thumbnails at ratio 1.5 use the cache for 144×144 pixels.
  const std::shared_ptr<ThumbnailCache> Cache = sharedThumbnailCache((QSizeF(FThumbSize) * Ratio).toSize());
  for (int Index = 0; Index < count(); ++Index) {
    // Each task captures the file name by value rather than reading FItems, which a later fill
    // replaces.
    thumbnailPool().start([Self, State = FLoading, Cache, Ratio, Generation, Index, File = FItems[std::size_t(Index)].File] {
      if (State->Cancelled) return;
      QString Problem;
      QImage Picture = Cache->obtain(File, &Problem);
      Picture.setDevicePixelRatio(Ratio);
      // The result is queued to the application object, so the lambda runs on its thread, where
      // the QPointer tells whether the view still exists.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [Self, Generation, Index, Picture, Problem] {
            if (Self) Self->takeThumbnail(Generation, Index, Picture, Problem);
          },
          Qt::QueuedConnection);
    });
  }
}

void ThumbnailView::takeThumbnail(int Generation, int Index, const QImage& Picture, const QString& Problem) {
  // Results come in any order. An old generation or an index past the items is ignored, and a null
  // picture marks the cell unusable with the cache's problem as its hint.
  if (Generation != FGeneration || Index >= count()) return;
  Item& Cell = FItems[std::size_t(Index)];
  Cell.Picture = Picture;
  Cell.Ready = true;
  if (Picture.isNull()) {
    Cell.Usable = false;
    Cell.Hint = Problem;
  }
  ++FReady;
  viewport()->update(itemRect(Index));
  Q_EMIT thumbnailArrived(Index);
  // FReady counts all arrivals, so reaching the first-screen count is only a quick test. The first
  // cells are then checked one by one, and the signal goes out once per fill.
  if (!FFirstScreenSent && FReady >= firstScreenCount()) {
    bool All = true;
    for (int I = 0; I < firstScreenCount() && All; ++I) All = FItems[std::size_t(I)].Ready;
    if (All) {
      FFirstScreenSent = true;
      Q_EMIT firstScreenReady();
    }
  }
}

// Results arrive through the event loop, so waiting has to process events. The method returns
// whether every thumbnail arrived in time.
bool ThumbnailView::waitForThumbnails(int Milliseconds) {
  QElapsedTimer Clock;
  Clock.start();
  while (FReady < count() && Clock.elapsed() < Milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (FReady < count()) QThread::msleep(1);
  }
  return FReady >= count();
}

int ThumbnailView::firstScreenCount() const {
  // Counts the rows that fit plus one partly shown. For example, a 400-pixel viewport with
  // 114-pixel cells and 10-pixel gaps gives 3 + 1 rows, which is 16 cells with 4 columns, capped
  // by the item count.
  const int Rows = std::max(1, viewport()->height() / (cellHeight() + FSpacing.VerticalBorder) + 1);
  return std::min(count(), Rows * columns());
}

void ThumbnailView::setItemText(int Index, const QString& Caption, const QString& Hint) {
  Item& Cell = FItems.at(std::size_t(Index));
  Cell.Caption = Caption;
  Cell.Hint = Hint;
  viewport()->update(itemRect(Index));
}

void ThumbnailView::setItemUsable(int Index, bool Usable, const QString& Hint) {
  Item& Cell = FItems.at(std::size_t(Index));
  Cell.Usable = Usable;
  if (!Hint.isEmpty()) Cell.Hint = Hint;
  viewport()->update(itemRect(Index));
}

// ---- layout

int ThumbnailView::cellHeight() const { return FThumbSize.height() + (FCaptions ? kCaptionHeight : 0); }

int ThumbnailView::columns() const {
  const int Available = viewport()->width();
  return thumbnailColumns(FSpacing, Available, FThumbSize.width());
}

void ThumbnailView::relayout() {
  const int ScrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // ClientWidth is the viewport plus the bar, and spreadThumbnailColumns takes the bar off again.
  // The scroll range lets the last row reach the bottom; for example, 10 items in 4 columns make 3
  // rows.
  FSpacing = spreadThumbnailColumns(viewport()->width() + ScrollBar, ScrollBar, FThumbSize.width());
  const int Rows = count() == 0 ? 0 : (count() + columns() - 1) / columns();
  const int Height = FSpacing.VerticalBorder + Rows * (cellHeight() + FSpacing.VerticalBorder);
  verticalScrollBar()->setRange(0, std::max(0, Height - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  viewport()->update();
}

QRect ThumbnailView::itemRect(int Index) const {
  if (Index < 0 || Index >= count()) return {};
  const int Columns = columns();
  const int Column = Index % Columns;
  const int Row = Index / Columns;
  const int X = FSpacing.HorizontalBorder + Column * (FThumbSize.width() + FSpacing.HorizontalBorder);
  // Rows are shifted up by the scroll value, so the rectangle is in viewport coordinates.
  const int Y = FSpacing.VerticalBorder + Row * (cellHeight() + FSpacing.VerticalBorder) - verticalScrollBar()->value();
  return {X, Y, FThumbSize.width(), cellHeight()};
}

int ThumbnailView::itemAt(QPoint Point) const {
  const int Columns = columns();
  const int CellW = FThumbSize.width() + FSpacing.HorizontalBorder;
  const int CellH = cellHeight() + FSpacing.VerticalBorder;
  const int X = Point.x() - FSpacing.HorizontalBorder;
  const int Y = Point.y() + verticalScrollBar()->value() - FSpacing.VerticalBorder;
  if (X < 0 || Y < 0) return -1;
  const int Column = X / CellW;
  const int Row = Y / CellH;
  // Points in the gaps miss. For example, with border 13 and thumbnail 100, x = 120 gives 107,
  // which is inside column 0's cell of 113 but past its 100-pixel thumbnail, so the result is -1.
  if (Column >= Columns || X % CellW >= FThumbSize.width() || Y % CellH >= cellHeight()) return -1;
  const int Index = Row * Columns + Column;
  return Index < count() ? Index : -1;
}

void ThumbnailView::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  relayout();
}

// ---- painting

void ThumbnailView::paintEvent(QPaintEvent* Event) {
  QPainter Painter(viewport());
  if (FWallpaper.isNull()) {
    Painter.fillRect(Event->rect(), palette().base());
  } else {
    // The tile offset follows the scroll value modulo the picture height, so the wallpaper moves
    // with the thumbnails.
    Painter.drawTiledPixmap(viewport()->rect(), QPixmap::fromImage(FWallpaper), QPoint(0, verticalScrollBar()->value() % FWallpaper.height()));
  }
  for (int Index = 0; Index < count(); ++Index) {
    if (itemRect(Index).intersects(Event->rect())) paintItem(Painter, Index);
  }
}

void ThumbnailView::paintItem(QPainter& Painter, int Index) const {
  const Item& Cell = FItems[std::size_t(Index)];
  const QRect Cellbox = itemRect(Index);
  const QRect Box(Cellbox.topLeft(), FThumbSize);
  const bool Selected = FSelection.contains(Index);
  Painter.setRenderHint(QPainter::Antialiasing);
  if (Selected) {
    QColor Highlight = palette().highlight().color();
    Highlight.setAlpha(90);
    Painter.setPen(QPen(palette().highlight().color(), 2));
    Painter.setBrush(Highlight);
    Painter.drawRoundedRect(QRectF(Cellbox).adjusted(-3, -3, 3, 3), 4, 4);
  }
  if (!Cell.Ready) {
    // Placeholder until the thumbnail arrives.
    Painter.setPen(QPen(QColor(0, 0, 0, 40), 1, Qt::DashLine));
    Painter.setBrush(QColor(255, 255, 255, 110));
    Painter.drawRoundedRect(QRectF(Box).adjusted(8, 8, -8, -8), 6, 6);
  } else if (!Cell.Usable || Cell.Picture.isNull()) {
    // A failed or unusable cell gets a crossed circle, with its picture faded behind it when there
    // is one.
    Painter.setPen(QPen(QColor(176, 32, 48), 3));
    Painter.setBrush(QColor(255, 255, 255, 150));
    const QRectF Mark = QRectF(Box).adjusted(24, 24, -24, -24);
    Painter.drawEllipse(Mark);
    Painter.drawLine(Mark.topLeft() + QPointF(8, 8), Mark.bottomRight() - QPointF(8, 8));
    if (!Cell.Picture.isNull()) {
      Painter.setOpacity(0.35);
      const QSize Size = Cell.Picture.deviceIndependentSize().toSize().scaled(FThumbSize, Qt::KeepAspectRatio);
      Painter.drawImage(QRect(QPoint(Box.center().x() - Size.width() / 2, Box.center().y() - Size.height() / 2), Size), Cell.Picture);
      Painter.setOpacity(1);
    }
  } else {
    // Pictures carry their pixel ratio, so their size in logical pixels is what centres them.
    const QSize Size = Cell.Picture.deviceIndependentSize().toSize();
    Painter.drawImage(QPoint(Box.center().x() - Size.width() / 2 + 1, Box.center().y() - Size.height() / 2 + 1), Cell.Picture);
  }
  if (FCaptions && !Cell.Caption.isEmpty()) {
    // The caption spans 4 pixels beyond the cell on each side, below the thumbnail, and is elided
    // at the right.
    const QRect Text(Cellbox.left() - 4, Box.bottom() + 1, Cellbox.width() + 8, kCaptionHeight);
    Painter.setPen(palette().text().color());
    Painter.drawText(Text, Qt::AlignHCenter | Qt::AlignVCenter,
                     Painter.fontMetrics().elidedText(Cell.Caption, Qt::ElideRight, Text.width()));
  }
}

bool ThumbnailView::viewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip) {
    auto* Help = static_cast<QHelpEvent*>(Event);
    const int Index = itemAt(Help->pos());
    if (Index >= 0 && !item(Index).Hint.isEmpty()) {
      // Passing the cell rectangle makes the tooltip go when the pointer leaves the cell; the
      // event is always consumed here.
      QToolTip::showText(Help->globalPos(), item(Index).Hint, viewport(), itemRect(Index));
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QAbstractScrollArea::viewportEvent(Event);
}

// ---- selection and mouse

QStringList ThumbnailView::selectedFiles() const {
  QStringList Files;
  for (int Index : FSelection) Files << item(Index).File;
  return Files;
}

void ThumbnailView::select(int Index) {
  FSelection.clear();
  // An index outside the items leaves the selection empty, yet it still becomes the anchor.
  if (Index >= 0 && Index < count()) FSelection << Index;
  FAnchor = Index;
  viewport()->update();
  Q_EMIT selectionChanged();
}

void ThumbnailView::clearSelection() { select(-1); }

void ThumbnailView::pressAt(int Index, Qt::KeyboardModifiers Modifiers) {
  const bool Extend = FMulti && (Modifiers & (Qt::ControlModifier | Qt::ShiftModifier));
  // A plain press on a cell of the selection keeps it: the selection can then be dragged or
  // double-clicked as a whole.
  if (!Extend && Index >= 0 && FSelection.contains(Index)) return;
  if (!Extend || Index < 0) {
    select(Index);
    return;
  }
  // For example, anchor 2 and a Shift-press on 5 select 2, 3, 4 and 5, keeping the anchor. Ctrl on
  // a selected cell removes it; Ctrl on another cell adds it and makes it the anchor.
  if (Modifiers & Qt::ShiftModifier && FAnchor >= 0) {
    FSelection.clear();
    for (int I = std::min(FAnchor, Index); I <= std::max(FAnchor, Index); ++I) FSelection << I;
  } else if (FSelection.contains(Index)) {
    FSelection.removeAll(Index);
  } else {
    FSelection << Index;
    FAnchor = Index;
  }
  viewport()->update();
  Q_EMIT selectionChanged();
}

void ThumbnailView::mousePressEvent(QMouseEvent* Event) {
  const int Index = itemAt(Event->position().toPoint());
  pressAt(Index, Event->modifiers());
  // pressed is emitted even for -1, a press outside any cell. Only a left press with dragging
  // enabled arms a drag, which mouseMoveEvent reports once.
  Q_EMIT pressed(Index);
  if (Event->button() == Qt::LeftButton && FDragEnabled) {
    FArmed = true;
    FPressPoint = Event->position().toPoint();
  }
}

void ThumbnailView::mouseMoveEvent(QMouseEvent* Event) {
  if (!FArmed || FSelection.isEmpty() || !dragDistancePassed(FPressPoint, Event->position().toPoint())) return;
  FArmed = false;
  Q_EMIT dragStartRequested();
}

void ThumbnailView::mouseReleaseEvent(QMouseEvent*) {
  FArmed = false;
  Q_EMIT released();
}

void ThumbnailView::mouseDoubleClickEvent(QMouseEvent* Event) {
  FArmed = false;
  const int Index = itemAt(Event->position().toPoint());
  if (Index < 0) return;
  // The press of a double click keeps a multi-selection that contains the cell.
  if (!FSelection.contains(Index)) select(Index);
  Q_EMIT itemDoubleClicked(Index);
}

void ThumbnailView::keyPressEvent(QKeyEvent* Event) {
  const int Current = selected();
  int Next = Current;
  // Left and Right step through the index, so Left from a row's first cell goes to the end of the
  // row above. Down from a negative index goes to the first cell. A step that leaves the items
  // does nothing.
  switch (Event->key()) {
    case Qt::Key_Left: Next = Current - 1; break;
    case Qt::Key_Right: Next = Current + 1; break;
    case Qt::Key_Up: Next = Current - columns(); break;
    case Qt::Key_Down: Next = Current < 0 ? 0 : Current + columns(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (Current >= 0) Q_EMIT itemDoubleClicked(Current);
      return;
    default: QAbstractScrollArea::keyPressEvent(Event); return;
  }
  if (Next < 0 || Next >= count()) return;
  select(Next);
  ensureVisible(Next);
}

void ThumbnailView::ensureVisible(int Index) {
  // Scrolls just enough to show the whole cell plus one vertical border on the side where it was
  // hidden.
  const QRect Cell = itemRect(Index);
  QScrollBar* Bar = verticalScrollBar();
  if (Cell.top() < 0) Bar->setValue(Bar->value() + Cell.top() - FSpacing.VerticalBorder);
  if (Cell.bottom() > viewport()->height()) Bar->setValue(Bar->value() + Cell.bottom() - viewport()->height() + FSpacing.VerticalBorder);
}

}  // namespace velmino
