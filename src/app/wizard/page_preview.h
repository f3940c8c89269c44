// WProjectPage: the wizard's preview of the chosen format — a page of that shape fitted into the
// widget, plain white or, for a folded card, the unfolded sheet on its own background picture.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QWidget>

namespace velmino {

class PagePreview : public QWidget {
  Q_OBJECT

 public:
  explicit PagePreview(QWidget* Parent);

  // Size in any unit (only the shape counts); an empty size shows nothing.
  void setPage(QSizeF Size, const QImage& Background);
  QSizeF page() const { return FSize; }
  bool hasBackground() const { return !FBackground.isNull(); }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QSizeF FSize;
  QImage FBackground;
};

}  // namespace velmino
