/*
 * Saves and restores, through an INI file, the five displayed page-format values of each wizard
 * card group, and works out the paper size a folded card needs. kValues pairs each settings key
 * prefix with a member of PageFormatShown. Because of that table, read, write and complete all
 * walk the same five fields in one loop, and a new field needs only a new row.
 */
#include "app/wizard/last_page_formats.h"

#include <QSettings>
#include <cmath>
#include <utility>

#include "library/preset_manager.h"

namespace velmino {
namespace {

using Field = QString PageFormatShown::*;
// Pointers to members allow one table to drive reading, writing and the completeness check; each
// key gets the group index appended.
constexpr std::pair<const char*, Field> kValues[] = {
    {"LastPageWidth_", &PageFormatShown::Width},
    {"LastPageHeight_", &PageFormatShown::Height},
    {"LastPageUnits_", &PageFormatShown::Units},
    {"LastPageQuality_", &PageFormatShown::Quality},
    {"LastPageOrientation_", &PageFormatShown::Orientation},
};

// Builds a key such as "LastPageWidth_1" for group 1.
QString valueName(const char* Prefix, int Index) { return QString::fromLatin1(Prefix) + QString::number(Index); }

}  // namespace

bool LastPageFormats::complete(int Index) const {
  // at() throws std::out_of_range for an index outside 0..kPageGroupCount-1.
  const PageFormatShown& Shown = Group.at(std::size_t(Index));
  for (const auto& [Name, Member] : kValues) {
    if ((Shown.*Member).isEmpty()) return false;
  }
  return true;
}

void LastPageFormats::seed(int Index, const TManagerPagePreset& Preset) {
  // The values are stored in the order Width, Height, Units, Quality, Orientation, which is also
  // the order of kValues.
  Group.at(std::size_t(Index)) = {Preset.Width(), Preset.Height(), Preset.Units(), Preset.Quality(), Preset.Orientation()};
}

void LastPageFormats::read(const QString& SettingsFile) {
  QSettings Settings(SettingsFile, QSettings::IniFormat);
  for (int I = 0; I < kPageGroupCount; ++I) {
    // A missing key yields an invalid QVariant, whose toString() is empty; complete() then reports
    // the group as incomplete.
    for (const auto& [Name, Member] : kValues) Group[std::size_t(I)].*Member = Settings.value(valueName(Name, I)).toString();
  }
}

void LastPageFormats::write(const QString& SettingsFile) const {
  QSettings Settings(SettingsFile, QSettings::IniFormat);
  for (int I = 0; I < kPageGroupCount; ++I) {
    for (const auto& [Name, Member] : kValues) Settings.setValue(valueName(Name, I), Group[std::size_t(I)].*Member);
  }
  // sync() flushes to disk now and does not wait for the QSettings destructor.
  Settings.sync();
}

QString userSettingsFile() {
  // The file path is taken from a QSettings object in INI format at user scope, without opening
  // the file itself.
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tavrin Software"), QStringLiteral("Velmino")).fileName();
}

QString paperHint(double WidthMm, double HeightMm, bool WidthDoubled) {
  // The unfolded sheet doubles exactly one side. For example, a 100×150 mm page with WidthDoubled
  // becomes 200×150 mm.
  const double W = WidthDoubled ? 2 * WidthMm : WidthMm;
  const double H = WidthDoubled ? HeightMm : 2 * HeightMm;
  static constexpr std::pair<const char*, std::pair<int, int>> kPapers[] = {
      {"А5", {148, 210}}, {"А4", {210, 297}}, {"А3", {297, 420}}, {"А2", {420, 594}}, {"А1", {594, 841}}};
  const QString Prefix = QStringLiteral("Для печати потребуется лист формата ");
  for (const auto& [Name, Size] : kPapers) {
    const auto [A, B] = Size;
    // Sizes are tried from smallest to largest, and each fits in either orientation. Continuing
    // the example, 200×150 does not fit A5 (148×210) but fits A4 (210×297), so the hint names A4.
    if ((W <= A && H <= B) || (W <= B && H <= A)) return Prefix + QString::fromUtf8(Name);
  }
  // A sheet larger than A1 in both orientations is shown as rounded millimetres, e.g. 900.4×600.6
  // → "900x601 мм".
  return Prefix + QString::number(std::lrint(W)) + 'x' + QString::number(std::lrint(H)) + QStringLiteral(" мм");
}

}  // namespace velmino
