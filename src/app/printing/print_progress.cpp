/*
 * Shows a window with a text line, a progress bar and "Отмена" while a long run works in the
 * program's own thread. Execute shows the window and clears the stop flag, SetText and SetPosition
 * update it between steps, Stopped lets pending input through so that a click reaches Stop, and
 * Finish hides the window. "Отмена", closing the window and Escape all raise the flag and leave
 * the window open.
 */
#include "app/printing/print_progress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmino {

TWPrintProgress::TWPrintProgress(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FText(new QLabel(this)),
      FBar(new QProgressBar(this)) {
  setObjectName(QStringLiteral("TWPrintProgress"));
  // Modal to its owner without blocking the run: the owner takes no input while this shows.
  setWindowModality(Qt::WindowModal);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FText);
  Layout->addWidget(FBar);
  auto* Cancel = new QPushButton(QStringLiteral("Отмена"), this);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  connect(Cancel, &QPushButton::clicked, this, &TWPrintProgress::Stop);
  Layout->addWidget(Cancel, 0, Qt::AlignRight);
  setFixedWidth(380);
}

void TWPrintProgress::Execute(const QString& Caption, const QString& Text) {
  setWindowTitle(Caption + QStringLiteral("..."));
  SetText(Text);
  // A range of 0..1 with the value 0 shows an empty bar until the run reports its first step.
  SetPosition(0, 1);
  FStopped = false;
  adjustSize();
  if (QWidget* Owner = parentWidget(); Owner && Owner->isVisible()) {
    move(Owner->frameGeometry().center() - rect().center());
  }
  show();
  // Lets the window paint before the run takes the event loop away.
  QCoreApplication::processEvents();
}

void TWPrintProgress::SetText(const QString& Text) { FText->setText(Text + QStringLiteral("...")); }

void TWPrintProgress::SetPosition(int Position, int Count) {
  // A Count of 0 or less would leave the bar with no range, so at least 0..1 is used:
  // SetPosition(0, 0) gives an empty bar over 0..1.
  FBar->setRange(0, std::max(1, Count));
  FBar->setValue(Position);
}

void TWPrintProgress::Finish() {
  hide();
  if (QWidget* Owner = parentWidget(); Owner && Owner->isVisible()) Owner->activateWindow();
  QCoreApplication::processEvents();
}

bool TWPrintProgress::Stopped() {
  QCoreApplication::processEvents();
  return FStopped;
}

QString TWPrintProgress::Text() const { return FText->text(); }

void TWPrintProgress::closeEvent(QCloseEvent* Event) {
  Stop();
  // Ignoring the event keeps the window open, because the run ends itself and then calls Finish.
  Event->ignore();
}

}  // namespace velmino
