// TWAbout: the "О программе...." window — a fixed 599 × 441 window without a system title bar, with
// the program's picture, title, version, a description, two links and "Закрыть". Dragging the picture
// or the heading moves it.
#pragma once

#include <QDialog>
#include <functional>

namespace velmino {

class TWAbout : public QDialog {
  Q_OBJECT

 public:
  // OpenPage opens a page of the bundled help by file name ("site.html", "support.html").
  explicit TWAbout(std::function<void(const QString&)> OpenPage, QWidget* Parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QPoint FDragOffset;
  bool FDragging = false;
};

}  // namespace velmino
