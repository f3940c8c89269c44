/*
 * Builds the small controls the property windows share and runs the colour choice. setSwatch
 * paints an opaque square onto a button. chooseColourInto opens the colour dialog as an action of
 * the deferred apply, passes the chosen colour to the caller's setter and then repaints the
 * swatch.
 */
#include "dialogs/layer_property/property_controls.h"

#include <QPixmap>
#include <QPushButton>
#include <QSlider>

#include "dialogs/common/named_widget.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/layer_property/deferred_apply.h"

namespace velmino {

QSlider* makeSlider(const QString& Name, int Min, int Max, QWidget* Parent) {
  auto* Slider = namedWidget<QSlider>(Name, Parent);
  Slider->setOrientation(Qt::Horizontal);
  Slider->setRange(Min, Max);
  return Slider;
}

QPushButton* makeSwatchButton(const QString& Name, QWidget* Parent) {
  auto* Button = namedWidget<QPushButton>(Name, Parent);
  Button->setText(QStringLiteral("Выбрать"));
  // Starts with a swatch of colour 0 made opaque; the owning group's refresh later paints the
  // style's real colour.
  setSwatch(*Button, 0);
  return Button;
}

void setSwatch(QPushButton& Button, TColor32 Colour) {
  QPixmap Swatch(18, 18);
  Swatch.fill(QColor::fromRgba(opaque(Colour)));
  Button.setIcon(QIcon(Swatch));
  Button.setIconSize(Swatch.size());
}

void chooseColourInto(DeferredApply& Deferred, UserDialogs& Dialogs, QWidget* Parent, QPushButton* Swatch,
                      TColor32 Current, std::function<void(TColor32)> Apply) {
  // runNow applies whatever change is still waiting before the dialog opens, so Current and the
  // layer agree when the choice starts.
  Deferred.runNow([&Dialogs, Parent, Swatch, Current, Apply] {
    const std::optional<QColor> Chosen = Dialogs.chooseColour(Parent, QColor::fromRgba(opaque(Current)));
    // A cancelled dialog changes neither the layer nor the swatch.
    if (!Chosen) return;
    const TColor32 Colour = opaque(Chosen->rgb());
    Apply(Colour);
    setSwatch(*Swatch, Colour);
  });
}

}  // namespace velmino
