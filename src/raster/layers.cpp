/*
 * Keeps an ordered list of owned layers, paints them from first to last, and routes mouse events
 * and change notices through that list. Layers do not notify on their own: Changing and Changed
 * open and close a BeginUpdate/EndUpdate bracket on their collection. Only the outermost EndUpdate
 * sends the queued per-layer updates and then OnChange. Mouse events go to the captured listener
 * if there is one, otherwise to the topmost visible layer under the point that takes mouse events.
 * Positioned layers map their rectangle through a viewport scale and shift that the owner supplies
 * through callbacks.
 */
#include "raster/layers.h"

#include <algorithm>

// ---- TCustomLayer

TCustomLayer::TCustomLayer(TLayerCollection* Owner) : FLayerCollection(Owner) {}

TCustomLayer::~TCustomLayer() = default;

// Gives -1 for a detached layer or one its collection no longer lists.
int TCustomLayer::Index() const { return FLayerCollection ? FLayerCollection->IndexOf(this) : -1; }

// A detached layer ignores this; Move clamps Value to the list range.
void TCustomLayer::SetIndex(int Value) {
  const int Current = Index();
  if (Current >= 0) FLayerCollection->Move(Current, Value);
}

void TCustomLayer::BringToFront() {
  if (FLayerCollection) SetIndex(FLayerCollection->Count() - 1);
}

void TCustomLayer::SendToBack() { SetIndex(0); }

// Equal options return early, so no bracket opens and no OnChange follows.
void TCustomLayer::SetLayerOptions(unsigned Value) {
  if (Value == FLayerOptions) return;
  Changing();
  FLayerOptions = Value;
  // A layer that no longer takes the mouse stops listening.
  const bool TakesMouse = (Value & LOB_VISIBLE) && (Value & LOB_MOUSE_EVENTS);
  // Only a capture held by this layer is released; another layer's capture stays.
  if (!TakesMouse && FLayerCollection && FLayerCollection->MouseListener() == this)
    FLayerCollection->SetMouseListener(nullptr);
  Changed();
}

void TCustomLayer::SetVisible(bool Value) {
  SetLayerOptions(Value ? FLayerOptions | LOB_VISIBLE : FLayerOptions & ~LOB_VISIBLE);
}

void TCustomLayer::SetMouseEvents(bool Value) {
  SetLayerOptions(Value ? FLayerOptions | LOB_MOUSE_EVENTS : FLayerOptions & ~LOB_MOUSE_EVENTS);
}

void TCustomLayer::PaintLayer(TBitmap32& Buffer) {
  // OnPaint runs after Paint, so it draws over the layer's own content.
  Paint(Buffer);
  if (OnPaint) OnPaint(this, Buffer);
}

void TCustomLayer::Changing() {
  if (FLayerCollection) FLayerCollection->BeginUpdate();
}

void TCustomLayer::Changed() {
  if (FLayerCollection) FLayerCollection->EndUpdate();
}

void TCustomLayer::Update() {
  // LOB_NO_UPDATE silences the notice; inside an open bracket layerUpdated queues it.
  if (FLayerCollection && !(FLayerOptions & LOB_NO_UPDATE)) FLayerCollection->layerUpdated(this);
}

// ---- TPositionedLayer

void TPositionedLayer::SetLocation(const TFloatRect& Value) {
  // An equal location returns without a bracket, so no change notice is sent.
  if (Value == FLocation) return;
  Changing();
  FLocation = Value;
  Changed();
}

void TPositionedLayer::SetScaled(bool Value) {
  if (Value == FScaled) return;
  Changing();
  FScaled = Value;
  Changed();
}

TFloatRect TPositionedLayer::GetAdjustedLocation() const {
  // Example: scale 2 and shift 10 map Left 5 to 20.
  if (!FScaled || !LayerCollection()) return FLocation;
  const TFloatPoint TopLeft = LayerCollection()->LocalToViewport({FLocation.Left, FLocation.Top});
  const TFloatPoint BottomRight = LayerCollection()->LocalToViewport({FLocation.Right, FLocation.Bottom});
  return {TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y};
}

bool TPositionedLayer::DoHitTest(int X, int Y) {
  // Mirrored rectangles (Right < Left, Bottom < Top) cover the same pixels as their normal form.
  const TFloatRect R = GetAdjustedLocation();
  // Right and bottom edges are exclusive; for Left 10 and Right 4, X from 4 to 9 hits.
  return X >= std::min(R.Left, R.Right) && X < std::max(R.Left, R.Right) && Y >= std::min(R.Top, R.Bottom) &&
         Y < std::max(R.Top, R.Bottom);
}

// ---- TLayerCollection

TLayerCollection::~TLayerCollection() {
  // The owner may be half gone: no notices from here on.
  OnChanging = nullptr;
  OnChange = nullptr;
  OnLayerUpdated = nullptr;
  OnListNotify = nullptr;
  FMouseListener = nullptr;
  // With the items moved out, IndexOf finds nothing while a layer is being destroyed; popping from
  // the back destroys the last layer first.
  std::vector<std::unique_ptr<TCustomLayer>> Items = std::move(FItems);
  while (!Items.empty()) Items.pop_back();
}

int TLayerCollection::IndexOf(const TCustomLayer* Layer) const {
  const auto It = std::find_if(FItems.begin(), FItems.end(), [Layer](const auto& P) { return P.get() == Layer; });
  return It == FItems.end() ? -1 : int(It - FItems.begin());
}

TCustomLayer* TLayerCollection::Insert(int Index, std::unique_ptr<TCustomLayer> Layer) {
  if (!Layer) return nullptr;
  BeginUpdate();
  // An index past the end appends: with 3 layers, Index 99 becomes 3 and the notice is
  // lnLayerAdded.
  Index = std::clamp(Index, 0, Count());
  TCustomLayer* Result = Layer.get();
  // The back pointer is what Changing, Changed, Update and Index use to reach this collection.
  Result->FLayerCollection = this;
  FItems.insert(FItems.begin() + Index, std::move(Layer));
  if (OnListNotify) OnListNotify(this, Result, Index == Count() - 1 ? lnLayerAdded : lnLayerInserted);
  EndUpdate();
  return Result;
}

void TLayerCollection::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  BeginUpdate();
  std::unique_ptr<TCustomLayer> Layer = std::move(FItems[std::size_t(Index)]);
  FItems.erase(FItems.begin() + Index);
  // The capture and any queued update are dropped before EndUpdate, so no notice names a deleted
  // layer; during OnListNotify the layer still exists.
  if (FMouseListener == Layer.get()) FMouseListener = nullptr;
  std::erase(FPendingUpdates, Layer.get());
  if (OnListNotify) OnListNotify(this, Layer.get(), lnLayerDeleted);
  Layer.reset();
  EndUpdate();
}

void TLayerCollection::Clear() {
  BeginUpdate();
  FMouseListener = nullptr;
  FPendingUpdates.clear();
  // The list is already empty when OnListNotify and the layer destructors run, so callbacks see no
  // layers.
  std::vector<std::unique_ptr<TCustomLayer>> Items = std::move(FItems);
  FItems.clear();
  if (OnListNotify) OnListNotify(this, nullptr, lnCleared);
  while (!Items.empty()) Items.pop_back();
  EndUpdate();
}

void TLayerCollection::Move(int From, int To) {
  if (From < 0 || From >= Count()) return;
  // To is the final position after the removal: moving 0 to 2 in A, B, C gives B, C, A.
  To = std::clamp(To, 0, Count() - 1);
  if (From == To) return;
  BeginUpdate();
  std::unique_ptr<TCustomLayer> Layer = std::move(FItems[std::size_t(From)]);
  FItems.erase(FItems.begin() + From);
  FItems.insert(FItems.begin() + To, std::move(Layer));
  EndUpdate();
}

void TLayerCollection::GetViewportScale(float& ScaleX, float& ScaleY) const {
  // Without handlers the mapping is the identity: scale 1 and shift 0.
  ScaleX = ScaleY = 1;
  if (OnGetViewportScale) OnGetViewportScale(const_cast<TLayerCollection*>(this), ScaleX, ScaleY);
}

void TLayerCollection::GetViewportShift(float& ShiftX, float& ShiftY) const {
  ShiftX = ShiftY = 0;
  if (OnGetViewportShift) OnGetViewportShift(const_cast<TLayerCollection*>(this), ShiftX, ShiftY);
}

TFloatPoint TLayerCollection::LocalToViewport(const TFloatPoint& P, bool AScaled) const {
  if (!AScaled) return P;
  float Sx, Sy, Dx, Dy;
  GetViewportScale(Sx, Sy);
  GetViewportShift(Dx, Dy);
  return {P.X * Sx + Dx, P.Y * Sy + Dy};
}

// Reverses LocalToViewport: scale 2 and shift 10 take 30 back to 10.
TFloatPoint TLayerCollection::ViewportToLocal(const TFloatPoint& P, bool AScaled) const {
  if (!AScaled) return P;
  float Sx, Sy, Dx, Dy;
  GetViewportScale(Sx, Sy);
  GetViewportShift(Dx, Dy);
  // A zero scale has no inverse: that axis is only unshifted.
  return {Sx != 0 ? (P.X - Dx) / Sx : P.X - Dx, Sy != 0 ? (P.Y - Dy) / Sy : P.Y - Dy};
}

TCustomLayer* TLayerCollection::FindLayerAtPos(int X, int Y, unsigned OptionsMask) const {
  // Searches from last to first, because later layers are painted over earlier ones; every bit of
  // OptionsMask must be set.
  for (int I = Count() - 1; I >= 0; --I) {
    TCustomLayer* Layer = Items(I);
    const unsigned Options = Layer->LayerOptions();
    if ((Options & LOB_VISIBLE) && (Options & OptionsMask) == OptionsMask && Layer->HitTest(X, Y)) return Layer;
  }
  return nullptr;
}

TCustomLayer* TLayerCollection::routeTarget(int X, int Y) const {
  // A captured layer gets the event wherever the pointer is.
  return FMouseListener ? FMouseListener : FindLayerAtPos(X, Y, LOB_MOUSE_EVENTS);
}

TCustomLayer* TLayerCollection::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!FMouseEvents) return nullptr;
  TCustomLayer* Layer = routeTarget(X, Y);
  if (!Layer) return nullptr;
  // The capture keeps the following moves and the release going to this layer after the pointer
  // leaves it.
  if (!(Layer->LayerOptions() & LOB_NO_CAPTURE)) FMouseListener = Layer;
  Layer->MouseDown(Button, Shift, X, Y);
  return Layer;
}

TCustomLayer* TLayerCollection::MouseMove(TShiftState Shift, int X, int Y) {
  if (!FMouseEvents) return nullptr;
  TCustomLayer* Layer = routeTarget(X, Y);
  if (Layer) Layer->MouseMove(Shift, X, Y);
  return Layer;
}

TCustomLayer* TLayerCollection::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!FMouseEvents) return nullptr;
  TCustomLayer* Layer = routeTarget(X, Y);
  if (Layer) Layer->MouseUp(Button, Shift, X, Y);
  // The capture ends only when Shift shows no left, right or middle button still held.
  if (!(Shift & (ssLeft | ssRight | ssMiddle))) FMouseListener = nullptr;
  return Layer;
}

void TLayerCollection::SetMouseListener(TCustomLayer* Layer) {
  // A layer that is not in this collection is refused; nullptr always clears the capture.
  if (!Layer || IndexOf(Layer) >= 0) FMouseListener = Layer;
}

void TLayerCollection::SetMouseEvents(bool Value) {
  FMouseEvents = Value;
  if (!Value) FMouseListener = nullptr;
}

void TLayerCollection::Paint(TBitmap32& Buffer) {
  for (int I = 0; I < Count(); ++I)
    if (Items(I)->Visible()) Items(I)->PaintLayer(Buffer);
}

void TLayerCollection::BeginUpdate() {
  // Only the outermost bracket calls OnChanging.
  if (FUpdateCount++ == 0 && OnChanging) OnChanging(this);
}

void TLayerCollection::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate does nothing.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount > 0) return;
  // Notices sent from here may open new brackets; each is delivered once.
  std::vector<TCustomLayer*> Updated;
  // Swapping the queue out lets callbacks queue new updates for a later bracket without disturbing
  // this loop.
  Updated.swap(FPendingUpdates);
  for (TCustomLayer* Layer : Updated)
    if (OnLayerUpdated) OnLayerUpdated(this, Layer);
  if (OnChange) OnChange(this);
}

void TLayerCollection::layerUpdated(TCustomLayer* Layer) {
  // Outside a bracket the notice goes out at once; inside one, a layer is queued only once however
  // often it updates.
  if (FUpdateCount == 0) {
    if (OnLayerUpdated) OnLayerUpdated(this, Layer);
  } else if (std::find(FPendingUpdates.begin(), FPendingUpdates.end(), Layer) == FPendingUpdates.end()) {
    FPendingUpdates.push_back(Layer);
  }
}
