// TWProgressBar: a small modeless window with a caption, one line of text and an endless bar, shown
// while the program loads, saves or unpacks. A control given when showing stays disabled meanwhile.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QTimer;

namespace velmino {

class TWProgressBar : public QDialog {
  Q_OBJECT

 public:
  explicit TWProgressBar(QWidget* Parent = nullptr);

  // Shows the window centred on its parent when that is visible, on the screen otherwise; Control
  // (may be none) is disabled until Finish. Pending events run once.
  void Execute(const QString& Caption, const QString& Text, QWidget* Control = nullptr);
  // Hides the window and gives Control back its state and focus. Pending events run once.
  void Finish();
  bool Showing() const { return isVisible(); }
  QString Text() const;

 private:
  void centre();

  QLabel* FText;
  QProgressBar* FBar;
  QTimer* FTimer;
  QPointer<QWidget> FControl;
};

}  // namespace velmino
