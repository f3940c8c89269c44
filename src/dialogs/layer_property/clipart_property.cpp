/*
 * Builds the clip-art layer window on the common layer window. The base class supplies the
 * "Основное" tab and the shadow group. This file adds an "Оформление" tab holding the mask box and
 * an "Эффекты" tab holding that shadow group. Filling the box from the layer goes through
 * DoRefresh, and a toggle by the user goes through the base's armOn.
 */
#include "dialogs/layer_property/clipart_property.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/common/named_widget.h"
#include "model/image_layer_clipart.h"

namespace velmino {

TWClipartProperty::TWClipartProperty(UserDialogs& Dialogs, QWidget* Parent)
    : TWLayerProperty({QStringLiteral("TWClipartProperty"), QStringLiteral("Свойства клипарта"), QSize(440, 500),
                       capitalUnitCaptions()},
                      Dialogs, Parent) {
  FMaskEnable = namedWidget<QCheckBox>(QStringLiteral("WMaskEnable"), this);
  FMaskEnable->setText(QStringLiteral("Использовать маску"));
  QVBoxLayout& Design = addTab(QStringLiteral("Оформление"));
  Design.addWidget(FMaskEnable);
  Design.addStretch();
  QVBoxLayout& Effects = addTab(QStringLiteral("Эффекты"));
  Effects.addWidget(shadowGroup());
  Effects.addStretch();
  mainLayout().addStretch();
  armOn(FMaskEnable, [this](bool Checked) { clipart().SetMaskEnable(Checked); });
}

bool TWClipartProperty::ExecuteShow(TGR32_ClipartLayer& Layer) { return run(Layer); }

// The static_cast depends on the layer being the one ExecuteShow handed to run, so clipart() is
// only meaningful during ExecuteShow.
TGR32_ClipartLayer& TWClipartProperty::clipart() const { return static_cast<TGR32_ClipartLayer&>(*layer()); }

void TWClipartProperty::DoInit() { tabs().setCurrentIndex(0); }

// ExecuteRefresh calls DoRefresh while the deferred apply is held, so this setChecked does not
// write the same value back to the layer.
void TWClipartProperty::DoRefresh() { FMaskEnable->setChecked(clipart().MaskEnable()); }

}  // namespace velmino
