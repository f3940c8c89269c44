/*
 * Keeps a list of layers that it refers to and acts on them together. It outlines each member with
 * four shared corner sprites and moves all members when a press inside any of them is dragged. It
 * also centres, aligns or equalises the members. MouseDown remembers every member's location,
 * MouseMove sums the page-pixel deltas (and, with RefreshDrag on, moves the members live with
 * history paused), and MouseUp's EndMove writes each final location in one history step.
 * TakeCorners loads one member's corners into the shared sprites before each hit test or paint of
 * that member.
 */
#include "editing/transform_group_layer.h"

#include <algorithm>
#include <cmath>

#include "editing/overlay_support.h"
#include "editing/transform_geometry.h"
#include "history/history.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/project.h"
#include "raster/lines.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// Shown by MouseMove in place of any movement while at least one member is locked.
const QString kSomeLockedHint = QStringLiteral("Некоторые слои заблокированы");

// Translates all four edges, so a flipped box (Left > Right or Top > Bottom) stays flipped.
TFloatRect shifted(const TFloatRect& R, float Dx, float Dy) {
  return {R.Left + Dx, R.Top + Dy, R.Right + Dx, R.Bottom + Dy};
}

// The box with one dimension set to Size about its own centre.
TFloatRect resizedAboutCentre(const TFloatRect& R, bool Horizontal, float Size) {
  TFloatRect Result = R;
  if (Horizontal) {
    // The other dimension is copied unchanged; e.g. Left 10, Right 30 and Size 40 give centre 20
    // and edges 0 and 40.
    const float C = R.Left + (R.Right - R.Left) / 2;
    Result.Left = C - Size / 2;
    Result.Right = C + Size / 2;
  } else {
    const float C = R.Top + (R.Bottom - R.Top) / 2;
    Result.Top = C - Size / 2;
    Result.Bottom = C + Size / 2;
  }
  return Result;
}

}  // namespace

TGR32_TransformGroupLayer::TGR32_TransformGroupLayer(TLayerCollection* Owner, TGR32_CoreProject* Project)
    : TPositionedLayer(Owner),
      FProject(Project),
      FStipple(std::make_unique<TGR32_BitmapStripple>()),
      FMoveHandle(std::make_unique<TGR32_BitmapHandle>()),
      FTLCornerHandle(std::make_unique<TGR32_BitmapHandle>()),
      FTRCornerHandle(std::make_unique<TGR32_BitmapHandle>()),
      FBRCornerHandle(std::make_unique<TGR32_BitmapHandle>()),
      FBLCornerHandle(std::make_unique<TGR32_BitmapHandle>()) {
  // Hidden until AddLayer gives it a member.
  SetScaled(true);
  SetVisible(false);
}

TGR32_TransformGroupLayer::~TGR32_TransformGroupLayer() = default;

// ---- settings

void TGR32_TransformGroupLayer::SetCropped(bool Value) { storeSetting(*this, FCropped, Value); }
void TGR32_TransformGroupLayer::SetDragMode(TGR32_TransformGroupLayerDragMode Value) {
  storeSetting(*this, FDragMode, Value);
}
void TGR32_TransformGroupLayer::SetHandles(TGR32_TransformGroupLayerHandles Value) {
  storeSetting(*this, FHandles, Value);
}
void TGR32_TransformGroupLayer::SetRefreshDrag(bool Value) { storeSetting(*this, FRefreshDrag, Value); }

// One place up or down in the collection's order through SetIndex.
void TGR32_TransformGroupLayer::Up() { SetIndex(Index() + 1); }
void TGR32_TransformGroupLayer::Down() { SetIndex(Index() - 1); }

// ---- membership

void TGR32_TransformGroupLayer::AddLayer(TGR32_CoreLayer* Layer) {
  const LayerChange Change(*this);
  // Any change of membership ends a group move without EndMove, so nothing of that move is
  // recorded.
  FIsDrag = false;
  BringToFront();
  if (Layer) {
    // Fast rebuild is switched off even for a layer that is already a member.
    Layer->SetFastRebuild(false);
    if (!FindLayer(Layer)) {
      FLayers.push_back(Layer);
      // Only a new member gets its current location and angle remembered; a duplicate leaves the
      // list and the remembered state as they are.
      Layer->SetSaveLocation(Layer->Location());
      Layer->SetSaveAngle(Layer->Angle());
    }
  }
  // Shown exactly while the list is non-empty; a null Layer still ends the move and refreshes
  // visibility.
  SetVisible(!FLayers.empty());
}

void TGR32_TransformGroupLayer::RemoveLayer(TGR32_CoreLayer* Layer) {
  const LayerChange Change(*this);
  FIsDrag = false;
  BringToFront();
  if (Layer) {
    Layer->SetFastRebuild(false);
    if (auto It = std::find(FLayers.begin(), FLayers.end(), Layer); It != FLayers.end()) FLayers.erase(It);
  }
  SetVisible(!FLayers.empty());
}

void TGR32_TransformGroupLayer::ClearLayers() {
  const LayerChange Change(*this);
  FIsDrag = false;
  BringToFront();
  // Each member leaves fast rebuild before the list forgets it.
  for (TGR32_CoreLayer* Member : FLayers) Member->SetFastRebuild(false);
  FLayers.clear();
  SetVisible(false);
}

bool TGR32_TransformGroupLayer::FindLayer(const TGR32_CoreLayer* Layer) const {
  return std::find(FLayers.begin(), FLayers.end(), Layer) != FLayers.end();
}

bool TGR32_TransformGroupLayer::AnyLocked() const {
  return std::any_of(FLayers.begin(), FLayers.end(), [](const TGR32_CoreLayer* Member) { return Member->Lock(); });
}

// ---- hit test

void TGR32_TransformGroupLayer::TakeCorners(const TGR32_CoreLayer& Member) {
  FTLCornerHandle->SetPoint(Member.TLCornerHandle().Point());
  FTRCornerHandle->SetPoint(Member.TRCornerHandle().Point());
  FBRCornerHandle->SetPoint(Member.BRCornerHandle().Point());
  FBLCornerHandle->SetPoint(Member.BLCornerHandle().Point());
}

TGR32_TransformGroupLayerDragState TGR32_TransformGroupLayer::GetDragState(int X, int Y) {
  const TFloatPoint P{float(X), float(Y)};
  const struct {
    TGR32_TransformGroupLayerHandle Flag;
    const TGR32_BitmapHandle* Handle;
    TGR32_TransformGroupLayerDragState State;
  } Corners[] = {
      {tglhTLCorner, FTLCornerHandle.get(), tgldsSizeTL},
      {tglhTRCorner, FTRCornerHandle.get(), tgldsSizeTR},
      {tglhBRCorner, FBRCornerHandle.get(), tgldsSizeBR},
      {tglhBLCorner, FBLCornerHandle.get(), tgldsSizeBL},
  };
  // Members are tested in list order and the first one hit returns. Within one member, the inside
  // of its outline gives a move and an enabled corner under the point replaces it; overlapping
  // corners go to the later entry in Corners.
  for (const TGR32_CoreLayer* Member : FLayers) {
    // The shared corner sprites now hold this member's corners, and keep the last tested member's
    // corners after the loop.
    TakeCorners(*Member);
    TGR32_TransformGroupLayerDragState Result = tgldsNone;
    TCursor Cursor = 0;
    if (insideQuad(FTLCornerHandle->Point(), FTRCornerHandle->Point(), FBRCornerHandle->Point(),
                   FBLCornerHandle->Point(), P)) {
      Result = tgldsMove;
      Cursor = FMoveHandle->Cursor();
    }
    for (const auto& Corner : Corners) {
      if ((FHandles & Corner.Flag) && Corner.Handle->InHandle(X, Y)) {
        Result = Corner.State;
        Cursor = Corner.Handle->Cursor();
      }
    }
    if (Result != tgldsNone) {
      SetCursor(Cursor);
      return Result;
    }
  }
  SetCursor(0);
  return tgldsNone;
}

// A hidden group is never hit; the test also sets the cursor through GetDragState.
bool TGR32_TransformGroupLayer::DoHitTest(int X, int Y) { return Visible() && GetDragState(X, Y) != tgldsNone; }

// ---- mouse

void TGR32_TransformGroupLayer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A hidden group ignores the press without opening a LayerChange.
  if (!Visible()) return;
  const LayerChange Change(*this);
  if (Button != mbLeft) return;
  // A corner press stores its state and remembers the locations, but only a press inside a member
  // sets FIsDrag, and MouseMove does nothing without it.
  FDragState = GetDragState(X, Y);
  if (FDragState == tgldsNone) return;
  // Every member's location at the press is the base that EndMove restores or shifts from.
  for (TGR32_CoreLayer* Member : FLayers) Member->SetSaveLocation(Member->Location());
  FIsDrag = FDragState == tgldsMove;
  if (!FIsDrag) return;
  FMouseShift = {float(X), float(Y)};
  FMoveTotal = {0, 0};
  for (TGR32_CoreLayer* Member : FLayers) Member->SetFastRebuild(true);
}

void TGR32_TransformGroupLayer::MouseMove(TShiftState Shift, int X, int Y) {
  if (!Visible()) return;
  // A locked member blocks the whole group: the hint is shown and no delta is taken, even outside
  // a move.
  if (AnyLocked()) {
    setViewHint(FProject, kSomeLockedHint);
    return;
  }
  if (!FIsDrag) return;
  const LayerChange Change(*this);
  const TFloatPoint Scale = layerViewScale(*this);
  // View pixels become page pixels by dividing by the view scale: at scale 2 a mouse step of 10
  // pixels gives 5.
  const float Dx = (float(X) - FMouseShift.X) / Scale.X;
  const float Dy = (float(Y) - FMouseShift.Y) / Scale.Y;
  if (FDragState == tgldsMove) {
    // Summed even when members are not moved live, so EndMove can apply the whole move at once.
    FMoveTotal = {FMoveTotal.X + Dx, FMoveTotal.Y + Dy};
    if (FRefreshDrag) {
      for (TGR32_CoreLayer* Member : FLayers) {
        // Live moves happen with history paused, so they leave no undo entries of their own.
        const HistoryPause Pause(Member->History());
        Member->SetLocation(shifted(Member->Location(), Dx, Dy));
      }
    }
  }
  FMouseShift = {float(X), float(Y)};
}

void TGR32_TransformGroupLayer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Visible()) return;
  const LayerChange Change(*this);
  if (Button == mbLeft) EndMove();
  FIsDrag = false;
  FDragState = tgldsNone;
}

void TGR32_TransformGroupLayer::EndMove() {
  // Only a move started by a press on the group has anything to record; otherwise the remembered
  // locations may be older than the members' current ones.
  if (!FIsDrag || FLayers.empty()) {
    for (TGR32_CoreLayer* Member : FLayers) Member->SetFastRebuild(false);
    return;
  }
  // FLayers is non-empty here; the step is opened on the first member's history and takes every
  // member's change below.
  HistoryChange Step(FLayers.front()->History(), nullptr);
  for (TGR32_CoreLayer* Member : FLayers) {
    // Without live updates the members never moved: the whole delta applies now.
    const TFloatRect R = FRefreshDrag ? Member->Location()
                                      : shifted(Member->SaveLocation(), FMoveTotal.X, FMoveTotal.Y);
    {
      const HistoryPause Pause(Member->History());
      // Putting a live-moved member back to its remembered box under the pause makes the
      // SetLocation outside the pause go from that box to R inside the step.
      if (FRefreshDrag) Member->SetLocation(Member->SaveLocation());
      Member->SetFastRebuild(false);
    }
    // Without live updates, e.g. saved box (10, 10, 50, 50) and total (5, −3) give R = (15, 7, 55,
    // 47).
    Member->SetLocation(R);
    Member->SetSaveLocation(R);
  }
  Step.commit();
}

// ---- group commands

TFloatRect TGR32_TransformGroupLayer::GroupBox() const {
  // Union of the members' BoundSize boxes; front() needs a non-empty list, which Centered and
  // Aligned check first.
  TFloatRect Box = FLayers.front()->BoundSize();
  for (const TGR32_CoreLayer* Member : FLayers) {
    const TFloatRect& B = Member->BoundSize();
    Box = {std::min(Box.Left, B.Left), std::min(Box.Top, B.Top), std::max(Box.Right, B.Right),
           std::max(Box.Bottom, B.Bottom)};
  }
  return Box;
}

template <class F>
void TGR32_TransformGroupLayer::ChangeMembers(F Move) {
  const LayerChange Change(*this);
  // FLayers must not be empty; every member's new location goes into one step opened on the first
  // member's history.
  HistoryChange Step(FLayers.front()->History(), nullptr);
  for (TGR32_CoreLayer* Member : FLayers) Member->SetLocation(Move(*Member));
  Step.commit();
  if (FProject) FProject->RefreshEvent().Rebuild();
}

void TGR32_TransformGroupLayer::Centered(TGR32_TransformGroupLayerCenteredMode Mode) {
  const TGR32_CorePage* Page = FProject ? FProject->ActivePage() : nullptr;
  if (FLayers.empty() || !Page) return;
  const TFloatRect Box = GroupBox();
  // Shift is page centre minus group centre; Vertical keeps X and Horizontal keeps Y. E.g. page
  // width 800 and group 100..300: centre 200, so Dx = 200.
  const float Dx = Mode == tglcmVertical ? 0 : float(Page->Width()) / 2 - (Box.Left + (Box.Right - Box.Left) / 2);
  const float Dy = Mode == tglcmHorizontal ? 0 : float(Page->Height()) / 2 - (Box.Top + (Box.Bottom - Box.Top) / 2);
  ChangeMembers([Dx, Dy](const TGR32_CoreLayer& Member) { return shifted(Member.Location(), Dx, Dy); });
}

void TGR32_TransformGroupLayer::Aligned(TGR32_TransformGroupLayerAlignedMode Mode) {
  if (FLayers.empty()) return;
  const TFloatRect Box = GroupBox();
  // Sizes come from Location taken absolute; a non-empty list always replaces the start values.
  float MinW = INFINITY, MaxW = 0, MinH = INFINITY, MaxH = 0;
  for (const TGR32_CoreLayer* Member : FLayers) {
    const float W = std::fabs(Member->Location().Width());
    const float H = std::fabs(Member->Location().Height());
    MinW = std::min(MinW, W);
    MaxW = std::max(MaxW, W);
    MinH = std::min(MinH, H);
    MaxH = std::max(MaxH, H);
  }
  ChangeMembers([&](const TGR32_CoreLayer& Member) {
    const TFloatRect& L = Member.Location();
    const TFloatRect& B = Member.BoundSize();
    switch (Mode) {
      // Edge modes move each member so its BoundSize edge meets the same edge of the group's
      // bounds; e.g. group Left 20 and member bound Left 50 shift it by −30.
      case tglamLeft: return shifted(L, Box.Left - B.Left, 0);
      case tglamTop: return shifted(L, 0, Box.Top - B.Top);
      case tglamRight: return shifted(L, Box.Right - B.Right, 0);
      case tglamBottom: return shifted(L, 0, Box.Bottom - B.Bottom);
      // Size modes give each member the smallest or largest width or height among all members,
      // about its own centre.
      case tglamMinWidth: return resizedAboutCentre(L, true, MinW);
      case tglamMaxWidth: return resizedAboutCentre(L, true, MaxW);
      case tglamMinHeight: return resizedAboutCentre(L, false, MinH);
      case tglamMaxHeight: return resizedAboutCentre(L, false, MaxH);
    }
    // Reached only for a mode outside the listed cases; the member keeps its location.
    return L;
  });
}

// ---- painting

void TGR32_TransformGroupLayer::Paint(TBitmap32& Buffer) {
  if (Visible()) PaintHandle(Buffer);
}

void TGR32_TransformGroupLayer::PaintHandle(TBitmap32& Buffer) {
  // The view's buffers have no clip rectangle, so Cropped has nothing to open or keep here.
  FStipple->Apply(Buffer);
  // Each corner is joined to the next, and the last back to the first.
  const std::pair<TGR32_TransformGroupLayerHandle, TGR32_BitmapHandle*> Corners[] = {
      {tglhTLCorner, FTLCornerHandle.get()},
      {tglhTRCorner, FTRCornerHandle.get()},
      {tglhBRCorner, FBRCornerHandle.get()},
      {tglhBLCorner, FBLCornerHandle.get()},
  };
  for (const TGR32_CoreLayer* Member : FLayers) {
    const TFloatRect& L = Member->Location();
    // Sprites are flipped for a member whose Location is stored reversed on either axis.
    const bool FlipX = L.Left > L.Right;
    const bool FlipY = L.Top > L.Bottom;
    TakeCorners(*Member);
    for (int I = 0; I < 4; ++I) {
      const auto& [FlagA, A] = Corners[I];
      const auto& [FlagB, B] = Corners[(I + 1) % 4];
      // An outline edge is drawn only when both its corners are enabled in Handles.
      if ((FHandles & FlagA) && (FHandles & FlagB)) LineFSP(Buffer, A->Point().X, A->Point().Y, B->Point().X, B->Point().Y);
    }
    for (const auto& [Flag, Handle] : Corners) {
      if (!(FHandles & Flag)) continue;
      // A locked member's sprites are drawn disabled.
      Handle->SetEnabled(!Member->Lock());
      Handle->Draw(Buffer, Member->Angle(), FlipX, FlipY);
    }
  }
}

// ---- settings as tags

void TGR32_TransformGroupLayer::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  // Only Cropped, Handles and RefreshDrag are written; DragMode is not kept.
  Parent->createTag(QStringLiteral("Cropped"), boolToText(FCropped));
  Parent->createTag(QStringLiteral("Handles"), intToText(FHandles));
  Parent->createTag(QStringLiteral("RefreshDrag"), boolToText(FRefreshDrag));
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_TransformGroupLayer::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  const LayerChange Change(*this);
  // Tags are read in any order; a missing tag leaves its setting unchanged and an unknown name
  // goes to LoadSonTagsUnknown.
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    if (Name == QLatin1String("Cropped")) {
      SetCropped(textToInt(Tag->value()) != 0);
    } else if (Name == QLatin1String("Handles")) {
      // Bits outside kAllTransformGroupLayerHandles are dropped before storing.
      SetHandles(TGR32_TransformGroupLayerHandles(textToInt(Tag->value()) & kAllTransformGroupLayerHandles));
    } else if (Name == QLatin1String("RefreshDrag")) {
      SetRefreshDrag(textToInt(Tag->value()) != 0);
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
}
