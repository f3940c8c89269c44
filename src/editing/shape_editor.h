// TGR32_TransformShape: the shape-point editor. Over a grey plate it shows the outline points of a
// copy of a shape as handles and lets the user drag single points; each move is pushed into the shape
// of the attached shape layer. The editor is hidden until it is switched on (SetActive) and a shape
// layer is attached, or until SetShape gives it a shape; while hidden it never takes the mouse.
//
// The points are edited where they are drawn: the handles sit on the outline fitted to the editor's
// location (view pixels), and a dragged point is mapped back into the outline's own frame before it
// is stored, so that the edited shape looks the same wherever it is fitted.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/bitmap_handle.h"
#include "imaging/stipple.h"
#include "raster/layers.h"
#include "storage/load_save_property.h"
#include "text_shapes/shape.h"

class TGR32_CoreLayer;
class TGR32_CoreProject;
class TGR32_ShapeLayer;
namespace vyx {
class SonTag;
}

enum TGR32_TransformShapeDragState { tsdsNone, tsdsMovePoint };

enum TGR32_TransformShapeHandle : std::uint8_t { tshNormal = 1, tshSelect = 2, tshCenter = 4 };
using TGR32_TransformShapeHandles = std::uint8_t;
constexpr TGR32_TransformShapeHandles kAllTransformShapeHandles = tshNormal | tshSelect | tshCenter;

// The point of Figure's own frame that fitShapeOutline(Figure, Rect, Angle) places at P. A figure
// without area is not scaled by the fitting, and P is taken as it is.
TFloatPoint unfitShapePoint(const TArrayOfFixedPoint& Figure, const TFloatRect& Rect, float Angle, const TFloatPoint& P);
// The index in the figure of the fitted point at Index: fitting into a rectangle mirrored on one axis
// reverses the points after the first.
int unfitShapeIndex(int Index, int Count, const TFloatRect& Rect);

class TGR32_TransformShape : public TPositionedLayer {
 public:
  // Scaled and hidden; Project is the view whose collection Owner is (none outside a project).
  TGR32_TransformShape(TLayerCollection* Owner, TGR32_CoreProject* Project);
  ~TGR32_TransformShape() override;

  TGR32_CoreProject* Project() const { return FProject; }

  // The edited copy (no history); empty while hidden.
  TGR32_Shape& Shape() const { return *FShape; }
  // Shows the editor for a copy of Value, turned into a free-form outline so that its points can
  // move; none hides it and empties the copy.
  void SetShape(const TGR32_Shape* Value);
  // The shape layer whose shape receives the edits. The page passes every active layer; while the
  // editor is switched on, a shape layer shows the editor over it and any other layer hides it.
  TGR32_ShapeLayer* Layer() const { return FLayer; }
  void SetLayer(TGR32_CoreLayer* Value);
  // Switched off (the default) the editor stays hidden whatever layer is attached.
  bool Active() const { return FActive; }
  void SetActive(bool Value);

  TGR32_TransformShapeHandles Handles() const { return FHandles; }
  void SetHandles(TGR32_TransformShapeHandles Value);
  TColor32 FrameColor() const { return FFrameColor; }
  TGR32_BitmapStripple& Stipple() const { return *FStipple; }
  TGR32_BitmapHandle& MoveHandle() const { return *FMoveHandle; }
  TGR32_BitmapHandle& PointHandle() const { return *FPointHandle; }

  TGR32_TransformShapeDragState DragState() const { return FDragState; }
  int DragFigureIndex() const { return FDragFigureIndex; }
  int DragPointIndex() const { return FDragPointIndex; }
  // A point drag is in progress; the page keeps its active layer meanwhile.
  bool IsWork() const { return FIsDrag; }

  // What a press at (X, Y) (view pixels) would hold: the first point whose handle is hit; sets the
  // layer's cursor to the point handle's on a hit.
  virtual TGR32_TransformShapeDragState GetDragState(int X, int Y);
  // The shape over the plate and a sprite on every point.
  virtual void PaintHandle(TBitmap32& Buffer);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint(TBitmap32& Buffer) override;

  // "Handles" as a decimal integer (kept in the environment file).
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

 protected:
  bool DoHitTest(int X, int Y) override;
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}

 private:
  // Shows the editor over the attached layer, or hides it.
  void Follow();
  // The held point moved to (X, Y) in view pixels: stored in the outline, pushed to the layer.
  void MovePoint(int X, int Y);
  const TArrayOfFixedPoint* DrawnFigure(int Index) const;

  TGR32_CoreProject* FProject;
  TColor32 FFrameColor = 0xFF7F7F7Fu;
  std::unique_ptr<TGR32_Shape> FShape;
  TGR32_ShapeLayer* FLayer = nullptr;
  int FDragFigureIndex = 0;
  int FDragPointIndex = 0;
  TGR32_TransformShapeDragState FDragState = tsdsNone;
  TGR32_TransformShapeHandles FHandles = kAllTransformShapeHandles;
  std::unique_ptr<TGR32_BitmapStripple> FStipple;
  std::unique_ptr<TGR32_BitmapHandle> FMoveHandle;
  std::unique_ptr<TGR32_BitmapHandle> FPointHandle;
  bool FIsDrag = false;
  TFloatPoint FMouseShift;
  bool FActive = false;
};
