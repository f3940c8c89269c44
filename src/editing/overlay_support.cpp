/*
 * Computes the view scale a positioned layer follows, and forwards hint text to the project's
 * editing overlays, doing nothing when the project has none.
 */
#include "editing/overlay_support.h"

#include "editing/editing_overlays.h"

TFloatPoint layerViewScale(const TPositionedLayer& Layer) {
  TFloatPoint Scale{1, 1};
  if (Layer.Scaled() && Layer.LayerCollection()) Layer.LayerCollection()->GetViewportScale(Scale.X, Scale.Y);
  return Scale;
}

void setViewHint(const TGR32_CoreProject* Project, const QString& Text) {
  if (TGR32_EditingOverlays* Overlays = editingOverlays(Project)) Overlays->SetHint(Text);
}
