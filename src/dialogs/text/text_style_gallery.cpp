/*
 * Shows the saved text styles as a popup grid of two columns, where cell (Row, Column) holds style
 * Row × 2 + Column. ExecuteRefresh reloads FStyles from the "Text" folder and gives every cell an
 * item. layoutCells then sizes rows and columns to the viewport, and renderSamples paints each
 * style into a pixmap the size of its cell; a resize repeats those two steps. Pressing a cell
 * copies its style onto Text, and deleting rewrites the saved file before the grid is reloaded.
 */
#include "dialogs/text/text_style_gallery.h"

#include <QHeaderView>
#include <QImage>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/common/named_widget.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/text/text_styles.h"
#include "imaging/bitmap.h"
#include "text_shapes/text_collection.h"

namespace velmino {

namespace {

constexpr int kColumns = 2;
constexpr int kRowHeight = 64;

// Selected cells: light grey to grey; the others the grid's own background; then the sample.
class SampleDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Draws only the background and the item's DecorationRole pixmap at the cell's top-left, with no
  // text or focus frame. The pixmap is made at the cell's size, so it covers the cell.
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    if (Option.state & QStyle::State_Selected) {
      QLinearGradient Gradient(Option.rect.topLeft(), Option.rect.bottomLeft());
      Gradient.setColorAt(0, QColor(0xE0, 0xE0, 0xE0));
      Gradient.setColorAt(1, QColor(0x80, 0x80, 0x80));
      Painter->fillRect(Option.rect, Gradient);
    } else {
      Painter->fillRect(Option.rect, Option.palette.base());
    }
    const QPixmap Sample = Index.data(Qt::DecorationRole).value<QPixmap>();
    if (!Sample.isNull()) Painter->drawPixmap(Option.rect.topLeft(), Sample);
  }
};

}  // namespace

// Works on a copy, so Style itself is not changed. The QImage only wraps Bitmap's memory, which
// goes out of scope when the function returns, so copy() must come before the pixmap is made.
QPixmap textStyleSample(const TGR32_Text& Style, QSize Size) {
  if (Size.isEmpty()) return {};
  TGR32_Text Sample;
  Sample.AssignStyle(Style);
  Sample.SetText(QStringLiteral("Style"));
  Sample.SetCoreHAlign(tahCenter);
  Sample.SetCoreVAlign(tavCenter);
  Sample.AdaptiveFontHeight(float(Size.height()));
  TGR32_Bitmap Bitmap;
  Bitmap.SetSize(Size.width(), Size.height());
  Sample.Draw(Bitmap, {0, 0, float(Size.width()), float(Size.height())});
  const QImage Image(reinterpret_cast<const uchar*>(Bitmap.Bits()), Bitmap.Width(), Bitmap.Height(),
                     Bitmap.Width() * int(sizeof(TColor32)), QImage::Format_ARGB32);
  return QPixmap::fromImage(Image.copy());
}

TWTextStyle::TWTextStyle(UserDialogs& Dialogs, TManagerFolder& Folders, QWidget* Parent)
    : QFrame(Parent, Qt::Popup | Qt::FramelessWindowHint),
      FDialogs(Dialogs),
      FFolders(Folders),
      FStyles(std::make_unique<TGR32_TextCollection>(&Folders)) {
  setObjectName(QStringLiteral("TWTextStyle"));
  setWindowTitle(QStringLiteral("Стили"));
  setFrameShape(QFrame::Box);
  resize(328, 334);
  FGrid = namedWidget<QTableWidget>(QStringLiteral("WGrid"), this);
  FGrid->setColumnCount(kColumns);
  FGrid->horizontalHeader()->hide();
  FGrid->verticalHeader()->hide();
  FGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setShowGrid(false);
  FGrid->setItemDelegate(new SampleDelegate(FGrid));
  FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  FPopup = namedWidget<QMenu>(QStringLiteral("WPopup"), this);
  FPopup->addAction(QStringLiteral("Обновить"), this, &TWTextStyle::ExecuteRefresh);
  FPopup->addAction(QStringLiteral("Удалить"), this, &TWTextStyle::deleteSelected);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(1, 1, 1, 1);
  Layout->addWidget(FGrid);

  connect(FGrid, &QTableWidget::cellPressed, this, &TWTextStyle::selectCell);
  connect(FGrid, &QTableWidget::cellDoubleClicked, this, &QWidget::hide);
  connect(FGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& At) { FPopup->popup(FGrid->viewport()->mapToGlobal(At)); });
}

TWTextStyle::~TWTextStyle() = default;

// The gallery is shown before the refresh so that the viewport already has its real size when rows
// and cell sizes are worked out.
void TWTextStyle::ExecuteShow(QWidget* Owner) {
  const QPoint TopLeft = Owner->mapToGlobal(QPoint(0, 0));
  move(TopLeft.x(), TopLeft.y() - frameGeometry().height());
  show();
  ExecuteRefresh();
}

int TWTextStyle::styleCount() const { return FStyles->Count(); }

// Empty trailing cells and out-of-range cells give -1; for example, with 5 styles, (2, 0) gives 4
// and (2, 1) gives -1.
int TWTextStyle::styleIndex(int Row, int Column) const {
  const int Index = Row * kColumns + Column;
  return Row >= 0 && Column >= 0 && Column < kColumns && Index < FStyles->Count() ? Index : -1;
}

void TWTextStyle::ExecuteRefresh() {
  FGrid->clearSelection();
  FGrid->clearContents();
  if (!loadTextStyles(*FStyles)) {
    FDialogs.message(this, QStringLiteral("Внимание"), QStringLiteral("Стили не могут быть прочитаны"));
  }
  const int VisibleRows = std::max(1, FGrid->viewport()->height() / kRowHeight);
  // There are enough rows for all styles, and at least as many as fit on screen: 5 styles need 3
  // rows, but a 320-pixel viewport makes 5. Every cell gets an item, so renderSamples always finds
  // one.
  FGrid->setRowCount(std::max(VisibleRows, (FStyles->Count() + kColumns - 1) / kColumns));
  for (int Row = 0; Row < FGrid->rowCount(); ++Row) {
    for (int Column = 0; Column < kColumns; ++Column) FGrid->setItem(Row, Column, new QTableWidgetItem);
  }
  layoutCells();
}

void TWTextStyle::layoutCells() {
  // Before the grid is shown, its viewport width can be 0; the frame's width minus a scroll bar is
  // used instead.
  const int Width = FGrid->viewport()->width() > 0 ? FGrid->viewport()->width()
                                                   : width() - FGrid->verticalScrollBar()->sizeHint().width();
  for (int Column = 0; Column < kColumns; ++Column) FGrid->setColumnWidth(Column, Width / kColumns);
  const int VisibleRows = std::max(1, FGrid->viewport()->height() / kRowHeight);
  // Visible rows share the viewport height evenly but never get below 32 pixels; for example, a
  // 300-pixel viewport holds 4 rows of 75.
  const int RowHeight = std::max(kRowHeight / 2, FGrid->viewport()->height() / VisibleRows);
  for (int Row = 0; Row < FGrid->rowCount(); ++Row) FGrid->setRowHeight(Row, RowHeight);
  renderSamples();
}

void TWTextStyle::renderSamples() {
  for (int Index = 0; Index < FStyles->Count(); ++Index) {
    const int Row = Index / kColumns, Column = Index % kColumns;
    const QSize Cell(FGrid->columnWidth(Column), FGrid->rowHeight(Row));
    FGrid->item(Row, Column)->setData(Qt::DecorationRole, textStyleSample(*FStyles->Items(Index), Cell));
  }
}

void TWTextStyle::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  // Before the first refresh there are no cells to size or paint.
  if (FGrid->rowCount() > 0) layoutCells();
}

void TWTextStyle::selectCell(int Row, int Column) {
  // Making the cell current is what deleteSelected reads later. An empty cell, or no Text, changes
  // nothing else.
  FGrid->setCurrentCell(Row, Column);
  const int Index = styleIndex(Row, Column);
  if (Index >= 0 && FText) FText->AssignStyle(*FStyles->Items(Index));
}

void TWTextStyle::deleteSelected() {
  const int Index = styleIndex(FGrid->currentRow(), FGrid->currentColumn());
  if (Index < 0) return;
  if (!FDialogs.confirm(this, QStringLiteral("Внимание"), QStringLiteral("Удалить стиль?"))) return;
  // The file is read again and the style is removed by the index from this gallery's last load.
  // The grid is reloaded whether or not that worked.
  if (!removeTextStyle(FFolders, Index)) {
    FDialogs.message(this, QStringLiteral("Внимание"), QStringLiteral("Стиль не может быть удален"));
  }
  ExecuteRefresh();
}

}  // namespace velmino
