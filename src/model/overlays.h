// The project's way to the editing overlays (the transform layer, the group transform layer and the
// shape-point editor). They live in the editing library and draw themselves as layers of the
// project's view collection; the model reaches them only through this interface. A project starts
// with overlays that hold no selection and ignore input, until its owner gives it real ones
// (TGR32_CoreProject::SetOverlays; the editing library's attachEditingOverlays).
#pragma once

#include <functional>
#include <memory>

#include "raster/layers.h"
#include "storage/load_save_property.h"

class TGR32_CoreProject;
class TGR32_LayerOverlays;
class TGR32_PageContent;
namespace vyx {
class SonTag;
}

class TGR32_ProjectOverlays {
 public:
  virtual ~TGR32_ProjectOverlays() = default;

  // Attaches a content layer (none detaches) to the transform layer and the shape-point editor.
  virtual void AttachLayer(TGR32_PageContent* Layer) = 0;
  // The layer the transform layer is attached to.
  virtual TGR32_PageContent* AttachedLayer() const = 0;
  // The group transform layer: whether it holds any layer, and emptying it.
  virtual bool GroupEmpty() const = 0;
  virtual void ClearGroup() = 0;
  // True while the transform layer or the shape-point editor is in the middle of a drag.
  virtual bool Dragging() const = 0;
  // The overlays' settings in the environment file: one child of Parent per overlay, named after its
  // class. Reading takes a tag that names one of the overlays and returns false for any other.
  virtual void SaveEnvSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {}
  virtual bool LoadEnvSonTag(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) { return false; }
  // Input on the view in control pixels: the overlays take it first, then the page's layers. Without
  // editing overlays the view ignores input.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {}
  virtual void MouseMove(TShiftState Shift, int X, int Y) {}
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {}
  virtual void KeyDown(int Key, TShiftState Shift) {}
  virtual void KeyUp(int Key, TShiftState Shift) {}
  virtual void MouseLeave() {}
  // What content layers need of the overlays (model/layer_overlays.h); none by default.
  virtual TGR32_LayerOverlays* LayerSeam() { return nullptr; }
};

// Overlays without a selection: nothing attaches, the group is always empty, nothing drags.
class TGR32_NullProjectOverlays : public TGR32_ProjectOverlays {
 public:
  void AttachLayer(TGR32_PageContent* Layer) override {}
  TGR32_PageContent* AttachedLayer() const override { return nullptr; }
  bool GroupEmpty() const override { return true; }
  void ClearGroup() override {}
  bool Dragging() const override { return false; }
};
