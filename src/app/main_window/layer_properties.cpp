#include "app/main_window/layer_properties.h"

#include <QObject>
#include <map>

#include "app/main_window/layer_commands.h"
#include "app/main_window/main_window.h"
#include "model/project.h"

namespace velmino {

namespace {

// The openers of one window, owned by it as a child object.
class LayerPropertiesOpeners : public QObject {
 public:
  explicit LayerPropertiesOpeners(TWVelminoMain& Window) : QObject(&Window), FWindow(Window) {
    setObjectName(QStringLiteral("LayerPropertiesOpeners"));
  }

  static LayerPropertiesOpeners& of(TWVelminoMain& Window) {
    auto* Existing = Window.findChild<LayerPropertiesOpeners*>(QStringLiteral("LayerPropertiesOpeners"), Qt::FindDirectChildrenOnly);
    return Existing ? *Existing : *new LayerPropertiesOpeners(Window);
  }

  // Registering an opener (again) makes the command open by kind, whatever handled it meanwhile.
  void set(LayerKind Kind, LayerPropertiesOpener Open) {
    FOpeners[Kind] = std::move(Open);
    FWindow.setCommandHandler(Command::LayerProperties, [this] { openForActiveLayer(); });
  }

 private:
  void openForActiveLayer() {
    const auto Found = FOpeners.find(describeLayerSelection(FWindow.Project()).Kind);
    if (Found != FOpeners.end()) Found->second();
  }

  TWVelminoMain& FWindow;
  std::map<LayerKind, LayerPropertiesOpener> FOpeners;
};

}  // namespace

void setLayerPropertiesOpener(TWVelminoMain& Window, LayerKind Kind, LayerPropertiesOpener Open) {
  LayerPropertiesOpeners::of(Window).set(Kind, std::move(Open));
}

}  // namespace velmino
