// The parametric shape builders and the builder class registry. Each builder generates one closed
// figure in its own frame from (0, 0); the shape then fits the figure's bounding box to its rectangle,
// so only proportions matter.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "text_shapes/shape.h"

enum TGR32_TriangleShapeType { tstIsosceles = 0, tstRectangular = 1 };

class TGR32_StarShape : public TGR32_ShapeBuilder {
 public:
  using TGR32_ShapeBuilder::TGR32_ShapeBuilder;
  QString ClassName() const override { return QStringLiteral("TGR32_StarShape"); }
  bool Assign(const TPersistent& Source) override;
  // 2 × BeamCount points alternating between the inner and the outer radius, the first on the inner
  // radius straight below the centre; none for BeamCount <= 0.
  void Build(const TFloatRect& Rect) override;
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) override;
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

  int BeamCount() const { return FBeamCount; }
  void SetBeamCount(int Value);
  // Inner radius in percent of the outer one.
  float CenterSize() const { return FCenterSize; }
  void SetCenterSize(float Value);

  // The most beams a star is built with; larger counts (from a damaged file) would only exhaust memory.
  static constexpr int kMaxBeamCount = 1000;

 protected:
  virtual void DoSetBeamCount(int Value);
  virtual void DoSetCenterSize(float Value);
  bool RestoreValue(TGR32_HistoryNote& Note) override;

 private:
  int FBeamCount = 5;
  float FCenterSize = 40;
};

class TGR32_TriangleShape : public TGR32_ShapeBuilder {
 public:
  using TGR32_ShapeBuilder::TGR32_ShapeBuilder;
  QString ClassName() const override { return QStringLiteral("TGR32_TriangleShape"); }
  bool Assign(const TPersistent& Source) override;
  void Build(const TFloatRect& Rect) override;
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) override;
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

  TGR32_TriangleShapeType Types() const { return FTriangleType; }
  void SetTypes(TGR32_TriangleShapeType Value);

 protected:
  virtual void DoSetTypes(TGR32_TriangleShapeType Value);
  bool RestoreValue(TGR32_HistoryNote& Note) override;

 private:
  TGR32_TriangleShapeType FTriangleType = tstIsosceles;
};

class TGR32_OvalShape : public TGR32_ShapeBuilder {
 public:
  using TGR32_ShapeBuilder::TGR32_ShapeBuilder;
  QString ClassName() const override { return QStringLiteral("TGR32_OvalShape"); }
  bool Assign(const TPersistent& Source) override;
  // A circle of kShapeSegmentCount points that the fitting stretches to an ellipse.
  void Build(const TFloatRect& Rect) override;
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) override;
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override {}
};

class TGR32_RectangleShape : public TGR32_ShapeBuilder {
 public:
  using TGR32_ShapeBuilder::TGR32_ShapeBuilder;
  QString ClassName() const override { return QStringLiteral("TGR32_RectangleShape"); }
  bool Assign(const TPersistent& Source) override;
  void Build(const TFloatRect& Rect) override;
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) override;
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

  bool Rounded() const { return FRounded; }
  void SetRounded(bool Value);
  // Corner radius in percent of the mean side.
  float Radius() const { return FRadius; }
  void SetRadius(float Value);

 protected:
  virtual void DoSetRounded(bool Value);
  virtual void DoSetRadius(float Value);
  bool RestoreValue(TGR32_HistoryNote& Note) override;

 private:
  void buildRounded(double W, double H);

  bool FRounded = false;
  float FRadius = 10;
};

class TGR32_ArrowShape : public TGR32_ShapeBuilder {
 public:
  using TGR32_ShapeBuilder::TGR32_ShapeBuilder;
  QString ClassName() const override { return QStringLiteral("TGR32_ArrowShape"); }
  bool Assign(const TPersistent& Source) override;
  // An arrow pointing right.
  void Build(const TFloatRect& Rect) override;
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) override;
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const override;

  // Head length in percent of the width.
  float Width() const { return FWidth; }
  void SetWidth(float Value);
  // Shaft inset from each side in percent of the height.
  float Height() const { return FHeight; }
  void SetHeight(float Value);

 protected:
  virtual void DoSetWidth(float Value);
  virtual void DoSetHeight(float Value);
  bool RestoreValue(TGR32_HistoryNote& Note) override;

 private:
  float FWidth = 30;
  float FHeight = 20;
};

// A registered builder class: its name and how to make one for a shape.
struct TShapeBuilderClass {
  QString Name;
  std::function<ShapeBuilderPtr(TGR32_Shape*)> Create;
};

// The builder classes in their fixed order (the shape dialogs use the positions; 0 is free form):
// TGR32_ShapeBuilder, TGR32_StarShape, TGR32_TriangleShape, TGR32_OvalShape, TGR32_RectangleShape,
// TGR32_ArrowShape.
const std::vector<TShapeBuilderClass>& ShapeBuilderClasses();
// Position of a class name in the registry, -1 when it is not registered.
int indexOfShapeBuilderClass(const QString& Name);
// A new builder of the named class for Shape; null for a name that is not registered.
ShapeBuilderPtr createShapeBuilder(const QString& Name, TGR32_Shape* Shape);
