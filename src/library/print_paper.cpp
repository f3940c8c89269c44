/*
 * Turns page presets and millimetre sizes into pixel sizes at a given resolution by filling a
 * TGR32_PageFormat and calling its OriginalSize. It also finds page presets by caption and parses
 * a typed size.
 */
#include "library/print_paper.h"

#include <QRegularExpression>

#include "library/preset_manager.h"
#include "storage/text_values.h"

QSize PresetPaperSize(const TManagerPagePreset& Preset, float Dpi, std::optional<TGR32_PageFormatOrientation> Orientation) {
  TGR32_PageFormat Format;
  try {
    Preset.ReadPageFormat(Format);
  } catch (const EConvertError&) {
    return {};
  }
  if (Orientation) Format.SetOrientation(*Orientation);
  int W = 0, H = 0;
  Format.OriginalSize(W, H, Dpi);
  return QSize(W, H);
}

QSize PaperSizeMm(QSizeF Mm, float Dpi) {
  TGR32_PageFormat Format;
  Format.SetUnits(pfuMm);
  Format.SetWidth(float(Mm.width()));
  Format.SetHeight(float(Mm.height()));
  Format.SetOrientation(pfoLandscape);  // as given: portrait would swap the sides
  int W = 0, H = 0;
  Format.OriginalSize(W, H, Dpi);
  return QSize(W, H);
}

const TManagerPagePreset* FindPaperPreset(const TManagerPreset& Presets, const QString& Caption) {
  for (const TManagerPagePreset* Preset : Presets.Page()) {
    // The first preset with that caption wins.
    if (Preset->Caption() == Caption) return Preset;
  }
  return nullptr;
}

std::optional<QSizeF> ParsePaperMm(const QString& Text) {
  // Matches " 210,5 x 297 " as (210.5, 297); an uppercase "X" or a third number does not match.
  static const QRegularExpression Pattern(QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]+)?)\\s*[x×]\\s*([0-9]+(?:[.,][0-9]+)?)\\s*$"));
  const QRegularExpressionMatch Match = Pattern.match(Text);
  if (!Match.hasMatch()) return std::nullopt;
  const double W = Match.captured(1).replace(',', '.').toDouble();
  const double H = Match.captured(2).replace(',', '.').toDouble();
  // Needed because "0x297" passes the pattern.
  if (W <= 0 || H <= 0) return std::nullopt;
  return QSizeF(W, H);
}
