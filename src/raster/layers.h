// Layers drawn over a bitmap, and the ordered collection that owns them: painting bottom to top,
// hit search from the top, mouse routing with a listener that keeps a pressed layer's events, the
// viewport scale and shift that scaled layers follow, and change notifications.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "raster/bitmap32.h"
#include "raster/fixed.h"

// Keyboard and mouse state of an input event (a set of flags).
enum TShiftStateFlag : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
using TShiftState = unsigned;

enum TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Layer option bits.
constexpr unsigned LOB_VISIBLE = 1u << 0;       // painted and hit
constexpr unsigned LOB_MOUSE_EVENTS = 1u << 1;  // takes part in the hit search for the mouse
constexpr unsigned LOB_NO_UPDATE = 1u << 2;     // Update() sends no OnLayerUpdated
constexpr unsigned LOB_NO_CAPTURE = 1u << 3;    // a press does not make the layer the mouse listener

enum TLayerListNotification { lnLayerAdded, lnLayerInserted, lnLayerDeleted, lnCleared };

class TLayerCollection;

class TCustomLayer {
 public:
  // Owner may be null; a layer joins a collection through TLayerCollection::Add or Insert.
  explicit TCustomLayer(TLayerCollection* Owner);
  TCustomLayer(const TCustomLayer&) = delete;
  TCustomLayer& operator=(const TCustomLayer&) = delete;
  virtual ~TCustomLayer();

  TLayerCollection* LayerCollection() const { return FLayerCollection; }

  // Position in the collection, bottom first; -1 outside a collection. The setter clamps.
  int Index() const;
  virtual void SetIndex(int Value);
  void BringToFront();
  void SendToBack();

  unsigned LayerOptions() const { return FLayerOptions; }
  virtual void SetLayerOptions(unsigned Value);
  bool Visible() const { return (FLayerOptions & LOB_VISIBLE) != 0; }
  void SetVisible(bool Value);
  bool MouseEvents() const { return (FLayerOptions & LOB_MOUSE_EVENTS) != 0; }
  void SetMouseEvents(bool Value);

  int Cursor() const { return FCursor; }
  void SetCursor(int Value) { FCursor = Value; }

  // Hit test in viewport pixels.
  bool HitTest(int X, int Y) { return DoHitTest(X, Y); }

  // Paints the layer into Buffer (nothing in the base class).
  virtual void Paint(TBitmap32& Buffer) {}
  // Paint followed by OnPaint.
  void PaintLayer(TBitmap32& Buffer);

  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {}
  virtual void MouseMove(TShiftState Shift, int X, int Y) {}
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {}

  // Announce a change: Changing() opens and Changed() closes it; nested announcements of one or
  // several layers give one change-begin and one change-end notice of the collection.
  void Changing();
  void Changed();
  // Asks for a repaint of the layer (OnLayerUpdated of the collection), unless LOB_NO_UPDATE.
  void Update();

  std::function<void(TCustomLayer* Sender, TBitmap32& Buffer)> OnPaint;

 protected:
  // The whole viewport in the base class.
  virtual bool DoHitTest(int X, int Y) { return true; }

 private:
  friend class TLayerCollection;
  TLayerCollection* FLayerCollection = nullptr;
  unsigned FLayerOptions = LOB_VISIBLE | LOB_MOUSE_EVENTS;
  int FCursor = 0;
};

// A layer at a rectangle (Location) of the collection's local space. A Scaled layer follows the
// collection's viewport scale and shift; its hit test is its adjusted rectangle.
class TPositionedLayer : public TCustomLayer {
 public:
  explicit TPositionedLayer(TLayerCollection* Owner) : TCustomLayer(Owner) {}

  const TFloatRect& Location() const { return FLocation; }
  virtual void SetLocation(const TFloatRect& Value);
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value);

  // Location in viewport pixels: scaled and shifted when Scaled and in a collection.
  TFloatRect GetAdjustedLocation() const;

 protected:
  bool DoHitTest(int X, int Y) override;

 private:
  TFloatRect FLocation;
  bool FScaled = false;
};

class TLayerCollection {
 public:
  TLayerCollection() = default;
  TLayerCollection(const TLayerCollection&) = delete;
  TLayerCollection& operator=(const TLayerCollection&) = delete;
  virtual ~TLayerCollection();

  int Count() const { return int(FItems.size()); }
  TCustomLayer* Items(int Index) const { return FItems.at(std::size_t(Index)).get(); }
  int IndexOf(const TCustomLayer* Layer) const;

  // Creates a layer of class T (constructed with this collection as owner and Args) on top.
  template <class T, class... A>
  T* Add(A&&... Args) {
    auto Layer = std::make_unique<T>(this, std::forward<A>(Args)...);
    T* Result = Layer.get();
    Insert(Count(), std::move(Layer));
    return Result;
  }
  // Takes ownership of Layer at Index (clamped to 0 … Count); returns the layer.
  TCustomLayer* Insert(int Index, std::unique_ptr<TCustomLayer> Layer);
  // Frees the layer at Index; out-of-range indices are ignored.
  void Delete(int Index);
  void Clear();
  // Moves the layer at index From to index To (both clamped).
  void Move(int From, int To);

  // Viewport: local point P shows at P × scale + shift. The owner answers the queries; without a
  // handler the scale is (1, 1) and the shift (0, 0).
  void GetViewportScale(float& ScaleX, float& ScaleY) const;
  void GetViewportShift(float& ShiftX, float& ShiftY) const;
  TFloatPoint LocalToViewport(const TFloatPoint& P, bool AScaled = true) const;
  TFloatPoint ViewportToLocal(const TFloatPoint& P, bool AScaled = true) const;
  std::function<void(TLayerCollection* Sender, float& ScaleX, float& ScaleY)> OnGetViewportScale;
  std::function<void(TLayerCollection* Sender, float& ShiftX, float& ShiftY)> OnGetViewportShift;

  // Topmost visible layer whose options contain every bit of OptionsMask and whose hit test at
  // (X, Y) succeeds; null when none.
  TCustomLayer* FindLayerAtPos(int X, int Y, unsigned OptionsMask = LOB_MOUSE_EVENTS) const;

  // Mouse routing. A press goes to the mouse listener when there is one, else to the layer found at
  // the point; the layer that takes a press becomes the listener (unless LOB_NO_CAPTURE) and gets
  // every move and the release until no button is held any more (Shift of the release without
  // ssLeft, ssRight and ssMiddle). Each returns the layer that took the event, or null; with
  // MouseEvents off nothing is routed.
  TCustomLayer* MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  TCustomLayer* MouseMove(TShiftState Shift, int X, int Y);
  TCustomLayer* MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  TCustomLayer* MouseListener() const { return FMouseListener; }
  // Only a layer of this collection, or null.
  void SetMouseListener(TCustomLayer* Layer);
  bool MouseEvents() const { return FMouseEvents; }
  void SetMouseEvents(bool Value);

  // Paints the visible layers bottom to top.
  void Paint(TBitmap32& Buffer);

  // Change bracket. The outermost BeginUpdate sends OnChanging, the outermost EndUpdate sends the
  // deferred OnLayerUpdated notices and then OnChange. Layers' Changing()/Changed() use it.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  std::function<void(TLayerCollection* Sender)> OnChanging;
  std::function<void(TLayerCollection* Sender)> OnChange;
  std::function<void(TLayerCollection* Sender, TCustomLayer* Layer)> OnLayerUpdated;
  std::function<void(TLayerCollection* Sender, TCustomLayer* Layer, TLayerListNotification Action)> OnListNotify;

 private:
  friend class TCustomLayer;
  void layerUpdated(TCustomLayer* Layer);
  TCustomLayer* routeTarget(int X, int Y) const;

  std::vector<std::unique_ptr<TCustomLayer>> FItems;
  std::vector<TCustomLayer*> FPendingUpdates;
  TCustomLayer* FMouseListener = nullptr;
  bool FMouseEvents = true;
  int FUpdateCount = 0;
};
