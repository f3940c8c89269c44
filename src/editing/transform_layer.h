// TGR32_TransformLayer: the selection frame over the active layer of the page, in the project's own
// layer collection. It draws a stippled outline with nine handles and guide lines, and moves, resizes
// and rotates its target with the mouse: during a drag it changes its own copy of the target's box and
// angle and pushes it to the target without history (the target in fast-rebuild mode); the release
// commits the result as one undo step.
#pragma once

#include <array>
#include <memory>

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

class TGR32_TransformLayer : public TPositionedLayer {
 public:
  // Scaled and hidden; Project is the view whose collection Owner is (none outside a project).
  TGR32_TransformLayer(TLayerCollection* Owner, TGR32_CoreProject* Project);
  ~TGR32_TransformLayer() override;

  TGR32_CoreProject* Project() const { return FProject; }

  // Attaches, re-attaches or detaches (none) the target. During a resize or rotation another target
  // is refused; detaching always ends the drag, since the target is going away.
  TGR32_CoreLayer* Layer() const { return FLayer; }
  void SetLayer(TGR32_CoreLayer* Value);

  // DragMode := SecondaryDragMode when Swap, else PrimaryDragMode (Ctrl held or released).
  void SwapDragMode(bool Swap);
  // A resize or rotation is in progress (a plain move is not work).
  bool IsWork() const;
  // One place up or down in the collection.
  void Up();
  void Down();

  float Angle() const { return FAngle; }
  void SetAngle(float Value);
  float AngleStep() const { return FAngleStep; }
  void SetAngleStep(float Value);
  float AngleNoise() const { return FAngleNoise; }
  void SetAngleNoise(float Value);
  bool Cropped() const { return FCropped; }
  void SetCropped(bool Value);
  bool Fliped() const { return FFliped; }
  void SetFliped(bool Value);
  const TFloatPoint& MinSize() const { return FMinSize; }
  void SetMinSize(const TFloatPoint& Value);
  TGR32_TransformLayerDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TGR32_TransformLayerDragMode Value);
  TGR32_TransformLayerDragMode PrimaryDragMode() const { return FPrimaryDragMode; }
  void SetPrimaryDragMode(TGR32_TransformLayerDragMode Value);
  TGR32_TransformLayerDragMode SecondaryDragMode() const { return FSecondaryDragMode; }
  void SetSecondaryDragMode(TGR32_TransformLayerDragMode Value);
  TGR32_TransformLayerDragState DragState() const { return FDragState; }
  const TFloatPoint& Proportion() const { return FProportion; }
  bool OutOfPage() const { return FOutOfPage; }
  void SetOutOfPage(bool Value);
  bool GuideDraw() const { return FGuideDraw; }
  void SetGuideDraw(bool Value);
  float GuideLength() const { return FGuideLength; }
  void SetGuideLength(float Value);
  float RotateOffset() const { return FRotateOffset; }
  void SetRotateOffset(float Value);
  TGR32_TransformLayerHandles Handles() const { return FHandles; }
  void SetHandles(TGR32_TransformLayerHandles Value);
  bool RefreshDrag() const { return FRefreshDrag; }
  void SetRefreshDrag(bool Value);
  bool RefreshRotate() const { return FRefreshRotate; }
  void SetRefreshRotate(bool Value);

  TGR32_BitmapStripple& Stipple() const { return *FStipple; }
  TGR32_BitmapHandle& MoveHandle() const { return *FMoveHandle; }
  TGR32_BitmapHandle& RotateHandle() const { return *FRotateHandle; }
  TGR32_BitmapHandle& TLCornerHandle() const { return *FTLCornerHandle; }
  TGR32_BitmapHandle& TRCornerHandle() const { return *FTRCornerHandle; }
  TGR32_BitmapHandle& BRCornerHandle() const { return *FBRCornerHandle; }
  TGR32_BitmapHandle& BLCornerHandle() const { return *FBLCornerHandle; }
  TGR32_BitmapHandle& TSideHandle() const { return *FTSideHandle; }
  TGR32_BitmapHandle& RSideHandle() const { return *FRSideHandle; }
  TGR32_BitmapHandle& BSideHandle() const { return *FBSideHandle; }
  TGR32_BitmapHandle& LSideHandle() const { return *FLSideHandle; }
  // Outer ends of the guide lines in view pixels, in the order of Build.
  const std::array<TFloatPoint, 8>& GuidePoints() const { return FGuidePoint; }

  // What a press at (X, Y) (view pixels) would hold; sets the layer's cursor to match.
  virtual TGR32_TransformLayerDragState GetDragState(int X, int Y);
  // Handle points and guide ends from the box, the angle and the view's scale and shift.
  virtual void Build();
  virtual void PaintHandle(TBitmap32& Buffer);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint(TBitmap32& Buffer) override;

  // The frame's settings as tags (kept in the environment file).
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

 protected:
  bool DoHitTest(int X, int Y) override;
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}

 private:
  void SetDragModePair(TGR32_TransformLayerDragMode& Field, TGR32_TransformLayerDragMode Value);
  void DragBox(const TFloatPoint& D);
  void TakeProportion(const TFloatRect& Box);
  bool FitsPage(const TFloatRect& Box) const;
  TFloatPoint Rotate(int X, int Y);
  void PushToTarget();
  void Commit();

  TGR32_CoreProject* FProject;
  float FAngle = 0;
  float FAngleStep = 90;
  float FAngleNoise = 2.5f;
  bool FCropped = false;
  TGR32_CoreLayer* FLayer = nullptr;
  bool FFliped = false;
  TFloatPoint FMinSize{10, 10};
  TGR32_TransformLayerDragMode FDragMode = tldmFree;
  TGR32_TransformLayerDragMode FPrimaryDragMode = tldmFree;
  TGR32_TransformLayerDragMode FSecondaryDragMode = tldmFreeProportion;
  TGR32_TransformLayerDragState FDragState = tldsNone;
  TFloatPoint FProportion{1, 1};
  bool FOutOfPage = true;
  bool FGuideDraw = true;
  float FGuideLength = 5000;
  std::array<TFloatPoint, 8> FGuidePoint{};
  float FRotateOffset = 50;
  TGR32_TransformLayerHandles FHandles = kAllTransformLayerHandles;
  std::unique_ptr<TGR32_BitmapStripple> FStipple;
  std::unique_ptr<TGR32_BitmapHandle> FMoveHandle;
  std::unique_ptr<TGR32_BitmapHandle> FRotateHandle;
  std::unique_ptr<TGR32_BitmapHandle> FTLCornerHandle;
  std::unique_ptr<TGR32_BitmapHandle> FTRCornerHandle;
  std::unique_ptr<TGR32_BitmapHandle> FBRCornerHandle;
  std::unique_ptr<TGR32_BitmapHandle> FBLCornerHandle;
  std::unique_ptr<TGR32_BitmapHandle> FTSideHandle;
  std::unique_ptr<TGR32_BitmapHandle> FRSideHandle;
  std::unique_ptr<TGR32_BitmapHandle> FBSideHandle;
  std::unique_ptr<TGR32_BitmapHandle> FLSideHandle;
  bool FIsDrag = false;
  bool FRefreshDrag = true;
  bool FIsRotate = false;
  bool FRefreshRotate = true;
  TFloatPoint FMouseShift;
};
