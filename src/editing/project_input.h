// Mouse and key input of a project's page area, as plain calls in control pixels. Each mouse event
// goes first to the project's own layers (the transform handles) and, when none of them takes it, to
// the content layers of the active page; presses on content layers change the selection: one active
// layer, or a group built with Shift. Holding Ctrl switches the transform layer to its secondary drag
// mode. Dragging itself is done by the transform layers once they hold the press.
#pragma once

#include <QString>

#include "imaging/bitmap_handle.h"
#include "raster/layers.h"

class TCustomLayer;
class TGR32_CoreProject;
class TGR32_EditingOverlays;

class TGR32_ProjectInput {
 public:
  // The project must have been created with the editing overlays for selection and drag modes to act.
  explicit TGR32_ProjectInput(TGR32_CoreProject& Project);
  virtual ~TGR32_ProjectInput() = default;

  TGR32_CoreProject& Project() const { return FProject; }

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void KeyDown(int Key, TShiftState Shift);
  void KeyUp(int Key, TShiftState Shift);
  // The pointer left the control: the view's own cursor applies again.
  void MouseLeave() { FCursor = 0; }

  // The view's hint text (set while the pointer is over a locked layer), and the cursor of the handle
  // under the pointer (0: the view's own cursor).
  QString Hint() const;
  TCursor Cursor() const { return FCursor; }

 protected:
  // Hooks after the project's own layers and after the page's layers saw an event; Layer is the layer
  // that took it, or none. The page press selects.
  virtual void DoProjectMouseDown(TMouseButton Button, TShiftState Shift, TCustomLayer* Layer, int X, int Y) {}
  virtual void DoProjectMouseMove(TShiftState Shift, int X, TCustomLayer* Layer, int Y) {}
  virtual void DoProjectMouseUp(TMouseButton Button, TShiftState Shift, TCustomLayer* Layer, int X, int Y) {}
  virtual void DoPageMouseDown(TMouseButton Button, TShiftState Shift, TCustomLayer* Layer, int X, int Y);
  virtual void DoPageMouseMove(TShiftState Shift, int X, TCustomLayer* Layer, int Y) {}
  virtual void DoPageMouseUp(TMouseButton Button, TShiftState Shift, TCustomLayer* Layer, int X, int Y) {}

 private:
  TGR32_EditingOverlays* Overlays() const;
  void SwapDragMode(bool Swap) const;
  void SelectWithShift(TCustomLayer* Layer) const;
  void SelectOnly(TCustomLayer* Layer) const;

  TGR32_CoreProject& FProject;
  TCursor FCursor = 0;
};
