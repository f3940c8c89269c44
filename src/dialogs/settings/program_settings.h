// The program-wide editing and quality settings that "Параметры программы..." edits, declared once:
// the lists of the dialog, the values read from a project view and written back to it.
#pragma once

#include <QString>
#include <vector>

#include "editing/transform_types.h"

class TGR32_CoreProject;

namespace velmino {

// One entry of "Интерполяция:": the release resampler and kernel it stands for.
struct InterpolationChoice {
  QString Caption;
  QString Resampler;
  QString Kernel;
};
const std::vector<InterpolationChoice>& interpolationChoices();

// One entry of the drag-mode lists.
struct DragModeChoice {
  QString Caption;
  TGR32_TransformLayerDragMode Mode;
};
const std::vector<DragModeChoice>& dragModeChoices();
// Position of Mode in dragModeChoices(); 0 for a mode the lists do not offer.
int dragModePosition(TGR32_TransformLayerDragMode Mode);

// What the dialog shows; the initial values are the form's defaults.
struct ProgramSettings {
  double AngleNoise = 1;     // degrees, 1 to 5
  double AngleStep = 15;     // degrees, 15 to 90
  int HistoryDepth = 10;     // undo steps, 3 to 100
  // "Показывать содержимое слоя при перетаскивании и повороте": both refresh flags of the single-layer
  // transform, Cropped and RefreshDrag of the group transform.
  bool ShowContentWhileDragging = true;
  bool GuideDraw = true;
  bool Fliped = false;
  bool IncludeData = false;  // projects carry the library pictures they use
  int Interpolation = 3;     // position in interpolationChoices()
  int MinWidth = 5;          // pixels, 5 to 100
  int MinHeight = 5;
  TGR32_TransformLayerDragMode PrimaryDragMode = tldmFreeProportion;
  TGR32_TransformLayerDragMode SecondaryDragMode = tldmCenterProportion;

  bool operator==(const ProgramSettings&) const = default;
};

// The settings of Project's view. The interpolation is found by the release resampler alone, in list
// order; when none matches, the position of Shown is kept.
ProgramSettings readProgramSettings(TGR32_CoreProject& Project, const ProgramSettings& Shown = {});
// Writes Settings into Project's view with its history paused, then rebuilds the active page's layers
// so that a new resampler takes effect. The project needs its editing overlays.
void applyProgramSettings(TGR32_CoreProject& Project, const ProgramSettings& Settings);

}  // namespace velmino
