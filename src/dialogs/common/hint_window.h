// WHint: the small window that shows a validation message next to the field it is about, at 90 % of
// the field's width and height.
#pragma once

#include <QLabel>
#include <QPointer>

namespace velmino {

class HintWindow : public QLabel {
  Q_OBJECT

 public:
  explicit HintWindow(QWidget* Parent);

  void showAt(QWidget* Field, const QString& Text);
  void hideHint();
  // The field the hint shows at; none while hidden.
  QWidget* field() const { return isVisible() ? FField.data() : nullptr; }

 private:
  QPointer<QWidget> FField;
};

}  // namespace velmino
