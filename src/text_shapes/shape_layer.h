// TGR32_ShapeLayer: a page layer that shows a vector shape, rendered at the pixel size the layer is
// shown or exported at.
#pragma once

#include <memory>

#include "model/image_layer.h"
#include "text_shapes/shape.h"

class TGR32_ShapeLayer : public TGR32_ImageLayer {
 public:
  explicit TGR32_ShapeLayer(TLayerCollection* Owner);
  ~TGR32_ShapeLayer() override;

  QString ClassName() const override { return QStringLiteral("TGR32_ShapeLayer"); }

  TGR32_Shape& Shape() const { return *FShape; }

  // From another shape layer also the shape, as one step.
  void Assign(const TGR32_PageContent& Source) override;
  // A square of (W + H) div 14 on each side of (X, Y) for a page of W × H; then (X, Y) moves on by a
  // tenth of the page, so that a series of new shapes cascades.
  void LocationDefault(int& X, int& Y) override;
  using TGR32_CoreLayer::LocationDefault;
  void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) override;

 protected:
  void DoRebuildImage() override;
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) override;

 private:
  std::unique_ptr<TGR32_Shape> FShape;
};
