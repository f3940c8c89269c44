/*
 * Implements the base page layer: construction wires its bitmap, shadow and filters so that their
 * rebuilds re-render the page; setters check the lock, record an undo note, apply the value, then
 * call RebuildPage and Rebuild; OnHistory and ApplyNote replay those notes with the lock bypassed.
 * Rebuild only raises FRebuildCount, and the next Paint consumes it before drawing the bitmap into
 * the view bounds. Placement keeps a minimum size and mirroring, ordering skips deleted layers,
 * and hit tests use the view-space corner handles that DoRebuildBounds computes. Tags store the
 * location as fractions of the page size.
 */
#include "model/layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/fit.h"
#include "imaging/geometry.h"
#include "model/layer_collection.h"
#include "model/layer_overlays.h"
#include "model/page.h"
#include "model/project.h"
#include "model/registry.h"
#include "raster/lines.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// Tag names read back by LoadSonTags; a tag whose name matches none of these goes to
// LoadSonTagsUnknown instead.
const QString kVisible = QStringLiteral("Visible");
const QString kCaption = QStringLiteral("Caption");
const QString kAngle = QStringLiteral("Angle");
const QString kLocation = QStringLiteral("Location");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kRight = QStringLiteral("Right");
const QString kBottom = QStringLiteral("Bottom");
const QString kBitmap = QStringLiteral("Bitmap");
const QString kMasterAlpha = QStringLiteral("MasterAlpha");
const QString kShadow = QStringLiteral("Shadow");
const QString kFilters = QStringLiteral("Filters");

// Page side assumed by PageSize when there is no page or its size is not positive, so placement
// and the saved fractions never divide by zero.
constexpr int kNoPageSize = 500;

TFloatPoint toFloatPoint(const QPointF& P) { return {float(P.x()), float(P.y())}; }

// Compares bit patterns, not float values: 0 and -0 count as different, while a NaN side equals
// itself, so setting the same NaN rectangle twice is a no-op.
bool sameBytes(const TFloatRect& A, const TFloatRect& B) { return std::memcmp(&A, &B, sizeof(TFloatRect)) == 0; }

// Inside the quadrilateral of the two triangles TL–TR–BR and TL–BR–BL. Points on the outline are
// outside; points on the diagonal the triangles share are inside (else a click on the centre of a
// square layer would miss it).
bool insideQuad(const TFloatPoint& TL, const TFloatPoint& TR, const TFloatPoint& BR, const TFloatPoint& BL,
                const TFloatPoint& P) {
  if (PointInTriangle(TL, TR, BR, P) || PointInTriangle(TL, BR, BL, P)) return true;
  // A point on the shared diagonal has side 0 against TL–BR, and TR and BL must lie strictly on
  // opposite sides of it (negative product). The projection then keeps it between the two ends.
  // Example: square 0…10, P=(5,5) gives Along=100 and length²=200, so it is inside; P=TL gives
  // Along=0, which is outside.
  if (PointSide(TL, BR, P) != 0 || PointSide(TL, BR, TR) * PointSide(TL, BR, BL) >= 0) return false;
  const double Dx = double(BR.X) - TL.X;
  const double Dy = double(BR.Y) - TL.Y;
  const double Along = (double(P.X) - TL.X) * Dx + (double(P.Y) - TL.Y) * Dy;
  return Along > 0 && Along < Dx * Dx + Dy * Dy;
}

}  // namespace

// Sums in double so two large float coordinates do not lose precision before halving.
QPointF rectCentre(const TFloatRect& R) { return {(double(R.Left) + R.Right) / 2, (double(R.Top) + R.Bottom) / 2}; }

// A mirrored axis gets a negative half-size, so Left > Right survives. Example: centre (50,50),
// W=20, MirrorX gives Left 60 and Right 40.
TFloatRect centredBox(const QPointF& Centre, double W, double H, bool MirrorX, bool MirrorY) {
  const double Hw = MirrorX ? -W / 2 : W / 2;
  const double Hh = MirrorY ? -H / 2 : H / 2;
  return {float(Centre.x() - Hw), float(Centre.y() - Hh), float(Centre.x() + Hw), float(Centre.y() + Hh)};
}

// Leaves [0, 360] as it is; other values map into it. Examples: -90 gives 270, -360 gives 0 (360
// is folded to 0 on this branch), 370 gives 10, and 720 gives 360.
float normalizeLayerAngle(float Value) {
  // fmod instead of repeated subtraction: huge angles would never leave the loop.
  if (Value < 0) {
    const float Rest = 360.0f + std::fmod(Value, 360.0f);
    return Rest >= 360.0f ? 0.0f : Rest;
  }
  if (Value > 360.0f) {
    const float Rest = std::fmod(Value, 360.0f);
    return Rest == 0.0f ? 360.0f : Rest;
  }
  return Value;
}

// Null without a project; callers then fall back to kDefaultLayerMinSize or skip group handling.
TGR32_LayerOverlays* layerOverlays(TGR32_CoreProject* Project) {
  return Project ? Project->Overlays().LayerSeam() : nullptr;
}

TGR32_CoreLayer::TGR32_CoreLayer(TLayerCollection* Owner) : TGR32_PageContent(Owner), THistoryRecorder(this, nullptr) {
  // The Changing/Changed pair brackets the whole setup, so observers see one change once every
  // part exists.
  Changing();
  SetScaled(true);
  SetHistoryName(TGR32_History::GenName());
  // The project and history come only from a page; a layer without a page has no project, so
  // SetLocation skips EnforceMinSize.
  if (TGR32_CorePage* P = Page()) {
    FProject = P->Project();
    SetHistory(P->History());
  }
  FCaption = nextLayerCaption();
  FStipple = std::make_unique<TGR32_BitmapStripple>();
  FTLCornerHandle = std::make_unique<TGR32_BitmapHandle>();
  FTRCornerHandle = std::make_unique<TGR32_BitmapHandle>();
  FBRCornerHandle = std::make_unique<TGR32_BitmapHandle>();
  FBLCornerHandle = std::make_unique<TGR32_BitmapHandle>();
  FBitmap = std::make_unique<TGR32_Bitmap>(History());
  // Source over, so that a layer painted into a transparent target keeps its own alpha.
  FBitmap->SetDrawMode(dmBlend);
  FBitmap->SetCombineMode(cmMerge);
  // A rebuild of the bitmap or shadow re-renders the page and marks this layer for rebuild on the
  // next Paint.
  FBitmap->SetOnRebuild([this](TObject*) { OnPartRebuild(); });
  FShadow = std::make_unique<TGR32_SoftShadow>(History());
  FShadow->SetOnRebuild([this](TObject*) { OnPartRebuild(); });
  FFilters = std::make_unique<TGR32_FilterCollection>(this);
  if (FProject) {
    FAlphaHit = FProject->LayerAlphaHit();
    FAlphaHitSize = FProject->LayerAlphaHitSize();
  }
  // Undo of this note marks the layer deleted and redo revives it (see OnHistory); the zero values
  // only serve as the marker.
  Record(QStringLiteral("Create"), 0, 0);
  RebuildPage();
  Changed();
}

TGR32_CoreLayer::~TGR32_CoreLayer() {
  // Releases the parts in reverse order of creation, before the base classes are destroyed.
  FFilters.reset();
  FShadow.reset();
  FBitmap.reset();
}

THistoryNoteEvent TGR32_CoreLayer::HistoryHandler() {
  // Routes replays of the notes this layer records to OnHistory.
  return THistoryNoteEvent::Bind(this, &TGR32_CoreLayer::OnHistory);
}

void TGR32_CoreLayer::RebuildPage(bool NotifyChanged) {
  TGR32_CorePage* P = Page();
  // No page rebuild while FFastRebuild is set. NotifyChanged tells the page which layer changed
  // before it rebuilds.
  if (FFastRebuild || !P) return;
  if (NotifyChanged) P->OnLayerChanged(this);
  P->Rebuild();
}

void TGR32_CoreLayer::OnPartRebuild() {
  RebuildPage();
  Rebuild();
}

void TGR32_CoreLayer::RenderedProgress() const {
  // Calls the project's progress callback only when one is set.
  if (FProject && FProject->RenderedProgress()) FProject->RenderedProgress()(FProject);
}

bool TGR32_CoreLayer::InPaintToMode() const {
  const TGR32_CorePage* P = Page();
  return P && P->PaintToMode();
}

QPoint TGR32_CoreLayer::PageSize() const {
  const TGR32_CorePage* P = Page();
  if (!P || P->Width() <= 0 || P->Height() <= 0) return {kNoPageSize, kNoPageSize};
  return {P->Width(), P->Height()};
}

TFloatRect TGR32_CoreLayer::ToView(const TFloatRect& R) const {
  if (!LayerCollection()) return R;
  const TFloatPoint A = LayerCollection()->LocalToViewport({R.Left, R.Top});
  const TFloatPoint B = LayerCollection()->LocalToViewport({R.Right, R.Bottom});
  return {A.X, A.Y, B.X, B.Y};
}

// ---- life cycle

void TGR32_CoreLayer::MarkDeleted(bool Value) {
  // The base SetLayerOptions is called directly so that hiding is not recorded as a separate
  // LayerOptions note. Reviving always sets LOB_VISIBLE, whatever the layer's visibility was
  // before deletion.
  SetDeletedFlag(Value);
  const unsigned Options = LayerOptions();
  TCustomLayer::SetLayerOptions(Value ? Options & ~LOB_VISIBLE : Options | LOB_VISIBLE);
  if (!Value) return;
  TGR32_CorePage* P = Page();
  // A deleted layer must stop being the page's active layer and a group member.
  if (P && P->ActiveLayer() == this) P->SetActiveLayer(nullptr);
  LeaveGroup();
}

void TGR32_CoreLayer::LeaveGroup() {
  TGR32_LayerOverlays* Overlays = layerOverlays(FProject);
  if (!Overlays || !Overlays->GroupContains(this)) return;
  Overlays->GroupRemove(this);
  // A group of one is no group: its last layer becomes the selected layer.
  if (Overlays->GroupCount() != 1) return;
  TGR32_PageContent* Last = Overlays->GroupLayer(0);
  if (TGR32_CorePage* P = Page()) P->SetActiveLayer(Last);
  FProject->Overlays().ClearGroup();
}

void TGR32_CoreLayer::Delete() {
  Changing();
  // Groups the Delete note and its effects into one undo step; the note is recorded before the
  // layer is hidden.
  HistoryChange Change(History(), this, HistoryHandler());
  Record(QStringLiteral("Delete"), 0, 0);
  MarkDeleted(true);
  if (FProject) FProject->RefreshEvent().Rebuild();
  RebuildPage();
  Change.commit();
  Changed();
}

void TGR32_CoreLayer::Assign(const TGR32_PageContent& Source) {
  const auto* Other = dynamic_cast<const TGR32_CoreLayer*>(&Source);
  // Sources that are not core layers are ignored without a change.
  if (!Other) return;
  // Every setter below records into this one change, so a single undo reverts the whole copy.
  HistoryChange Change(History(), this, HistoryHandler());
  SetLayerOptions(Other->LayerOptions());
  SetIndex(Other->Index());
  SetCaption(Other->FCaption);
  SetAngle(Other->FAngle);
  SetLocation(Other->Location());
  SetMasterAlpha(Other->MasterAlpha());
  FShadow->Assign(*Other->FShadow);
  FFilters->Assign(*Other->FFilters);
  // Last: a locked source would otherwise refuse its own angle and location to the copy.
  SetLock(Other->FLock);
  Change.commit();
}

void TGR32_CoreLayer::Rebuild() {
  // Counts pending rebuilds instead of rendering now; Paint resets the count and renders once
  // however many calls came before.
  Changing();
  ++FRebuildCount;
  Changed();
}

void TGR32_CoreLayer::DoRebuild() {
  // Hidden layers keep stale bounds until they are visible and painted again.
  if (Visible()) DoRebuildBounds();
}

void TGR32_CoreLayer::DoRebuildBounds() {
  const TFloatRect& L = Location();
  const double W = L.Width();
  const double H = L.Height();
  TAffineTransformation T;
  // Rotates about the layer's centre: move the centre to the origin, rotate, then move it back
  // onto the page. Example: a 100×50 box at (0,0) turned 90° has bounds (25,-25)–(75,75).
  T.Translate(-W / 2, -H / 2);
  T.Rotate(0, 0, FAngle);
  T.Translate(L.Left + W / 2, L.Top + H / 2);
  const QRectF Bounds = T.GetTransformedBounds(QRectF(0, 0, W, H));
  // FBoundSize stays in page coordinates; Paint and AlphaHitAt convert it with ToView.
  FBoundSize = {float(Bounds.left()), float(Bounds.top()), float(Bounds.right()), float(Bounds.bottom())};
  float Sx = 1, Sy = 1, Dx = 0, Dy = 0;
  if (LayerCollection()) {
    LayerCollection()->GetViewportScale(Sx, Sy);
    LayerCollection()->GetViewportShift(Dx, Dy);
  }
  // The handles alone get the viewport scale and shift, so DoHitTest compares them with view
  // coordinates.
  T.Scale(Sx, Sy);
  T.Translate(Dx, Dy);
  FTLCornerHandle->SetPoint(toFloatPoint(T.Transform(0, 0)));
  FTRCornerHandle->SetPoint(toFloatPoint(T.Transform(W, 0)));
  FBRCornerHandle->SetPoint(toFloatPoint(T.Transform(W, H)));
  FBLCornerHandle->SetPoint(toFloatPoint(T.Transform(0, H)));
}

// ---- placement

void TGR32_CoreLayer::LocationFull() {
  // Covers the whole page, or 500×500 without a usable page size.
  const QPoint Size = PageSize();
  SetLocation({0, 0, float(Size.x()), float(Size.y())});
}

void TGR32_CoreLayer::LocationDefault() {
  const QPoint Size = PageSize();
  // Starts the cascade at the page centre.
  int X = Size.x() / 2;
  int Y = Size.y() / 2;
  LocationDefault(X, Y);
}

void TGR32_CoreLayer::LocationDefault(int& X, int& Y) {
  const QPoint Size = PageSize();
  // Quarter sizes give a box half the page wide and high. Example: page 1000×800, centre (500,400)
  // gives (250,200,750,600); X and Y then move to (550,440) for the next layer.
  const int W = Size.x() / 4;
  const int H = Size.y() / 4;
  SetLocation({float(X - W), float(Y - H), float(X + W), float(Y + H)});
  X += Size.x() / 20;
  Y += Size.y() / 20;
}

void TGR32_CoreLayer::Centered(TGR32_CoreLayerCenteredMode Mode) {
  const TGR32_CorePage* P = Page();
  if (!P) return;
  // Uses the raw page size, not PageSize, so a zero-sized page centres on 0.
  const float Cx = float(P->Width()) / 2;
  const float Cy = float(P->Height()) / 2;
  TFloatRect R = Location();
  const float Hw = R.Width() / 2;
  const float Hh = R.Height() / 2;
  // clcmVertical centres only vertically, clcmHorizontal only horizontally, and any other mode
  // does both; the size stays the same.
  if (Mode != clcmVertical) {
    R.Left = Cx - Hw;
    R.Right = Cx + Hw;
  }
  if (Mode != clcmHorizontal) {
    R.Top = Cy - Hh;
    R.Bottom = Cy + Hh;
  }
  SetLocation(R);
}

TFloatRect TGR32_CoreLayer::EnforceMinSize(const TFloatRect& Value) const {
  const TGR32_LayerOverlays* Overlays = layerOverlays(FProject);
  const TFloatPoint Min = Overlays ? Overlays->MinSize() : kDefaultLayerMinSize;
  // Sizes compare by magnitude: a mirrored layer is not a small one.
  const int W = std::abs(int(std::lrint(Value.Width())));
  const int H = std::abs(int(std::lrint(Value.Height())));
  if (float(W) >= Min.X && float(H) >= Min.Y) return Value;
  int NewW = 0;
  int NewH = 0;
  // The replacement size comes from FitSize with the minimum and the current magnitudes, then is
  // centred on the old centre with its mirroring kept.
  FitSize(int(std::lrint(Min.X)), int(std::lrint(Min.Y)), W, H, NewW, NewH, 1);
  return centredBox(rectCentre(Value), NewW, NewH, Value.Left > Value.Right, Value.Top > Value.Bottom);
}

void TGR32_CoreLayer::FollowPageSize(const TFloatRect& Value) {
  // Lets a page resize move a locked layer; the bypass covers this one call only.
  FLockBypass = true;
  SetLocation(Value);
  FLockBypass = false;
}

void TGR32_CoreLayer::SetLocation(const TFloatRect& Value) {
  // A locked layer ignores moves unless FollowPageSize or a history replay sets the bypass.
  if (FLock && !FLockBypass) return;
  const TFloatRect& Old = Location();
  // The minimum size is enforced only with a project and outside fast rebuilds.
  const TFloatRect New = FProject && !FFastRebuild ? EnforceMinSize(Value) : Value;
  if (sameBytes(New, Old)) return;
  const long OldW = std::lrint(Old.Width());
  const long OldH = std::lrint(Old.Height());
  const long NewW = std::lrint(New.Width());
  const long NewH = std::lrint(New.Height());
  if (History() && History()->BeginChange(this, HistoryHandler())) {
    TGR32_HistoryNote* Note = History()->ChangingNote();
    const QString Key = HistoryName() + QStringLiteral(".Location");
    // The bare Location key marks the note; ApplyNote looks for it first, then reads the four side
    // keys.
    Note->SetValue(Key, 0, 0);
    Note->SetValue(Key + QStringLiteral(".Left"), New.Left, Old.Left);
    Note->SetValue(Key + QStringLiteral(".Top"), New.Top, Old.Top);
    Note->SetValue(Key + QStringLiteral(".Right"), New.Right, Old.Right);
    Note->SetValue(Key + QStringLiteral(".Bottom"), New.Bottom, Old.Bottom);
    History()->EndChange(true);
  }
  TPositionedLayer::SetLocation(New);
  DoRebuildBounds();
  // A move only re-places the rendered bitmap; a real size change renders it anew.
  if (std::abs(OldW - NewW) > 1 || std::abs(OldH - NewH) > 1) Rebuild();
  RebuildPage(true);
}

void TGR32_CoreLayer::OnResize(TFloatRect& NewSize, const TFloatRect& OldSize, TGR32_CoreLayerDragState DragState) {
  const TGR32_LayerOverlays* Overlays = layerOverlays(FProject);
  // No minimum is applied while the overlays report a flip.
  if (Overlays && Overlays->Fliped()) return;
  const TFloatPoint Min = Overlays ? Overlays->MinSize() : kDefaultLayerMinSize;
  const float W = std::fabs(NewSize.Width());
  const float H = std::fabs(NewSize.Height());
  if (W >= Min.X && H >= Min.Y) return;
  float NewW = 0;
  float NewH = 0;
  FitSizeF(float(std::lrint(Min.X)), float(std::lrint(Min.Y)), W, H, NewW, NewH, 1);
  // Adjusts the dragged rectangle in place, keeping its centre and mirroring, with the float
  // version of the fit.
  NewSize = centredBox(rectCentre(NewSize), NewW, NewH, NewSize.Left > NewSize.Right, NewSize.Top > NewSize.Bottom);
}

// ---- ordering

int TGR32_CoreLayer::upTarget() const {
  const TLayerCollection* Layers = LayerCollection();
  const int Own = Index();
  // A layer outside any collection has no index and cannot move.
  if (Own < 0) return -1;
  for (int I = Own + 1; I < Layers->Count(); ++I) {
    const auto* Content = dynamic_cast<const TGR32_PageContent*>(Layers->Items(I));
    // Deleted layers stay in the collection, so they are skipped; items that are not page content
    // count as targets.
    if (!Content || !Content->Deleted()) return I;
  }
  return -1;
}

int TGR32_CoreLayer::downTarget() const {
  const TLayerCollection* Layers = LayerCollection();
  // An index of -1 starts the loop at -2, so it finds nothing.
  for (int I = Index() - 1; I >= 0; --I) {
    const auto* Content = dynamic_cast<const TGR32_PageContent*>(Layers->Items(I));
    if (!Content || !Content->Deleted()) return I;
  }
  return -1;
}

void TGR32_CoreLayer::Up() {
  if (const int Target = upTarget(); Target >= 0) SetIndex(Target);
}

void TGR32_CoreLayer::Down() {
  if (const int Target = downTarget(); Target >= 0) SetIndex(Target);
}

void TGR32_CoreLayer::SetIndex(int Value) {
  const int Current = Index();
  if (Current < 0) return;
  // Out-of-range targets are clamped to the first or last position instead of being refused.
  Value = std::clamp(Value, 0, LayerCollection()->Count() - 1);
  if (Value != Current) DoSetIndex(Value);
}

void TGR32_CoreLayer::DoSetIndex(int Value) {
  // Records the old index before the move, so undo can restore it.
  Record(QStringLiteral("Index"), Value, Index());
  TCustomLayer::SetIndex(Value);
  RebuildPage();
  Rebuild();
}

// ---- properties

void TGR32_CoreLayer::SetCaption(const QString& Value) {
  // Equal captions are not recorded.
  if ((FLock && !FLockBypass) || Value == FCaption) return;
  DoSetCaption(Value);
}

void TGR32_CoreLayer::DoSetCaption(const QString& Value) {
  Record(QStringLiteral("Caption"), Value, FCaption);
  FCaption = Value;
  RebuildPage();
  Rebuild();
}

void TGR32_CoreLayer::SetLock(bool Value) {
  // Not itself guarded by the lock, so a locked layer can still be unlocked.
  if (Value != FLock) DoSetLock(Value);
}

void TGR32_CoreLayer::DoSetLock(bool Value) {
  Record(QStringLiteral("Lock"), Value, FLock);
  FLock = Value;
  RebuildPage();
  Rebuild();
}

void TGR32_CoreLayer::SetAngle(float Value) {
  // Non-finite angles are dropped. Normalizing before the comparison makes 370 equal to a current
  // 10, so nothing is recorded.
  if ((FLock && !FLockBypass) || !std::isfinite(Value)) return;
  Value = normalizeLayerAngle(Value);
  if (Value != FAngle) DoSetAngle(Value);
}

void TGR32_CoreLayer::DoSetAngle(float Value) {
  Record(QStringLiteral("Angle"), Value, FAngle);
  FAngle = Value;
  // Handles and bounds follow at once, so hit tests before the next paint see the new angle.
  DoRebuildBounds();
  RebuildPage(true);
  // The bounds were just updated, so only the rendered bitmap is rebuilt lazily.
  Rebuild();
}

void TGR32_CoreLayer::SetMasterAlpha(int Value) {
  // Clamps before comparing, so 300 against a current 255 is a no-op.
  Value = std::clamp(Value, 0, 255);
  if ((FLock && !FLockBypass) || Value == MasterAlpha()) return;
  DoSetMasterAlpha(Value);
}

void TGR32_CoreLayer::DoSetMasterAlpha(int Value) {
  Record(QStringLiteral("MasterAlpha"), Value, MasterAlpha());
  FBitmap->SetMasterAlpha(std::uint8_t(Value));
  RebuildPage(true);
  Rebuild();
}

void TGR32_CoreLayer::SetLayerOptions(unsigned Value) {
  // Not guarded by the lock; visibility changes are recorded like other properties.
  if (Value == LayerOptions()) return;
  Record(QStringLiteral("LayerOptions"), Value, LayerOptions());
  TCustomLayer::SetLayerOptions(Value);
  RebuildPage(true);
  Rebuild();
}

void TGR32_CoreLayer::SetHandles(TGR32_CoreLayerHandles Value) {
  // Uses FLock alone, without the bypass, and is neither recorded nor rebuilt: handles are view
  // state only.
  if (FLock || Value == FHandles) return;
  DoSetHandles(Value);
}

void TGR32_CoreLayer::DoSetHandles(TGR32_CoreLayerHandles Value) {
  Changing();
  FHandles = Value;
  Changed();
}

void TGR32_CoreLayer::SetAlphaHit(bool Value) {
  // Alpha hit settings start from the project and are frozen while the layer is locked.
  if (!FLock) FAlphaHit = Value;
}

void TGR32_CoreLayer::SetAlphaHitSize(int Value) {
  // Negative sizes become 0, which tests the single pixel under the point.
  if (!FLock) FAlphaHitSize = std::max(0, Value);
}

// ---- undo and redo

void TGR32_CoreLayer::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  // Notes for other targets and other modes are ignored.
  if (Target != static_cast<TObject*>(this) || (Mode != hnmUndo && Mode != hnmRedo)) return;
  QVariant Value;
  THistoryReplay has(Note, *this, Value);
  bool LifeChanged = false;
  // A step may create and delete the same layer: undo withdraws the deletion before the creation,
  // redo repeats the creation before the deletion.
  const char* First = Mode == hnmUndo ? "Delete" : "Create";
  const char* Second = Mode == hnmUndo ? "Create" : "Delete";
  if (has(First)) {
    MarkDeleted(false);
    LifeChanged = true;
  }
  if (has(Second)) {
    MarkDeleted(true);
    LifeChanged = true;
  }
  bool Found = false;
  ApplyNote(Note, Found);
  // Property changes notify the page first, then mark this layer for rebuild.
  if (Found) {
    if (TGR32_CorePage* P = Page()) P->OnLayerChanged(this);
    Rebuild();
  }
  if (LifeChanged) {
    RebuildPage();
    Rebuild();
  }
}

void TGR32_CoreLayer::ApplyNote(TGR32_HistoryNote& Note, bool& Found) {
  QVariant Value;
  THistoryReplay has(Note, *this, Value);
  // Replayed values are the layer's own history: a lock recorded in the same step must not refuse them.
  FLockBypass = true;
  if (has(QStringLiteral("LayerOptions"))) SetLayerOptions(Value.toUInt());
  if (has(QStringLiteral("Index"))) SetIndex(Value.toInt());
  if (has(QStringLiteral("Location"))) {
    // Each side is read from its own sub-key into Value; the setter applies the minimum size
    // again.
    const auto side = [&](const char* Name) {
      has(QStringLiteral("Location.") + QLatin1String(Name));
      return Value.toFloat();
    };
    SetLocation({side("Left"), side("Top"), side("Right"), side("Bottom")});
  }
  // Caption and Lock are written directly, without notes or rebuilds; OnHistory rebuilds when
  // anything was found.
  if (has(QStringLiteral("Caption"))) FCaption = Value.toString();
  if (has(QStringLiteral("Lock"))) FLock = Value.toBool();
  if (has(QStringLiteral("Angle"))) SetAngle(Value.toFloat());
  // Set on the bitmap directly, bypassing DoSetMasterAlpha and its note.
  if (has(QStringLiteral("MasterAlpha"))) FBitmap->SetMasterAlpha(std::uint8_t(std::clamp(Value.toInt(), 0, 255)));
  FLockBypass = false;
  // Accumulates, so a caller can combine this with other replays.
  Found = Found || has.Found();
}

// ---- painting and hit test

void TGR32_CoreLayer::Paint(TBitmap32& Buffer) {
  if (!Visible()) return;
  // Consumes the rebuild requests made by setters since the last paint.
  if (FRebuildCount > 0) {
    FRebuildCount = 0;
    DoRebuild();
  }
  if (!FBitmap->Empty()) {
    RenderedProgress();
    const TFloatRect V = ToView(FBoundSize);
    const int L = int(std::lrint(V.Left));
    const int T = int(std::lrint(V.Top));
    const QRect Dest(L, T, int(std::lrint(V.Right)) - L, int(std::lrint(V.Bottom)) - T);
    // Stretches the whole bitmap onto the rounded view-space bounds.
    Buffer.Draw(Dest, FBitmap->BoundsRect(), *FBitmap);
    if (InPaintToMode()) {
      // Release-size pixels are not kept: the view renders at design size again afterwards.
      FBitmap->Delete();
      Rebuild();
    }
  }
  DrawSelection(Buffer);
}

std::optional<PlannedPhoto> TGR32_CoreLayer::PhotoForNextPaint() const {
  // Paint rebuilds a visible layer with pending changes; a drag only transforms the last image again.
  if (!Visible() || FRebuildCount <= 0 || FFastRebuild) return std::nullopt;
  return PhotoToDecode();
}

void TGR32_CoreLayer::DrawSelection(TBitmap32& Buffer) {
  // FHandles holds corner bits; 0 draws nothing.
  if (!FHandles) return;
  FStipple->Apply(Buffer);
  const auto side = [&](const TGR32_BitmapHandle& A, unsigned HandleA, const TGR32_BitmapHandle& B, unsigned HandleB) {
    // An edge is drawn only when the corners at both of its ends are enabled.
    if ((FHandles & HandleA) && (FHandles & HandleB)) LineFSP(Buffer, A.Point().X, A.Point().Y, B.Point().X, B.Point().Y);
  };
  side(*FTLCornerHandle, clhTLCorner, *FTRCornerHandle, clhTRCorner);
  side(*FTRCornerHandle, clhTRCorner, *FBRCornerHandle, clhBRCorner);
  side(*FBRCornerHandle, clhBRCorner, *FBLCornerHandle, clhBLCorner);
  side(*FBLCornerHandle, clhBLCorner, *FTLCornerHandle, clhTLCorner);
  const TFloatRect& L = Location();
  // Mirrored locations pass flip flags so the handles are drawn the right way round.
  const bool FlipX = L.Left > L.Right;
  const bool FlipY = L.Top > L.Bottom;
  const std::pair<unsigned, const TGR32_BitmapHandle*> Corners[] = {{clhTLCorner, FTLCornerHandle.get()},
                                                                    {clhTRCorner, FTRCornerHandle.get()},
                                                                    {clhBRCorner, FBRCornerHandle.get()},
                                                                    {clhBLCorner, FBLCornerHandle.get()}};
  for (const auto& [Flag, Handle] : Corners) {
    if (FHandles & Flag) Handle->Draw(Buffer, FAngle, FlipX, FlipY);
  }
}

bool TGR32_CoreLayer::DoHitTest(int X, int Y) {
  if (!Visible()) return false;
  const TFloatPoint P{float(X), float(Y)};
  const TFloatPoint& TL = FTLCornerHandle->Point();
  const TFloatPoint& TR = FTRCornerHandle->Point();
  const TFloatPoint& BR = FBRCornerHandle->Point();
  const TFloatPoint& BL = FBLCornerHandle->Point();
  // X and Y are view coordinates, matching the handle points set in DoRebuildBounds.
  if (!insideQuad(TL, TR, BR, BL, P)) return false;
  // With alpha hit on, a point inside the box still misses on transparent pixels.
  return !FAlphaHit || AlphaHitAt(X, Y);
}

bool TGR32_CoreLayer::AlphaHitAt(int X, int Y) const {
  const TFloatRect V = ToView(FBoundSize);
  const long W = std::lrint(V.Width());
  const long H = std::lrint(V.Height());
  // Bounds without extent in either direction cover no pixel (and would divide by zero).
  if (W <= 0 || H <= 0 || FBitmap->Empty()) return false;
  // Scales the view offset into bitmap pixels. Example: view width 200, bitmap width 400, X 50
  // right of Left gives Bx=100.
  const int Bx = int(std::lrint((float(X) - V.Left) * float(FBitmap->Width()) / float(W)));
  const int By = int(std::lrint((float(Y) - V.Top) * float(FBitmap->Height()) / float(H)));
  // Searches a square of side 2·FAlphaHitSize+1 around the point; any non-zero alpha counts as a
  // hit.
  for (int Dy = -FAlphaHitSize; Dy <= FAlphaHitSize; ++Dy) {
    for (int Dx = -FAlphaHitSize; Dx <= FAlphaHitSize; ++Dx) {
      if (AlphaComponent(FBitmap->PixelS(Bx + Dx, By + Dy)) != 0) return true;
    }
  }
  return false;
}

// ---- files and tags

void TGR32_CoreLayer::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  // Only the bitmap's files; subclasses add their own.
  FBitmap->GetUsesFile(List, Props);
}

void TGR32_CoreLayer::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  Parent->createTag(kVisible, boolToText(Visible()));
  Parent->createTag(kCaption, FCaption);
  Parent->createTag(kAngle, floatToText(FAngle));
  const QPoint Size = PageSize();
  const TFloatRect& L = Location();
  // Fractions of the page size, so a load onto a page of another size scales the layer. Example:
  // Left 250 on a 1000-wide page is saved as 0.25.
  const auto relative = [](float Value, int Base) { return floatToText(Value / float(Base)); };
  vyx::SonTag* Location = Parent->createTag(kLocation);
  Location->createTag(kLeft, relative(L.Left, Size.x()));
  Location->createTag(kTop, relative(L.Top, Size.y()));
  Location->createTag(kRight, relative(L.Right, Size.x()));
  Location->createTag(kBottom, relative(L.Bottom, Size.y()));
  FBitmap->SaveSonTags(Parent->createTag(kBitmap), Props);
  Parent->createTag(kMasterAlpha, intToText(MasterAlpha()));
  FShadow->SaveSonTags(Parent->createTag(kShadow), Props);
  FFilters->SaveSonTags(Parent->createTag(kFilters), Props);
  // Subclass tags go last, after every base tag.
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_CoreLayer::LoadLocation(vyx::SonTag* Tag) {
  const QPoint Size = PageSize();
  TFloatRect R;
  // Side tags with other names are ignored.
  for (vyx::SonTag* Side = Tag->firstTag(); Side; Side = Side->next()) {
    const QString& Name = Side->name();
    const float Value = float(textToFloat(Side->value()));
    if (Name == kLeft) {
      R.Left = Value * float(Size.x());
    } else if (Name == kTop) {
      R.Top = Value * float(Size.y());
    } else if (Name == kRight) {
      R.Right = Value * float(Size.x());
    } else if (Name == kBottom) {
      R.Bottom = Value * float(Size.y());
    }
  }
  // Goes through SetLocation, so the lock, the minimum size and a history note all apply.
  SetLocation(R);
}

void TGR32_CoreLayer::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  Changing();
  // Events still queued are handled before any loaded value changes the layer.
  if (FProject) FProject->ProcessPendingEvents();
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    if (Name == kVisible) {
      SetVisible(textToBool(Tag->value()));
    } else if (Name == kCaption) {
      // Caption and angle go through their setters, so a locked layer refuses them.
      SetCaption(Tag->value());
    } else if (Name == kAngle) {
      SetAngle(float(textToFloat(Tag->value())));
    } else if (Name == kMasterAlpha) {
      // Clamped to 0…255 and set on the bitmap without a history note.
      FBitmap->SetMasterAlpha(std::uint8_t(std::clamp<qint64>(textToInt(Tag->value()), 0, 255)));
    } else if (Name == kLocation) {
      LoadLocation(Tag);
    } else if (Name == kBitmap) {
      FBitmap->LoadSonTags(Tag, Props);
    } else if (Name == kShadow) {
      FShadow->LoadSonTags(Tag, Props);
    } else if (Name == kFilters) {
      FFilters->LoadSonTags(Tag, Props);
    } else {
      // Lets subclasses read their own tags; base tags never reach this hook.
      LoadSonTagsUnknown(Tag, Props);
    }
  }
  Changed();
}
