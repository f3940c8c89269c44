// TWClipartProperty: "Свойства клипарта" — the property window of a clip-art layer: the common
// location, rotation, transparency and shadow, and "Использовать маску".
#pragma once

#include "dialogs/layer_property/layer_property_base.h"

class QCheckBox;
class TGR32_ClipartLayer;

namespace velmino {

class TWClipartProperty : public TWLayerProperty {
  Q_OBJECT

 public:
  explicit TWClipartProperty(UserDialogs& Dialogs, QWidget* Parent = nullptr);

  // Runs the window on Layer; true unless it was cancelled.
  bool ExecuteShow(TGR32_ClipartLayer& Layer);

 protected:
  void DoInit() override;
  void DoRefresh() override;

 private:
  TGR32_ClipartLayer& clipart() const;

  QCheckBox* FMaskEnable;
};

}  // namespace velmino
