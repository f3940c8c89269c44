// The pre-flight check: what is likely to come out wrong when a card is printed or exported at print
// size. It looks at every visible layer of every page and reports photos too small for their printed
// size, placeholders left in place of photos, texts whose face is not installed, and layers that lie
// close to the trim, across the fold of a folded card or outside their page. It changes nothing.
#pragma once

#include <QString>
#include <vector>

class TGR32_CoreLayer;
class TGR32_CoreProject;

enum class PreflightKind { LowResolution, Placeholder, FontFallback, NearTrim, CrossesFold, OutsidePage };

// Below this many source pixels per printed inch a photo looks soft.
constexpr double kPreflightMinDpi = 150;
// Texts, photos and clip-art keep at least this far from the trim (cutting is never exact).
constexpr double kPreflightTrimMm = 3;

struct PreflightWarning {
  PreflightKind Kind = PreflightKind::OutsidePage;
  int PageIndex = -1;                // in the project's page collection
  int LayerIndex = -1;               // in the page's layer collection
  TGR32_CoreLayer* Layer = nullptr;  // the layer itself (not owned), to select it
  QString LayerName;                 // its caption, its text, or what kind of layer it is
  QString Message;                   // what is wrong, for the user
};

// The warnings of the pages that are not deleted, page by page and bottom layer first. Layers that
// are hidden or deleted are left out; a layer that covers its whole page counts as a background and
// is not held to the trim, the fold or the page's edges.
std::vector<PreflightWarning> preflightCheck(const TGR32_CoreProject& Project);

// The resolution a photo of PhotoW × PhotoH pixels prints at when the part Crop (fractions of its
// sides) fills a box of InchesW × InchesH: the lower of the two directions; 0 without a usable size.
double effectivePhotoDpi(int PhotoW, int PhotoH, double CropW, double CropH, double InchesW, double InchesH);
