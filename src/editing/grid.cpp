#include "editing/grid.h"

#include <algorithm>
#include <cmath>

#include "model/page.h"
#include "model/project.h"
#include "raster/lines.h"
#include "storage/son.h"

namespace {

int wholeCells(double Side, double N) { return std::max(1, int(std::trunc(Side / N))); }

// Pulls one edge onto the nearest grid line of spacing Cell when it lies within Magnet of it.
bool snapEdge(float Edge, double Cell, double Magnet, float& Line) {
  if (!(Cell > 0)) return false;  // a page without size has no grid lines
  const double G = Cell * std::nearbyint(Edge / Cell);
  if (std::fabs(Edge - G) > Magnet) return false;
  Line = float(G);
  return true;
}

// One axis of Align: Low and High are the box's edges on it.
void alignAxis(float& Low, float& High, double Cell, double Magnet, bool Moving) {
  const float Size = std::fabs(High - Low);
  const float InLow = Low, InHigh = High;
  float Line = 0;
  if (snapEdge(InLow, Cell, Magnet, Line)) {
    Low = Line;
    if (Moving) High = Line + Size;
  }
  if (snapEdge(InHigh, Cell, Magnet, Line)) {
    High = Line;
    if (Moving) Low = Line - Size;
  }
}

}  // namespace

TGR32_GridCells gridCells(double W, double H, float Size) {
  const int Mean = int(std::lrint(W + H)) / 2;
  const double N = double(Mean) / 100 * Size;
  // A page side shorter than one nominal cell still gets one cell.
  if (!(N > 0)) return {W, H};
  const int Kx = wholeCells(W, N);
  const int Ky = wholeCells(H, N);
  return {N + (W - N * Kx) / Kx, N + (H - N * Ky) / Ky};
}

TGR32_TransformGrid::TGR32_TransformGrid(TLayerCollection* Owner, TGR32_CoreProject* Project)
    : TCustomLayer(Owner), FProject(Project) {}

template <class T>
void TGR32_TransformGrid::Change(T& Field, const T& Value) {
  if (Field == Value) return;
  Changing();
  Field = Value;
  Changed();
}

void TGR32_TransformGrid::SetEnabled(bool Value) { Change(FEnabled, Value); }
void TGR32_TransformGrid::SetStep(int Value) { Change(FStep, Value); }
void TGR32_TransformGrid::SetSize(float Value) { Change(FSize, Value); }
void TGR32_TransformGrid::SetMagnet(float Value) { Change(FMagnet, Value); }
void TGR32_TransformGrid::SetPrimaryColor(TColor32 Value) { Change(FPrimaryColor, Value); }
void TGR32_TransformGrid::SetSecondaryColor(TColor32 Value) { Change(FSecondaryColor, Value); }

TFloatRect TGR32_TransformGrid::Align(const TFloatRect& Rect, bool Moving) const {
  const TGR32_CorePage* Page = FProject ? FProject->ActivePage() : nullptr;
  if (!FEnabled || !Page) return Rect;
  const TGR32_GridCells Cells = gridCells(Page->Width(), Page->Height(), FSize);
  const double Magnet = std::max(Cells.Width, Cells.Height) * FMagnet;
  TFloatRect Result = Rect;
  alignAxis(Result.Left, Result.Right, Cells.Width, Magnet, Moving);
  alignAxis(Result.Top, Result.Bottom, Cells.Height, Magnet, Moving);
  return Result;
}

bool TGR32_TransformGrid::IsMainLine(int K) const {
  // A step below 1 would divide by zero: every line is then a main line.
  return FStep <= 1 || K % FStep == 0;
}

void TGR32_TransformGrid::Paint(TBitmap32& Buffer) {
  const TGR32_CorePage* Page = FProject ? FProject->ActivePage() : nullptr;
  if (!FEnabled || !Page) return;
  const QRect& R = Page->CachedRect();
  if (R.isEmpty()) return;
  const double Left = R.x(), Top = R.y(), Right = R.x() + R.width(), Bottom = R.y() + R.height();
  const TGR32_GridCells Cells = gridCells(R.width(), R.height(), FSize);
  Buffer.SetStipple({FSecondaryColor, FSecondaryColor, 0x00FFFFFFu, 0x00FFFFFFu});
  PaintLines(Buffer, Left, Right, Cells.Width, int(std::lrint(Top)), int(std::lrint(Bottom)), true);
  PaintLines(Buffer, Top, Bottom, Cells.Height, int(std::lrint(Left)), int(std::lrint(Right)), false);
}

void TGR32_TransformGrid::PaintLines(TBitmap32& Buffer, double From, double To, double Cell, int A, int B,
                                     bool Vertical) const {
  // The cells fill the page exactly: counting them keeps rounding errors from adding a line on the far
  // edge, which gets none.
  const int Count = int(std::lrint((To - From) / Cell));
  for (int K = 0; K < Count; ++K) {
    const int At = int(std::lrint(From + K * Cell));
    if (IsMainLine(K)) {
      Vertical ? VertLineS(Buffer, At, A, B, FPrimaryColor) : HorzLineS(Buffer, A, At, B, FPrimaryColor);
    } else {
      Vertical ? VertLineTSP(Buffer, At, A, B) : HorzLineTSP(Buffer, A, At, B);
    }
  }
}

void TGR32_TransformGrid::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) LoadSonTagsUnknown(Tag, Props);
}

void TGR32_TransformGrid::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  SaveSonTagsUnknown(Parent, Props);
}
