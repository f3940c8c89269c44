/*
 * Frames one target layer with sprites for moving, resizing and rotating it. SetLayer copies the
 * target's box, angle and visibility into the frame. Build turns that box and angle, through the
 * view's scale and shift, into the view-pixel points of every handle and guide end. A left press
 * picks a handle in GetDragState, remembers the target's location and angle and puts it into fast
 * rebuild. Each mouse move changes the frame's own box or angle, may push it to the target with
 * history paused, and rebuilds the points; the release restores the remembered state and applies
 * the result as one history step.
 */
#include "editing/transform_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "editing/overlay_support.h"
#include "editing/transform_geometry.h"
#include "history/history.h"
#include "imaging/geometry.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/project.h"
#include "raster/lines.h"
#include "raster/transforms.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// Shown by MouseMove in place of any change while the target is locked.
const QString kLockedHint = QStringLiteral("Слой заблокирован");

TFloatPoint toFloatPoint(const QPointF& P) { return {float(P.x()), float(P.y())}; }

// Maps only the eight resize states; move, rotate and none become cldsNone.
TGR32_CoreLayerDragState coreDragState(TGR32_TransformLayerDragState State) {
  switch (State) {
    case tldsSizeL: return cldsSizeL;
    case tldsSizeT: return cldsSizeT;
    case tldsSizeR: return cldsSizeR;
    case tldsSizeB: return cldsSizeB;
    case tldsSizeTL: return cldsSizeTL;
    case tldsSizeTR: return cldsSizeTR;
    case tldsSizeBL: return cldsSizeBL;
    case tldsSizeBR: return cldsSizeBR;
    default: return cldsNone;
  }
}

// Accepts ordinals from tldmFree to tldmNone inclusive, checked before LoadSonTags casts them.
bool validDragMode(qint64 Value) { return Value >= tldmFree && Value <= tldmNone; }

void line(TBitmap32& Buffer, const TFloatPoint& A, const TFloatPoint& B) { LineFSP(Buffer, A.X, A.Y, B.X, B.Y); }

}  // namespace

TGR32_TransformLayer::TGR32_TransformLayer(TLayerCollection* Owner, TGR32_CoreProject* Project)
    : TPositionedLayer(Owner),
      FProject(Project),
      FStipple(std::make_unique<TGR32_BitmapStripple>()),
      FMoveHandle(std::make_unique<TGR32_BitmapHandle>()),
      FRotateHandle(std::make_unique<TGR32_BitmapHandle>()),
      FTLCornerHandle(std::make_unique<TGR32_BitmapHandle>()),
      FTRCornerHandle(std::make_unique<TGR32_BitmapHandle>()),
      FBRCornerHandle(std::make_unique<TGR32_BitmapHandle>()),
      FBLCornerHandle(std::make_unique<TGR32_BitmapHandle>()),
      FTSideHandle(std::make_unique<TGR32_BitmapHandle>()),
      FRSideHandle(std::make_unique<TGR32_BitmapHandle>()),
      FBSideHandle(std::make_unique<TGR32_BitmapHandle>()),
      FLSideHandle(std::make_unique<TGR32_BitmapHandle>()) {
  SetScaled(true);
  SetVisible(false);
}

TGR32_TransformLayer::~TGR32_TransformLayer() = default;

// ---- settings

void TGR32_TransformLayer::SetAngle(float Value) {
  // Non-finite values are ignored; finite ones lose whole turns, e.g. 370 becomes 10, 720 stays
  // 360 and −30 is kept.
  if (std::isfinite(Value)) storeSetting(*this, FAngle, reduceAngle(Value));
}
void TGR32_TransformLayer::SetAngleStep(float Value) {
  // Step and noise follow the same angle rule, so a step of 405 is stored as 45.
  if (std::isfinite(Value)) storeSetting(*this, FAngleStep, reduceAngle(Value));
}
void TGR32_TransformLayer::SetAngleNoise(float Value) {
  if (std::isfinite(Value)) storeSetting(*this, FAngleNoise, reduceAngle(Value));
}
void TGR32_TransformLayer::SetCropped(bool Value) { storeSetting(*this, FCropped, Value); }
void TGR32_TransformLayer::SetFliped(bool Value) { storeSetting(*this, FFliped, Value); }
void TGR32_TransformLayer::SetMinSize(const TFloatPoint& Value) { storeSetting(*this, FMinSize, Value); }
void TGR32_TransformLayer::SetDragMode(TGR32_TransformLayerDragMode Value) { storeSetting(*this, FDragMode, Value); }
void TGR32_TransformLayer::SetOutOfPage(bool Value) { storeSetting(*this, FOutOfPage, Value); }
void TGR32_TransformLayer::SetGuideDraw(bool Value) { storeSetting(*this, FGuideDraw, Value); }
void TGR32_TransformLayer::SetGuideLength(float Value) { storeSetting(*this, FGuideLength, Value); }
void TGR32_TransformLayer::SetRotateOffset(float Value) { storeSetting(*this, FRotateOffset, Value); }
void TGR32_TransformLayer::SetHandles(TGR32_TransformLayerHandles Value) {
  // Bits outside kAllTransformLayerHandles are dropped.
  storeSetting(*this, FHandles, TGR32_TransformLayerHandles(Value & kAllTransformLayerHandles));
}
void TGR32_TransformLayer::SetRefreshDrag(bool Value) { storeSetting(*this, FRefreshDrag, Value); }
void TGR32_TransformLayer::SetRefreshRotate(bool Value) { storeSetting(*this, FRefreshRotate, Value); }

void TGR32_TransformLayer::SetPrimaryDragMode(TGR32_TransformLayerDragMode Value) {
  SetDragModePair(FPrimaryDragMode, Value);
}
void TGR32_TransformLayer::SetSecondaryDragMode(TGR32_TransformLayerDragMode Value) {
  SetDragModePair(FSecondaryDragMode, Value);
}

// An unchanged value does nothing. Example: with primary and DragMode both tldmFree, setting
// primary to another mode switches DragMode too, while a DragMode that differs from primary stays.
void TGR32_TransformLayer::SetDragModePair(TGR32_TransformLayerDragMode& Field, TGR32_TransformLayerDragMode Value) {
  if (Field == Value) return;
  const LayerChange Change(*this);
  // The mode in force follows when it was the one being replaced.
  if (FDragMode == Field) FDragMode = Value;
  Field = Value;
}

// Swap picks the secondary mode, otherwise the primary one.
void TGR32_TransformLayer::SwapDragMode(bool Swap) { SetDragMode(Swap ? FSecondaryDragMode : FPrimaryDragMode); }

// A resize or a rotation counts as work; a plain move does not, so SetLayer may switch targets
// during a move.
bool TGR32_TransformLayer::IsWork() const { return (FIsDrag && FDragState != tldsMove) || FIsRotate; }

void TGR32_TransformLayer::Up() { SetIndex(Index() + 1); }
void TGR32_TransformLayer::Down() { SetIndex(Index() - 1); }

// ---- target

void TGR32_TransformLayer::SetLayer(TGR32_CoreLayer* Value) {
  // The frame comes to the front on every call, also when nothing else changes.
  BringToFront();
  if (Value == FLayer && !FLayer) return;
  const LayerChange Change(*this);
  if (Value != FLayer) {
    // A resize or rotation keeps its target; a target that goes away ends any drag.
    if (!Value || !IsWork()) {
      // The old target leaves fast rebuild and a move ends; a null value also ends a rotation and
      // clears the drag state.
      if (FLayer) FLayer->SetFastRebuild(false);
      FIsDrag = false;
      if (!Value) {
        FIsRotate = false;
        FDragState = tldsNone;
      }
      FLayer = Value;
    }
    // While a resize or rotation keeps the old target, the refresh below reads that target.
    if (!FLayer) {
      SetVisible(false);
      return;
    }
    const TFloatRect& Box = FLayer->Location();
    // Proportions come only from a box with positive width and height, so a flipped box keeps the
    // previous ones.
    if (Box.Width() > 0 && Box.Height() > 0) TakeProportion(Box);
    // A target already in fast rebuild is mid-drag, so its remembered location and angle stay for
    // the commit.
    if (!FLayer->FastRebuild()) {
      FLayer->SetSaveLocation(FLayer->Location());
      FLayer->SetSaveAngle(FLayer->Angle());
    }
  }
  // Also reached when Value is the current target: the frame re-reads its box, angle and
  // visibility and rebuilds.
  SetLocation(FLayer->Location());
  SetAngle(FLayer->Angle());
  SetVisible(FLayer->Visible());
  Build();
}

// ---- geometry

void TGR32_TransformLayer::Build() {
  const TFloatRect& Box = Location();
  // Width and height are signed: a flipped box has negative ones, and the handles follow its
  // stored edges.
  const double W = Box.Width();
  const double H = Box.Height();
  const double Hw = W / 2;
  const double Hh = H / 2;
  TAffineTransformation M;
  // Box-local points run from (0, 0) at Left/Top to (W, H) at Right/Bottom. They are turned by
  // FAngle about the centre, then placed by view scale and shift; unturned at scale 1 with no
  // shift, (W, H) maps to (Right, Bottom).
  M.Translate(-Hw, -Hh);
  M.Rotate(0, 0, FAngle);
  M.Translate(Box.Left + Hw, Box.Top + Hh);
  float Sx = 1, Sy = 1, Dx = 0, Dy = 0;
  // Without scaling or a collection the points stay in page pixels.
  if (Scaled() && LayerCollection()) {
    LayerCollection()->GetViewportScale(Sx, Sy);
    LayerCollection()->GetViewportShift(Dx, Dy);
  }
  M.Scale(Sx, Sy);
  M.Translate(Dx, Dy);
  // S averages the two view scales so offsets given in view pixels can be divided into box units;
  // a non-positive sum falls back to 1.
  const double S = (Sx + Sy) > 0 ? (double(Sx) + Sy) / 2 : 1.0;
  const auto at = [&M](double X, double Y) { return toFloatPoint(M.Transform(X, Y)); };

  // E.g. RotateOffset 20 at scale 2 is 10 box units, which the matrix scales back to 20 view
  // pixels.
  const double Offset = FRotateOffset / S;
  // Beyond the Top edge away from the box: above it, or below it when Top exceeds Bottom and H is
  // negative.
  FRotateHandle->SetPoint(at(Hw, Box.Top > Box.Bottom ? Offset : -Offset));
  FMoveHandle->SetPoint(at(Hw, Hh));
  FTLCornerHandle->SetPoint(at(0, 0));
  FTRCornerHandle->SetPoint(at(W, 0));
  FBRCornerHandle->SetPoint(at(W, H));
  FBLCornerHandle->SetPoint(at(0, H));
  FTSideHandle->SetPoint(at(Hw, 0));
  FRSideHandle->SetPoint(at(W, Hh));
  FBSideHandle->SetPoint(at(Hw, H));
  FLSideHandle->SetPoint(at(0, Hh));

  const double G = FGuideLength / S;
  // Two guide ends per edge, each GuideLength beyond a corner along the edge's outward normal,
  // ordered as PaintHandle pairs them: top edge, right edge, bottom edge, left edge.
  FGuidePoint = {at(0, -G), at(W, -G), at(W + G, 0), at(W + G, H), at(W, H + G), at(0, H + G), at(-G, H), at(-G, 0)};
}

TGR32_TransformLayerDragState TGR32_TransformLayer::GetDragState(int X, int Y) {
  // The view may have been scaled or shifted since the last paint.
  Build();
  const TFloatPoint P{float(X), float(Y)};
  // Inside the outline gives a move; the loop below may replace it.
  TGR32_TransformLayerDragState Result = tldsNone;
  TCursor Cursor = 0;
  if (insideQuad(FTLCornerHandle->Point(), FTRCornerHandle->Point(), FBRCornerHandle->Point(),
                 FBLCornerHandle->Point(), P)) {
    Result = tldsMove;
    Cursor = FMoveHandle->Cursor();
  }
  // Later entries win: corners over sides over the rotate handle over the inside.
  const struct {
    TGR32_TransformLayerHandle Flag;
    const TGR32_BitmapHandle* Handle;
    TGR32_TransformLayerDragState State;
  } Order[] = {
      {tlhRotate, FRotateHandle.get(), tldsRotate},      {tlhTopSide, FTSideHandle.get(), tldsSizeT},
      {tlhRightSide, FRSideHandle.get(), tldsSizeR},     {tlhBottomSide, FBSideHandle.get(), tldsSizeB},
      {tlhLeftSide, FLSideHandle.get(), tldsSizeL},      {tlhTLCorner, FTLCornerHandle.get(), tldsSizeTL},
      {tlhTRCorner, FTRCornerHandle.get(), tldsSizeTR},  {tlhBRCorner, FBRCornerHandle.get(), tldsSizeBR},
      {tlhBLCorner, FBLCornerHandle.get(), tldsSizeBL},
  };
  for (const auto& Entry : Order) {
    if ((FHandles & Entry.Flag) && Entry.Handle->InHandle(X, Y)) {
      Result = Entry.State;
      Cursor = Entry.Handle->Cursor();
    }
  }
  // The cursor follows the result, 0 when nothing is hit.
  SetCursor(Cursor);
  return Result;
}

bool TGR32_TransformLayer::DoHitTest(int X, int Y) { return Visible() && GetDragState(X, Y) != tldsNone; }

// ---- mouse

void TGR32_TransformLayer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A hidden frame ignores the press without opening a LayerChange.
  if (!Visible()) return;
  const LayerChange Change(*this);
  if (Button != mbLeft || !FLayer) return;
  FMouseShift = {float(X), float(Y)};
  FDragState = GetDragState(X, Y);
  if (FDragState == tldsNone) return;
  // Every handle except the rotate one, the inside included, starts a box drag.
  FIsDrag = FDragState != tldsRotate;
  FIsRotate = FDragState == tldsRotate;
  // Proportional resizes keep the box's proportions at the press, also after an undo or a dialog
  // changed its size since the last drag.
  TakeProportion(Location());
  // The target's state at the press is what Commit restores before recording the result.
  FLayer->SetSaveLocation(FLayer->Location());
  FLayer->SetSaveAngle(FLayer->Angle());
  // Fast rebuild stays on until Commit or a target switch in SetLayer turns it off.
  FLayer->SetFastRebuild(true);
}

void TGR32_TransformLayer::MouseMove(TShiftState Shift, int X, int Y) {
  if (!Visible() || !FLayer) return;
  // A locked target takes no change: only the hint is shown, whether or not a drag is on.
  if (FLayer->Lock()) {
    setViewHint(FProject, kLockedHint);
    return;
  }
  if (!FIsDrag && !FIsRotate) return;
  const TFloatPoint Scale = layerViewScale(*this);
  // Mouse delta in page pixels: 10 view pixels at scale 2 give 5.
  const TFloatPoint D{(float(X) - FMouseShift.X) / Scale.X, (float(Y) - FMouseShift.Y) / Scale.Y};
  // An unmoved mouse does no work, so no LayerChange is opened.
  if (D.X == 0 && D.Y == 0) return;
  const LayerChange Change(*this);
  TFloatPoint Next{float(X), float(Y)};
  if (FIsDrag) DragBox(D);
  if (FIsRotate) Next = Rotate(X, Y);
  // The frame changes first, then goes to the target, then its points are rebuilt for the next hit
  // test and paint.
  PushToTarget();
  FMouseShift = Next;
  Build();
}

void TGR32_TransformLayer::DragBox(const TFloatPoint& D) {
  const TFloatRect& Current = Location();
  TFloatRect Box;
  if (FDragState == tldsMove) {
    // A move shifts all four edges and keeps any flip.
    Box = {Current.Left + D.X, Current.Top + D.Y, Current.Right + D.X, Current.Bottom + D.Y};
  } else {
    // Exactly 0 and 360 count as unturned.
    const bool Turned = FAngle != 0 && FAngle != 360;
    // The delta is turned by the frame's angle into the box's own frame before resizeBox applies
    // it.
    Box = resizeBox(Current, FDragState, FDragMode, RotatePoint(D, FAngle), FProportion, Turned);
  }
  if (!FFliped) {
    // Without Fliped an edge dragged past its opposite is swapped back, so the box stays ordered.
    if (Box.Right < Box.Left) std::swap(Box.Left, Box.Right);
    if (Box.Bottom < Box.Top) std::swap(Box.Top, Box.Bottom);
    // A box below a positive MinSize on either axis is replaced by the current one; a zero or
    // negative limit is off. E.g. MinSize.X 10 and a new width of 8 keep the current box.
    if ((FMinSize.X > 0 && Box.Width() < FMinSize.X) || (FMinSize.Y > 0 && Box.Height() < FMinSize.Y)) Box = Current;
  }
  // The target hears of every resize step with the new and old box, also one that MinSize
  // reverted.
  if (FDragState != tldsMove) FLayer->OnResize(Box, Current, coreDragState(FDragState));
  TakeProportion(Box);
  // A box off the page is not stored, so the frame keeps its current box.
  if (FitsPage(Box)) SetLocation(Box);
}

void TGR32_TransformLayer::TakeProportion(const TFloatRect& Box) {
  // Zero width or height leaves the last proportions; a 200 × 100 box gives (2, 0.5).
  if (Box.Width() != 0 && Box.Height() != 0) FProportion = {Box.Width() / Box.Height(), Box.Height() / Box.Width()};
}

bool TGR32_TransformLayer::FitsPage(const TFloatRect& Box) const {
  const TGR32_CorePage* Page = FProject ? FProject->ActivePage() : nullptr;
  // OutOfPage or no active page lets any box through.
  if (FOutOfPage || !Page) return true;
  const float L = std::min(Box.Left, Box.Right);
  const float R = std::max(Box.Left, Box.Right);
  const float T = std::min(Box.Top, Box.Bottom);
  const float B = std::max(Box.Top, Box.Bottom);
  // The box is normalised first; e.g. on an 800 × 600 page, Left 790 and Right 810 give R 810 >
  // 800, so it does not fit.
  return L >= 0 && T >= 0 && R <= float(Page->Width()) && B <= float(Page->Height());
}

TFloatPoint TGR32_TransformLayer::Rotate(int X, int Y) {
  const TFloatPoint Mouse{float(X), float(Y)};
  // Delta is the angle at the frame's centre between the rotate handle and the mouse, added to the
  // current angle.
  const float Delta = VertexAngle(FRotateHandle->Point(), FMoveHandle->Point(), Mouse);
  float R = Delta + FAngle;
  // A negative sum wraps into the turn: −30 becomes 330.
  if (R < 0) R = 360 - std::fabs(R);
  R = reduceAngle(R);
  TFloatPoint Next = Mouse;
  float Snapped = 0;
  // A zero step turns snapping off. E.g. Step 45 and Noise 5: 88 lies within 5 of 90, so R becomes
  // 90.
  if (FAngleStep != 0 && snapAngle(R, FAngleStep, FAngleNoise, Snapped)) {
    R = Snapped;
    // After a snap the next mouse base is the rotate handle's point instead of the mouse.
    Next = FRotateHandle->Point();
  }
  // The target hears of the new and old angle before the frame takes the new one.
  FLayer->OnRotate(R, FAngle);
  SetAngle(R);
  return Next;
}

void TGR32_TransformLayer::PushToTarget() {
  if (!FRefreshRotate && !FRefreshDrag) return;
  // Live updates go in with history paused and leave no undo entries; Commit records the change
  // once.
  const HistoryPause Pause(FLayer->History());
  if (FRefreshRotate) FLayer->SetAngle(FAngle);
  if (FRefreshDrag) FLayer->SetLocation(Location());
}

void TGR32_TransformLayer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Visible()) return;
  const LayerChange Change(*this);
  // Only a drag that this frame started has anything to commit: a release that merely ends over the
  // frame must not write the target's remembered state back.
  if (Button == mbLeft && FLayer && (FIsDrag || FIsRotate)) Commit();
  // Every release ends the drag and rotation, whatever the button.
  FIsDrag = false;
  FIsRotate = false;
  FDragState = tldsNone;
}

void TGR32_TransformLayer::Commit() {
  TGR32_CoreLayer* Target = FLayer;
  // Re-attaching during the setters below refreshes the frame from the target: keep the result first.
  const float NewAngle = FAngle;
  const TFloatRect NewBox = Location();
  {
    // Restoring only what was pushed live, under the pause, puts the target back to its state at
    // the press, so the step below runs from that state to the result.
    const HistoryPause Pause(Target->History());
    if (FRefreshRotate) Target->SetAngle(Target->SaveAngle());
    if (FRefreshDrag) Target->SetLocation(Target->SaveLocation());
  }
  Target->SetFastRebuild(false);
  // A release without any change records no step.
  if (NewAngle != Target->Angle() || NewBox != Target->Location()) {
    // Angle and box as one step, whichever of them the drag changed.
    HistoryChange Step(Target->History(), nullptr);
    Target->SetAngle(NewAngle);
    Target->SetLocation(NewBox);
    Step.commit();
  }
  // The remembered state follows the target's state after the commit.
  Target->SetSaveAngle(Target->Angle());
  Target->SetSaveLocation(Target->Location());
}

// ---- painting

void TGR32_TransformLayer::Paint(TBitmap32& Buffer) {
  if (!Visible()) return;
  // Points are rebuilt from the current box, angle and view before drawing.
  Build();
  PaintHandle(Buffer);
}

void TGR32_TransformLayer::PaintHandle(TBitmap32& Buffer) {
  // The view's buffers have no clip rectangle, so Cropped has nothing to open or keep here.
  FStipple->Apply(Buffer);
  const TFloatPoint& TL = FTLCornerHandle->Point();
  const TFloatPoint& TR = FTRCornerHandle->Point();
  const TFloatPoint& BR = FBRCornerHandle->Point();
  const TFloatPoint& BL = FBLCornerHandle->Point();
  if (FGuideDraw) {
    const TFloatPoint* From[] = {&TL, &TR, &TR, &BR, &BR, &BL, &BL, &TL};
    for (int I = 0; I < 8; ++I) line(Buffer, *From[I], FGuidePoint[std::size_t(I)]);
  }
  const TFloatRect& Box = Location();
  const bool FlipX = Box.Left > Box.Right;
  const bool FlipY = Box.Top > Box.Bottom;
  // Sprites are drawn disabled while the target is locked; without a target they stay enabled.
  const bool Enabled = !FLayer || !FLayer->Lock();
  const auto sprite = [&](TGR32_BitmapHandle& Handle) {
    Handle.SetEnabled(Enabled);
    Handle.Draw(Buffer, FAngle, FlipX, FlipY);
  };
  if (FHandles & tlhRotate) {
    // The rotate handle is joined to the top side handle by a line.
    line(Buffer, FTSideHandle->Point(), FRotateHandle->Point());
    sprite(*FRotateHandle);
  }
  const auto side = [&](unsigned A, const TFloatPoint& PA, unsigned B, const TFloatPoint& PB) {
    // An outline edge is drawn only when both its corners are enabled in Handles.
    if ((FHandles & A) && (FHandles & B)) line(Buffer, PA, PB);
  };
  side(tlhTLCorner, TL, tlhTRCorner, TR);
  side(tlhTRCorner, TR, tlhBRCorner, BR);
  side(tlhBRCorner, BR, tlhBLCorner, BL);
  side(tlhBLCorner, BL, tlhTLCorner, TL);
  const std::pair<TGR32_TransformLayerHandle, TGR32_BitmapHandle*> Sprites[] = {
      {tlhTLCorner, FTLCornerHandle.get()}, {tlhTRCorner, FTRCornerHandle.get()},
      {tlhBRCorner, FBRCornerHandle.get()}, {tlhBLCorner, FBLCornerHandle.get()},
      {tlhTopSide, FTSideHandle.get()},     {tlhRightSide, FRSideHandle.get()},
      {tlhBottomSide, FBSideHandle.get()},  {tlhLeftSide, FLSideHandle.get()},
  };
  // Sprites go over the lines, corners before sides.
  for (const auto& [Flag, Handle] : Sprites) {
    if (FHandles & Flag) sprite(*Handle);
  }
}

// ---- settings as tags

void TGR32_TransformLayer::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  const auto add = [Parent](const char* Name, const QString& Value) {
    return Parent->createTag(QLatin1String(Name), Value);
  };
  // The angle itself and DragMode are not written; the primary and secondary modes are.
  add("AngleStep", floatToText(FAngleStep));
  add("AngleNoise", floatToText(FAngleNoise));
  add("Cropped", boolToText(FCropped));
  add("Fliped", boolToText(FFliped));
  // MinSize is a tag with an empty value and X and Y children.
  vyx::SonTag* Min = add("MinSize", QString());
  Min->createTag(QStringLiteral("X"), floatToText(FMinSize.X));
  Min->createTag(QStringLiteral("Y"), floatToText(FMinSize.Y));
  add("PrimaryDragMode", intToText(FPrimaryDragMode));
  add("SecondaryDragMode", intToText(FSecondaryDragMode));
  add("OutOfPage", boolToText(FOutOfPage));
  add("GuideDraw", boolToText(FGuideDraw));
  add("GuideLength", floatToText(FGuideLength));
  add("RotateOffset", floatToText(FRotateOffset));
  add("Handles", intToText(FHandles));
  add("RefreshDrag", boolToText(FRefreshDrag));
  add("RefreshRotate", boolToText(FRefreshRotate));
  // Subclasses add their own tags after these.
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_TransformLayer::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  const LayerChange Change(*this);
  // Tags are read in any order; a missing tag leaves its setting as it was and an unknown name
  // goes to LoadSonTagsUnknown.
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    const QString& Value = Tag->value();
    // Read as a float; AngleStep and AngleNoise then pass the setters' finite and angle rules.
    const auto real = [&Value] { return float(textToFloat(Value)); };
    if (Name == QLatin1String("AngleStep")) {
      SetAngleStep(real());
    } else if (Name == QLatin1String("AngleNoise")) {
      SetAngleNoise(real());
    } else if (Name == QLatin1String("Cropped")) {
      SetCropped(textToBool(Value));
    } else if (Name == QLatin1String("Fliped")) {
      SetFliped(textToBool(Value));
    } else if (Name == QLatin1String("MinSize")) {
      // A missing axis reads as 0, which turns that limit off.
      TFloatPoint Min{0, 0};
      for (vyx::SonTag* Axis = Tag->firstTag(); Axis; Axis = Axis->next()) {
        if (Axis->name() == QLatin1String("X")) Min.X = float(textToFloat(Axis->value()));
        if (Axis->name() == QLatin1String("Y")) Min.Y = float(textToFloat(Axis->value()));
      }
      SetMinSize(Min);
    } else if (Name == QLatin1String("PrimaryDragMode") || Name == QLatin1String("SecondaryDragMode")) {
      // An ordinal outside the enumeration is ignored rather than stored as an invalid mode.
      const qint64 Mode = textToInt(Value);
      if (!validDragMode(Mode)) continue;
      if (Name == QLatin1String("PrimaryDragMode")) {
        // Through the pair setter, a loaded mode also replaces DragMode when DragMode held the old
        // value.
        SetPrimaryDragMode(TGR32_TransformLayerDragMode(Mode));
      } else {
        SetSecondaryDragMode(TGR32_TransformLayerDragMode(Mode));
      }
    } else if (Name == QLatin1String("OutOfPage")) {
      SetOutOfPage(textToBool(Value));
    } else if (Name == QLatin1String("GuideDraw")) {
      SetGuideDraw(textToBool(Value));
    } else if (Name == QLatin1String("GuideLength")) {
      SetGuideLength(real());
    } else if (Name == QLatin1String("RotateOffset")) {
      SetRotateOffset(real());
    } else if (Name == QLatin1String("Handles")) {
      // Bits outside kAllTransformLayerHandles are dropped.
      SetHandles(TGR32_TransformLayerHandles(textToInt(Value) & kAllTransformLayerHandles));
    } else if (Name == QLatin1String("RefreshDrag")) {
      SetRefreshDrag(textToBool(Value));
    } else if (Name == QLatin1String("RefreshRotate")) {
      SetRefreshRotate(textToBool(Value));
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
}
