// TGR32_CropLayer: the helper layer of the crop dialog. It darkens everything outside its location
// by half.
#pragma once

#include "model/layer.h"

class TGR32_CropLayer : public TGR32_CoreLayer {
 public:
  explicit TGR32_CropLayer(TLayerCollection* Owner) : TGR32_CoreLayer(Owner) {}

  QString ClassName() const override { return QStringLiteral("TGR32_CropLayer"); }

  void Paint(TBitmap32& Buffer) override;
};
