// The paper formats of printing: the page presets of "PrintPreset.son", or a size in millimetres,
// as pixels at the resolution of a layout.
#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

#include "model/page_format.h"

class TManagerPagePreset;
class TManagerPreset;

inline const QString kPrintPresetFile = QStringLiteral("PrintPreset.son");

// The paper of Preset in pixels at Dpi; Orientation, when given, replaces the preset's own. Empty
// for a preset whose size is not a number.
QSize PresetPaperSize(const TManagerPagePreset& Preset, float Dpi,
                      std::optional<TGR32_PageFormatOrientation> Orientation = std::nullopt);
// Paper of Mm (width, height in millimetres, as given) in pixels at Dpi.
QSize PaperSizeMm(QSizeF Mm, float Dpi);
// The page preset with Caption; null when there is none.
const TManagerPagePreset* FindPaperPreset(const TManagerPreset& Presets, const QString& Caption);
// "210x297" or "210×297" (decimal point or comma): width and height in millimetres; nothing for
// anything else or a side that is not positive.
std::optional<QSizeF> ParsePaperMm(const QString& Text);
