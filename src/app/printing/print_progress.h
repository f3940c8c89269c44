// TWPrintProgress: the progress of a long export, layout or print run, with "Отмена". Cancelling or
// closing the window only raises the stop flag; the run asks for it between steps and ends itself.
// While it shows, its owner window takes no input.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace velmino {

class TWPrintProgress : public QDialog {
  Q_OBJECT

 public:
  explicit TWPrintProgress(QWidget* Owner);

  // Shows the window over its owner with the caption and text (each followed by "..."), the bar at
  // its start and the stop flag cleared.
  void Execute(const QString& Caption, const QString& Text);
  void SetText(const QString& Text);
  void SetPosition(int Position, int Count);
  // Hides the window and gives the owner its focus back.
  void Finish();
  // Handles pending input (so that "Отмена" is seen), then tells whether a stop was asked for.
  bool Stopped();
  void Stop() { FStopped = true; }
  QString Text() const;

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void reject() override { Stop(); }

 private:
  QLabel* FText;
  QProgressBar* FBar;
  bool FStopped = false;
};

}  // namespace velmino
