// What content layers need of the editing overlays beyond TGR32_ProjectOverlays: the single-layer
// transform's minimum size and mirroring switch (used by the minimum-size rule of resizes), and the
// group transform's list of layers (a deleted layer leaves the group). The editing library implements
// it on the same object as TGR32_ProjectOverlays, which hands it out (LayerSeam). Overlays without it behave like a transform layer with its defaults and an empty group.
#pragma once

#include "raster/fixed.h"

class TGR32_CoreProject;
class TGR32_PageContent;

class TGR32_LayerOverlays {
 public:
  virtual ~TGR32_LayerOverlays() = default;

  // Smallest width and height of a resize in page pixels, and whether a resize may mirror the layer.
  virtual TFloatPoint MinSize() const = 0;
  virtual bool Fliped() const = 0;

  // The group transform layer's layers.
  virtual int GroupCount() const = 0;
  virtual TGR32_PageContent* GroupLayer(int Index) const = 0;
  virtual bool GroupContains(const TGR32_PageContent* Layer) const = 0;
  virtual void GroupRemove(TGR32_PageContent* Layer) = 0;
};

// The transform layer's default minimum size, used when the overlays do not say otherwise.
constexpr TFloatPoint kDefaultLayerMinSize{10, 10};

// The layer seam of a project's overlays; none when they do not implement it (or without a project).
TGR32_LayerOverlays* layerOverlays(TGR32_CoreProject* Project);
