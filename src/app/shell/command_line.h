// The document named on the command line.
#pragma once

#include <QStringList>

namespace velmino {

// Arguments as the process got them (the program itself first). "-p FILE" and "-t FILE" name the
// document when FILE exists (the options are case-sensitive; the last pair wins); as file managers
// pass it, a plain path of an existing file does too. Any other option is taken to carry a value and
// both are skipped. Empty when none names an existing file.
QString documentFromArguments(const QStringList& Arguments);

}  // namespace velmino
