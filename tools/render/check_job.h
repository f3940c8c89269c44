// velmino-render CARD --check: the pre-flight check of a card file, without a display. Kept apart
// from main() so that tests can run it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

struct CheckOptions {
  QString Project;     // ".vpf", ".vtf" or ".ctf"
  QString DataFolder;  // content library for "$DataFolder$" references; empty: the user's
  bool Strict = false;
};

struct CheckResult {
  bool Ok = false;
  QString Error;       // one line, when not Ok
  QStringList Lines;   // one per warning: page, layer, message
};

// Exit statuses of the check: no warnings (or warnings without --strict), warnings with --strict.
constexpr int kCheckClean = 0;
constexpr int kCheckUnreadable = 1;
constexpr int kCheckBadArguments = 2;
constexpr int kCheckWarned = 3;

// The command line asks for the check (it holds --check).
bool isCheckRequest(const QStringList& Arguments);
// Parses the command line (without the program name). Returns false with a message in Error, or
// with an empty Error when help was asked for.
bool parseCheckArguments(const QStringList& Arguments, CheckOptions& Options, QString& Error, bool& Help);
QString checkUsage();

// Loads the card and checks it. Call bootstrapVelmino first. Never throws; leaves no temporary files.
CheckResult checkProject(const CheckOptions& Options);
// The status the program ends with.
int checkExitStatus(const CheckResult& Result, bool Strict);

// The whole command: parses, sets the process up, checks, prints the warnings on Out and a failure
// on Errors; returns the exit status.
int runCheckCommand(const QStringList& Arguments, FILE* Out, FILE* Errors);
