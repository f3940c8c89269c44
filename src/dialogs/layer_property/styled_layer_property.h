// TWStyledLayerProperty: the property windows of layers with a fill and a contour (texts and shapes).
// Besides the common part they show the tabs "Заливка" (the fill group) and "Эффекты" (the contour
// group above the shadow), edit the style handed to run() and let the program install the galleries'
// gradient and texture browsers.
#pragma once

#include <memory>

#include "dialogs/layer_property/layer_property_base.h"
#include "dialogs/layer_property/style_groups.h"

namespace velmino {

class TWStyledLayerProperty : public TWLayerProperty {
  Q_OBJECT

 public:
  ~TWStyledLayerProperty() override;

  // The galleries' gradient and texture browsers.
  void setFillBrowsers(FillBrowsers Browsers) { FBrowsers = std::move(Browsers); }

 protected:
  TWStyledLayerProperty(const Look& Look, UserDialogs& Dialogs, QWidget* Parent);

  // Adds "Заливка" and "Эффекты" after the tabs made so far; the contour width slider runs from
  // MinLength to MaxLength, and WithType adds its line style.
  void addStyleTabs(int MinLength, int MaxLength, bool WithType);
  // Runs the window on Layer, editing Style (the layer's text or shape) in the two tabs.
  bool runStyled(TGR32_CoreLayer& Layer, std::unique_ptr<StyleTarget> Style);
  // Fills the fill and contour groups from the style (part of the derived window's DoRefresh).
  void refreshStyle();

 private:
  FillBrowsers FBrowsers;
  std::unique_ptr<StyleTarget> FStyle;
  FillGroup* FFill = nullptr;
  ContourGroup* FContour = nullptr;
};

}  // namespace velmino
