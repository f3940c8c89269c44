/*
 * Builds the shape window on the common base: a "Геометрия" tab holding the builder's parameter
 * panels, "Заливка" with the fill group, and "Эффекты" with the contour group above the shadow
 * group. ExecuteShow wraps the shape in a StyleTarget for one run. The groups' Target getter
 * therefore returns a style only while a layer is being edited, and null between runs.
 */
#include "dialogs/layer_property/shape_property.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/layer_property/geometry_panels.h"
#include "text_shapes/shape_layer.h"

namespace velmino {

namespace {

// The tabs are 0 "Основное", 1 "Геометрия", 2 "Заливка" and 3 "Эффекты", in the order they are
// added; hiding "Геометрия" does not shift these indices.
constexpr int kFillTab = 2;

}  // namespace

TWShapeProperty::TWShapeProperty(UserDialogs& Dialogs, QWidget* Parent)
    : TWLayerProperty({QStringLiteral("TWShapeProperty"), QStringLiteral("Свойства фигуры"), QSize(440, 500),
                       lowerUnitCaptions()},
                      Dialogs, Parent) {
  const StyleControlsContext Context{deferred(), Dialogs, this, [this] { return FStyle.get(); }, FBrowsers};
  QVBoxLayout& Geometry = addTab(QStringLiteral("Геометрия"));
  FGeometryTab = Geometry.parentWidget();
  // Returns null when no layer is being edited, so the panels never reach a shape between runs.
  FGeometry = new GeometryPanels(deferred(), [this] { return layer() ? &shapeLayer().Shape() : nullptr; }, FGeometryTab);
  Geometry.addWidget(FGeometry);
  QVBoxLayout& Fill = addTab(QStringLiteral("Заливка"));
  FFill = new FillGroup(Context, this);
  Fill.addWidget(FFill);
  Fill.addStretch();
  QVBoxLayout& Effects = addTab(QStringLiteral("Эффекты"));
  // The contour width slider runs from 1 to 51, which is 0.1 to 5.1 after the division by 10, and
  // the group includes the line style list.
  FContour = new ContourGroup(Context, 1, 51, true, this);
  Effects.addWidget(FContour);
  Effects.addWidget(shadowGroup());
  Effects.addStretch();
  mainLayout().addStretch();
}

TWShapeProperty::~TWShapeProperty() = default;

bool TWShapeProperty::ExecuteShow(TGR32_ShapeLayer& Layer) {
  // The style is set before run() so that DoRefresh, which is called during the run, can
  // dereference it. It is reset afterwards so the groups find no target between runs.
  FStyle = styleOf(Layer.Shape());
  const bool Result = run(Layer);
  FStyle.reset();
  return Result;
}

TGR32_ShapeLayer& TWShapeProperty::shapeLayer() const { return static_cast<TGR32_ShapeLayer&>(*layer()); }

void TWShapeProperty::DoInit() { tabs().setCurrentWidget(tabs().widget(kFillTab)); }

void TWShapeProperty::DoRefresh() {
  const TGR32_Shape& Shape = shapeLayer().Shape();
  // refresh reports whether the builder has parameters; when it has none, the geometry tab is
  // hidden.
  const bool HasGeometry = FGeometry->refresh(Shape);
  tabs().setTabVisible(tabs().indexOf(FGeometryTab), HasGeometry);
  FFill->refresh(*FStyle);
  FContour->refresh(*FStyle);
}

}  // namespace velmino
