/*
 * Models a vector shape layer: a builder fills the shape's outline polygon for a rectangle, Build
 * fits it and an optional contour to that rectangle, and Draw fills it with a solid colour, a
 * gradient or a tiled texture. Each property setter skips equal values, records the old and new
 * value under its key in the shared undo history, then asks for a rebuild; OnHistory restores
 * fields directly on undo and redo. Builders write into their shape's polygon and record under the
 * shape's key prefix. Shapes load and save as Son tags, keeping tags they do not recognise.
 */
#include "text_shapes/shape.h"

#include <QFileInfo>
#include <cmath>

#include "raster/polygons.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "text_shapes/builders.h"
#include "text_shapes/shape_geometry.h"

namespace {

// Root tag name of a Son file holding a shape; LoadSon passes it to loadSonFile.
const QString kRoot = QStringLiteral("TGR32_Shape");
const QString kBuilder = QStringLiteral("Builder");
const QString kCoreAngle = QStringLiteral("CoreAngle");
const QString kFillMode = QStringLiteral("FillMode");
const QString kFillSolid = QStringLiteral("FillSolid");
const QString kFillGradient = QStringLiteral("FillGradient");
const QString kFillTexture = QStringLiteral("FillTexture");
const QString kContureEnable = QStringLiteral("ContureEnable");
const QString kContureType = QStringLiteral("ContureType");
const QString kContureLength = QStringLiteral("ContureLength");
const QString kContureColor = QStringLiteral("ContureColor");
const QString kFigure = QStringLiteral("Figure");
const QString kPointX = QStringLiteral("PointX");
const QString kPointY = QStringLiteral("PointY");

// A function-local static shared by every shape in the process; set through SetContentDataFolder
// and used by the one-argument LoadSon and SaveSon.
QString& contentDataFolder() {
  static QString Folder;
  return Folder;
}

int roundToInt(double Value) {
  // NaN, infinities and magnitudes above 1e9 give 0 instead of overflowing int; nearbyint rounds
  // ties to even under the default mode, so 2.5 gives 2.
  if (!std::isfinite(Value) || std::fabs(Value) > 1e9) return 0;
  return int(std::nearbyint(Value));
}

// A pattern repeated over the whole plane from the buffer's origin.
TColorSource tiledSource(std::shared_ptr<TBitmap32> Pattern) {
  // The lambda holds a shared pointer, so the tile lives as long as the colour source; W and H
  // must be positive.
  return [Pattern](int X, int Y) {
    const int W = Pattern->Width(), H = Pattern->Height();
    int Px = X % W, Py = Y % H;
    // C++ remainder keeps the sign of X, so negative coordinates are wrapped; with W = 10, X = -3
    // gives -3, then 7.
    if (Px < 0) Px += W;
    if (Py < 0) Py += H;
    return Pattern->Pixel(Px, Py);
  };
}

TGR32_ShapeFillMode fillModeOf(qint64 Value) {
  // An out-of-range stored value becomes solid fill instead of an invalid enum.
  return Value >= sfmSolid && Value <= sfmTexture ? TGR32_ShapeFillMode(Value) : sfmSolid;
}

TGR32_ShapeContureType contureTypeOf(qint64 Value) {
  // An out-of-range stored value becomes a solid contour.
  return Value >= sctSolid && Value <= sctDashed ? TGR32_ShapeContureType(Value) : sctSolid;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TGR32_ShapeBuilder

TGR32_ShapeBuilder::TGR32_ShapeBuilder(TGR32_Shape* Shape)
    : THistoryRecorder(this, Shape ? Shape->History() : nullptr), FShape(Shape) {
  // The recorder base is built before this check, and a null shape then gets no builder at all.
  if (!Shape) throw EGR32_VyxException(badConstructorMessage("TGR32_ShapeBuilder.Create"));
  // Sharing the shape's history name puts the builder's keys under the shape's prefix, which Key
  // and OnHistory rely on.
  SetHistoryName(Shape->HistoryName());
  // The builder writes its points straight into the shape's polygon.
  FPolygon = &Shape->Polygon();
}

TGR32_ShapeBuilder::~TGR32_ShapeBuilder() = default;

bool TGR32_ShapeBuilder::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TGR32_ShapeBuilder*>(&Source);
  if (!Other) return false;
  // Two builders of one shape share a polygon, so copying is skipped when source and target point
  // at the same one.
  if (Other->FPolygon != FPolygon) FPolygon->Points = Other->FPolygon->Points;
  return true;
}

void TGR32_ShapeBuilder::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // Loading replaces the whole outline; a Figure tag opens a new contour.
  FPolygon->Clear();
  double X = 0;
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() == kFigure) {
      FPolygon->NewLine();
    } else if (Tag->name() == kPointX) {
      // A PointX value is held until the next PointY, which adds the pair; a PointY without a
      // preceding PointX reuses the last X, 0 at first.
      X = textToFloat(Tag->value());
    } else if (Tag->name() == kPointY) {
      FPolygon->Add(X, textToFloat(Tag->value()));
    }
  }
}

void TGR32_ShapeBuilder::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  bool First = true;
  for (const TArrayOfFixedPoint& Figure : FPolygon->Points) {
    // Figure tags go between contours only, matching the loader, which starts new contours on
    // them.
    if (!First) Parent->createTag(kFigure);
    First = false;
    for (const TFixedPoint& P : Figure) {
      // Points are stored as 16.16 fixed values; dividing by 65536 writes them as plain numbers.
      Parent->createTag(kPointX, floatToText(P.X / 65536.0));
      Parent->createTag(kPointY, floatToText(P.Y / 65536.0));
    }
  }
}

void TGR32_ShapeBuilder::DoOnRebuild() {
  // The callback is suppressed while rebuilding is disabled or when no one listens.
  if (FRebuildEnable && FOnRebuild) FOnRebuild(this);
}

QString TGR32_ShapeBuilder::Key(const char* Property) const {
  // Example: the property "Points" becomes the key for "Builder.Points" under the builder's
  // history prefix.
  return HistoryKey(QStringLiteral("Builder.") + QLatin1String(Property));
}

bool TGR32_ShapeBuilder::BeginChange() {
  // A builder change opens a step on the shape first and a nested one on the builder; without a
  // history, or when the shape's step cannot open, nothing is recorded.
  if (!History() || !History()->BeginChange(FShape)) return false;
  History()->BeginChange(this, HistoryHandler());
  return true;
}

void TGR32_ShapeBuilder::EndChange(bool Began) {
  if (!Began) return;
  // Two calls close the two nested steps BeginChange opened.
  History()->EndChange(true);
  History()->EndChange(true);
}

void TGR32_ShapeBuilder::Record(const char* Property, const QVariant& NewValue, const QVariant& OldValue) {
  const bool Began = BeginChange();
  // The note keeps both values so that undo and redo can write either back.
  if (Began) History()->ChangingNote()->SetValue(Key(Property), NewValue, OldValue);
  EndChange(Began);
}

void TGR32_ShapeBuilder::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  // Builders of one shape share its key prefix: each writes back only the steps it took part in.
  if (Target != this || (Mode != hnmUndo && Mode != hnmRedo)) return;
  // A rebuild is requested only when a value was actually restored.
  if (RestoreValue(Note)) DoOnRebuild();
}

// ---------------------------------------------------------------------------------------------------
// TGR32_Shape

TGR32_Shape::TGR32_Shape(TGR32_History* History)
    : THistoryRecorder(this, History),
      FFillGradient(std::make_unique<TGR32_Gradient>(History)),
      FFillTexture(std::make_unique<TGR32_Bitmap>()) {
  // Changes to the gradient or texture reach the shape's own rebuild callback.
  FFillGradient->SetOnRebuild([this](TObject*) { DoOnRebuild(); });
  FFillTexture->SetOnRebuild([this](TObject*) { DoOnRebuild(); });
}

TGR32_Shape::~TGR32_Shape() {
  // The builder can still be held by history steps, and its callback captures this shape, so it is
  // cut before the shape goes.
  if (FBuilder) FBuilder->SetOnRebuild({});
}

QString TGR32_Shape::ContentDataFolder() { return contentDataFolder(); }
void TGR32_Shape::SetContentDataFolder(const QString& Value) { contentDataFolder() = Value; }

bool TGR32_Shape::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TGR32_Shape*>(&Source);
  if (!Other) return false;
  // Assigning a shape to itself changes nothing and records nothing.
  if (Other == this) return true;
  // Every change below joins one history step, so a single undo reverts the whole copy.
  HistoryChange Step(History(), this, HistoryHandler());
  if (Other->FBuilder) {
    // The copy is made by the source builder's class name for this shape; when the factory knows
    // no such class the current builder stays.
    ShapeBuilderPtr Copy = createShapeBuilder(Other->FBuilder->ClassName(), this);
    if (Copy) {
      SetBuilder(Copy);
      // Assigned after SetBuilder: the copy's polygon is this shape's, so the source points land
      // in this outline.
      Copy->Assign(*Other->FBuilder);
    }
  }
  SetCoreAngle(Other->FCoreAngle);
  SetFillMode(Other->FFillMode);
  SetFillSolid(Other->FFillSolid);
  SetContureEnable(Other->FContureEnable);
  SetContureType(Other->FContureType);
  SetContureLength(Other->FContureLength);
  SetContureColor(Other->FContureColor);
  // Gradient and texture are copied in place; their rebuild callbacks forward to this shape.
  FFillGradient->Assign(*Other->FFillGradient);
  FFillTexture->Assign(*Other->FFillTexture);
  Step.commit();
  return true;
}

void TGR32_Shape::SetBuilder(ShapeBuilderPtr Value) {
  // A builder writes into its own shape's outline: one made for another shape cannot serve here.
  if (Value && Value->Shape() != this) return;
  // An empty Value is accepted and removes the builder.
  if (Value != FBuilder) DoSetBuilder(std::move(Value));
}
void TGR32_Shape::SetCoreAngle(float Value) {
  // Exact comparison: an equal value records no history step and triggers no rebuild; the other
  // setters below follow the same rule.
  if (Value != FCoreAngle) DoSetCoreAngle(Value);
}
void TGR32_Shape::SetFillMode(TGR32_ShapeFillMode Value) {
  if (Value != FFillMode) DoSetFillMode(Value);
}
void TGR32_Shape::SetFillSolid(TColor32 Value) {
  if (Value != FFillSolid) DoSetFillSolid(Value);
}
void TGR32_Shape::SetContureEnable(bool Value) {
  if (Value != FContureEnable) DoSetContureEnable(Value);
}
void TGR32_Shape::SetContureType(TGR32_ShapeContureType Value) {
  if (Value != FContureType) DoSetContureType(Value);
}
void TGR32_Shape::SetContureLength(float Value) {
  if (Value != FContureLength) DoSetContureLength(Value);
}
void TGR32_Shape::SetContureColor(TColor32 Value) {
  if (Value != FContureColor) DoSetContureColor(Value);
}

void TGR32_Shape::replaceBuilder(ShapeBuilderPtr Value) {
  // Used both by DoSetBuilder and by undo and redo, so it records nothing itself.
  ShapeBuilderPtr Old = std::exchange(FBuilder, std::move(Value));
  if (FBuilder) FBuilder->SetOnRebuild([this](TObject*) { DoOnRebuild(); });
  if (!Old) return;
  // Detaching stops a replaced builder from rebuilding this shape.
  Old->SetOnRebuild({});
  // A builder that no step holds any more goes now, and the steps that name it with it.
}

void TGR32_Shape::DoSetBuilder(ShapeBuilderPtr Value) {
  // Recorded before replacing, while FBuilder still holds the old value.
  Record("Builder", QVariant::fromValue(Value), QVariant::fromValue(FBuilder));
  replaceBuilder(std::move(Value));
  DoOnRebuild();
}

void TGR32_Shape::DoSetCoreAngle(float Value) {
  // Records old and new value under the key and stores the new one; the other DoSet methods below
  // work the same way.
  RecordAndStore(FCoreAngle, Value, QStringLiteral("CoreAngle"));
  DoOnRebuild();
}

void TGR32_Shape::DoSetFillMode(TGR32_ShapeFillMode Value) {
  RecordAndStore(FFillMode, Value, QStringLiteral("FillMode"));
  DoOnRebuild();
}

void TGR32_Shape::DoSetFillSolid(TColor32 Value) {
  RecordAndStore(FFillSolid, Value, QStringLiteral("FillSolid"));
  DoOnRebuild();
}

void TGR32_Shape::DoSetContureEnable(bool Value) {
  RecordAndStore(FContureEnable, Value, QStringLiteral("ContureEnable"));
  DoOnRebuild();
}

void TGR32_Shape::DoSetContureType(TGR32_ShapeContureType Value) {
  RecordAndStore(FContureType, Value, QStringLiteral("ContureType"));
  DoOnRebuild();
}

void TGR32_Shape::DoSetContureLength(float Value) {
  RecordAndStore(FContureLength, Value, QStringLiteral("ContureLength"));
  DoOnRebuild();
}

void TGR32_Shape::DoSetContureColor(TColor32 Value) {
  RecordAndStore(FContureColor, Value, QStringLiteral("ContureColor"));
  DoOnRebuild();
}

void TGR32_Shape::DoOnRebuild() {
  if (FRebuildEnable && FOnRebuild) FOnRebuild(this);
}

THistoryNoteEvent TGR32_ShapeBuilder::HistoryHandler() {
  return THistoryNoteEvent::Bind(this, &TGR32_ShapeBuilder::OnHistory);
}

THistoryNoteEvent TGR32_Shape::HistoryHandler() { return THistoryNoteEvent::Bind(this, &TGR32_Shape::OnHistory); }

void TGR32_Shape::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  // Only undo and redo of this shape's own steps are handled.
  if (Target != this || (Mode != hnmUndo && Mode != hnmRedo)) return;
  QVariant Value;
  // Each take call below looks up one key of the note and, when present, puts its value into
  // Value.
  THistoryReplay take(Note, *this, Value);
  // Fields are written directly rather than through the setters, so restoring records no new
  // history steps.
  if (take("Builder")) replaceBuilder(Value.value<ShapeBuilderPtr>());
  if (take("CoreAngle")) FCoreAngle = Value.toFloat();
  // Restored enums go through the same range check as loading.
  if (take("FillMode")) FFillMode = fillModeOf(Value.toInt());
  if (take("FillSolid")) FFillSolid = TColor32(Value.toUInt());
  if (take("ContureEnable")) FContureEnable = Value.toBool();
  if (take("ContureType")) FContureType = contureTypeOf(Value.toInt());
  if (take("ContureLength")) FContureLength = Value.toFloat();
  if (take("ContureColor")) FContureColor = TColor32(Value.toUInt());
  // One rebuild however many values a step restored.
  if (take.Found()) DoOnRebuild();
}

// ---------------------------------------------------------------------------------------------------
// Building and drawing

void TGR32_Shape::Build(const TFloatRect& Rect) {
  // The builder fills FPolygon for the rectangle; without one the current outline is used as it
  // is.
  if (FBuilder) FBuilder->Build(Rect);
  const float Width = shapeContureWidth(Rect, FContureLength);
  FConture.reset();
  FDrawed.Clear();
  FDrawed.Closed = true;
  // Only the first contour of the outline is drawn, fitted to the rectangle and turned by the core
  // angle.
  if (!FPolygon.Points.empty()) FDrawed.Points.push_back(fitShapeOutline(FPolygon.Points.front(), Rect, FCoreAngle));
  // The contour is rebuilt on every Build and is left empty when disabled, when its width is not
  // positive (NaN included) or when there is no outline.
  if (!FContureEnable || !(Width > 0) || FDrawed.Points.empty()) return;
  FConture = std::make_unique<TPolygon32>();
  FConture->Points = buildShapeConture(FDrawed.Points.front(), FContureType, Width);
}

TColorSource TGR32_Shape::textureSource(const TBitmap32& Buffer, float W, float H) {
  TGR32_Bitmap& Texture = *FFillTexture;
  const QuietRebuild<TGR32_Bitmap> Silent(Texture);
  // The texture takes the buffer's resampler before it is loaded at the shape's size.
  Texture.ApplyResampler(Buffer);
  Texture.LoadImageEn(Texture.Name(), QPoint(roundToInt(W), roundToInt(H)));
  TColorSource Source;
  if (Texture.Width() > 0 && Texture.Height() > 0) {
    // K is height over width, so the tile keeps the texture's proportions.
    const double K = double(Texture.Height()) / Texture.Width();
    int TileW, TileH;
    // Tile size follows the shape's larger side. Example: 200 × 100 texture (K = 0.5), shape 400 ×
    // 300, scale 50: TileH = 150, TileW = 300; for a 300 × 400 shape TileW = 150 and TileH = 75.
    if (W >= H) {
      TileH = roundToInt(FFillTextureScale * H / 100);
      TileW = roundToInt(TileH / K);
    } else {
      TileW = roundToInt(FFillTextureScale * W / 100);
      TileH = roundToInt(TileW * K);
    }
    if (TileW > 0 && TileH > 0) {
      auto Tile = std::make_shared<TGR32_Bitmap>();
      Tile->ApplyResampler(Texture);
      Tile->SetSize(TileW, TileH);
      Tile->Draw(Tile->BoundsRect(), Texture.BoundsRect(), Texture);
      // The source samples the tile, which owns its pixels, not the loaded texture.
      Source = tiledSource(Tile);
    }
  }
  // Runs whether or not a tile was made; an empty result makes fillOutline paint solid instead.
  Texture.Delete();
  return Source;
}

void TGR32_Shape::fillOutline(TBitmap32& Buffer, const TFloatRect& Rect) {
  const float W = std::fabs(Rect.Right - Rect.Left);
  const float H = std::fabs(Rect.Bottom - Rect.Top);
  // Fill uses the alternate rule, so overlapping contour parts cancel.
  if (FFillMode == sfmGradient) {
    // The gradient spans the rectangle whichever way it is mirrored; an empty one paints nothing.
    const QRect Area(roundToInt(std::min(Rect.Left, Rect.Right)), roundToInt(std::min(Rect.Top, Rect.Bottom)),
                     roundToInt(W), roundToInt(H));
    const GradientSampler Sampler(*FFillGradient, Area);
    // An invalid gradient paints nothing here; unlike a failed texture it does not fall back to
    // solid.
    if (Sampler.isValid()) PolyPolygonXS(Buffer, FDrawed.Points, Sampler.colorSource(), pfAlternate);
    return;
  }
  if (FFillMode == sfmTexture) {
    if (const TColorSource Source = textureSource(Buffer, W, H)) {
      PolyPolygonXS(Buffer, FDrawed.Points, Source, pfAlternate);
      return;
    }
  }
  PolyPolygonXS(Buffer, FDrawed.Points, FFillSolid, pfAlternate);
}

void TGR32_Shape::Draw(TBitmap32& Buffer, const TFloatRect& Rect) {
  // The contour is painted after the fill, so it covers the fill's edge.
  if (!FDrawed.Points.empty()) fillOutline(Buffer, Rect);
  if (FContureEnable && FConture && !FConture->Points.empty())
    PolyPolygonXS(Buffer, FConture->Points, FContureColor, pfAlternate);
}

// ---------------------------------------------------------------------------------------------------
// Persistence

void TGR32_Shape::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  // Only the fill texture names files the shape depends on.
  FFillTexture->GetUsesFile(List, Props);
}

void TGR32_Shape::SaveSonTagsBuilder(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  // The Builder tag is written even without a builder; its child is named by the builder's class
  // so loading can recreate it.
  vyx::SonTag* Tag = Parent->createTag(kBuilder);
  if (FBuilder) FBuilder->SaveSonTags(Tag->createTag(FBuilder->ClassName()), Props);
}

void TGR32_Shape::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  SaveSonTagsBuilder(Parent, Props);
  Parent->createTag(kCoreAngle, floatToText(FCoreAngle));
  Parent->createTag(kFillMode, intToText(FFillMode));
  Parent->createTag(kFillSolid, colorToText(FFillSolid));
  FFillGradient->SaveSonTags(Parent->createTag(kFillGradient), Props);
  FFillTexture->SaveSonTags(Parent->createTag(kFillTexture), Props);
  Parent->createTag(kContureEnable, boolToText(FContureEnable));
  Parent->createTag(kContureType, intToText(FContureType));
  Parent->createTag(kContureLength, floatToText(FContureLength));
  Parent->createTag(kContureColor, colorToText(FContureColor));
  // Tags the loader did not recognise are written back, so they survive a load and save.
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_Shape::LoadSonTagsBuilder(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    // Children with unknown class names are skipped; when several are known, the last one wins.
    ShapeBuilderPtr Builder = createShapeBuilder(Tag->name(), this);
    if (!Builder) continue;
    // Set before loading so the recorded step and rebuild come from the new builder; either way
    // the points land in this shape's polygon.
    SetBuilder(Builder);
    Builder->LoadSonTags(Tag, Props);
  }
}

void TGR32_Shape::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    if (Name == kBuilder) {
      LoadSonTagsBuilder(Tag, Props);
    } else if (Name == kCoreAngle) {
      // Loading goes through the setters, so with a history each changed value is recorded.
      SetCoreAngle(float(textToFloat(Tag->value())));
    } else if (Name == kFillMode) {
      SetFillMode(fillModeOf(textToInt(Tag->value())));
    } else if (Name == kFillSolid) {
      SetFillSolid(textToColor(Tag->value()));
    } else if (Name == kFillGradient) {
      FFillGradient->LoadSonTags(Tag, Props);
    } else if (Name == kFillTexture) {
      FFillTexture->LoadSonTags(Tag, Props);
    } else if (Name == kContureEnable) {
      SetContureEnable(textToBool(Tag->value()));
    } else if (Name == kContureType) {
      SetContureType(contureTypeOf(textToInt(Tag->value())));
    } else if (Name == kContureLength) {
      SetContureLength(float(textToFloat(Tag->value())));
    } else if (Name == kContureColor) {
      SetContureColor(textToColor(Tag->value()));
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
  // Rebuilds even when every loaded value equalled the current one and the setters did nothing.
  DoOnRebuild();
}

bool TGR32_Shape::LoadSon(const QString& Name) {
  TGR32_LoadProperty Props;
  Props.DataFolder = ContentDataFolder();
  // Relative file names in the shape resolve against the folder of the file, given with a trailing
  // slash.
  Props.WorkFolder = QFileInfo(Name).absolutePath() + '/';
  return LoadSon(Name, Props);
}

bool TGR32_Shape::LoadSon(const QString& Name, const TGR32_LoadProperty& Props) {
  vyx::SonDocument Doc;
  // When the file cannot be loaded the shape is left unchanged.
  if (!vyx::loadSonFile(Name, kRoot, Doc)) return false;
  LoadSonTags(&Doc.root(), Props);
  return true;
}

bool TGR32_Shape::SaveSon(const QString& Name) {
  TGR32_SaveProperty Props;
  Props.DataFolder = ContentDataFolder();
  Props.WorkFolder = QFileInfo(Name).absolutePath() + '/';
  Props.GenerationName = false;
  Props.OnlyName = false;
  return SaveSon(Name, Props);
}

bool TGR32_Shape::SaveSon(const QString& Name, const TGR32_SaveProperty& Props) {
  vyx::SonDocument Doc;
  Doc.root().setName(kRoot);
  SaveSonTags(&Doc.root(), Props);
  // Returns the saveTo result, so a failed write reports false.
  return Doc.saveTo(Name);
}
