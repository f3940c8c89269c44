/*
 * Supplies the fill and contour tabs to windows derived from it. addStyleTabs builds the groups
 * around a Target getter that returns the style of the current run. runStyled installs that style
 * for one run. refreshStyle reloads both groups from the installed style.
 */
#include "dialogs/layer_property/styled_layer_property.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace velmino {

TWStyledLayerProperty::TWStyledLayerProperty(const Look& Look, UserDialogs& Dialogs, QWidget* Parent)
    : TWLayerProperty(Look, Dialogs, Parent) {}

TWStyledLayerProperty::~TWStyledLayerProperty() = default;

void TWStyledLayerProperty::addStyleTabs(int MinLength, int MaxLength, bool WithType) {
  // The getter reads FStyle at each call, so the groups see the style installed by runStyled, and
  // null between runs.
  const StyleControlsContext Context{deferred(), dialogs(), this, [this] { return FStyle.get(); }, FBrowsers};
  QVBoxLayout& Fill = addTab(QStringLiteral("Заливка"));
  FFill = new FillGroup(Context, this);
  Fill.addWidget(FFill);
  Fill.addStretch();
  QVBoxLayout& Effects = addTab(QStringLiteral("Эффекты"));
  FContour = new ContourGroup(Context, MinLength, MaxLength, WithType, this);
  Effects.addWidget(FContour);
  Effects.addWidget(shadowGroup());
  Effects.addStretch();
}

bool TWStyledLayerProperty::runStyled(TGR32_CoreLayer& Layer, std::unique_ptr<StyleTarget> Style) {
  // The style is installed before run() so that a DoRefresh during the run can read it, and it is
  // dropped when the run ends.
  FStyle = std::move(Style);
  const bool Result = run(Layer);
  FStyle.reset();
  return Result;
}

// Requires that addStyleTabs has already run and that a style is installed, as is the case during
// a run's DoRefresh.
void TWStyledLayerProperty::refreshStyle() {
  FFill->refresh(*FStyle);
  FContour->refresh(*FStyle);
}

}  // namespace velmino
