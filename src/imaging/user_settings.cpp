/*
 * Each call opens its own QSettings for Company and Program, an INI file in the user's scope, and
 * drops it at once. QSettings writes pending changes when destroyed, so a write is stored by the
 * time the call returns.
 */
#include "imaging/user_settings.h"

#include <QSettings>
#include <memory>

namespace {

std::unique_ptr<QSettings> openSettings(const QString& Company, const QString& Program) {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, Company, Program);
}

}  // namespace

void RegWriteInteger(const QString& Company, const QString& Program, const QString& Name, int Value) {
  openSettings(Company, Program)->setValue(Name, Value);
}

void RegWriteString(const QString& Company, const QString& Program, const QString& Name, const QString& Value) {
  openSettings(Company, Program)->setValue(Name, Value);
}

int RegReadInteger(const QString& Company, const QString& Program, const QString& Name) {
  bool Ok = false;
  const int Value = openSettings(Company, Program)->value(Name).toInt(&Ok);
  // A stored -1 reads the same as a missing value.
  return Ok ? Value : -1;
}

QString RegReadString(const QString& Company, const QString& Program, const QString& Name) {
  return openSettings(Company, Program)->value(Name).toString();
}
