/*
 * Checks the layer collection: hit testing, mouse capture, viewport mapping, batched change
 * notifications, and z-order with painting. ProbeLayer records each mouse event it receives and
 * appends its name to a shared log when painted. Stack builds four overlapping layers, one of them
 * mirrored, one without mouse events and one hidden. The collection sends a press to the topmost
 * layer that accepts it and keeps that layer as listener until the last button is released or the
 * layer is deleted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/layers.h"

namespace {

// A positioned layer that records the mouse events it gets and paints its name into a log.
class ProbeLayer : public TPositionedLayer {
 public:
  // The location is set in the constructor, so each layer is positioned as soon as it is added.
  ProbeLayer(TLayerCollection* Owner, std::string Name, TFloatRect Where, std::string* PaintLog = nullptr)
      : TPositionedLayer(Owner), FName(std::move(Name)), FPaintLog(PaintLog) {
    SetLocation(Where);
  }
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override { Events.push_back("down"); }
  void MouseMove(TShiftState, int X, int Y) override { Events.push_back("move"); }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override { Events.push_back("up"); }
  void Paint(TBitmap32&) override {
    if (FPaintLog) *FPaintLog += FName;
  }
  // Names of the events received, in order, showing where the collection sent them.
  std::vector<std::string> Events;

 private:
  std::string FName;
  // Points into the Stack that owns the collection, or is null when the layer logs nothing.
  std::string* FPaintLog;
};

struct Stack {
  TLayerCollection Layers;
  std::string PaintLog;
  // Bottom to top: A and B cover (0,0)-(100,100); C (10,10)-(50,50) is hidden; D (60,60)-(90,90).
  ProbeLayer* A = Layers.Add<ProbeLayer>("A", TFloatRect{0, 0, 100, 100}, &PaintLog);
  // The rectangle runs right to left and bottom to top, yet it is still hit across (0,0)-(100,100)
  // when the mask is 0.
  ProbeLayer* B = Layers.Add<ProbeLayer>("B", TFloatRect{100, 100, 0, 0}, &PaintLog);  // mirrored
  ProbeLayer* C = Layers.Add<ProbeLayer>("C", TFloatRect{10, 10, 50, 50}, &PaintLog);
  ProbeLayer* D = Layers.Add<ProbeLayer>("D", TFloatRect{60, 60, 90, 90}, &PaintLog);
  Stack() {
    // B stays above A but is skipped by any search that needs mouse events, which leaves the point
    // to A.
    B->SetMouseEvents(false);
    C->SetVisible(false);
  }
};

}  // namespace

TEST(Layers, FindLayerAtPosPicksTheTopmostAcceptingLayer) {
  Stack S;
  struct Case {
    int X, Y;
    unsigned Mask;
    TCustomLayer* Expected;
  };
  // Each case is a point, the option mask a layer must have, and the expected layer, or null for a
  // miss.
  const Case Cases[] = {
      {20, 20, LOB_MOUSE_EVENTS, S.A},  // C is hidden, B takes no mouse events
      {20, 20, 0, S.B},                 // without the mask, B (mirrored location) is hit
      {70, 70, LOB_MOUSE_EVENTS, S.D},
      {90, 90, LOB_MOUSE_EVENTS, S.A},  // right and bottom edges are outside D
      {150, 20, LOB_MOUSE_EVENTS, nullptr},
  };
  for (const Case& C : Cases) EXPECT_EQ(S.Layers.FindLayerAtPos(C.X, C.Y, C.Mask), C.Expected) << C.X << "," << C.Y;
}

TEST(Layers, MouseListenerKeepsTheDragTargetUntilRelease) {
  Stack S;
  EXPECT_EQ(S.Layers.MouseDown(mbLeft, ssLeft, 20, 20), S.A);
  EXPECT_EQ(S.Layers.MouseListener(), S.A);
  EXPECT_EQ(S.Layers.MouseMove(ssLeft, 70, 70), S.A);  // over D, still A's drag
  // The release reaches the listener A although the point is over D, and it clears the listener.
  EXPECT_EQ(S.Layers.MouseUp(mbLeft, 0, 70, 70), S.A);
  EXPECT_EQ(S.Layers.MouseListener(), nullptr);
  EXPECT_EQ(S.Layers.MouseMove(0, 70, 70), S.D);  // after release, moves go to the layer below
  EXPECT_EQ(S.A->Events, (std::vector<std::string>{"down", "move", "up"}));
  EXPECT_EQ(S.D->Events, (std::vector<std::string>{"move"}));

  // Releasing one of two held buttons keeps the listener.
  S.Layers.MouseDown(mbLeft, ssLeft, 70, 70);
  // D takes the new press and keeps it, because releasing the right button while the shift state
  // still holds the left one does not end the capture.
  EXPECT_EQ(S.Layers.MouseUp(mbRight, ssLeft, 20, 20), S.D);
  EXPECT_EQ(S.Layers.MouseListener(), S.D);
  // A deleted listener is forgotten.
  S.Layers.Delete(S.D->Index());
  EXPECT_EQ(S.Layers.MouseListener(), nullptr);
  // With D gone, (70, 70) falls through B, which takes no mouse events, to A.
  EXPECT_EQ(S.Layers.MouseMove(0, 70, 70), S.A);
}

TEST(Layers, NoCaptureAndMouseEventsOff) {
  Stack S;
  // With LOB_NO_CAPTURE, A receives the press without becoming the listener.
  S.A->SetLayerOptions(S.A->LayerOptions() | LOB_NO_CAPTURE);
  EXPECT_EQ(S.Layers.MouseDown(mbLeft, ssLeft, 20, 20), S.A);
  EXPECT_EQ(S.Layers.MouseListener(), nullptr);
  S.Layers.SetMouseEvents(false);
  // With mouse events off for the whole collection, presses go nowhere and D records nothing.
  EXPECT_EQ(S.Layers.MouseDown(mbLeft, ssLeft, 70, 70), nullptr);
  EXPECT_TRUE(S.D->Events.empty());
}

TEST(Layers, ViewportScaleAndShift) {
  TLayerCollection Layers;
  // With scale (2, 0.5) and shift (10, -4), local (3.25, -7.5) maps to (16.5, -7.75) and back
  // exactly.
  Layers.OnGetViewportScale = [](TLayerCollection*, float& X, float& Y) { X = 2, Y = 0.5f; };
  Layers.OnGetViewportShift = [](TLayerCollection*, float& X, float& Y) { X = 10, Y = -4; };
  for (const TFloatPoint P : {TFloatPoint{0, 0}, TFloatPoint{3.25f, -7.5f}, TFloatPoint{400, 300}}) {
    const TFloatPoint V = Layers.LocalToViewport(P);
    EXPECT_FLOAT_EQ(V.X, P.X * 2 + 10);
    EXPECT_FLOAT_EQ(V.Y, P.Y * 0.5f - 4);
    EXPECT_EQ(Layers.ViewportToLocal(V), P);
    EXPECT_EQ(Layers.LocalToViewport(P, false), P);
  }
  auto* L = Layers.Add<TPositionedLayer>();
  L->SetLocation({10, 20, 30, 60});
  EXPECT_EQ(L->GetAdjustedLocation(), (TFloatRect{10, 20, 30, 60}));
  L->SetScaled(true);
  // A scaled layer's rectangle is mapped: left 10 x 2 + 10 = 30, top 20 x 0.5 - 4 = 6, right 70,
  // bottom 26.
  EXPECT_EQ(L->GetAdjustedLocation(), (TFloatRect{30, 6, 70, 26}));
  EXPECT_TRUE(L->HitTest(40, 10));
  EXPECT_FALSE(L->HitTest(20, 30));  // inside the unscaled rectangle only
  // A zero scale cannot be inverted: no infinities.
  Layers.OnGetViewportScale = [](TLayerCollection*, float& X, float& Y) { X = 0, Y = 1; };
  // With an X scale of 0, X is only unshifted (12 - 10 = 2), while Y is unshifted and divided as
  // usual ((6 + 4) / 1 = 10).
  EXPECT_EQ(Layers.ViewportToLocal({12, 6}), (TFloatPoint{2, 10}));
}

TEST(Layers, ChangesInsideAnUpdateAreAnnouncedOnce) {
  TLayerCollection Layers;
  std::string Log;
  Layers.OnChanging = [&](TLayerCollection*) { Log += "<"; };
  Layers.OnChange = [&](TLayerCollection*) { Log += ">"; };
  Layers.OnLayerUpdated = [&](TLayerCollection*, TCustomLayer*) { Log += "u"; };
  Layers.OnListNotify = [&](TLayerCollection*, TCustomLayer*, TLayerListNotification A) {
    Log += "n" + std::to_string(int(A));
  };
  auto* L = Layers.Add<TPositionedLayer>();
  // Adding a layer sends notification 0 between the changing and change events.
  EXPECT_EQ(Log, "<n0>");
  Log.clear();
  Layers.BeginUpdate();
  L->SetLocation({1, 2, 3, 4});
  L->Update();
  L->Update();
  L->SetVisible(false);
  // Inside the update only the opening changing event fires. EndUpdate then sends one layer update
  // and one change for all four edits.
  EXPECT_EQ(Log, "<");
  Layers.EndUpdate();
  EXPECT_EQ(Log, "<u>");
  Log.clear();
  L->SetLayerOptions(L->LayerOptions() | LOB_NO_UPDATE);
  L->Update();
  Layers.Insert(0, std::make_unique<TCustomLayer>(nullptr));
  Layers.Clear();
  // No u entry appears for the layer with LOB_NO_UPDATE. The insert and the clear send
  // notifications 1 and 3, each inside its own changing and change pair.
  EXPECT_EQ(Log, "<><n1><n3>");
}

TEST(Layers, OrderAndPainting) {
  Stack S;
  TBitmap32 Buffer(4, 4);
  S.Layers.Paint(Buffer);
  EXPECT_EQ(S.PaintLog, "ABD");  // bottom to top, the hidden C left out
  // Bringing A to the front gives B C D A, and sending D to the back gives D B C A. Index 99 then
  // moves B to the last place: D C A B.
  S.A->BringToFront();
  S.D->SendToBack();
  S.B->SetIndex(99);
  EXPECT_EQ(S.A->Index(), 2);  // D C A B
  EXPECT_EQ(S.D->Index(), 0);
  EXPECT_EQ(S.B->Index(), 3);
  S.PaintLog.clear();
  S.Layers.Paint(Buffer);
  EXPECT_EQ(S.PaintLog, "DAB");
  int PaintEvents = 0;
  // The handler counts only calls made for A, and one Paint of the collection calls it once.
  S.A->OnPaint = [&](TCustomLayer* Sender, TBitmap32&) { PaintEvents += Sender == S.A; };
  S.Layers.Paint(Buffer);
  EXPECT_EQ(PaintEvents, 1);
}
