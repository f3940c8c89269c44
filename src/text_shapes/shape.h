// TGR32_Shape: a filled vector figure with an optional contour band. The outline comes from a shape
// builder (a free-form point list or one of the parametric figures in builders.h); the shape fits it
// to a rectangle, mirrors and rotates it, builds the contour polygons and rasterises both into a
// bitmap with antialiasing. Points are 16.16 fixed point; x to the right, y downwards.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <memory>

#include "history/history.h"
#include "imaging/bitmap.h"
#include "imaging/gradient.h"
#include "raster/bitmap32.h"
#include "raster/fixed.h"
#include "storage/load_save_property.h"
#include "storage/object.h"

namespace vyx {
class SonTag;
}

enum TGR32_ShapeFillMode { sfmSolid = 0, sfmGradient = 1, sfmTexture = 2 };
enum TGR32_ShapeContureType { sctSolid = 0, sctDouble = 1, sctDashed = 2 };

// Points of a full circle; the oval and the rounded corners use it.
constexpr int kShapeSegmentCount = 100;

// A list of figures, each an ordered list of 16.16 points. Add appends to the last figure (making
// one when there is none); NewLine starts another.
struct TPolygon32 {
  TArrayOfArrayOfFixedPoint Points;
  bool Closed = true;

  void Clear() { Points.clear(); }
  void NewLine() { Points.emplace_back(); }
  void Add(const TFixedPoint& P) {
    if (Points.empty()) NewLine();
    Points.back().push_back(P);
  }
  void Add(double X, double Y) { Add(TFixedPoint{Fixed(X), Fixed(Y)}); }
};

class TGR32_Shape;

// The free-form outline generator and the base of the parametric ones. It writes into the outline
// polygon of its shape; its history keys sit under the shape's history name.
class TGR32_ShapeBuilder : public TPersistent, public THistoryRecorder {
 public:
  explicit TGR32_ShapeBuilder(TGR32_Shape* Shape);
  ~TGR32_ShapeBuilder() override;

  // The registered class name, which files store.
  virtual QString ClassName() const { return QStringLiteral("TGR32_ShapeBuilder"); }

  // Copies the figures of Source's outline into this builder's outline.
  bool Assign(const TPersistent& Source) override;
  // Rewrites the outline for Rect; the free-form builder keeps the point list it holds.
  virtual void Build(const TFloatRect& Rect) {}
  // Free form: figures of "PointX"/"PointY" pairs, a "Figure" tag before every figure but the first.
  virtual void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  virtual void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

  TGR32_Shape* Shape() const { return FShape; }
  THistoryNoteEvent HistoryHandler() override;
  TPolygon32& Polygon() const { return *FPolygon; }
  bool RebuildEnable() const { return FRebuildEnable; }
  void SetRebuildEnable(bool Value) { FRebuildEnable = Value; }
  const TNotifyEvent& OnRebuild() const { return FOnRebuild; }
  void SetOnRebuild(TNotifyEvent Value) { FOnRebuild = std::move(Value); }
  void DoOnRebuild();

 protected:
  // Records "<HistoryName>.Builder.<Property>" in a step that names both the builder and its shape
  // (so that the shape's destruction clears it).
  void Record(const char* Property, const QVariant& NewValue, const QVariant& OldValue);
  // Opens one step around several changes; false when nothing is recorded.
  bool BeginChange();
  void EndChange(bool Began);
  // Writes a recorded value back into the builder on undo and redo.
  virtual bool RestoreValue(TGR32_HistoryNote& Note) { return false; }
  QString Key(const char* Property) const;

 private:
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);

  TGR32_Shape* FShape;
  TPolygon32* FPolygon;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};

using ShapeBuilderPtr = std::shared_ptr<TGR32_ShapeBuilder>;
Q_DECLARE_METATYPE(ShapeBuilderPtr)

class TGR32_Shape : public TPersistent, public THistoryRecorder {
 public:
  explicit TGR32_Shape(TGR32_History* History = nullptr);
  ~TGR32_Shape() override;

  // From another shape, as one step: a builder of the same class copied from Source's (a Source
  // without builder leaves this one's), the properties, the gradient and the texture.
  bool Assign(const TPersistent& Source) override;
  // Empties the outline.
  void Clear() { FPolygon.Clear(); }

  // Makes the outline and the contour for Rect (Right < Left or Bottom < Top mirror the figure).
  virtual void Build(const TFloatRect& Rect);
  // Fills and strokes what the last Build made into Buffer.
  virtual void Draw(TBitmap32& Buffer, const TFloatRect& Rect);

  // A shape as a file of its own (root "TGR32_Shape"). The one-argument forms resolve against
  // ContentDataFolder() and the file's folder. Loading ignores files with another root.
  bool LoadSon(const QString& Name);
  bool LoadSon(const QString& Name, const TGR32_LoadProperty& Props);
  bool SaveSon(const QString& Name);
  bool SaveSon(const QString& Name, const TGR32_SaveProperty& Props);
  // The content library's data folder used by the one-argument file forms (set at start-up).
  static QString ContentDataFolder();
  static void SetContentDataFolder(const QString& Value);

  void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props);
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props);
  // Reads the builder children whose names are registered builder classes; others are skipped.
  void LoadSonTagsBuilder(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTagsBuilder(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

  // The outline as drawn by the last Build: fitted, mirrored and rotated.
  const TPolygon32& Drawed() const { return FDrawed; }
  // The outline as the builder made it.
  TPolygon32& Polygon() { return FPolygon; }
  const TPolygon32& Polygon() const { return FPolygon; }
  // The contour polygons of the last Build; null without a contour.
  const TPolygon32* Conture() const { return FConture.get(); }

  TGR32_ShapeBuilder* Builder() const { return FBuilder.get(); }
  // Makes Value current; a builder made for another shape is ignored. With a history the replaced
  // builder lives on in the step that recorded the change, so that undo can bring it back.
  void SetBuilder(ShapeBuilderPtr Value);
  float CoreAngle() const { return FCoreAngle; }
  void SetCoreAngle(float Value);
  TGR32_ShapeFillMode FillMode() const { return FFillMode; }
  void SetFillMode(TGR32_ShapeFillMode Value);
  TColor32 FillSolid() const { return FFillSolid; }
  void SetFillSolid(TColor32 Value);
  TGR32_Gradient& FillGradient() const { return *FFillGradient; }
  TGR32_Bitmap& FillTexture() const { return *FFillTexture; }
  bool ContureEnable() const { return FContureEnable; }
  void SetContureEnable(bool Value);
  TGR32_ShapeContureType ContureType() const { return FContureType; }
  void SetContureType(TGR32_ShapeContureType Value);
  float ContureLength() const { return FContureLength; }
  void SetContureLength(float Value);
  TColor32 ContureColor() const { return FContureColor; }
  void SetContureColor(TColor32 Value);
  bool RebuildEnable() const { return FRebuildEnable; }
  void SetRebuildEnable(bool Value) { FRebuildEnable = Value; }
  const TNotifyEvent& OnRebuild() const { return FOnRebuild; }
  void SetOnRebuild(TNotifyEvent Value) { FOnRebuild = std::move(Value); }
  void DoOnRebuild();

 protected:
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {}
  virtual void DoSetBuilder(ShapeBuilderPtr Value);
  virtual void DoSetCoreAngle(float Value);
  virtual void DoSetFillMode(TGR32_ShapeFillMode Value);
  virtual void DoSetFillSolid(TColor32 Value);
  virtual void DoSetContureEnable(bool Value);
  virtual void DoSetContureType(TGR32_ShapeContureType Value);
  virtual void DoSetContureLength(float Value);
  virtual void DoSetContureColor(TColor32 Value);

 private:
  THistoryNoteEvent HistoryHandler() override;
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);
  // Stores Value as the current builder and lets go of the previous one.
  void replaceBuilder(ShapeBuilderPtr Value);
  // Fills the drawn outline by the fill mode; a texture that does not load gives the solid colour.
  void fillOutline(TBitmap32& Buffer, const TFloatRect& Rect);
  TColorSource textureSource(const TBitmap32& Buffer, float W, float H);

  TPolygon32 FDrawed;
  TPolygon32 FPolygon;
  std::unique_ptr<TPolygon32> FConture;
  ShapeBuilderPtr FBuilder;
  float FCoreAngle = 0;
  TGR32_ShapeFillMode FFillMode = sfmSolid;
  TColor32 FFillSolid = 0xFF838BBA;
  std::unique_ptr<TGR32_Gradient> FFillGradient;
  std::unique_ptr<TGR32_Bitmap> FFillTexture;
  float FFillTextureScale = 30;
  bool FContureEnable = true;
  TGR32_ShapeContureType FContureType = sctSolid;
  float FContureLength = 0.3f;
  TColor32 FContureColor = 0xFF1A1A1A;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};
