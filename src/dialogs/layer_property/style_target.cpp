/*
 * Adapts a text or a shape to StyleTarget, so the fill and contour groups can edit either one
 * through the same calls. Each adapter holds a reference to its object and forwards every getter
 * and setter to the matching model call. Fill kinds and contour types are converted by number. An
 * adapter does not own its object and must not outlive it; the windows drop the adapter when their
 * run ends.
 */
#include "dialogs/layer_property/style_target.h"

#include "text_shapes/shape.h"
#include "text_shapes/text.h"

namespace velmino {

namespace {

class TextStyleTarget : public StyleTarget {
 public:
  explicit TextStyleTarget(TGR32_Text& Text) : FText(Text) {}

  // FillKind and the text's fill mode use the same numbers, so the cast maps Solid, Gradient and
  // Texture onto each other.
  FillKind fillKind() const override { return FillKind(FText.FillMode()); }
  void setFillKind(FillKind Value) override { FText.SetFillMode(TGR32_TextFillMode(Value)); }
  TColor32 fillSolid() const override { return FText.FillSolid(); }
  void setFillSolid(TColor32 Value) override { FText.SetFillSolid(Value); }
  // The text hands out its gradient and texture by pointer, and they are dereferenced here; the
  // shape's accessors return references instead.
  TGR32_Gradient& fillGradient() const override { return *FText.FillGradient(); }
  TGR32_Bitmap& fillTexture() const override { return *FText.FillTexture(); }
  bool contureEnable() const override { return FText.ContureEnable(); }
  void setContureEnable(bool Value) override { FText.SetContureEnable(Value); }
  TColor32 contureColor() const override { return FText.ContureColor(); }
  void setContureColor(TColor32 Value) override { FText.SetContureColor(Value); }
  float contureLength() const override { return FText.ContureLength(); }
  void setContureLength(float Value) override { FText.SetContureLength(Value); }

 private:
  // contureType is not overridden here, so by the base's defaults a text reports type 0 and
  // ignores type changes.
  TGR32_Text& FText;
};

class ShapeStyleTarget : public StyleTarget {
 public:
  explicit ShapeStyleTarget(TGR32_Shape& Shape) : FShape(Shape) {}

  FillKind fillKind() const override { return FillKind(FShape.FillMode()); }
  void setFillKind(FillKind Value) override { FShape.SetFillMode(TGR32_ShapeFillMode(Value)); }
  TColor32 fillSolid() const override { return FShape.FillSolid(); }
  void setFillSolid(TColor32 Value) override { FShape.SetFillSolid(Value); }
  TGR32_Gradient& fillGradient() const override { return FShape.FillGradient(); }
  TGR32_Bitmap& fillTexture() const override { return FShape.FillTexture(); }
  bool contureEnable() const override { return FShape.ContureEnable(); }
  void setContureEnable(bool Value) override { FShape.SetContureEnable(Value); }
  TColor32 contureColor() const override { return FShape.ContureColor(); }
  void setContureColor(TColor32 Value) override { FShape.SetContureColor(Value); }
  float contureLength() const override { return FShape.ContureLength(); }
  void setContureLength(float Value) override { FShape.SetContureLength(Value); }
  int contureType() const override { return int(FShape.ContureType()); }
  // The line style list's index is passed on as the shape's contour type number.
  void setContureType(int Value) override { FShape.SetContureType(TGR32_ShapeContureType(Value)); }

 private:
  TGR32_Shape& FShape;
};

}  // namespace

// Each call makes a new adapter that the caller owns.
std::unique_ptr<StyleTarget> styleOf(TGR32_Text& Text) { return std::make_unique<TextStyleTarget>(Text); }
std::unique_ptr<StyleTarget> styleOf(TGR32_Shape& Shape) { return std::make_unique<ShapeStyleTarget>(Shape); }

}  // namespace velmino
