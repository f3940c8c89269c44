/*
 * Builds the closed outlines of the parametric shapes (star, triangle, oval, rectangle with
 * optional rounded corners, right-pointing arrow) and keeps a fixed-order registry of builder
 * classes. Each Build clears the shape's polygon through restart, then adds points in a frame
 * sized from the given rectangle. Every parameter follows the same chain: the public setter
 * ignores an unchanged value, the Do setter records the new and old values for history, stores the
 * field and calls DoOnRebuild. Loading from Son tags goes through the setters and ends with one
 * more rebuild. Restoring from a history note writes the fields directly.
 */
#include "text_shapes/builders.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// Tag names for the saved parameters; LoadSonTags matches them by exact, case-sensitive QString
// comparison and SaveSonTags writes them.
const QString kBeamCount = QStringLiteral("BeamCount");
const QString kCenterSize = QStringLiteral("CenterSize");
const QString kTypes = QStringLiteral("Types");
const QString kRounded = QStringLiteral("Rounded");
const QString kRadius = QStringLiteral("Radius");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");

constexpr double kPi = std::numbers::pi;

// The builder's frame: one pixel less than the rectangle's absolute sides.
struct Frame {
  double W, H;
};

Frame frameOf(const TFloatRect& Rect) {
  // Example: Left 10 and Right 110 give W = 99. fabs makes a mirrored rectangle (Left 110, Right
  // 10) give the same frame.
  return {std::fabs(double(Rect.Right) - Rect.Left) - 1, std::fabs(double(Rect.Bottom) - Rect.Top) - 1};
}

// Clears the outline for a new figure; the builders then add its points.
TPolygon32& restart(TPolygon32& Polygon) {
  // Runs before any early return in Build, so a builder that adds no points (a star with no beams)
  // leaves an empty closed outline instead of the previous figure.
  Polygon.Clear();
  Polygon.NewLine();
  Polygon.Closed = true;
  return Polygon;
}

int toIntSaturated(qint64 Value) {
  // textToInt yields a 64-bit value. Clamping keeps an out-of-range count from turning into an
  // unrelated int: 5000000000 becomes 2147483647, which Build then caps at kMaxBeamCount.
  return int(std::clamp<qint64>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Reads one recorded value of a builder key; Apply writes it into the field.
template <class Apply>
bool restore(TGR32_HistoryNote& Note, const QString& Key, Apply&& ApplyValue) {
  QVariant Value;
  // False when the note holds no value for Key, and the field is left as it is. The lambda writes
  // the field directly, so restoring neither goes through the setter nor calls Record.
  if (!Note.GetValue(Key, Value)) return false;
  ApplyValue(Value);
  return true;
}

template <class T>
const T* sameClass(const TPersistent& Source) {
  // Null when Source is neither a T nor derived from T; Assign then copies only what the base
  // builder copies.
  return dynamic_cast<const T*>(&Source);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Star

bool TGR32_StarShape::Assign(const TPersistent& Source) {
  // The base part is copied first, and a false result there stops the copy. A source of another
  // builder class still returns true after the base copy.
  if (!TGR32_ShapeBuilder::Assign(Source)) return false;
  if (const auto* Other = sameClass<TGR32_StarShape>(Source)) {
    // Both setters run between BeginChange and EndChange, and EndChange is handed the flag that
    // BeginChange returned.
    const bool Began = BeginChange();
    SetBeamCount(Other->FBeamCount);
    SetCenterSize(Other->FCenterSize);
    EndChange(Began);
  }
  return true;
}

void TGR32_StarShape::Build(const TFloatRect& Rect) {
  TPolygon32& Polygon = restart(this->Polygon());
  // Example: 5 beams give Step = pi / 5 and 10 points 36 degrees apart. A count of 2000 read from
  // a file is built as 1000 beams, while FBeamCount keeps 2000.
  const int Beams = std::min(FBeamCount, kMaxBeamCount);
  // Zero or negative counts leave the cleared outline empty.
  if (Beams <= 0) return;
  const auto [W, H] = frameOf(Rect);
  const double Rx = W / 2, Ry = H / 2;
  // CenterSize is a percentage of the outer radii: with W = H = 100 and 40, the inner radii are
  // 20.
  const double Ix = Rx * FCenterSize / 100, Iy = Ry * FCenterSize / 100;
  const double Step = kPi / Beams;
  for (int I = 1; I <= 2 * Beams; ++I) {
    const double T = (I - 1) * Step;
    const bool Inner = I % 2 == 1;
    Polygon.Add(Rx + std::sin(T) * (Inner ? Ix : Rx), Ry + std::cos(T) * (Inner ? Iy : Ry));
  }
}

void TGR32_StarShape::SetBeamCount(int Value) {
  // An equal value returns early, so nothing is recorded and nothing is rebuilt. Assign and
  // LoadSonTags call this, so values that do not change cost neither.
  if (Value != FBeamCount) DoSetBeamCount(Value);
}
void TGR32_StarShape::SetCenterSize(float Value) {
  if (Value != FCenterSize) DoSetCenterSize(Value);
}

void TGR32_StarShape::DoSetBeamCount(int Value) {
  // Record runs before the field is overwritten because it is handed the current value as the old
  // one.
  Record("BeamCount", Value, FBeamCount);
  FBeamCount = Value;
  DoOnRebuild();
}

void TGR32_StarShape::DoSetCenterSize(float Value) {
  Record("CenterSize", Value, FCenterSize);
  FCenterSize = Value;
  DoOnRebuild();
}

bool TGR32_StarShape::RestoreValue(TGR32_HistoryNote& Note) {
  // The keys are tried in separate statements so that a note holding both restores both; joining
  // the calls with || would skip the second once the first succeeded. The result is true when
  // either key was present.
  const bool A = restore(Note, Key("BeamCount"), [this](const QVariant& V) { FBeamCount = V.toInt(); });
  const bool B = restore(Note, Key("CenterSize"), [this](const QVariant& V) { FCenterSize = V.toFloat(); });
  return A || B;
}

void TGR32_StarShape::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // Child tags are scanned in order. Unknown names are skipped, and a repeated tag overrides the
  // earlier one, since each goes through the setter.
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() == kBeamCount) {
      // Only saturated to int here; the cap on the count is applied in Build.
      SetBeamCount(toIntSaturated(textToInt(Tag->value())));
    } else if (Tag->name() == kCenterSize) {
      SetCenterSize(float(textToFloat(Tag->value())));
    }
  }
  // Rebuilds even when the setters saw no change, so a load whose values all equal the current
  // ones still refreshes the outline.
  DoOnRebuild();
}

void TGR32_StarShape::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  // Both parameters are written on every save, default values included.
  Parent->createTag(kBeamCount, intToText(FBeamCount));
  Parent->createTag(kCenterSize, floatToText(FCenterSize));
}

// ---------------------------------------------------------------------------------------------------
// Triangle

bool TGR32_TriangleShape::Assign(const TPersistent& Source) {
  if (!TGR32_ShapeBuilder::Assign(Source)) return false;
  if (const auto* Other = sameClass<TGR32_TriangleShape>(Source)) {
    const bool Began = BeginChange();
    SetTypes(Other->FTriangleType);
    EndChange(Began);
  }
  return true;
}

void TGR32_TriangleShape::Build(const TFloatRect& Rect) {
  TPolygon32& Polygon = restart(this->Polygon());
  const auto [W, H] = frameOf(Rect);
  // Rectangular: the right angle sits at (0, H), with the legs along the left side and the bottom.
  // Any other type takes the isosceles branch: base along y = H, apex at the top middle (49.5, 0)
  // for W = 99.
  if (FTriangleType == tstRectangular) {
    Polygon.Add(0, 0);
    Polygon.Add(0, H);
    Polygon.Add(W, H);
  } else {
    Polygon.Add(0, H);
    Polygon.Add(W, H);
    Polygon.Add(W / 2, 0);
  }
}

void TGR32_TriangleShape::SetTypes(TGR32_TriangleShapeType Value) {
  if (Value != FTriangleType) DoSetTypes(Value);
}

void TGR32_TriangleShape::DoSetTypes(TGR32_TriangleShapeType Value) {
  // The enum is recorded as an int, and RestoreValue turns it back with a cast.
  Record("Types", int(Value), int(FTriangleType));
  FTriangleType = Value;
  DoOnRebuild();
}

bool TGR32_TriangleShape::RestoreValue(TGR32_HistoryNote& Note) {
  return restore(Note, Key("Types"),
                 [this](const QVariant& V) { FTriangleType = TGR32_TriangleShapeType(V.toInt()); });
}

void TGR32_TriangleShape::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() != kTypes) continue;
    const qint64 Value = textToInt(Tag->value());
    // Only the stored value of tstRectangular gives a rectangular triangle. Any other number,
    // including one outside the enum, loads as isosceles.
    SetTypes(Value == tstRectangular ? tstRectangular : tstIsosceles);
  }
  DoOnRebuild();
}

void TGR32_TriangleShape::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  Parent->createTag(kTypes, intToText(FTriangleType));
}

// ---------------------------------------------------------------------------------------------------
// Oval

bool TGR32_OvalShape::Assign(const TPersistent& Source) { return TGR32_ShapeBuilder::Assign(Source); }

void TGR32_OvalShape::Build(const TFloatRect& Rect) {
  TPolygon32& Polygon = restart(this->Polygon());
  const auto [W, H] = frameOf(Rect);
  // The radius is half the shorter side, so the circle fits the frame: W = 99 and H = 49 give 24.5
  // about (49.5, 24.5).
  const double R = std::min(W / 2, H / 2);
  for (int J = 0; J < kShapeSegmentCount; ++J) {
    // J = 0 gives T = 0, the point straight below the centre. The points then go round in equal
    // angles without repeating the first.
    const double T = 2 * kPi * J / kShapeSegmentCount;
    Polygon.Add(W / 2 + std::sin(T) * R, H / 2 + std::cos(T) * R);
  }
}

// The oval has no parameters: tags are ignored and only the outline is rebuilt.
void TGR32_OvalShape::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) { DoOnRebuild(); }

// ---------------------------------------------------------------------------------------------------
// Rectangle

bool TGR32_RectangleShape::Assign(const TPersistent& Source) {
  if (!TGR32_ShapeBuilder::Assign(Source)) return false;
  if (const auto* Other = sameClass<TGR32_RectangleShape>(Source)) {
    const bool Began = BeginChange();
    SetRounded(Other->FRounded);
    SetRadius(Other->FRadius);
    EndChange(Began);
  }
  return true;
}

void TGR32_RectangleShape::Build(const TFloatRect& Rect) {
  TPolygon32& Polygon = restart(this->Polygon());
  const auto [W, H] = frameOf(Rect);
  // Rounded corners are built separately. The plain case adds the four corners from (0, 0) down
  // the left side, along the bottom and up the right side.
  if (FRounded) {
    buildRounded(W, H);
    return;
  }
  Polygon.Add(0, 0);
  Polygon.Add(0, H);
  Polygon.Add(W, H);
  Polygon.Add(W, 0);
}

void TGR32_RectangleShape::buildRounded(double W, double H) {
  TPolygon32& Polygon = this->Polygon();
  // FRadius is a percentage of the mean side (W + H) / 2: W = 99, H = 49 and 10 give R = 148 / 200
  // * 10 = 7.4.
  const double R = (W + H) / 200 * FRadius;
  // An arc leaves out its end points: the sides (or the neighbouring arcs) supply them.
  auto arc = [&](double Cx, double Cy, double Start) {
    // The negated test skips a NaN radius as well as zero and negative ones, so only the sides
    // remain.
    if (!(R > 0)) return;
    for (int J = 1; J <= kShapeSegmentCount / 4 - 1; ++J) {
      // J = 0 and J = N / 4 (N = kShapeSegmentCount) would fall on the ends of the adjoining
      // sides. For the arc about (R, H - R) starting at -pi / 2, those ends are (0, H - R) and (R,
      // H), so each arc adds only the N / 4 - 1 points between them.
      const double T = Start - J * 2 * kPi / kShapeSegmentCount;
      Polygon.Add(Cx + std::sin(T) * R, Cy - std::cos(T) * R);
    }
  };
  auto side = [&](bool Present, double X1, double Y1, double X2, double Y2) {
    if (!Present) return;
    Polygon.Add(X1, Y1);
    Polygon.Add(X2, Y2);
  };
  // A side is left out when its length would be zero or negative (H <= 2R or W <= 2R); the arcs
  // then meet directly.
  const bool Vertical = H - R > R;
  const bool Horizontal = W - R > R;
  // Order of points: left side downwards, bottom-left arc, bottom from left to right, bottom-right
  // arc, right side upwards, top-right arc, top from right to left, top-left arc.
  side(Vertical, 0, R, 0, H - R);
  arc(R, H - R, -kPi / 2);
  side(Horizontal, R, H, W - R, H);
  arc(W - R, H - R, -kPi);
  side(Vertical, W, H - R, W, R);
  arc(W - R, R, -3 * kPi / 2);
  side(Horizontal, W - R, 0, R, 0);
  arc(R, R, 0);
}

void TGR32_RectangleShape::SetRounded(bool Value) {
  if (Value != FRounded) DoSetRounded(Value);
}
void TGR32_RectangleShape::SetRadius(float Value) {
  if (Value != FRadius) DoSetRadius(Value);
}

void TGR32_RectangleShape::DoSetRounded(bool Value) {
  Record("Rounded", Value, FRounded);
  FRounded = Value;
  DoOnRebuild();
}

void TGR32_RectangleShape::DoSetRadius(float Value) {
  Record("Radius", Value, FRadius);
  FRadius = Value;
  DoOnRebuild();
}

bool TGR32_RectangleShape::RestoreValue(TGR32_HistoryNote& Note) {
  const bool A = restore(Note, Key("Rounded"), [this](const QVariant& V) { FRounded = V.toBool(); });
  const bool B = restore(Note, Key("Radius"), [this](const QVariant& V) { FRadius = V.toFloat(); });
  return A || B;
}

void TGR32_RectangleShape::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() == kRounded) {
      SetRounded(textToBool(Tag->value()));
    } else if (Tag->name() == kRadius) {
      SetRadius(float(textToFloat(Tag->value())));
    }
  }
  DoOnRebuild();
}

void TGR32_RectangleShape::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  Parent->createTag(kRounded, boolToText(FRounded));
  Parent->createTag(kRadius, floatToText(FRadius));
}

// ---------------------------------------------------------------------------------------------------
// Arrow

bool TGR32_ArrowShape::Assign(const TPersistent& Source) {
  if (!TGR32_ShapeBuilder::Assign(Source)) return false;
  if (const auto* Other = sameClass<TGR32_ArrowShape>(Source)) {
    const bool Began = BeginChange();
    SetWidth(Other->FWidth);
    SetHeight(Other->FHeight);
    EndChange(Began);
  }
  return true;
}

void TGR32_ArrowShape::Build(const TFloatRect& Rect) {
  TPolygon32& Polygon = restart(this->Polygon());
  const auto [W, H] = frameOf(Rect);
  // A is FWidth percent of the width, capped at the full width. B is FHeight percent of the
  // height, capped at half, so the shaft thickness H - 2B is not negative for large percentages. W
  // = 99 and H = 49 with 30 and 20 give A = 29.7 and B = 9.8.
  const double A = std::min(FWidth * W / 100, W);
  const double B = std::min(H * FHeight / 100, H / 2);
  // Seven points: the top of the head's back edge, down to the top of the shaft, back to the left
  // end, across the shaft, out to the bottom of the head, and on to the tip at (W, H / 2).
  Polygon.Add(W - A, 0);
  Polygon.Add(W - A, B);
  Polygon.Add(0, B);
  Polygon.Add(0, H - B);
  Polygon.Add(W - A, H - B);
  Polygon.Add(W - A, H);
  Polygon.Add(W, H / 2);
}

void TGR32_ArrowShape::SetWidth(float Value) {
  if (Value != FWidth) DoSetWidth(Value);
}
void TGR32_ArrowShape::SetHeight(float Value) {
  if (Value != FHeight) DoSetHeight(Value);
}

void TGR32_ArrowShape::DoSetWidth(float Value) {
  Record("Width", Value, FWidth);
  FWidth = Value;
  DoOnRebuild();
}

void TGR32_ArrowShape::DoSetHeight(float Value) {
  Record("Height", Value, FHeight);
  FHeight = Value;
  DoOnRebuild();
}

bool TGR32_ArrowShape::RestoreValue(TGR32_HistoryNote& Note) {
  const bool A = restore(Note, Key("Width"), [this](const QVariant& V) { FWidth = V.toFloat(); });
  const bool B = restore(Note, Key("Height"), [this](const QVariant& V) { FHeight = V.toFloat(); });
  return A || B;
}

void TGR32_ArrowShape::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() == kWidth) {
      SetWidth(float(textToFloat(Tag->value())));
    } else if (Tag->name() == kHeight) {
      SetHeight(float(textToFloat(Tag->value())));
    }
  }
  DoOnRebuild();
}

void TGR32_ArrowShape::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  Parent->createTag(kWidth, floatToText(FWidth));
  Parent->createTag(kHeight, floatToText(FHeight));
}

// ---------------------------------------------------------------------------------------------------
// Registry

namespace {

template <class T>
TShapeBuilderClass entry(const char* Name) {
  // Pairs the class name with a factory that makes a shared T bound to Shape. For the five shape
  // builders declared alongside, the names equal their ClassName strings.
  return {QLatin1String(Name), [](TGR32_Shape* Shape) -> ShapeBuilderPtr { return std::make_shared<T>(Shape); }};
}

}  // namespace

const std::vector<TShapeBuilderClass>& ShapeBuilderClasses() {
  // Built once, on the first call. Positions are meaningful, so inserting an entry anywhere but
  // the end shifts the index of every class after it.
  static const std::vector<TShapeBuilderClass> Classes = {
      entry<TGR32_ShapeBuilder>("TGR32_ShapeBuilder"),     entry<TGR32_StarShape>("TGR32_StarShape"),
      entry<TGR32_TriangleShape>("TGR32_TriangleShape"),   entry<TGR32_OvalShape>("TGR32_OvalShape"),
      entry<TGR32_RectangleShape>("TGR32_RectangleShape"), entry<TGR32_ArrowShape>("TGR32_ArrowShape"),
  };
  return Classes;
}

int indexOfShapeBuilderClass(const QString& Name) {
  const auto& Classes = ShapeBuilderClasses();
  for (std::size_t I = 0; I < Classes.size(); ++I) {
    // Exact, case-sensitive comparison in a linear scan over the six entries.
    if (Classes[I].Name == Name) return int(I);
  }
  return -1;
}

ShapeBuilderPtr createShapeBuilder(const QString& Name, TGR32_Shape* Shape) {
  const int I = indexOfShapeBuilderClass(Name);
  // An unknown name gives null rather than a base builder.
  return I < 0 ? nullptr : ShapeBuilderClasses()[std::size_t(I)].Create(Shape);
}
