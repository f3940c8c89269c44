// TWShapeProperty: "Свойства фигуры" — the property window of a shape layer: the common controls,
// the geometry of its builder (the tab "Геометрия" only for builders with parameters), the fill and
// the contour with its line style.
#pragma once

#include "dialogs/layer_property/styled_layer_property.h"

class TGR32_ShapeLayer;

namespace velmino {

class GeometryPanels;

class TWShapeProperty : public TWStyledLayerProperty {
  Q_OBJECT

 public:
  explicit TWShapeProperty(UserDialogs& Dialogs, QWidget* Parent = nullptr);
  ~TWShapeProperty() override;

  // Runs the window on Layer; true unless it was cancelled.
  bool ExecuteShow(TGR32_ShapeLayer& Layer);

 protected:
  void DoInit() override;
  void DoRefresh() override;

 private:
  TGR32_ShapeLayer& shapeLayer() const;

  QWidget* FGeometryTab;
  GeometryPanels* FGeometry;
};

}  // namespace velmino
