// The overlays a project gets from the editing library: the single-layer transform layer, the group
// transform layer and the shape-point editor (hidden until switched on), made in the project's own
// layer collection, seen by the model through its two
// narrow interfaces. They also keep the view's hint text, which the transform layers set while the
// pointer is over a locked layer.
#pragma once

#include <QString>
#include <memory>

#include "model/layer_overlays.h"
#include "model/overlays.h"

class TGR32_TransformLayer;
class TGR32_TransformGroupLayer;
class TGR32_TransformShape;
class TGR32_ProjectInput;

class TGR32_EditingOverlays : public TGR32_ProjectOverlays, public TGR32_LayerOverlays {
 public:
  // Creates the transform layers and the shape-point editor in the project's view collection, which
  // owns them; they leave it again with the overlays.
  explicit TGR32_EditingOverlays(TGR32_CoreProject& Project);
  ~TGR32_EditingOverlays() override;

  TGR32_TransformLayer& TransformLayer() const { return *FTransformLayer; }
  TGR32_TransformGroupLayer& TransformGroupLayer() const { return *FTransformGroupLayer; }
  TGR32_TransformShape& TransformShape() const { return *FTransformShape; }
  // The routing of the project's input (its cursor and hint follow the pointer).
  TGR32_ProjectInput& Input() const { return *FInput; }

  const QString& Hint() const { return FHint; }
  void SetHint(const QString& Value) { FHint = Value; }

  void AttachLayer(TGR32_PageContent* Layer) override;
  TGR32_PageContent* AttachedLayer() const override;
  bool GroupEmpty() const override;
  void ClearGroup() override;
  bool Dragging() const override;
  // Children "TGR32_TransformLayer", "TGR32_TransformGroupLayer" and "TGR32_TransformShape".
  void SaveEnvSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) override;
  bool LoadEnvSonTag(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(int Key, TShiftState Shift) override;
  void KeyUp(int Key, TShiftState Shift) override;
  void MouseLeave() override;
  TGR32_LayerOverlays* LayerSeam() override { return this; }

  TFloatPoint MinSize() const override;
  bool Fliped() const override;
  int GroupCount() const override;
  TGR32_PageContent* GroupLayer(int Index) const override;
  bool GroupContains(const TGR32_PageContent* Layer) const override;
  void GroupRemove(TGR32_PageContent* Layer) override;

 private:
  TGR32_TransformLayer* FTransformLayer;
  TGR32_TransformGroupLayer* FTransformGroupLayer;
  TGR32_TransformShape* FTransformShape;
  std::unique_ptr<TGR32_ProjectInput> FInput;
  QString FHint;
};

// The editing overlays of a project; none without a project or when it was made with other overlays.
TGR32_EditingOverlays* editingOverlays(const TGR32_CoreProject* Project);
