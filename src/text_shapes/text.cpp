/*
 * Holds a block of text lines with its font, layout, fill and contour properties, records each
 * property change as an undoable step and tells its owner through DoOnRebuild. The public setters
 * call the DoSet methods only on a real change; these record old and new values under keys that
 * OnHistory writes back on undo and redo. Drawing measures the lines with a GlyphEngine, places
 * each by lineOrigins, then rasterises its glyph outlines, contour first, with a FillPattern
 * chosen by the fill mode. AdaptiveRect fits font height and scale to a rectangle, and SaveSonTags
 * and LoadSonTags store the properties as named tags, checking the values that drive outline size.
 */
#include "text_shapes/text.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "raster/blend.h"
#include "raster/polygons.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// Tag names of the file form; SaveSonTags writes them and LoadSonTags compares tag names with them
// exactly.
const QString kFontName = QStringLiteral("FontName");
const QString kFontHeight = QStringLiteral("FontHeight");
const QString kFontStyle = QStringLiteral("FontStyle");
const QString kFontScale = QStringLiteral("FontScale");
const QString kFontSkew = QStringLiteral("FontSkew");
const QString kCoreAngle = QStringLiteral("CoreAngle");
const QString kCoreLineOffset = QStringLiteral("CoreLineOffset");
const QString kCoreHAlign = QStringLiteral("CoreHAlign");
const QString kCoreVAlign = QStringLiteral("CoreVAlign");
const QString kFillMode = QStringLiteral("FillMode");
const QString kFillSolid = QStringLiteral("FillSolid");
const QString kFillGradient = QStringLiteral("FillGradient");
const QString kFillTexture = QStringLiteral("FillTexture");
const QString kContureEnable = QStringLiteral("ContureEnable");
const QString kContureLength = QStringLiteral("ContureLength");
const QString kContureColor = QStringLiteral("ContureColor");
const QString kText = QStringLiteral("Text");
const QString kX = QStringLiteral("X");
const QString kY = QStringLiteral("Y");

// The two colours the fill gradient starts with.
constexpr TColor32 kGradientFrom = 0xFFFF97CBu;
constexpr TColor32 kGradientTo = 0xFF400080u;
// Pixel heights beyond this give no sharper outlines and only strain the font engine.
constexpr float kMaxPixelHeight = 32767.0f;
// A stretch beyond this in either direction is no design: with the height it would make outlines
// millions of pixels long.
constexpr float kMaxFontScale = 100.0f;

// The pixel height of the font object: FontHeight rounded, at least 1.
int pixelHeight(float FontHeight) {
  // Heights under 1 and NaN give 1; the rest are clamped to kMaxPixelHeight and rounded to the
  // nearest, so 12.6 gives 13.
  if (!(FontHeight >= 1.0f)) return 1;
  return int(std::lrint(std::min(FontHeight, kMaxPixelHeight)));
}

// NaN, the infinities and magnitudes past 2e9 give 0, so the rounded result always fits an int.
int roundToInt(float Value) {
  if (!std::isfinite(Value) || std::fabs(Value) > 2.0e9f) return 0;
  return int(std::lrint(Value));
}

// Sizes one pixel apart count as equal.
bool nearlyEqual(int A, int B) { return std::abs(A - B) <= 1; }

// The W × H rectangle with Rect's centre; a reversed Rect has the same centre, and for
// non-negative W and H the result is in normal order.
TFloatRect centredRect(const TFloatRect& Rect, float W, float H) {
  const float Cx = (Rect.Left + Rect.Right) / 2, Cy = (Rect.Top + Rect.Bottom) / 2;
  return {Cx - W / 2, Cy - H / 2, Cx + W / 2, Cy + H / 2};
}

// Value when it lies in [Lowest, Highest]; anything else, nan and the infinities included, throws
// EConvertError naming What.
float boundedNumber(double Value, float Lowest, float Highest, const char* What) {
  if (!(Value >= Lowest && Value <= Highest)) {
    throw EConvertError(QStringLiteral("a %1 of %2 (from %3 to %4)")
                            .arg(QLatin1String(What), floatToText(Value), floatToText(Lowest), floatToText(Highest))
                            .toStdString());
  }
  return float(Value);
}

// Reads the X and Y children of Tag; a missing one stays 0, a repeated one keeps its last value
// and other children are ignored.
TFloatPoint readPoint(vyx::SonTag* Tag) {
  TFloatPoint Point{0, 0};
  for (vyx::SonTag* Child = Tag->firstTag(); Child; Child = Child->next()) {
    if (Child->name() == kX) Point.X = float(textToFloat(Child->value()));
    if (Child->name() == kY) Point.Y = float(textToFloat(Child->value()));
  }
  return Point;
}

// Throws for a coordinate outside [-100, 100]; zero and negative scales pass.
TFloatPoint boundedScale(vyx::SonTag* Tag) {
  const TFloatPoint Point = readPoint(Tag);
  for (const float Value : {Point.X, Point.Y}) boundedNumber(Value, -kMaxFontScale, kMaxFontScale, "font scale");
  return Point;
}

void writePoint(vyx::SonTag* Parent, const QString& Name, TFloatPoint Point) {
  vyx::SonTag* Tag = Parent->createTag(Name);
  Tag->createTag(kX, floatToText(Point.X));
  Tag->createTag(kY, floatToText(Point.Y));
}

// Runs Work with the history switched off, so that setting up owned parts records no step.
template <class Work>
void withoutHistory(TGR32_History* History, Work&& work) {
  // History is switched back on only when it was on before, so a disabled history stays disabled.
  const bool Enabled = History && History->Enable();
  if (Enabled) History->SetEnable(false);
  work();
  if (Enabled) History->SetEnable(true);
}

// The colours a text is filled with: one colour, a gradient over the buffer, or a tile repeated from
// the buffer's origin.
class FillPattern {
 public:
  explicit FillPattern(TColor32 Color) : FColor(Color) {}
  FillPattern(const TGR32_Gradient& Gradient, const QRect& Rect) : FGradient(GradientSampler(Gradient, Rect)) {}
  explicit FillPattern(std::unique_ptr<TBitmap32> Tile) : FTile(std::move(Tile)) {}

  // Solid means neither gradient nor tile; fillPolygons then merges color() and does not call
  // span, which reads from the tile.
  bool isSolid() const { return !FGradient && !FTile; }
  TColor32 color() const { return FColor; }

  void span(int X, int Y, int Count, TColor32* Out) const {
    if (FGradient) {
      FGradient->fillSpan(X, Y, Count, Out);
      return;
    }
    // The tile repeats from the buffer origin; the double modulo keeps negative coordinates in
    // range, so X = -3 with W = 10 gives column 7.
    const int W = FTile->Width(), H = FTile->Height();
    const TColor32* Row = FTile->ScanLine(((Y % H) + H) % H);
    int Col = ((X % W) + W) % W;
    for (int I = 0; I < Count; ++I) {
      Out[I] = Row[Col];
      if (++Col == W) Col = 0;
    }
  }

 private:
  TColor32 FColor = 0;
  std::optional<GradientSampler> FGradient;
  std::unique_ptr<TBitmap32> FTile;
};

// The pattern of a fill mode; none for a mode that is not one of the three. A texture that does not
// load fills with the solid colour.
template <class LoadTile>
std::optional<FillPattern> makeFillPattern(TGR32_TextFillMode Mode, TColor32 Solid, const TGR32_Gradient& Gradient,
                                           const QRect& Bounds, LoadTile&& loadTile) {
  // loadTile runs only in the texture mode, so the other modes never touch the texture file.
  switch (Mode) {
    case tfmSolid:
      return FillPattern(Solid);
    case tfmGradient:
      return FillPattern(Gradient, Bounds);
    case tfmTexture:
      if (std::unique_ptr<TBitmap32> Tile = loadTile()) return FillPattern(std::move(Tile));
      return FillPattern(Solid);
  }
  // Reached for a mode value outside the enumeration; Draw then draws nothing.
  return std::nullopt;
}

// Merges the pattern over the buffer inside the polygons (non-zero rule, antialiased).
void fillPolygons(TBitmap32& Buffer, const TArrayOfArrayOfFloatPoint& Polygons, const FillPattern& Pattern) {
  // One colour buffer reused for every span, resized to each span's length.
  std::vector<TColor32> Colors;
  RasterizePolyPolygon(Polygons, pfWinding, Buffer.BoundsRect(),
                       [&](int X, int Y, int Count, const std::uint8_t* Coverage) {
                         TColor32* Dst = Buffer.ScanLine(Y) + X;
                         if (Pattern.isSolid()) {
                           const TColor32 Color = Pattern.color();
                           for (int I = 0; I < Count; ++I) MergeMem(Color, Dst[I], Coverage[I]);
                           return;
                         }
                         Colors.resize(std::size_t(Count));
                         Pattern.span(X, Y, Count, Colors.data());
                         for (int I = 0; I < Count; ++I) MergeMem(Colors[std::size_t(I)], Dst[I], Coverage[I]);
                       });
}

}  // namespace

QString textDefaultFontName() { return defaultFontName(); }

QStringList splitTextLines(const QString& Text) {
  // The CR LF pair comes first in the alternation, so it counts as one break, not two.
  static const QRegularExpression Break(QStringLiteral("\r\n|\r|\n"));
  // A final break leaves one trailing empty entry; only that one is removed, so "a\n\n" keeps "a"
  // and one empty line.
  QStringList Lines = Text.split(Break);
  // "a\n" is one line, "" none.
  if (Lines.last().isEmpty()) Lines.removeLast();
  return Lines;
}

// An empty texture or buffer gives an empty size, which loadTextureTile takes as no tile. The tile
// keeps the texture's aspect and Scale is a percentage of the buffer's shorter side: texture 200 ×
// 100, buffer 400 × 300 and Scale 30 give H = 300 / 100 × 30 = 90 and W = 90 / 0.5 = 180.
QSize textureTileSize(QSize Texture, QSize Buffer, float Scale) {
  if (Texture.isEmpty() || Buffer.isEmpty()) return {};
  const float K = float(Texture.height()) / float(Texture.width());
  int W = 0, H = 0;
  if (Buffer.width() < Buffer.height()) {
    W = roundToInt(Scale * float(Buffer.width()) / 100);
    H = roundToInt(float(W) * K);
  } else {
    H = roundToInt(float(Buffer.height()) / 100 * Scale);
    W = roundToInt(float(H) / K);
  }
  // Each side is at least 1, so a tiny scale still makes a one-pixel tile.
  return {std::max(W, 1), std::max(H, 1)};
}

TGR32_Text::TGR32_Text(TGR32_History* History)
    : THistoryRecorder(this, History),
      FFontName(textDefaultFontName()),
      FFillGradient(std::make_unique<TGR32_Gradient>(History)),
      FFillTexture(std::make_unique<TGR32_Bitmap>()) {
  // Setting the default colours records no step while the text is being made.
  withoutHistory(History, [this] { FFillGradient->SetColors({kGradientFrom, kGradientTo}); });
  // Changes inside the gradient or the texture reach the owner as changes of the text.
  FFillGradient->SetOnRebuild([this](TObject*) { DoOnRebuild(); });
  FFillTexture->SetOnRebuild([this](TObject*) { DoOnRebuild(); });
}

TGR32_Text::~TGR32_Text() {
  // Steps that name this text would otherwise call back into a freed object.
}

void TGR32_Text::DoOnRebuild() {
  // With rebuilding disabled, or without a handler, no notice is sent.
  if (FRebuildEnable && FOnRebuild) FOnRebuild(this);
}

// ---- Setters ----

void TGR32_Text::SetFontName(const QString& Value) {
  // Each setter compares with the stored value first, so an equal value records no step and sends
  // no notice; floats are compared exactly.
  if (Value != FFontName) DoSetFontName(Value);
}
void TGR32_Text::SetFontHeight(float Value) {
  if (Value != FFontHeight) DoSetFontHeight(Value);
}
void TGR32_Text::SetFontStyle(TFontStyles Value) {
  if (Value != FFontStyle) DoSetFontStyle(Value);
}
void TGR32_Text::SetFontScale(TFloatPoint Value) {
  // A point counts as changed when either coordinate differs.
  if (Value.X != FFontScale.X || Value.Y != FFontScale.Y) DoSetFontScale(Value);
}
void TGR32_Text::SetFontSkew(TFloatPoint Value) {
  if (Value.X != FFontSkew.X || Value.Y != FFontSkew.Y) DoSetFontSkew(Value);
}
void TGR32_Text::SetCoreAngle(float Value) {
  if (Value != FCoreAngle) DoSetCoreAngle(Value);
}
void TGR32_Text::SetCoreLineOffset(float Value) {
  if (Value != FCoreLineOffset) DoSetCoreLineOffset(Value);
}
void TGR32_Text::SetCoreHAlign(TGR32_TextHAlign Value) {
  if (Value != FCoreHAlign) DoSetCoreHAlign(Value);
}
void TGR32_Text::SetCoreVAlign(TGR32_TextVAlign Value) {
  if (Value != FCoreVAlign) DoSetCoreVAlign(Value);
}
void TGR32_Text::SetFillMode(TGR32_TextFillMode Value) {
  if (Value != FFillMode) DoSetFillMode(Value);
}
void TGR32_Text::SetFillSolid(TColor32 Value) {
  if (Value != FFillSolid) DoSetFillSolid(Value);
}
void TGR32_Text::SetContureEnable(bool Value) {
  if (Value != FContureEnable) DoSetContureEnable(Value);
}
void TGR32_Text::SetContureLength(float Value) {
  if (Value != FContureLength) DoSetContureLength(Value);
}
void TGR32_Text::SetContureColor(TColor32 Value) {
  if (Value != FContureColor) DoSetContureColor(Value);
}
void TGR32_Text::SetText(const QString& Value) {
  if (Value != FText) DoSetText(Value);
}

// The key given here must match the one OnHistory takes, since undo and redo find the value only
// by its key.
void TGR32_Text::DoSetFontName(const QString& Value) {
  RecordAndStore(FFontName, Value, QStringLiteral("FontName"));
  DoOnRebuild();
}

void TGR32_Text::DoSetFontHeight(float Value) {
  RecordAndStore(FFontHeight, Value, QStringLiteral("FontHeight"));
  DoOnRebuild();
}

void TGR32_Text::DoSetFontStyle(TFontStyles Value) {
  RecordAndStore(FFontStyle, Value, QStringLiteral("FontStyle"));
  DoOnRebuild();
}

void TGR32_Text::DoSetFontScale(TFloatPoint Value) {
  // Both coordinates go into one step.
  HistoryChange Step(History(), this, HistoryHandler());
  Record("FontScale.X", Value.X, FFontScale.X);
  Record("FontScale.Y", Value.Y, FFontScale.Y);
  Step.commit();
  FFontScale = Value;
  DoOnRebuild();
}

void TGR32_Text::DoSetFontSkew(TFloatPoint Value) {
  HistoryChange Step(History(), this, HistoryHandler());
  Record("FontSkew.X", Value.X, FFontSkew.X);
  Record("FontSkew.Y", Value.Y, FFontSkew.Y);
  Step.commit();
  FFontSkew = Value;
  DoOnRebuild();
}

void TGR32_Text::DoSetCoreAngle(float Value) {
  RecordAndStore(FCoreAngle, Value, QStringLiteral("CoreAngle"));
  DoOnRebuild();
}

void TGR32_Text::DoSetCoreLineOffset(float Value) {
  RecordAndStore(FCoreLineOffset, Value, QStringLiteral("CoreLineOffset"));
  DoOnRebuild();
}

void TGR32_Text::DoSetCoreHAlign(TGR32_TextHAlign Value) {
  RecordAndStore(FCoreHAlign, Value, QStringLiteral("CoreHAlign"));
  DoOnRebuild();
}

void TGR32_Text::DoSetCoreVAlign(TGR32_TextVAlign Value) {
  RecordAndStore(FCoreVAlign, Value, QStringLiteral("CoreVAlign"));
  DoOnRebuild();
}

void TGR32_Text::DoSetFillMode(TGR32_TextFillMode Value) {
  RecordAndStore(FFillMode, Value, QStringLiteral("FillMode"));
  DoOnRebuild();
}

void TGR32_Text::DoSetFillSolid(TColor32 Value) {
  RecordAndStore(FFillSolid, Value, QStringLiteral("FillSolid"));
  DoOnRebuild();
}

void TGR32_Text::DoSetContureEnable(bool Value) {
  RecordAndStore(FContureEnable, Value, QStringLiteral("ContureEnable"));
  DoOnRebuild();
}

void TGR32_Text::DoSetContureLength(float Value) {
  RecordAndStore(FContureLength, Value, QStringLiteral("ContureLength"));
  DoOnRebuild();
}

void TGR32_Text::DoSetContureColor(TColor32 Value) {
  RecordAndStore(FContureColor, Value, QStringLiteral("ContureColor"));
  DoOnRebuild();
}

void TGR32_Text::DoSetText(const QString& Value) {
  RecordAndStore(FText, Value, QStringLiteral("Text"));
  // A blank text, empty or only whitespace, becomes a single space line so that there is still a
  // line to measure; FText keeps the value as given.
  FStringList = Value.trimmed().isEmpty() ? QStringList{QStringLiteral(" ")} : splitTextLines(Value);
  DoOnRebuild();
}

// ---- History ----

THistoryNoteEvent TGR32_Text::HistoryHandler() { return THistoryNoteEvent::Bind(this, &TGR32_Text::OnHistory); }

void TGR32_Text::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  auto* Text = dynamic_cast<TGR32_Text*>(Target);
  // Only undo and redo write values back; other modes, and targets of another class, are ignored.
  if (!Text || (Mode != hnmUndo && Mode != hnmRedo)) return;
  QVariant Value;
  THistoryReplay take(Note, *Text, Value);
  // Fields are written directly, not through the setters, so replaying a step records no new one;
  // a single notice follows at the end.
  if (take("FontName")) Text->FFontName = Value.toString();
  if (take("FontHeight")) Text->FFontHeight = Value.toFloat();
  if (take("FontStyle")) Text->FFontStyle = TFontStyles(Value.toInt());
  if (take("FontScale.X")) Text->FFontScale.X = Value.toFloat();
  if (take("FontScale.Y")) Text->FFontScale.Y = Value.toFloat();
  if (take("FontSkew.X")) Text->FFontSkew.X = Value.toFloat();
  if (take("FontSkew.Y")) Text->FFontSkew.Y = Value.toFloat();
  if (take("CoreAngle")) Text->FCoreAngle = Value.toFloat();
  if (take("CoreLineOffset")) Text->FCoreLineOffset = Value.toFloat();
  if (take("CoreHAlign")) Text->FCoreHAlign = TGR32_TextHAlign(Value.toInt());
  if (take("CoreVAlign")) Text->FCoreVAlign = TGR32_TextVAlign(Value.toInt());
  if (take("FillMode")) Text->FFillMode = TGR32_TextFillMode(Value.toInt());
  if (take("FillSolid")) Text->FFillSolid = TColor32(Value.toUInt());
  if (take("ContureEnable")) Text->FContureEnable = Value.toBool();
  if (take("ContureLength")) Text->FContureLength = Value.toFloat();
  if (take("ContureColor")) Text->FContureColor = TColor32(Value.toUInt());
  if (take("Text")) {
    // Restored as it was, without the blank-text rule: undoing to an empty text leaves no lines.
    Text->FText = Value.toString();
    Text->FStringList = splitTextLines(Text->FText);
  }
  Text->DoOnRebuild();
}

// ---- Assignment ----

bool TGR32_Text::Assign(const TPersistent& Source) {
  const auto* Text = dynamic_cast<const TGR32_Text*>(&Source);
  // Another class leaves this text unchanged and reports false.
  if (!Text) return false;
  copyFrom(*Text, false);
  return true;
}

bool TGR32_Text::AssignStyle(const TPersistent& Source) {
  const auto* Text = dynamic_cast<const TGR32_Text*>(&Source);
  if (!Text) return false;
  copyFrom(*Text, true);
  return true;
}

void TGR32_Text::copyFrom(const TGR32_Text& Source, bool Style) {
  // All copied properties form one step, and each setter still skips values already equal; in
  // style mode height, scale and text are kept.
  HistoryChange Step(History(), this, HistoryHandler());
  SetFontName(Source.FontName());
  if (!Style) SetFontHeight(Source.FontHeight());
  SetFontStyle(Source.FontStyle());
  if (!Style) SetFontScale(Source.FontScale());
  SetFontSkew(Source.FontSkew());
  SetCoreAngle(Source.CoreAngle());
  SetCoreLineOffset(Source.CoreLineOffset());
  SetCoreHAlign(Source.CoreHAlign());
  SetCoreVAlign(Source.CoreVAlign());
  SetFillMode(Source.FillMode());
  SetFillSolid(Source.FillSolid());
  SetContureEnable(Source.ContureEnable());
  SetContureLength(Source.ContureLength());
  SetContureColor(Source.ContureColor());
  if (!Style) SetText(Source.Text());
  // Gradient and texture are copied inside the same step.
  FFillGradient->Assign(*Source.FFillGradient);
  FFillTexture->Assign(*Source.FFillTexture);
  Step.commit();
}

// ---- Measuring ----

GlyphEngine TGR32_Text::makeEngine(bool Scaled) const {
  // The unscaled engine ignores FontScale but still applies the skew.
  GlyphEngine Engine(FFontName, pixelHeight(FFontHeight), FFontStyle);
  if (Scaled) Engine.setScale(FFontScale);
  Engine.setSkew(FFontSkew);
  return Engine;
}

std::vector<TFloatRect> TGR32_Text::measureLines(const GlyphEngine& Engine, float LineHeight,
                                                 float& BlockHeight) const {
  // BlockHeight takes the first line's box whole and adds, for each further line, the gap, the
  // line height and its box bottom. With L 20, line offset 0.5 and boxes from -15 to 5: the first
  // gives -(20 - 15) + 20 + 5 = 20, the second 10 + 20 + 5 = 35, together 55.
  const float Gap = LineHeight * FCoreLineOffset;
  std::vector<TFloatRect> Boxes;
  Boxes.reserve(std::size_t(FStringList.size()));
  BlockHeight = 0;
  for (const QString& Line : FStringList) {
    const TFloatRect B = Engine.lineBounds(Line);
    if (Boxes.empty())
      BlockHeight -= LineHeight + B.Top;
    else
      BlockHeight += Gap;
    BlockHeight += LineHeight + B.Bottom;
    Boxes.push_back(B);
  }
  return Boxes;
}

void TGR32_Text::CallSize(float& W, float& H, bool Scaled) const {
  W = 0;
  H = 0;
  // Without lines the block measures 0 × 0.
  if (FStringList.isEmpty()) return;
  const GlyphEngine Engine = makeEngine(Scaled);
  const float LineHeight = Scaled ? FFontHeight * FFontScale.Y : FFontHeight;
  // The width is that of the widest line box.
  for (const TFloatRect& B : measureLines(Engine, LineHeight, H)) W = std::max(W, B.Right - B.Left);
}

void TGR32_Text::FullSize(float& W, float& H, bool Scaled) const {
  CallSize(W, H, Scaled);
  if (!FContureEnable) return;
  // The contour adds F / 100 × ContureLength to both sizes: F 50 and length 4 add 2 pixels.
  const float F = Scaled ? FFontHeight * FFontScale.Y : FFontHeight;
  const float C = F / 100 * FContureLength;
  W += C;
  H += C;
}

// ---- Fitting ----

void TGR32_Text::AdaptiveFontHeight(float Height) {
  // Sets the height to Height / N² for N lines, as the measured H cancels out: Height 300 with 3
  // lines gives 33.33. The field is written directly, so no step is recorded and no notice sent.
  const auto N = float(FStringList.size());
  if (N == 0) return;
  float W = 0, H = 0;
  CallSize(W, H, false);
  // A block with no measured height keeps its font height.
  if (H <= 0) return;
  FFontHeight = H * ((Height / H) / N) / N;
}

// Fits the block to Rect by writing FontHeight and FontScale directly (no step, no notice) and
// returns the rectangle to draw in: Rect itself when the scaled block matches it within a pixel,
// otherwise a rectangle of the block's size centred on Rect.
TFloatRect TGR32_Text::AdaptiveRect(const TFloatRect& Rect) {
  float W = 0, H = 0;
  CallSize(W, H, true);
  if (H <= 0 || FStringList.isEmpty()) return Rect;
  const int RW = std::abs(roundToInt(Rect.Right - Rect.Left));
  const int RH = std::abs(roundToInt(Rect.Bottom - Rect.Top));
  if (nearlyEqual(roundToInt(W), RW) && nearlyEqual(roundToInt(H), RH)) return Rect;
  // The height starts from the larger side, then the scale stretches the unscaled block onto RW ×
  // RH: for a 300 × 100 Rect and one line the height becomes 300, and an unscaled block of 600 ×
  // 360 gets the scale (0.5, 0.28).
  AdaptiveFontHeight(float(std::max(RW, RH)));
  // A height under 1 is raised to 1 and the scale is left as it was; the returned rectangle has
  // the unscaled block's size.
  if (FFontHeight < 1) {
    FFontHeight = 1;
    CallSize(W, H, false);
    return centredRect(Rect, W, H);
  }
  CallSize(W, H, false);
  // A block without width (only empty lines) cannot be stretched to any width.
  if (H <= 0 || W <= 0) return Rect;
  FFontScale = {float(RW) / W, float(RH) / H};
  CallSize(W, H, true);
  // When the scaled block still differs from Rect by more than a pixel, the rectangle of its own
  // size is centred instead.
  if (nearlyEqual(roundToInt(W), RW) && nearlyEqual(roundToInt(H), RH)) return Rect;
  return centredRect(Rect, W, H);
}

// ---- Drawing ----

void TGR32_Text::Draw(TGR32_Bitmap& Buffer, const TFloatRect& Rect) {
  // Nothing is drawn without lines, into an empty buffer, or for a fill mode outside the three.
  if (FStringList.isEmpty() || Buffer.Empty()) return;
  const std::optional<FillPattern> Pattern =
      makeFillPattern(FFillMode, FFillSolid, *FFillGradient, Buffer.BoundsRect(),
                      [this, &Buffer] { return loadTextureTile(Buffer); });
  if (!Pattern) return;

  GlyphEngine Engine = makeEngine(true);
  // L is the scaled line height; T receives the block height and C the contour width, 0 when the
  // contour is off.
  const float L = FFontHeight * FFontScale.Y;
  float T = 0;
  const std::vector<TFloatRect> Boxes = measureLines(Engine, L, T);
  const float C = FContureEnable ? L / 100 * FContureLength : 0;

  // A reversed rectangle draws the block as it would appear in the normal one, reflected about its
  // centre: left to right in mirror mode, top to bottom upside down.
  const bool Mirror = Rect.Right < Rect.Left, UpsideDown = Rect.Bottom < Rect.Top;
  const TFloatRect R{std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom),
                     std::max(Rect.Left, Rect.Right), std::max(Rect.Top, Rect.Bottom)};
  const float Cx = (R.Left + R.Right) / 2, Cy = (R.Top + R.Bottom) / 2;
  // Place reflects the outlines about the rectangle's centre on each reversed axis, while the
  // origins are worked out in the normal rectangle R.
  const QTransform Place = QTransform::fromTranslate(-Cx, -Cy) *
                           QTransform::fromScale(Mirror ? -1 : 1, UpsideDown ? -1 : 1) *
                           QTransform::fromTranslate(Cx, Cy);

  const std::vector<TFloatPoint> Origins = lineOrigins(Boxes, L, T, C, R);
  // The angle is set only after measuring, so the boxes and block height are those of the
  // unrotated lines.
  Engine.setAngle(FCoreAngle);
  for (qsizetype I = 0; I < FStringList.size(); ++I) {
    const TArrayOfArrayOfFloatPoint Outline = Engine.lineOutline(FStringList[I], Origins[std::size_t(I)], Place);
    // Each line's contour is filled before its fill, so the fill covers the contour where they
    // overlap; a later line's contour can cover an earlier line's fill.
    if (C > 0) fillPolygons(Buffer, BuildPolyPolylineOutline(Outline, true, C, jsRound), FillPattern(FContureColor));
    fillPolygons(Buffer, Outline, *Pattern);
  }
}

// Walks Y down the block as measureLines does, so each baseline sits where that line adds to the
// block height; with the numbers there the baselines are 15 and 50 below the block's top.
std::vector<TFloatPoint> TGR32_Text::lineOrigins(const std::vector<TFloatRect>& Boxes, float L, float T, float C,
                                                 const TFloatRect& R) const {
  const float G = L * FCoreLineOffset;
  const float Cx = (R.Left + R.Right) / 2, Cy = (R.Top + R.Bottom) / 2;
  const double A = double(FCoreAngle) * std::numbers::pi / 180.0;
  const double Cos = std::cos(A), Sin = std::sin(A);
  std::vector<TFloatPoint> Origins;
  Origins.reserve(Boxes.size());
  float Y = 0;
  for (const TFloatRect& B : Boxes) {
    const float W = B.Right - B.Left;
    if (Origins.empty()) Y -= L + B.Top;
    Y += L;
    float X = R.Left;
    // Horizontal placement uses the line box width: flush to R.Left, centred on Cx, or flush to
    // R.Right.
    if (FCoreHAlign == tahCenter) X = Cx - W / 2;
    if (FCoreHAlign == tahRight) X = R.Right - W;
    float Baseline = R.Top + Y;
    // Top starts the block at R.Top; centre and bottom start it at Cy - T / 2 and R.Bottom - T.
    if (FCoreVAlign == tavCenter) Baseline = Y + (Cy - T / 2);
    if (FCoreVAlign == tavBottom) Baseline = Y + (R.Bottom - T);
    Y += G + B.Bottom;
    // The half-contour shift keeps the contour of a block drawn at the top left inside the buffer;
    // then the origin turns with the block about the rectangle's centre.
    const double Qx = X - Cx + C / 2, Qy = Baseline - Cy + C / 2;
    // A positive angle turns the origin counter-clockwise on a y-down screen about (Cx, Cy).
    Origins.push_back({float(Qx * Cos + Qy * Sin + Cx), float(-Qx * Sin + Qy * Cos + Cy)});
  }
  return Origins;
}

std::unique_ptr<TBitmap32> TGR32_Text::loadTextureTile(const TGR32_Bitmap& Buffer) {
  TGR32_Bitmap& Texture = *FFillTexture;
  // A texture without a file name gives no tile, and the fill falls back to the solid colour.
  if (Texture.Name().isEmpty()) return nullptr;
  // Loading must not report a change to the owner that is drawing right now.
  const bool Notify = Texture.RebuildEnable();
  Texture.SetRebuildEnable(false);
  std::unique_ptr<TBitmap32> Tile;
  // The load gets the buffer size; only when it succeeds is the image resampled and drawn, scaled,
  // into a tile of textureTileSize.
  if (Texture.LoadImageEn(Texture.Name(), QPoint(Buffer.Width(), Buffer.Height()))) {
    Texture.ApplyResampler(Buffer);
    const QSize Size = textureTileSize(QSize(Texture.Width(), Texture.Height()),
                                       QSize(Buffer.Width(), Buffer.Height()), FFillTextureScale);
    if (!Size.isEmpty()) {
      Tile = std::make_unique<TBitmap32>(Size.width(), Size.height());
      Tile->Draw(Tile->BoundsRect(), Texture.BoundsRect(), Texture);
    }
  }
  // Only the file name stays between drawings.
  Texture.Delete();
  // The notice setting goes back to what it was, rather than simply on.
  Texture.SetRebuildEnable(Notify);
  return Tile;
}

// ---- Files ----

void TGR32_Text::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  FFillTexture->GetUsesFile(List, Props);
}

// Writes the properties in a fixed order, then lets a subclass add its own tags through
// SaveSonTagsUnknown.
void TGR32_Text::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  Parent->createTag(kFontName, FFontName);
  Parent->createTag(kFontHeight, floatToText(FFontHeight));
  Parent->createTag(kFontStyle, intToText(FFontStyle));
  writePoint(Parent, kFontScale, FFontScale);
  writePoint(Parent, kFontSkew, FFontSkew);
  Parent->createTag(kCoreAngle, floatToText(FCoreAngle));
  Parent->createTag(kCoreLineOffset, floatToText(FCoreLineOffset));
  Parent->createTag(kCoreHAlign, intToText(FCoreHAlign));
  Parent->createTag(kCoreVAlign, intToText(FCoreVAlign));
  Parent->createTag(kFillMode, intToText(FFillMode));
  Parent->createTag(kFillSolid, colorToText(FFillSolid));
  FFillGradient->SaveSonTags(Parent->createTag(kFillGradient), Props);
  FFillTexture->SaveSonTags(Parent->createTag(kFillTexture), Props);
  Parent->createTag(kContureEnable, boolToText(FContureEnable));
  Parent->createTag(kContureLength, floatToText(FContureLength));
  Parent->createTag(kContureColor, colorToText(FContureColor));
  Parent->createTag(kText, FText);
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_Text::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // Tags apply in file order through the setters, so each changed value records a step and sends a
  // notice; an exception stops the load with the earlier tags already applied, and names not known
  // here go to LoadSonTagsUnknown.
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    const QString& Value = Tag->value();
    if (Name == kFontName) {
      SetFontName(Value);
    } else if (Name == kFontHeight) {
      // The height and scale are validated here: huge ones cost huge glyph outlines when drawn.
      SetFontHeight(boundedNumber(textToFloat(Value), 0, kMaxPixelHeight, "font height"));
    } else if (Name == kFontStyle) {
      SetFontStyle(TFontStyles(textToInt(Value)));
    } else if (Name == kFontScale) {
      SetFontScale(boundedScale(Tag));
    } else if (Name == kFontSkew) {
      // Skew, angle, line offset and contour length are read without range checks.
      SetFontSkew(readPoint(Tag));
    } else if (Name == kCoreAngle) {
      SetCoreAngle(float(textToFloat(Value)));
    } else if (Name == kCoreLineOffset) {
      SetCoreLineOffset(float(textToFloat(Value)));
    } else if (Name == kCoreHAlign) {
      // An alignment outside the known ones would leave lines without a place: it is ignored.
      const qint64 Align = textToInt(Value);
      // Values outside the enumerations are skipped without error, unlike height, scale and text,
      // which throw.
      if (Align >= tahLeft && Align <= tahRight) SetCoreHAlign(TGR32_TextHAlign(Align));
    } else if (Name == kCoreVAlign) {
      const qint64 Align = textToInt(Value);
      if (Align >= tavTop && Align <= tavBottom) SetCoreVAlign(TGR32_TextVAlign(Align));
    } else if (Name == kFillMode) {
      const qint64 Mode = textToInt(Value);
      if (Mode >= tfmSolid && Mode <= tfmTexture) SetFillMode(TGR32_TextFillMode(Mode));
    } else if (Name == kFillSolid) {
      SetFillSolid(textToColor(Value));
    } else if (Name == kFillGradient) {
      FFillGradient->LoadSonTags(Tag, Props);
    } else if (Name == kFillTexture) {
      FFillTexture->LoadSonTags(Tag, Props);
    } else if (Name == kContureEnable) {
      SetContureEnable(textToBool(Value));
    } else if (Name == kContureLength) {
      SetContureLength(float(textToFloat(Value)));
    } else if (Name == kContureColor) {
      SetContureColor(textToColor(Value));
    } else if (Name == kText) {
      // Each character becomes outlines and pixels: a text beyond any greeting is refused.
      if (Value.size() > kMaxTextLength) {
        throw EConvertError(
            QStringLiteral("a text of %1 characters (at most %2)").arg(Value.size()).arg(kMaxTextLength).toStdString());
      }
      SetText(Value);
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
}
