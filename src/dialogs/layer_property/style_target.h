// The fill and contour of a text or a shape, as the fill and contour groups of the windows edit them.
// Every setter records into the history like the model's own.
#pragma once

#include <memory>

#include "raster/color32.h"

class TGR32_Bitmap;
class TGR32_Gradient;
class TGR32_Shape;
class TGR32_Text;

namespace velmino {

// The fill kinds in the order of the fill radios (the same numbers as the text's and shape's own).
enum class FillKind { Solid = 0, Gradient = 1, Texture = 2 };

class StyleTarget {
 public:
  virtual ~StyleTarget() = default;

  virtual FillKind fillKind() const = 0;
  virtual void setFillKind(FillKind Value) = 0;
  virtual TColor32 fillSolid() const = 0;
  virtual void setFillSolid(TColor32 Value) = 0;
  virtual TGR32_Gradient& fillGradient() const = 0;
  virtual TGR32_Bitmap& fillTexture() const = 0;

  virtual bool contureEnable() const = 0;
  virtual void setContureEnable(bool Value) = 0;
  virtual TColor32 contureColor() const = 0;
  virtual void setContureColor(TColor32 Value) = 0;
  virtual float contureLength() const = 0;
  virtual void setContureLength(float Value) = 0;
  // The line style (solid, double, dashed); a text has only solid contours.
  virtual int contureType() const { return 0; }
  virtual void setContureType(int) {}
};

std::unique_ptr<StyleTarget> styleOf(TGR32_Text& Text);
std::unique_ptr<StyleTarget> styleOf(TGR32_Shape& Shape);

}  // namespace velmino
