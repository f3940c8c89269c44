/*
 * Builds a project's editing overlays inside the project's own layer collection and makes them
 * serve two roles. Input calls go straight through to the project-input router. Layer and group
 * queries are answered by the transform layer, the group layer or the shape editor. Saving writes
 * three tagged children, and loading claims only tags with those three names.
 */
#include "editing/editing_overlays.h"

#include "editing/project_input.h"
#include "editing/shape_editor.h"
#include "editing/transform_group_layer.h"
#include "editing/transform_layer.h"
#include "model/layer.h"
#include "model/project.h"
#include "storage/son.h"

namespace {

// SaveEnvSonTags writes these names and LoadEnvSonTag matches them, so both must stay the same for
// a saved project to load back.
const QString kTransformLayerTag = QStringLiteral("TGR32_TransformLayer");
const QString kTransformGroupLayerTag = QStringLiteral("TGR32_TransformGroupLayer");
const QString kTransformShapeTag = QStringLiteral("TGR32_TransformShape");

// Gives null for page content that is not a TGR32_CoreLayer, and also for null.
TGR32_CoreLayer* coreLayer(TGR32_PageContent* Layer) { return dynamic_cast<TGR32_CoreLayer*>(Layer); }

}  // namespace

// Members start in their declaration order, so the three layers join the collection as transform,
// group, shape, and the input router is made after them.
TGR32_EditingOverlays::TGR32_EditingOverlays(TGR32_CoreProject& Project)
    : FTransformLayer(Project.Layers().Add<TGR32_TransformLayer>(&Project)),
      FTransformGroupLayer(Project.Layers().Add<TGR32_TransformGroupLayer>(&Project)),
      FTransformShape(Project.Layers().Add<TGR32_TransformShape>(&Project)),
      FInput(std::make_unique<TGR32_ProjectInput>(Project)) {}

// Each layer's index is read at the moment it is deleted, and a layer no longer in a collection is
// skipped.
TGR32_EditingOverlays::~TGR32_EditingOverlays() {
  for (TCustomLayer* Layer : {static_cast<TCustomLayer*>(FTransformShape), static_cast<TCustomLayer*>(FTransformGroupLayer),
                              static_cast<TCustomLayer*>(FTransformLayer)}) {
    if (TLayerCollection* Collection = Layer->LayerCollection()) Collection->Delete(Layer->Index());
  }
}

void TGR32_EditingOverlays::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FInput->MouseDown(Button, Shift, X, Y);
}
void TGR32_EditingOverlays::MouseMove(TShiftState Shift, int X, int Y) { FInput->MouseMove(Shift, X, Y); }
void TGR32_EditingOverlays::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FInput->MouseUp(Button, Shift, X, Y);
}
void TGR32_EditingOverlays::KeyDown(int Key, TShiftState Shift) { FInput->KeyDown(Key, Shift); }
void TGR32_EditingOverlays::KeyUp(int Key, TShiftState Shift) { FInput->KeyUp(Key, Shift); }
void TGR32_EditingOverlays::MouseLeave() { FInput->MouseLeave(); }

// The single-layer transform layer and the shape editor follow the same layer, while the group
// layer is left untouched.
void TGR32_EditingOverlays::AttachLayer(TGR32_PageContent* Layer) {
  FTransformLayer->SetLayer(coreLayer(Layer));
  FTransformShape->SetLayer(coreLayer(Layer));
}

TGR32_PageContent* TGR32_EditingOverlays::AttachedLayer() const { return FTransformLayer->Layer(); }

bool TGR32_EditingOverlays::GroupEmpty() const { return FTransformGroupLayer->LayerCount() == 0; }

void TGR32_EditingOverlays::ClearGroup() { FTransformGroupLayer->ClearLayers(); }

// Only the single-layer transform layer and the shape editor count here; the group layer is not
// asked.
bool TGR32_EditingOverlays::Dragging() const { return FTransformLayer->IsWork() || FTransformShape->IsWork(); }

void TGR32_EditingOverlays::SaveEnvSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  FTransformLayer->SaveSonTags(Parent->createTag(kTransformLayerTag), Props);
  FTransformGroupLayer->SaveSonTags(Parent->createTag(kTransformGroupLayerTag), Props);
  FTransformShape->SaveSonTags(Parent->createTag(kTransformShapeTag), Props);
}

// Returning false leaves any tag with another name to the caller.
bool TGR32_EditingOverlays::LoadEnvSonTag(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  if (Tag->name() == kTransformLayerTag) {
    FTransformLayer->LoadSonTags(Tag, Props);
    return true;
  }
  if (Tag->name() == kTransformGroupLayerTag) {
    FTransformGroupLayer->LoadSonTags(Tag, Props);
    return true;
  }
  if (Tag->name() == kTransformShapeTag) {
    FTransformShape->LoadSonTags(Tag, Props);
    return true;
  }
  return false;
}

TFloatPoint TGR32_EditingOverlays::MinSize() const { return FTransformLayer->MinSize(); }

bool TGR32_EditingOverlays::Fliped() const { return FTransformLayer->Fliped(); }

int TGR32_EditingOverlays::GroupCount() const { return FTransformGroupLayer->LayerCount(); }

TGR32_PageContent* TGR32_EditingOverlays::GroupLayer(int Index) const { return FTransformGroupLayer->Layers(Index); }

bool TGR32_EditingOverlays::GroupContains(const TGR32_PageContent* Layer) const {
  // A layer that is not a core layer is cast to null before the lookup.
  return FTransformGroupLayer->FindLayer(dynamic_cast<const TGR32_CoreLayer*>(Layer));
}

void TGR32_EditingOverlays::GroupRemove(TGR32_PageContent* Layer) { FTransformGroupLayer->RemoveLayer(coreLayer(Layer)); }

TGR32_EditingOverlays* editingOverlays(const TGR32_CoreProject* Project) {
  // Gives null both for a null project and for a project whose overlays are of another type.
  return Project ? dynamic_cast<TGR32_EditingOverlays*>(&Project->Overlays()) : nullptr;
}
