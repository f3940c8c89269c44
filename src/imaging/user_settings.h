// Per-user settings of the program (the key "Software\<Company>\<Program>"), kept in an INI file of the
// user's configuration through QSettings. Errors are swallowed and the defaults returned.
#pragma once

#include <QString>

void RegWriteInteger(const QString& Company, const QString& Program, const QString& Name, int Value);
void RegWriteString(const QString& Company, const QString& Program, const QString& Name, const QString& Value);
// The value, or -1 when it is missing or not an integer.
int RegReadInteger(const QString& Company, const QString& Program, const QString& Name);
// The value, or the empty string when it is missing.
QString RegReadString(const QString& Company, const QString& Program, const QString& Name);
