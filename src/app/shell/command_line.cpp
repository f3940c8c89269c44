/*
 * Picks the document path out of the process arguments, skipping the program name at index 0, and
 * returns it made absolute.
 */
#include "app/shell/command_line.h"

#include <QFileInfo>

namespace velmino {

namespace {

bool isDocumentOption(const QString& Argument) { return Argument == QLatin1String("-p") || Argument == QLatin1String("-t"); }
bool existingFile(const QString& Path) { return !Path.isEmpty() && QFileInfo(Path).isFile(); }

}  // namespace

QString documentFromArguments(const QStringList& Arguments) {
  QString Document;
  for (int I = 1; I < Arguments.size(); ++I) {
    const QString& Argument = Arguments[I];
    if (isDocumentOption(Argument)) {
      if (I + 1 < Arguments.size() && existingFile(Arguments[I + 1])) Document = Arguments[I + 1];
      // The value after -p or -t is skipped even when it names no file, so it is never read as a
      // plain path.
      ++I;
    } else if (Argument.startsWith('-')) {
      ++I;  // another option ("-P" among them) and its value are not ours
    } else if (existingFile(Argument)) {
      Document = Argument;
    }
  }
  return Document.isEmpty() ? Document : QFileInfo(Document).absoluteFilePath();
}

}  // namespace velmino
