// The panels of the tab "Геометрия" of the shape window and the shape editor: one per parametric
// builder (star, triangle, rounded rectangle, arrow), of which the shape's builder shows its own.
#pragma once

#include <QWidget>
#include <cmath>
#include <functional>

class QCheckBox;
class QComboBox;
class QSlider;
class TGR32_Shape;

namespace velmino {

class DeferredApply;

// The star's "Длинна лучей" slider and the inner radius in percent: long rays are a small centre.
inline float starCenterSize(int RayLength) { return float(std::abs(RayLength - 100)); }
inline int starRayLength(float CenterSize) { return int(std::lround(100 - CenterSize)); }

class GeometryPanels : public QWidget {
 public:
  // Shape gives the shape being edited when an action runs.
  GeometryPanels(DeferredApply& Deferred, std::function<TGR32_Shape*()> Shape, QWidget* Parent);

  // Shows the panel of Shape's builder, filled from it; false, with every panel hidden, when the
  // builder has none (free form, oval, or no builder).
  bool refresh(const TGR32_Shape& Shape);

 private:
  template <class Builder>
  Builder* builder() const;
  void bindActions(DeferredApply& Deferred);

  std::function<TGR32_Shape*()> FShape;
  QWidget* FStar;
  QWidget* FTriangle;
  QWidget* FRectangle;
  QWidget* FArrow;
  QSlider* FStarBeamCount;
  QSlider* FStarCenterSize;
  QComboBox* FTriangleType;
  QCheckBox* FRectangleRounded;
  QSlider* FRectangleRadius;
  QSlider* FArrowWidth;
  QSlider* FArrowHeight;
};

}  // namespace velmino
