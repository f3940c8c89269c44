// The page format the wizard last used for each kind of card (0 plain, 1 folded, 2 from a template),
// kept in the per-user settings between runs, and the paper a folded card needs.
#pragma once

#include <QString>
#include <array>

#include "dialogs/page_format/page_format_values.h"

class TManagerPagePreset;

namespace velmino {

constexpr int kPageGroupCount = 3;

struct LastPageFormats {
  std::array<PageFormatShown, kPageGroupCount> Group;

  // True when every value of the group is given.
  bool complete(int Index) const;
  // The group's values from a named format.
  void seed(int Index, const TManagerPagePreset& Preset);

  // Values missing from the file read as empty; errors are ignored either way.
  void read(const QString& SettingsFile);
  void write(const QString& SettingsFile) const;
};

// The per-user settings file of the program (organisation "Tavrin Software", application "Velmino").
QString userSettingsFile();

// What the paper hint of a folded card says for a page of WidthMm × HeightMm: the unfolded sheet
// doubles the width (WidthDoubled) or the height, and the first standard size it fits in either
// orientation names the paper; beyond A1 the sheet's own size in whole millimetres.
QString paperHint(double WidthMm, double HeightMm, bool WidthDoubled);

}  // namespace velmino
