/*
 * Builds the yes/no dialog once, in the constructor, and fills it for each question. The title and
 * the label are set just before the modal run. The two buttons end the run with accept or reject,
 * which ExecuteShow maps to true or false.
 */
#include "app/galleries/message_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmino {

TWMessageBox::TWMessageBox(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("TWMessageBox"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* Layout = new QVBoxLayout(this);
  // SetFixedSize makes the window take its layout's size hint, so adjustSize in prepare fits the
  // window to each new text.
  Layout->setSizeConstraint(QLayout::SetFixedSize);
  FText = new QLabel(this);
  Layout->addWidget(FText);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  FYes = new QPushButton(QStringLiteral("Да"), this);
  FNo = new QPushButton(QStringLiteral("Нет"), this);
  FYes->setDefault(true);
  Buttons->addWidget(FYes);
  Buttons->addWidget(FNo);
  Buttons->addStretch();
  Layout->addLayout(Buttons);
  connect(FYes, &QPushButton::clicked, this, &QDialog::accept);
  connect(FNo, &QPushButton::clicked, this, &QDialog::reject);
}

void TWMessageBox::prepare(const QString& Caption, const QString& Text) {
  setWindowTitle(Caption);
  FText->setText(Text);
  FYes->setFocus();
  adjustSize();
}

bool TWMessageBox::ExecuteShow(const QString& Caption, const QString& Text) {
  prepare(Caption, Text);
  return exec() == QDialog::Accepted;
}

}  // namespace velmino
