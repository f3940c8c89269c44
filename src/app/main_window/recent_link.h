// A link label of the start panel: underlined while the pointer is over it, clickable when enabled.
#pragma once

#include <QLabel>

namespace velmino {

class RecentLink : public QLabel {
  Q_OBJECT

 public:
  explicit RecentLink(QWidget* Parent = nullptr);

 Q_SIGNALS:
  void clicked();

 protected:
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void setUnderline(bool On);
};

}  // namespace velmino
