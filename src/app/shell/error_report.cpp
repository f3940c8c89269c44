/*
 * Builds the exception report text and the dialog that shows it. VelminoApplication catches what
 * an event's delivery throws and passes the message to the handler set by setExceptionHandler;
 * startup connects that handler to this dialog. The event then counts as not handled, and the loop
 * keeps running.
 */
#include "app/shell/error_report.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "dialogs/common/app_constants.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"

namespace velmino {

QString exceptionReportText(const QString& Message, const TGR32_CoreProject* Project) {
  const QString End = QStringLiteral("\r\n");
  // A null project gives a page count of 0, so the loop below never dereferences it.
  const int Pages = Project ? Project->Pages().Count() : 0;
  QString Text = QStringLiteral("Message: ") + Message + End + QStringLiteral("CallStack: ") + End +
                 QStringLiteral("PagesCount: ") + QString::number(Pages) + End;
  for (int I = 0; I < Pages; ++I) {
    Text += QStringLiteral("\tPage: ") + QString::number(I) + End;
    Text += QStringLiteral("\tLayersCount: ") + QString::number(Project->Pages().Items(I)->Layers().Count()) + End;
  }
  return Text;
}

TWExceptionHook::TWExceptionHook(const QString& HelpFile, QWidget* Parent)
    : QDialog(Parent), FReport(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("TWExceptionHook"));
  setWindowTitle(kProgramTitle);
  setMinimumSize(350, 350);
  setMaximumSize(700, 700);
  resize(480, 400);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(
      QStringLiteral("В процессе работы программы обнаружена ошибка.\nПросьба сообщить о ней в службу технической поддержки."), this));
  Layout->addWidget(new QLabel(QStringLiteral("Пожалуйста, скопируйте и отправьте сообщение:"), this));
  FReport->setReadOnly(true);
  Layout->addWidget(FReport);
  auto* Buttons = new QDialogButtonBox(this);
  QPushButton* Support = Buttons->addButton(QStringLiteral("Служба поддержки"), QDialogButtonBox::HelpRole);
  QPushButton* Close = Buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
  Layout->addWidget(Buttons);
  connect(Close, &QPushButton::clicked, this, &QDialog::reject);
  // HelpFile is captured by value, so the button still has the path after the constructor returns.
  connect(Support, &QPushButton::clicked, this, [HelpFile] { QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFile)); });
  Support->setDefault(true);
  Support->setFocus();
}

void TWExceptionHook::Execute(const QString& Report) {
  FReport->setPlainText(Report);
  // exec runs a nested event loop. An exception thrown inside it arrives here while the dialog is
  // visible, so only the text changes and no second modal loop starts.
  if (!isVisible()) exec();
}

QString TWExceptionHook::Report() const { return FReport->toPlainText(); }

VelminoApplication::VelminoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VelminoApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (const std::exception& Error) {
    report(QString::fromUtf8(Error.what()));
  } catch (...) {
    report(QStringLiteral("Unknown exception"));
  }
  // Reached only after a catch: false reports the event as not handled.
  return false;
}

void VelminoApplication::report(const QString& Message) {
  // An exception while the report shows only replaces its text (the window handles that).
  if (FHandler) FHandler(Message);
}

}  // namespace velmino
