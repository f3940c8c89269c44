// TWMessageBox: the "Да"/"Нет" question of the galleries — a caption, one line of text and the two
// buttons right below it, in a dialog frame that sizes itself to its content.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmino {

class TWMessageBox : public QDialog {
  Q_OBJECT

 public:
  explicit TWMessageBox(QWidget* Parent = nullptr);

  // Shows the question modally; true for "Да".
  bool ExecuteShow(const QString& Caption, const QString& Text);
  // Sets caption and text without showing (ExecuteShow's first step).
  void prepare(const QString& Caption, const QString& Text);

  QLabel& text() const { return *FText; }
  QPushButton& yesButton() const { return *FYes; }
  QPushButton& noButton() const { return *FNo; }

 private:
  QLabel* FText = nullptr;
  QPushButton* FYes = nullptr;
  QPushButton* FNo = nullptr;
};

}  // namespace velmino
