/*
 * Builds gradient fills in three stages. A 256-entry colour table is interpolated from the colour
 * list, and a fixed-size index map per style stores one table index per map pixel. GradientSampler
 * then sends each target pixel through an inverse affine transform into the tiled map and looks up
 * the table. TGR32_Gradient holds the settings: its public setters normalise values and skip
 * unchanged ones, while the Do setters record history and fire the rebuild callback. Undo and redo
 * write the fields back from history notes, and the son routines save and load the same five
 * properties.
 */
#include "imaging/gradient.h"

#include <QFileInfo>
#include <QVariantList>
#include <algorithm>
#include <cmath>

#include "raster/transforms.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

const QString kGradientRoot = QStringLiteral("Gradient");
const QString kColors = QStringLiteral("Colors");
const QString kColor = QStringLiteral("Color");
const QString kStyle = QStringLiteral("Style");
const QString kShift = QStringLiteral("Shift");
const QString kAngle = QStringLiteral("Angle");
const QString kReverse = QStringLiteral("Reverse");

// Guards casts of integers read from files or history notes into the enum.
bool isStyle(qint64 Value) { return Value >= 0 && Value < kGradientStyleCount; }

// Channel-wise (1 - F) * A + F * B, each channel truncated. Computed in double so that equal channels
// give back exactly their value.
TColor32 mixColors(TColor32 A, TColor32 B, float F) {
  const double Wb = F, Wa = 1.0 - double(F);
  TColor32 Result = 0;
  for (int Shift = 0; Shift < 32; Shift += 8) {
    const double Channel = Wa * double((A >> Shift) & 0xFF) + Wb * double((B >> Shift) & 0xFF);
    // Truncation, not rounding: a half mix of 0 and 255 gives 127.
    Result |= TColor32(std::clamp(int(Channel), 0, 255)) << Shift;
  }
  return Result;
}

// Distance from the two middle lines of a 362-pixel side: 180 - v up to 180, v - 181 from 181 on.
int centreDistance(int V) { return V <= 180 ? 180 - V : V - 181; }

// Rounded Euclidean distance, e.g. (3, 4) gives 5; at the far corner of a 181-pixel quarter, (180,
// 180) gives 255, the last table entry.
int radialIndex(int Dx, int Dy) { return int(std::nearbyint(std::sqrt(double(Dx * Dx + Dy * Dy)))); }

struct StyleShape {
  int Width, Height;
};

// One shape per style in enum order, sized so that each style's formula spans 0 to 255 across it.
constexpr StyleShape kStyleShapes[kGradientStyleCount] = {
    {362, 362}, {362, 181}, {362, 181}, {181, 362}, {181, 362}, {181, 181}, {181, 181}, {181, 181},
    {181, 181}, {256, 1},   {1, 256},   {1, 512},   {512, 1},   {128, 129}, {128, 129}, {256, 256},
    {256, 256}, {129, 256}, {129, 256}, {256, 129}, {256, 129}, {256, 256}, {256, 256},
};

// Table index of map pixel (X, Y) of a style.
int styleIndex(TGR32_GradientStyle Style, int X, int Y) {
  const bool Left = X <= 127, Top = Y <= 127;
  switch (Style) {
    case gsRadialC: return radialIndex(centreDistance(X), centreDistance(Y));
    case gsRadialT: return radialIndex(centreDistance(X), Y);
    case gsRadialB: return radialIndex(centreDistance(X), 180 - Y);
    case gsRadialL: return radialIndex(X, centreDistance(Y));
    case gsRadialR: return radialIndex(180 - X, centreDistance(Y));
    case gsRadialTL: return radialIndex(X, Y);
    case gsRadialTR: return radialIndex(180 - X, Y);
    case gsRadialBL: return radialIndex(X, 180 - Y);
    case gsRadialBR: return radialIndex(180 - X, 180 - Y);
    case gsLinearH: return X;
    case gsLinearV: return Y;
    // On the 1 × 512 map both halves run 0 to 255, lowest in the middle: Y 255 and Y 256 both give
    // 0.
    case gsReflectedH: return Y <= 255 ? 255 - Y : Y - 256;
    case gsReflectedV: return X <= 255 ? 255 - X : X - 256;
    case gsDiagonalLF: return X + Y;
    case gsDiagonalLB: return Y - X + 127;
    case gsDiagonalRF: return std::abs(X + Y - 255);
    case gsDiagonalRB: return std::abs(X - Y);
    case gsArrowL: return Top ? 255 - X - Y : Y - X;
    case gsArrowR: return Top ? 127 + X - Y : X + Y - 128;
    case gsArrowU: return Left ? 255 - X - Y : X - Y;
    case gsArrowD: return Left ? 127 + Y - X : X + Y - 128;
    case gsDiamond:
      if (Top) return Left ? 255 - X - Y : X - Y;
      return Left ? Y - X : X + Y - 255;
    case gsButterfly:
      if (Top) return Left ? 128 + X - Y : 383 - X - Y;
      return Left ? X + Y - 128 : 128 + Y - X;
  }
  // A value outside the enum gives index 0 everywhere.
  return 0;
}

// Brings V into [0, Size) for a tiling map.
double wrapInto(double V, double Size) {
  // Floor keeps negative values positive: -1 with size 256 gives 255. The check catches rounding
  // that lands exactly on Size, for instance a tiny negative V plus Size.
  V -= std::floor(V / Size) * Size;
  return V >= Size || V < 0 ? 0 : V;
}

}  // namespace

TGradientTable buildGradientTable(const std::vector<TColor32>& Colors, float Shift, bool Reverse) {
  TGradientTable Table{};
  // A value-initialised table, all zeros.
  if (Colors.empty()) return Table;
  std::vector<TColor32> C = Colors;
  if (Reverse) std::reverse(C.begin(), C.end());
  const int H = int(C.size()) - 1;
  for (int I = 0; I < 256; ++I) {
    // Example: with Shift 2, entry 128 is at X 1.0, so the upper half of the table is the last
    // colour; with Shift 1 the last colour is never fully reached.
    const float X = float(I) * (1.0f / 256.0f) * Shift;
    if (H == 0 || X >= 1.0f) {
      Table[I] = C[std::size_t(H)];
    } else if (!(X > 0.0f)) {  // also NaN
      Table[I] = C[0];
    } else {
      // Example: three colours (H 2) and X 0.75 give A 1.5, so K is 1 and colours 1 and 2 mix half
      // and half. X below 1 keeps K + 1 within the list.
      const float A = X * float(H);
      const int K = int(A);
      Table[I] = mixColors(C[std::size_t(K)], C[std::size_t(K) + 1], A - float(K));
    }
  }
  return Table;
}

GradientIndexMap buildGradientIndexMap(TGR32_GradientStyle Style) {
  GradientIndexMap Map;
  // An out-of-range style takes the linear-vertical shape.
  const StyleShape Shape = kStyleShapes[isStyle(Style) ? Style : gsLinearV];
  Map.Width = Shape.Width;
  Map.Height = Shape.Height;
  Map.Index.resize(std::size_t(Map.Width) * std::size_t(Map.Height));
  std::uint8_t* Out = Map.Index.data();
  for (int Y = 0; Y < Map.Height; ++Y)
    for (int X = 0; X < Map.Width; ++X) *Out++ = std::uint8_t(std::clamp(styleIndex(Style, X, Y), 0, 255));
  return Map;
}

GradientSampler::GradientSampler(const TGR32_Gradient& Gradient, const QRect& Rect) : FRect(Rect) {
  FValid = !Rect.isEmpty() && !Gradient.Colors().empty();
  if (!FValid) return;
  FTable = buildGradientTable(Gradient.Colors(), Gradient.Shift(), Gradient.Reverse());
  FMap = buildGradientIndexMap(Gradient.Style());
  const double MW = FMap.Width, MH = FMap.Height;
  // The map rotated about its centre and moved so that its bounding box starts at (0, 0); the box is
  // stretched over the rectangle and tiled by the map (samples beyond the map repeat it).
  TAffineTransformation T;
  // Without rotation the box is the map itself and T stays the identity.
  double BoxW = MW, BoxH = MH;
  if (Gradient.Angle() != 0.0f) {
    // Rotation about the centre grows the bounds: a 256 × 256 map turned 45 degrees needs a box
    // about 362 pixels wide.
    T.Rotate(MW / 2, MH / 2, Gradient.Angle());
    const QRectF Bounds = T.GetTransformedBounds(QRectF(0, 0, MW, MH));
    T.Translate(-Bounds.left(), -Bounds.top());
    BoxW = std::max(1.0, std::nearbyint(Bounds.width()));
    BoxH = std::max(1.0, std::nearbyint(Bounds.height()));
  }
  TAffineTransformation::TMatrix I;
  // Sampling walks target pixels, so it needs the way from the box back to map coordinates.
  T.InverseMatrix(I);
  // Box units per target pixel: a 256-wide box over a 512-pixel rectangle gives Sx 0.5.
  const double Sx = BoxW / Rect.width(), Sy = BoxH / Rect.height();
  FDuDx = I[0][0] * Sx;
  FDuDy = I[0][1] * Sy;
  FDvDx = I[1][0] * Sx;
  FDvDy = I[1][1] * Sy;
  // The centre of pixel (0, 0) sits half a pixel, 0.5 × Sx box units, inside the box; this is that
  // point sent through the inverse.
  FU0 = I[0][0] * 0.5 * Sx + I[0][1] * 0.5 * Sy + I[0][2];
  FV0 = I[1][0] * 0.5 * Sx + I[1][1] * 0.5 * Sy + I[1][2];
}

void GradientSampler::fillSpan(int X, int Y, int Count, TColor32* Out) const {
  if (!FValid || Count <= 0) return;
  // Rows above or below the rectangle take its first or last row.
  const int Row = std::clamp(Y - FRect.top(), 0, FRect.height() - 1);
  const int First = X - FRect.left();
  // Columns left of the rectangle repeat its first column, columns right of it its last one.
  const int Before = std::clamp(-First, 0, Count);
  // Example: rectangle left 10, width 5, and a span at X 7 of Count 10 give First -3, Before 3,
  // Inside 5 and After 2.
  const int Inside = std::clamp(FRect.width() - std::max(First, 0), 0, Count - Before);
  const int Col0 = std::max(First, 0);
  const double MW = FMap.Width, MH = FMap.Height;
  // Only the start is wrapped with floor; the loop then adds per-pixel steps and wraps them with
  // cheap subtractions.
  double U = wrapInto(FU0 + Col0 * FDuDx + Row * FDuDy, MW);
  double V = wrapInto(FV0 + Col0 * FDvDx + Row * FDvDy, MH);
  const std::uint8_t* Map = FMap.Index.data();
  TColor32* Run = Out + Before;
  for (int I = 0; I < Inside; ++I) {
    const int Mx = std::min(int(U), FMap.Width - 1), My = std::min(int(V), FMap.Height - 1);
    Run[I] = FTable[Map[std::size_t(My) * std::size_t(FMap.Width) + std::size_t(Mx)]];
    U += FDuDx;
    V += FDvDx;
    while (U >= MW) U -= MW;
    while (U < 0) U += MW;
    while (V >= MH) V -= MH;
    while (V < 0) V += MH;
  }
  // If the span never reaches the rectangle, colorAt computes the edge colour; it clamps X inside,
  // so its own fillSpan has Inside 1 and does not recurse again.
  if (Before > 0) std::fill(Out, Out + Before, Inside > 0 ? Run[0] : colorAt(FRect.left(), Y));
  const int After = Count - Before - Inside;
  // QRect::right is the last column inside the rectangle.
  if (After > 0) std::fill(Run + Inside, Out + Count, colorAt(FRect.right(), Y));
}

TColor32 GradientSampler::colorAt(int X, int Y) const {
  TColor32 Color = clTransparent32;
  // An invalid sampler leaves the transparent default.
  const int Cx = std::clamp(X, FRect.left(), FRect.right());
  fillSpan(Cx, Y, 1, &Color);
  return Color;
}

TColorSource GradientSampler::colorSource() const {
  // The lambda holds a shared copy, so the source outlives this sampler.
  auto Self = std::make_shared<const GradientSampler>(*this);
  return [Self](int X, int Y) { return Self->colorAt(X, Y); };
}

TGR32_Gradient::TGR32_Gradient(TGR32_History* History)
    : THistoryRecorder(this, History) {}

TGR32_Gradient::~TGR32_Gradient() {
  // Steps that name this gradient would otherwise call back into a freed object.
}

bool TGR32_Gradient::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TGR32_Gradient*>(&Source);
  if (!Other) return false;
  // Through the setters, unchanged values record nothing and each change fires DoOnRebuild.
  HistoryChange Change(History(), this, HistoryHandler());
  SetStyle(Other->Style());
  SetColors(Other->Colors());
  SetShift(Other->Shift());
  SetAngle(Other->Angle());
  SetReverse(Other->Reverse());
  Change.commit();
  return true;
}

void TGR32_Gradient::SetColors(const std::vector<TColor32>& Value) {
  if (&Value != &FColors) DoSetColors(Value);
}

void TGR32_Gradient::SetStyle(TGR32_GradientStyle Value) {
  if (isStyle(Value) && Value != FStyle) DoSetStyle(Value);
}

void TGR32_Gradient::SetShift(float Value) {
  // Negative values and NaN fail the test.
  if (!(Value >= 0)) Value = 0.01f;
  if (Value != FShift) DoSetShift(Value);
}

void TGR32_Gradient::SetAngle(float Value) {
  if (!std::isfinite(Value)) Value = 0;
  // Example: -400 becomes -40 here, and the next line brings it to 320.
  if (!(Value >= 0)) Value = 360 - std::fabs(Value);
  if (Value < 0) Value = std::fmod(Value, 360.0f) + 360;  // below -360 to start with
  // 400 gives 40; 0 and 360 both stay as they are, so they are stored as different values.
  if (Value > 360) {
    Value = std::fmod(Value, 360.0f);
    if (Value == 0) Value = 360;
  }
  if (Value != FAngle) DoSetAngle(Value);
}

void TGR32_Gradient::SetReverse(bool Value) {
  if (Value != FReverse) DoSetReverse(Value);
}

int TGR32_Gradient::AddColor() {
  FColors.push_back(clBlack32);
  return int(FColors.size()) - 1;
}

void TGR32_Gradient::RemoveColor(int Id) {
  if (Id >= 0 && Id < int(FColors.size())) FColors.erase(FColors.begin() + Id);
}

namespace {

QVariant colorsToVariant(const std::vector<TColor32>& Colors) {
  QVariantList List;
  List.reserve(qsizetype(Colors.size()));
  // Colours become unsigned ints so a history note can hold the whole list as one QVariant.
  for (TColor32 C : Colors) List.append(QVariant::fromValue(uint(C)));
  return List;
}

std::vector<TColor32> variantToColors(const QVariant& Value) {
  std::vector<TColor32> Colors;
  for (const QVariant& Item : Value.toList()) Colors.push_back(TColor32(Item.toUInt()));
  return Colors;
}

}  // namespace

void TGR32_Gradient::DoSetColors(const std::vector<TColor32>& Value) {
  // Both lists are recorded before FColors is overwritten, since one of them is read from FColors.
  Record("Colors", colorsToVariant(Value), colorsToVariant(FColors));
  FColors = Value;
  DoOnRebuild();
}

void TGR32_Gradient::DoSetStyle(TGR32_GradientStyle Value) {
  RecordAndStore(FStyle, Value, QStringLiteral("Style"));
  DoOnRebuild();
}

void TGR32_Gradient::DoSetShift(float Value) {
  RecordAndStore(FShift, Value, QStringLiteral("Shift"));
  DoOnRebuild();
}

void TGR32_Gradient::DoSetAngle(float Value) {
  RecordAndStore(FAngle, Value, QStringLiteral("Angle"));
  DoOnRebuild();
}

void TGR32_Gradient::DoSetReverse(bool Value) {
  RecordAndStore(FReverse, Value, QStringLiteral("Reverse"));
  DoOnRebuild();
}

void TGR32_Gradient::DoOnRebuild() {
  // With rebuilding disabled, changes still land and are recorded, but the callback is not called.
  if (FRebuildEnable && FOnRebuild) FOnRebuild(this);
}

THistoryNoteEvent TGR32_Gradient::HistoryHandler() { return THistoryNoteEvent::Bind(this, &TGR32_Gradient::OnHistory); }

void TGR32_Gradient::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  auto* G = dynamic_cast<TGR32_Gradient*>(Target);
  // Only undo and redo restore values; values are looked up under the gradient's history name plus
  // a property suffix.
  if (!G || (Mode != hnmUndo && Mode != hnmRedo)) return;
  const QString& Key = G->HistoryName();
  QVariant Value;
  if (Note.GetValue(Key + ".Colors", Value)) G->FColors = variantToColors(Value);
  // Fields are written directly, bypassing the setters, so restoring records no new step; a stored
  // style outside the enum is skipped.
  if (Note.GetValue(Key + ".Style", Value) && isStyle(Value.toInt())) G->FStyle = TGR32_GradientStyle(Value.toInt());
  if (Note.GetValue(Key + ".Shift", Value)) G->FShift = Value.toFloat();
  if (Note.GetValue(Key + ".Angle", Value)) G->FAngle = Value.toFloat();
  if (Note.GetValue(Key + ".Reverse", Value)) G->FReverse = Value.toBool();
  // One rebuild after every restored field is in place.
  G->DoOnRebuild();
}

void TGR32_Gradient::Draw(TBitmap32& Dest, const QRect& Rect) const {
  // The sampler covers the full Rect, so clipping to Dest changes which pixels are painted, not
  // where the gradient lies.
  const GradientSampler Sampler(*this, Rect);
  const QRect Clip = Rect.intersected(Dest.BoundsRect());
  if (!Sampler.isValid() || Clip.isEmpty()) return;
  for (int Y = Clip.top(); Y <= Clip.bottom(); ++Y)
    Sampler.fillSpan(Clip.left(), Y, Clip.width(), Dest.ScanLine(Y) + Clip.left());
  Dest.Changed();
}

bool TGR32_Gradient::LoadSon(const QString& Name, const TGR32_LoadProperty& Props) {
  vyx::SonDocument Doc;
  if (!vyx::loadSonFile(Name, kGradientRoot, Doc)) return false;
  TGR32_LoadProperty FileProps = Props;
  // Props is copied so the caller's DataFolder stays unchanged.
  FileProps.DataFolder = QFileInfo(Name).absolutePath() + '/';
  LoadSonTags(&Doc.root(), FileProps);
  return true;
}

bool TGR32_Gradient::SaveSon(const QString& Name, const TGR32_SaveProperty& Props) const {
  vyx::SonDocument Doc;
  Doc.root().setName(kGradientRoot);
  SaveSonTags(&Doc.root(), Props);
  return Doc.saveTo(Name);
}

void TGR32_Gradient::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  vyx::SonTag* List = Parent->createTag(kColors);
  // Colours are saved as nested Color tags in list order, which LoadSonTags reads back in the same
  // order.
  for (TColor32 C : FColors) List->createTag(kColor, colorToText(C));
  Parent->createTag(kStyle, intToText(FStyle));
  Parent->createTag(kShift, floatToText(FShift));
  Parent->createTag(kAngle, floatToText(FAngle));
  Parent->createTag(kReverse, boolToText(FReverse));
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_Gradient::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    if (Name == kColors) {
      std::vector<TColor32> List;
      for (vyx::SonTag* Item = Tag->firstTag(); Item; Item = Item->next())
        if (Item->name() == kColor) List.push_back(textToColor(Item->value()));
      // An empty Colors tag still replaces the list, leaving a gradient that paints nothing.
      SetColors(List);
    } else if (Name == kStyle) {
      const qint64 Value = textToInt(Tag->value());
      // The range is checked before the enum cast.
      if (isStyle(Value)) SetStyle(TGR32_GradientStyle(Value));
    } else if (Name == kShift) {
      SetShift(float(textToFloat(Tag->value())));
    } else if (Name == kAngle) {
      SetAngle(float(textToFloat(Tag->value())));
    } else if (Name == kReverse) {
      // Any non-zero number counts as true.
      SetReverse(textToInt(Tag->value()) != 0);
    } else {
      // Unknown tags go to a virtual hook that a derived class can override.
      LoadSonTagsUnknown(Tag, Props);
    }
  }
}
