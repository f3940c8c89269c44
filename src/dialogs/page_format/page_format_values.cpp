/*
 * Implements the shared page-format rules. Sides are checked and converted via parseDecimal and
 * ConvertUnits, and validity is judged in pixels, so the same range applies whatever unit is
 * shown. matchingPagePreset compares a dialog's shown values with the manager's named formats.
 * applyPageFormat writes a confirmed choice into every page inside one history change.
 */
#include "dialogs/page_format/page_format_values.h"

#include "dialogs/common/number_field.h"
#include "library/preset_manager.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"

namespace velmino {

std::optional<double> sideInPixels(const QString& Text, TGR32_PageFormatUnits Units, float Dpi) {
  const std::optional<double> Value = parseDecimal(Text);
  // A zero or negative resolution is treated like unreadable text, so validPageSide refuses the
  // side instead of converting with it.
  if (!Value || Dpi <= 0) return std::nullopt;
  return ConvertUnits(Units, pfuPx, float(*Value), Dpi);
}

bool validPageSide(const QString& Text, TGR32_PageFormatUnits Units, float Dpi) {
  const std::optional<double> Pixels = sideInPixels(Text, Units, Dpi);
  // Both bounds are inclusive, so a side of exactly 100 or 10000 pixels passes and 99.99 fails.
  return Pixels && *Pixels >= kMinPageSidePixels && *Pixels <= kMaxPageSidePixels;
}

std::optional<QString> convertSideText(const QString& Text, TGR32_PageFormatUnits From, TGR32_PageFormatUnits To, float Dpi) {
  const std::optional<double> Value = parseDecimal(Text);
  if (!Value || Dpi <= 0) return std::nullopt;
  // The converted number goes through sideText, so the result always has two decimals even when
  // the text had none.
  return sideText(ConvertUnits(From, To, float(*Value), Dpi));
}

QString sideText(double Value) { return formatDecimal(Value, 2); }

int matchingPagePreset(const TManagerPreset& Manager, const PageFormatShown& Shown) {
  const std::optional<double> Width = parseDecimal(Shown.Width);
  const std::optional<double> Height = parseDecimal(Shown.Height);
  if (!Width || !Height) return -1;
  const auto& Presets = Manager.Page();
  for (int I = 0; I < int(Presets.size()); ++I) {
    const TManagerPagePreset& Preset = *Presets[std::size_t(I)];
    const std::optional<double> PresetWidth = parseDecimal(Preset.Width());
    const std::optional<double> PresetHeight = parseDecimal(Preset.Height());
    if (!PresetWidth || !PresetHeight) return -1;
    // Sides are compared after narrowing to float, so "1181" and "1181,00" match, and tiny double
    // differences from parsing do not hide a match. The captions must be equal as text.
    if (float(*PresetWidth) == float(*Width) && float(*PresetHeight) == float(*Height) && Preset.Units() == Shown.Units &&
        Preset.Quality() == Shown.Quality && Preset.Orientation() == Shown.Orientation) {
      return I;
    }
  }
  return -1;
}

bool applyPageFormat(TGR32_CoreProject& Project, const PageFormatChoice& Choice) {
  TGR32_PageCollection& Pages = Project.Pages();
  if (Pages.Count() == 0) return false;
  // With no active page the first page is edited, and it becomes the format the other pages copy.
  TGR32_CorePage* Edited = Project.ActivePage() ? Project.ActivePage() : Pages.Items(0);
  // The change is opened before the first setter and committed only after the loop, so the edited
  // page and all the copies form one undo step.
  HistoryChange Change(&Project.History(), nullptr);
  TGR32_PageFormat& Format = Edited->PageFormat();
  Format.SetWidth(Choice.Width);
  Format.SetHeight(Choice.Height);
  Format.SetUnits(Choice.Units);
  Format.SetQuality(Choice.Quality);
  Format.SetOrientation(Choice.Orientation);
  for (int I = 0; I < Pages.Count(); ++I) {
    // Every other page copies the edited page's format through Assign; the edited page is skipped
    // because it already holds the values.
    if (Pages.Items(I) != Edited) Pages.Items(I)->PageFormat().Assign(Format);
  }
  Change.commit();
  return true;
}

}  // namespace velmino
