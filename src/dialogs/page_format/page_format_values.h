// The rules the page format dialogs share: reading and converting the sizes typed in, the range a
// page side may take, finding the named format that matches the values shown, and applying a chosen
// format to every page of a project as one undo step.
#pragma once

#include <QString>
#include <optional>

#include "model/page_format.h"

class TGR32_CoreProject;
class TManagerPreset;

namespace velmino {

// A page side, in pixels at the chosen resolution, lies in this range (inclusive).
constexpr int kMinPageSidePixels = 100;
constexpr int kMaxPageSidePixels = 10000;
// Shown next to a size outside that range, or one that is not a number.
inline const QString kInvalidValue = QStringLiteral("Недопустимое значение");

// Text (comma or point) in Units at Dpi, in pixels; none when it is not a number.
std::optional<double> sideInPixels(const QString& Text, TGR32_PageFormatUnits Units, float Dpi);
// True when Text is a page side in the allowed range.
bool validPageSide(const QString& Text, TGR32_PageFormatUnits Units, float Dpi);
// Text converted from one unit to another at Dpi, as fixed-point text with two decimals; none when
// it is not a number.
std::optional<QString> convertSideText(const QString& Text, TGR32_PageFormatUnits From, TGR32_PageFormatUnits To, float Dpi);
// A number as the dialogs show page sides ("1181,00").
QString sideText(double Value);

// What the page properties dialog shows, by the captions of the manager's lists.
struct PageFormatShown {
  QString Width;
  QString Height;
  QString Units;
  QString Quality;
  QString Orientation;
};
// The position of the first named page format whose width and height (as numbers) and units,
// quality and orientation captions equal Shown; -1 when none does. A format whose numbers cannot be
// read ends the search.
int matchingPagePreset(const TManagerPreset& Manager, const PageFormatShown& Shown);

// The values a confirmed page properties dialog gives.
struct PageFormatChoice {
  float Width = 0;
  float Height = 0;
  TGR32_PageFormatUnits Units = pfuPx;
  float Quality = 96;
  TGR32_PageFormatOrientation Orientation = pfoLandscape;
};
// Gives the active page (or the first when none is active) the chosen format and every other page
// the same one, as one undo step; when anything throws, the step is rolled back and the error passes
// on. False, with nothing changed, for a project without pages.
bool applyPageFormat(TGR32_CoreProject& Project, const PageFormatChoice& Choice);

}  // namespace velmino
