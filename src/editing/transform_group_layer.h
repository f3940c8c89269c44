// TGR32_TransformGroupLayer: the selection of several layers of the active page. It outlines every
// member with its corner sprites, moves all members together when a press inside any of them is
// dragged (one undo step), and centres or aligns the members as one undo step. It refers to its
// members and never owns them.
#pragma once

#include <memory>
#include <vector>

#include "editing/transform_types.h"
#include "imaging/bitmap_handle.h"
#include "imaging/stipple.h"
#include "raster/layers.h"
#include "storage/load_save_property.h"

class TGR32_CoreLayer;
class TGR32_CoreProject;
namespace vyx {
class SonTag;
}

class TGR32_TransformGroupLayer : public TPositionedLayer {
 public:
  // Scaled and hidden; Project is the view whose collection Owner is (none outside a project).
  TGR32_TransformGroupLayer(TLayerCollection* Owner, TGR32_CoreProject* Project);
  ~TGR32_TransformGroupLayer() override;

  TGR32_CoreProject* Project() const { return FProject; }

  // Membership. Each ends a move and brings the group to the front; the group shows exactly when it
  // has members. Added layers keep their order; a layer is a member at most once.
  void AddLayer(TGR32_CoreLayer* Layer);
  void RemoveLayer(TGR32_CoreLayer* Layer);
  void ClearLayers();
  bool FindLayer(const TGR32_CoreLayer* Layer) const;
  int LayerCount() const { return int(FLayers.size()); }
  TGR32_CoreLayer* Layers(int Index) const { return FLayers.at(std::size_t(Index)); }

  // A group move is in progress.
  bool IsWork() const { return FIsDrag; }
  void Up();
  void Down();

  // Centre the members' common bounds on the active page; align or equalise the members. Each is
  // one undo step.
  void Centered(TGR32_TransformGroupLayerCenteredMode Mode);
  void Aligned(TGR32_TransformGroupLayerAlignedMode Mode);

  bool Cropped() const { return FCropped; }
  void SetCropped(bool Value);
  TGR32_TransformGroupLayerDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TGR32_TransformGroupLayerDragMode Value);
  TGR32_TransformGroupLayerDragState DragState() const { return FDragState; }
  TGR32_TransformGroupLayerHandles Handles() const { return FHandles; }
  void SetHandles(TGR32_TransformGroupLayerHandles Value);
  bool RefreshDrag() const { return FRefreshDrag; }
  void SetRefreshDrag(bool Value);

  TGR32_BitmapStripple& Stipple() const { return *FStipple; }
  TGR32_BitmapHandle& MoveHandle() const { return *FMoveHandle; }
  TGR32_BitmapHandle& TLCornerHandle() const { return *FTLCornerHandle; }
  TGR32_BitmapHandle& TRCornerHandle() const { return *FTRCornerHandle; }
  TGR32_BitmapHandle& BRCornerHandle() const { return *FBRCornerHandle; }
  TGR32_BitmapHandle& BLCornerHandle() const { return *FBLCornerHandle; }

  // What a press at (X, Y) (view pixels) holds: the first member in list order that is hit decides.
  virtual TGR32_TransformGroupLayerDragState GetDragState(int X, int Y);
  virtual void PaintHandle(TBitmap32& Buffer);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint(TBitmap32& Buffer) override;

  // The group's settings as tags (kept in the environment file).
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

 protected:
  bool DoHitTest(int X, int Y) override;
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}

 private:
  void EndMove();
  void TakeCorners(const TGR32_CoreLayer& Member);
  TFloatRect GroupBox() const;
  bool AnyLocked() const;
  // Runs Move(member) for every member inside one history step and signals the project's refresh.
  template <class F>
  void ChangeMembers(F Move);

  TGR32_CoreProject* FProject;
  bool FCropped = false;
  std::vector<TGR32_CoreLayer*> FLayers;
  TGR32_TransformGroupLayerDragMode FDragMode = tgldmMove;
  TGR32_TransformGroupLayerDragState FDragState = tgldsNone;
  TGR32_TransformGroupLayerHandles FHandles = kAllTransformGroupLayerHandles;
  std::unique_ptr<TGR32_BitmapStripple> FStipple;
  std::unique_ptr<TGR32_BitmapHandle> FMoveHandle;
  std::unique_ptr<TGR32_BitmapHandle> FTLCornerHandle;
  std::unique_ptr<TGR32_BitmapHandle> FTRCornerHandle;
  std::unique_ptr<TGR32_BitmapHandle> FBRCornerHandle;
  std::unique_ptr<TGR32_BitmapHandle> FBLCornerHandle;
  bool FIsDrag = false;
  bool FRefreshDrag = true;
  TFloatPoint FMouseShift;
  // Sum of the page-pixel deltas of the current move; applied at the release when RefreshDrag is off.
  TFloatPoint FMoveTotal;
};
