/*
 * Builds the four builder panels and wires each control through the deferred apply to the matching
 * builder setter. refresh hides every panel and shows only the one whose builder type matches the
 * shape's builder, filling its controls first. Each action looks up the shape through the FShape
 * callback when it runs and dynamic_casts its builder. An action left over from a panel the
 * current shape does not use therefore changes nothing.
 */
#include "dialogs/layer_property/geometry_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "dialogs/common/named_widget.h"
#include "dialogs/layer_property/deferred_apply.h"
#include "dialogs/layer_property/property_controls.h"
#include "text_shapes/builders.h"
#include "text_shapes/shape.h"

namespace velmino {

namespace {

// A row with an empty caption is added without a label and spans the whole form width; the
// rounded-rectangle check box uses this.
QWidget* panel(const QString& Name, QWidget* Parent, std::initializer_list<std::pair<QString, QWidget*>> Rows) {
  auto* Panel = namedWidget<QWidget>(Name, Parent);
  auto* Form = new QFormLayout(Panel);
  for (const auto& [Caption, Control] : Rows) {
    if (Caption.isEmpty()) {
      Form->addRow(Control);
    } else {
      Form->addRow(Caption, Control);
    }
  }
  return Panel;
}

}  // namespace

GeometryPanels::GeometryPanels(DeferredApply& Deferred, std::function<TGR32_Shape*()> Shape, QWidget* Parent)
    : QWidget(Parent), FShape(std::move(Shape)) {
  setObjectName(QStringLiteral("WGeometryPanels"));
  FStarBeamCount = makeSlider(QStringLiteral("WStarBeamCountValue"), 5, 55, this);
  FStarCenterSize = makeSlider(QStringLiteral("WStarCenterSizeValue"), 0, 80, this);
  FTriangleType = namedWidget<QComboBox>(QStringLiteral("WTriangleTypeValue"), this);
  FTriangleType->addItems({QStringLiteral("Равнобедренный"), QStringLiteral("Прямоугольный")});
  FRectangleRounded = namedWidget<QCheckBox>(QStringLiteral("WRectangleRounded"), this);
  FRectangleRounded->setText(QStringLiteral("Закруглить края"));
  FRectangleRadius = makeSlider(QStringLiteral("WRectangleRadiusValue"), 0, 45, this);
  FArrowWidth = makeSlider(QStringLiteral("WArrowWidthValue"), 1, 51, this);
  FArrowHeight = makeSlider(QStringLiteral("WArrowHeightValue"), 1, 51, this);

  FStar = panel(QStringLiteral("WStarPanel"), this,
                {{QStringLiteral("Кол-во лучей"), FStarBeamCount}, {QStringLiteral("Длинна лучей"), FStarCenterSize}});
  FTriangle = panel(QStringLiteral("WTrianglePanel"), this, {{QStringLiteral("Тип"), FTriangleType}});
  FRectangle = panel(QStringLiteral("WRectanglePanel"), this,
                     {{QString(), FRectangleRounded}, {QStringLiteral("Радиус"), FRectangleRadius}});
  FArrow = panel(QStringLiteral("WArrowPanel"), this,
                 {{QStringLiteral("Ширина"), FArrowWidth}, {QStringLiteral("Высота"), FArrowHeight}});
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  // All four panels share one column, and at most one is visible at a time, so the stretch keeps
  // the shown one at the top.
  for (QWidget* Panel : {FStar, FTriangle, FRectangle, FArrow}) Layout->addWidget(Panel);
  Layout->addStretch();
  bindActions(Deferred);
}

// Returns null when there is no shape or its builder is of another type; every action then skips
// its setter.
template <class Builder>
Builder* GeometryPanels::builder() const {
  TGR32_Shape* Shape = FShape();
  return Shape ? dynamic_cast<Builder*>(Shape->Builder()) : nullptr;
}

void GeometryPanels::bindActions(DeferredApply& Deferred) {
  armOn(Deferred, FStarBeamCount, [this](int Value) {
    if (auto* Star = builder<TGR32_StarShape>()) Star->SetBeamCount(Value);
  });
  armOn(Deferred, FStarCenterSize, [this](int Value) {
    // The slider holds the ray length, not the centre size. For example, slider 30 gives
    // starCenterSize |30 − 100| = 70, and refresh turns 70 back into 30 with starRayLength.
    if (auto* Star = builder<TGR32_StarShape>()) Star->SetCenterSize(starCenterSize(Value));
  });
  armOn(Deferred, FTriangleType, [this](int Index) {
    // The combo index is cast straight to the triangle type, and refresh casts the type back to an
    // index. The items must therefore stay in the order of the enum's values.
    if (auto* Triangle = builder<TGR32_TriangleShape>()) Triangle->SetTypes(TGR32_TriangleShapeType(Index));
  });
  // This connection is direct, not deferred, so the radius slider follows the box at once, also
  // while refresh fills the controls.
  connect(FRectangleRounded, &QCheckBox::toggled, FRectangleRadius, &QWidget::setEnabled);
  armOn(Deferred, FRectangleRounded, [this](bool Checked) {
    if (auto* Rectangle = builder<TGR32_RectangleShape>()) Rectangle->SetRounded(Checked);
  });
  armOn(Deferred, FRectangleRadius, [this](int Value) {
    if (auto* Rectangle = builder<TGR32_RectangleShape>()) Rectangle->SetRadius(float(Value));
  });
  armOn(Deferred, FArrowWidth, [this](int Value) {
    if (auto* Arrow = builder<TGR32_ArrowShape>()) Arrow->SetWidth(float(Value));
  });
  armOn(Deferred, FArrowHeight, [this](int Value) {
    if (auto* Arrow = builder<TGR32_ArrowShape>()) Arrow->SetHeight(float(Value));
  });
}

bool GeometryPanels::refresh(const TGR32_Shape& Shape) {
  // Every panel is hidden first, so after refresh exactly one is visible, or none when the builder
  // is not recognised.
  for (QWidget* Panel : {FStar, FTriangle, FRectangle, FArrow}) Panel->hide();
  TGR32_ShapeBuilder* Builder = Shape.Builder();
  if (auto* Star = dynamic_cast<TGR32_StarShape*>(Builder)) {
    FStarBeamCount->setValue(Star->BeamCount());
    FStarCenterSize->setValue(starRayLength(Star->CenterSize()));
    FStar->show();
  } else if (auto* Triangle = dynamic_cast<TGR32_TriangleShape*>(Builder)) {
    FTriangleType->setCurrentIndex(int(Triangle->Types()));
    FTriangle->show();
  } else if (auto* Rectangle = dynamic_cast<TGR32_RectangleShape*>(Builder)) {
    FRectangleRounded->setChecked(Rectangle->Rounded());
    // The float radius is rounded to the nearest integer for the slider. For example, 12.5 becomes
    // 13, because lround rounds halves away from zero.
    FRectangleRadius->setValue(int(std::lround(Rectangle->Radius())));
    // setChecked emits toggled only when the state changes, so the radius slider's enabled state
    // is also set here explicitly.
    FRectangleRadius->setEnabled(Rectangle->Rounded());
    FRectangle->show();
  } else if (auto* Arrow = dynamic_cast<TGR32_ArrowShape*>(Builder)) {
    // Width and height are rounded the same way; a later change of either slider writes the
    // whole-number value back as a float.
    FArrowWidth->setValue(int(std::lround(Arrow->Width())));
    FArrowHeight->setValue(int(std::lround(Arrow->Height())));
    FArrow->show();
  } else {
    return false;
  }
  return true;
}

}  // namespace velmino
