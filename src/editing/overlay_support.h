// Small pieces the transform layers share: a change bracket that also closes when a tag value fails to
// convert, the setter rule for settings, the view scale a layer follows and the view's hint text.
#pragma once

#include <QString>

#include "raster/fixed.h"
#include "raster/layers.h"

class TGR32_CoreProject;

// Announces a change of Layer to its collection for the lifetime of the object.
class LayerChange {
 public:
  explicit LayerChange(TCustomLayer& Layer) : FLayer(Layer) { FLayer.Changing(); }
  ~LayerChange() { FLayer.Changed(); }
  LayerChange(const LayerChange&) = delete;
  LayerChange& operator=(const LayerChange&) = delete;

 private:
  TCustomLayer& FLayer;
};

// The setter rule: an equal value is ignored, otherwise the change is announced around the store.
template <class T>
void storeSetting(TCustomLayer& Layer, T& Field, const T& Value) {
  if (Field == Value) return;
  const LayerChange Change(Layer);
  Field = Value;
}

// The scale of the view the layer is drawn in: (1, 1) outside a collection or when not scaled.
TFloatPoint layerViewScale(const TPositionedLayer& Layer);

// Sets the hint text of the project's view (kept by the editing overlays).
void setViewHint(const TGR32_CoreProject* Project, const QString& Text);
