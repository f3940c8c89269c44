/*
 * Shows the card's sheets one at a time in a non-modal dialog that stays on top. ExecuteShow
 * redraws every sheet of the project into an image list. The Обложка and Внутренние buttons pick
 * an entry through showSheet, which hands it to a SheetView that scales it to fit.
 */
#include "app/export/layout_preview.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "imaging/bitmap.h"
#include "model/sheets.h"

namespace velmino {

// A picture scaled to fit, centred, smoothly resampled.
class SheetView : public QWidget {
 public:
  explicit SheetView(QWidget* Parent) : QWidget(Parent) { setMinimumSize(200, 150); }
  void setImage(const QImage& Image) {
    FImage = Image;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.fillRect(rect(), palette().window());
    if (FImage.isNull()) return;
    // Scaling keeps the aspect ratio and enlarges small images too: a 1000x500 image in a 400x300
    // view becomes 400x200, placed at (0, 50).
    const QSize Fitted = FImage.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect Target(QPoint((width() - Fitted.width()) / 2, (height() - Fitted.height()) / 2), Fitted);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(Target, FImage);
  }

 private:
  QImage FImage;
};

TWPreview::TWPreview(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowStaysOnTopHint), FView(new SheetView(this)) {
  setObjectName(QStringLiteral("TWPreview"));
  setWindowTitle(QStringLiteral("Макет"));
  setMinimumSize(640, 480);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FView, 1);
  auto* Buttons = new QHBoxLayout();
  const std::pair<QString, int> Sheets[] = {{QStringLiteral("Обложка"), 0}, {QStringLiteral("Внутренние"), 1}};
  for (const auto& [Caption, Index] : Sheets) {
    auto* Button = new QPushButton(Caption, this);
    Button->setObjectName(Index == 0 ? QStringLiteral("Outside") : QStringLiteral("Inside"));
    // The init-capture copies the binding, because structured bindings cannot be captured by name
    // before C++20.
    connect(Button, &QPushButton::clicked, this, [this, Index = Index] { showSheet(Index); });
    Buttons->addWidget(Button);
  }
  Buttons->addStretch();
  auto* Close = new QPushButton(QStringLiteral("Закрыть"), this);
  connect(Close, &QPushButton::clicked, this, &QDialog::accept);
  Buttons->addWidget(Close);
  Layout->addLayout(Buttons);
}

bool TWPreview::ExecuteShow(TGR32_CoreProject& Project, QString* Error) {
  FSheets.clear();
  bool Complete = true;
  for (int Sheet = 0; Sheet < SheetCount(Project); ++Sheet) {
    const QSize Size = SheetDesignSize(Project, Sheet);
    // The size is at least 1x1, so a sheet with an empty design size still gets a bitmap and a
    // slot in the list.
    TBitmap32 Bitmap(std::max(1, Size.width()), std::max(1, Size.height()));
    Bitmap.Clear(clWhite32);
    // DrawSheetPreview is called before the &&, so every sheet is drawn even after an earlier one
    // failed; Complete only records that a failure happened.
    Complete = DrawSheetPreview(Project, Sheet, Bitmap, false, Error) && Complete;
    FSheets.push_back(Bitmap.ToImage());
  }
  showSheet(0);
  // The dialog is enlarged to at least 800x600 and centred on the owner only while the owner is
  // visible.
  if (QWidget* Owner = parentWidget(); Owner && Owner->isVisible()) {
    resize(std::max(width(), 800), std::max(height(), 600));
    move(Owner->frameGeometry().center() - rect().center());
  }
  show();
  return Complete;
}

void TWPreview::showSheet(int Index) {
  // The index is clamped: with two sheets, 5 shows sheet 1 and -1 shows sheet 0. An empty list
  // shows a blank view.
  FShown = FSheets.empty() ? 0 : std::clamp(Index, 0, sheetCount() - 1);
  FView->setImage(FSheets.empty() ? QImage() : FSheets[std::size_t(FShown)]);
}

}  // namespace velmino
