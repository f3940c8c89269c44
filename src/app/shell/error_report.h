// The last-resort report of an unhandled exception: TWExceptionHook shows a text the user can copy
// and send, and VelminoApplication routes every exception that escapes an event handler to it. The
// program goes on running afterwards.
#pragma once

#include <QApplication>
#include <QDialog>
#include <functional>

class QPlainTextEdit;
class TGR32_CoreProject;

namespace velmino {

// The report: the message, an empty call stack, the page count and each page's layer count, each
// line ended by "\r\n".
QString exceptionReportText(const QString& Message, const TGR32_CoreProject* Project);

class TWExceptionHook : public QDialog {
  Q_OBJECT

 public:
  // HelpFile is opened by "Служба поддержки".
  explicit TWExceptionHook(const QString& HelpFile, QWidget* Parent = nullptr);

  // Shows Report modally, or only replaces the text when the window is already showing.
  void Execute(const QString& Report);
  QString Report() const;

 private:
  QPlainTextEdit* FReport;
};

class VelminoApplication : public QApplication {
 public:
  VelminoApplication(int& argc, char** argv);

  // Called with the message of an exception that escaped an event handler.
  void setExceptionHandler(std::function<void(const QString&)> Handler) { FHandler = std::move(Handler); }
  bool notify(QObject* Receiver, QEvent* Event) override;

 private:
  void report(const QString& Message);

  std::function<void(const QString&)> FHandler;
};

}  // namespace velmino
