/*
 * Edits single outline points of a shape layer's shape. A copy of the shape is fitted to the
 * editor's location and drawn over a grey plate, with a handle sprite on each drawn point, and
 * presses are hit-tested point by point. A left press records which figure and point was hit. Each
 * move maps the mouse back through unfitShapeIndex and unfitShapePoint into the outline's own
 * frame, rebuilds the copy and assigns it to the attached layer. The release ends the drag, and
 * SetLayer and SetActive decide through Follow whether the copy is shown.
 */
#include "editing/shape_editor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "storage/son.h"
#include "storage/text_values.h"
#include "text_shapes/builders.h"
#include "text_shapes/shape_layer.h"

namespace {

// Name of the child tag that holds FHandles in SaveSonTags and LoadSonTags.
const QString kHandles = QStringLiteral("Handles");
// Builder name handed to createShapeBuilder in SetShape, so that the copy keeps its points as
// edited.
const QString kFreeFormBuilder = QStringLiteral("TGR32_ShapeBuilder");

struct FigureBox {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

// Bounding box of the figure's points in float units; an empty figure gives an all-zero box, which
// unfitShapePoint treats as having no area. Example: points (2,3), (6,1), (4,5) give Left 2, Top
// 1, Width 4, Height 4.
FigureBox figureBox(const TArrayOfFixedPoint& Figure) {
  if (Figure.empty()) return {};
  double L = FixedToFloat(Figure.front().X), R = L, T = FixedToFloat(Figure.front().Y), B = T;
  for (const TFixedPoint& P : Figure) {
    L = std::min(L, double(FixedToFloat(P.X)));
    R = std::max(R, double(FixedToFloat(P.X)));
    T = std::min(T, double(FixedToFloat(P.Y)));
    B = std::max(B, double(FixedToFloat(P.Y)));
  }
  return {L, T, R - L, B - T};
}

}  // namespace

TFloatPoint unfitShapePoint(const TArrayOfFixedPoint& Figure, const TFloatRect& Rect, float Angle, const TFloatPoint& P) {
  const FigureBox Box = figureBox(Figure);
  // Dividing by a zero width or height below would fail, so P comes back unchanged.
  if (Box.Width <= 0 || Box.Height <= 0) return P;
  // Signed scales: Right < Left or Bottom < Top gives a negative factor, a mirrored fit. Example:
  // a box of width 10 into Left 100, Right 120 gives Sx 2; into Left 120, Right 100 it gives -2.
  const double Sx = (double(Rect.Right) - Rect.Left) / Box.Width;
  const double Sy = (double(Rect.Bottom) - Rect.Top) / Box.Height;
  const double HalfW = std::fabs(Sx) * Box.Width / 2, HalfH = std::fabs(Sy) * Box.Height / 2;
  // Undo the turn about the centre of the fitted box …
  const double T = double(Angle) * std::numbers::pi / 180.0;
  const double C = std::cos(T), S = std::sin(T);
  // U and V are P relative to the centre of the fitted box, measured from the rectangle's smaller
  // corner so that a mirrored rectangle keeps the same centre.
  const double U = P.X - std::min(Rect.Left, Rect.Right) - HalfW;
  const double V = P.Y - std::min(Rect.Top, Rect.Bottom) - HalfH;
  double X = U * C - V * S + HalfW;
  double Y = U * S + V * C + HalfH;
  // … the shift that brought a mirrored figure back to the origin, and the scaling.
  if (Sx < 0) X += Sx * Box.Width;
  if (Sy < 0) Y += Sy * Box.Height;
  // Example: box (0,0,10,10), Rect (100,100,120,140), angle 0, P (110,120): Sx 2, Sy 4, U = V = 0,
  // X 10, Y 20, result (5,5). With Left 120, Right 100 and P.X 105: U is -5, X is 5, then 5 - 20 =
  // -15, and -15 / -2 gives 7.5.
  return {float(X / Sx + Box.Left), float(Y / Sy + Box.Top)};
}

int unfitShapeIndex(int Index, int Count, const TFloatRect& Rect) {
  // Only a mirror on exactly one axis reverses the order; a mirror on both axes keeps it. Example:
  // Count 5 maps 1 to 4, 4 to 1 and 0 to 0; a figure of two or fewer points keeps every index.
  const bool Reversed = (Rect.Right < Rect.Left) != (Rect.Bottom < Rect.Top);
  return Reversed && Count > 2 && Index > 0 ? Count - Index : Index;
}

TGR32_TransformShape::TGR32_TransformShape(TLayerCollection* Owner, TGR32_CoreProject* Project)
    : TPositionedLayer(Owner),
      FProject(Project),
      FShape(std::make_unique<TGR32_Shape>()),
      FStipple(std::make_unique<TGR32_BitmapStripple>()),
      FMoveHandle(std::make_unique<TGR32_BitmapHandle>()),
      FPointHandle(std::make_unique<TGR32_BitmapHandle>()) {
  // Scaled so that the location follows the view's zoom; hidden until a shape is given.
  SetScaled(true);
  SetVisible(false);
}

TGR32_TransformShape::~TGR32_TransformShape() = default;

void TGR32_TransformShape::SetShape(const TGR32_Shape* Value) {
  Changing();
  // Emptied first: a shape without builder would otherwise keep the previous outline.
  FShape->SetBuilder(nullptr);
  FShape->Clear();
  if (Value) {
    // Moved to the top of its collection before it is shown.
    BringToFront();
    FShape->Assign(*Value);
    // Fitted to the current location while the copied builder is still set, before that builder is
    // replaced below.
    FShape->Build(GetAdjustedLocation());
    // A parametric builder would rebuild the outline and undo every moved point.
    FShape->SetBuilder(createShapeBuilder(kFreeFormBuilder, FShape.get()));
    SetVisible(true);
  } else {
    SetVisible(false);
  }
  Changed();
}

void TGR32_TransformShape::SetLayer(TGR32_CoreLayer* Value) {
  // Any layer that is not a shape layer becomes null here, so Follow hides the editor.
  auto* Layer = dynamic_cast<TGR32_ShapeLayer*>(Value);
  // Each move changes the layer, which passes it here again: the drag goes on with its own copy.
  if (FIsDrag && Layer == FLayer) return;
  FLayer = Layer;
  // A different layer ends any drag in progress.
  FIsDrag = false;
  if (FActive) Follow();
}

void TGR32_TransformShape::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  // Switching either way drops a drag in progress; switching off empties the copy and hides the
  // editor.
  FIsDrag = false;
  if (FActive) {
    Follow();
  } else {
    SetShape(nullptr);
  }
}

void TGR32_TransformShape::Follow() {
  // A deleted layer is treated as no layer.
  if (!FLayer || FLayer->Deleted()) {
    SetShape(nullptr);
    return;
  }
  // The location is set before the shape, so SetShape builds the copy into the layer's rectangle.
  SetLocation(FLayer->Location());
  SetShape(&FLayer->Shape());
}

void TGR32_TransformShape::SetHandles(TGR32_TransformShapeHandles Value) {
  Changing();
  FHandles = Value;
  Changed();
}

const TArrayOfFixedPoint* TGR32_TransformShape::DrawnFigure(int Index) const {
  const TArrayOfArrayOfFixedPoint& Figures = FShape->Drawed().Points;
  // An out-of-range index gives null instead of indexing past the vector.
  return Index >= 0 && Index < int(Figures.size()) ? &Figures[std::size_t(Index)] : nullptr;
}

TGR32_TransformShapeDragState TGR32_TransformShape::GetDragState(int X, int Y) {
  // Reset first, so a miss leaves both indices at 0.
  FDragFigureIndex = 0;
  FDragPointIndex = 0;
  const TArrayOfArrayOfFixedPoint& Figures = FShape->Drawed().Points;
  for (std::size_t F = 0; F < Figures.size(); ++F) {
    for (std::size_t I = 0; I < Figures[F].size(); ++I) {
      // The point handle is moved onto each drawn point in turn so its own hit test can be reused;
      // figures are scanned in order and the first hit wins.
      FPointHandle->SetPoint(FloatPoint(Figures[F][I]));
      if (!FPointHandle->InHandle(X, Y)) continue;
      SetCursor(FPointHandle->Cursor());
      FDragFigureIndex = int(F);
      FDragPointIndex = int(I);
      return tsdsMovePoint;
    }
  }
  return tsdsNone;
}

// A hidden editor is never hit, and a visible one only over a point handle, so presses elsewhere
// pass to the layers below. Hit testing also records the indices and the cursor.
bool TGR32_TransformShape::DoHitTest(int X, int Y) { return Visible() && GetDragState(X, Y) != tsdsNone; }

void TGR32_TransformShape::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Visible() || Button != mbLeft) return;
  FDragState = GetDragState(X, Y);
  if (FDragState == tsdsNone) return;
  FIsDrag = true;
  FMouseShift = {float(X), float(Y)};
}

void TGR32_TransformShape::MovePoint(int X, int Y) {
  const TFloatRect Rect = GetAdjustedLocation();
  TArrayOfArrayOfFixedPoint& Outline = FShape->Polygon().Points;
  const TArrayOfFixedPoint* Drawn = DrawnFigure(FDragFigureIndex);
  // The held indices refer to the drawn figures, so both the drawn and the stored outline must
  // still have that figure.
  if (!Drawn || FDragFigureIndex >= int(Outline.size())) return;
  TArrayOfFixedPoint& Figure = Outline[std::size_t(FDragFigureIndex)];
  // Drawn order is reversed against the stored figure when the rectangle is mirrored on one axis.
  const int Index = unfitShapeIndex(FDragPointIndex, int(Figure.size()), Rect);
  if (Index < 0 || Index >= int(Figure.size())) return;
  Figure[std::size_t(Index)] =
      FixedPoint(unfitShapePoint(Figure, Rect, FShape->CoreAngle(), {float(X), float(Y)}));
  FShape->Build(Rect);
  // Pushing the copy changes the layer, which passes it back to SetLayer, where FIsDrag keeps the
  // drag going.
  if (FLayer) FLayer->Shape().Assign(*FShape);
}

void TGR32_TransformShape::MouseMove(TShiftState Shift, int X, int Y) {
  if (!Visible()) return;
  // While the editor is visible, each move is announced as a change, so the view repaints even
  // without a drag.
  Changing();
  if (FIsDrag) {
    if (FDragState == tsdsMovePoint) MovePoint(X, Y);
    FMouseShift = {float(X), float(Y)};
  }
  Changed();
}

void TGR32_TransformShape::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Visible() || Button != mbLeft) return;
  Changing();
  // With the drag over, the next SetLayer call for the same layer follows it again.
  FIsDrag = false;
  Changed();
}

void TGR32_TransformShape::Paint(TBitmap32& Buffer) {
  if (!Visible() || FShape->Polygon().Points.empty()) return;
  const TFloatRect R = GetAdjustedLocation();
  // Rounded and ordered by min and max, so a mirrored location still fills a normal rectangle with
  // the plate colour.
  const int Left = int(std::lrint(std::min(R.Left, R.Right))), Right = int(std::lrint(std::max(R.Left, R.Right)));
  const int Top = int(std::lrint(std::min(R.Top, R.Bottom))), Bottom = int(std::lrint(std::max(R.Top, R.Bottom)));
  Buffer.FillRect(Left, Top, Right, Bottom, FFrameColor);
  PaintHandle(Buffer);
}

void TGR32_TransformShape::PaintHandle(TBitmap32& Buffer) {
  // The stipple goes on first, so the shape and the handles are drawn over it.
  FStipple->Apply(Buffer);
  const TFloatRect R = GetAdjustedLocation();
  // Built again: the view may have been zoomed or scrolled since the last edit.
  FShape->Build(R);
  FShape->Draw(Buffer, R);
  for (const TArrayOfFixedPoint& Figure : FShape->Drawed().Points) {
    for (const TFixedPoint& P : Figure) {
      FPointHandle->SetPoint(FloatPoint(P));
      // Each sprite is turned by the shape's angle.
      FPointHandle->Draw(Buffer, FShape->CoreAngle());
    }
  }
}

void TGR32_TransformShape::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  // Written as decimal text under kHandles, followed by whatever the hook adds.
  Parent->createTag(kHandles, intToText(FHandles));
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_TransformShape::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // One change bracket covers the whole load, and SetHandles' own bracket nests inside it; tags
  // other than kHandles go to the hook.
  Changing();
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() == kHandles) {
      SetHandles(TGR32_TransformShapeHandles(textToInt(Tag->value())));
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
  Changed();
}
