// TWShapeProperty: "Свойства фигуры" — the property window of a shape layer: the common controls,
// the geometry of its builder (the tab "Геометрия" only for builders with parameters), the fill and
// the contour with its line style.
#pragma once

#include <memory>

#include "dialogs/layer_property/layer_property_base.h"
#include "dialogs/layer_property/style_groups.h"

class TGR32_ShapeLayer;

namespace velmino {

class GeometryPanels;

class TWShapeProperty : public TWLayerProperty {
  Q_OBJECT

 public:
  explicit TWShapeProperty(UserDialogs& Dialogs, QWidget* Parent = nullptr);
  ~TWShapeProperty() override;

  // The galleries' gradient and texture browsers.
  void setFillBrowsers(FillBrowsers Browsers) { FBrowsers = std::move(Browsers); }
  // Runs the window on Layer; true unless it was cancelled.
  bool ExecuteShow(TGR32_ShapeLayer& Layer);

 protected:
  void DoInit() override;
  void DoRefresh() override;

 private:
  TGR32_ShapeLayer& shapeLayer() const;

  FillBrowsers FBrowsers;
  std::unique_ptr<StyleTarget> FStyle;
  QWidget* FGeometryTab;
  GeometryPanels* FGeometry;
  FillGroup* FFill;
  ContourGroup* FContour;
};

}  // namespace velmino
