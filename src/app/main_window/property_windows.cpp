/*
 * Keeps one lazily created instance of each property window for a main window. The instances are
 * held by unique_ptrs in a QObject that is a child of that window, so they live as long as the
 * window. The text, clip-art and shape accessors create their window and run its ExecuteInit on
 * the first call only. The open methods take the active layer, cast it to the expected kind, show
 * the window on it and then refresh the main window. installPropertyWindows registers those
 * openers per layer kind; propertyWindows finds the instance again by object name.
 */
#include "app/main_window/property_windows.h"

#include <array>

#include "app/appearance/appearance.h"
#include "app/main_window/layer_commands.h"
#include "app/main_window/layer_properties.h"
#include "app/main_window/main_window.h"
#include "dialogs/layer_property/clipart_property.h"
#include "dialogs/layer_property/shape_property.h"
#include "dialogs/layer_property/text_property.h"
#include "dialogs/text/text_style_gallery.h"
#include "model/image_layer_clipart.h"
#include "model/project.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text_layer.h"

namespace velmino {

namespace {

// The same name is set by the constructor and searched for by propertyWindows, so the two must
// match.
const QString kObjectName = QStringLiteral("PropertyWindows");

// Make runs only while Slot is empty, so ExecuteInit runs exactly once per window; later calls
// find the slot filled and return the existing window.
template <class Window>
Window& made(std::unique_ptr<Window>& Slot, const std::function<std::unique_ptr<Window>()>& Make) {
  if (!Slot) {
    Slot = Make();
    Slot->ExecuteInit();
  }
  return *Slot;
}

// The main window's 24-pixel text icons: bold, italic, left, centre, right.
std::array<QIcon, 5> textStyleIcons(const TWVelminoMain& Window) {
  std::array<QIcon, 5> Icons;
  const auto* Appearance = Window.findChild<TWAppearance*>();
  if (!Appearance) return Icons;
  for (int I = 0; I < int(Icons.size()); ++I) {
    const QPixmap Picture = Appearance->icons().picture(IconList::Text24, I);
    if (!Picture.isNull()) Icons[std::size_t(I)] = QIcon(Picture);
  }
  return Icons;
}

template <class Layer, class Dialog>
bool runOnActive(TWVelminoMain& Window, Dialog& Run) {
  // The cast yields null both when there is no active layer and when it is of another kind; then
  // nothing is shown and no refresh happens.
  auto* Active = dynamic_cast<Layer*>(activeLayer(Window.Project()));
  if (!Active) return false;
  const bool Ok = Run.ExecuteShow(*Active);
  // The refresh runs after every show, whether it was accepted or cancelled.
  Window.DoRefresh();
  return Ok;
}

}  // namespace

// With the main window as Qt parent, Qt deletes this object together with the window, which keeps
// the FWindow reference valid for its whole life.
PropertyWindows::PropertyWindows(TWVelminoMain& Window, UserDialogs& Dialogs)
    : QObject(&Window), FWindow(Window), FDialogs(Dialogs) {
  setObjectName(kObjectName);
}

PropertyWindows::~PropertyWindows() = default;

TWTextProperty& PropertyWindows::text() {
  // First must be read before made fills the slot, so that the style icons are set once, on
  // creation only.
  const bool First = !FText;
  TWTextProperty& Made = made<TWTextProperty>(FText, [this] {
    return std::make_unique<TWTextProperty>(FDialogs, FWindow.Folders(), &FWindow);
  });
  if (First) Made.setStyleIcons(textStyleIcons(FWindow));
  return Made;
}

TWClipartProperty& PropertyWindows::clipart() {
  return made<TWClipartProperty>(FClipart, [this] { return std::make_unique<TWClipartProperty>(FDialogs, &FWindow); });
}

TWShapeProperty& PropertyWindows::shape() {
  return made<TWShapeProperty>(FShape, [this] { return std::make_unique<TWShapeProperty>(FDialogs, &FWindow); });
}

TWTextStyle& PropertyWindows::textStyles() {
  // Unlike the other accessors, the style gallery is created without calling ExecuteInit.
  if (!FTextStyles) FTextStyles = std::make_unique<TWTextStyle>(FDialogs, FWindow.Folders(), &FWindow);
  return *FTextStyles;
}

// text() is evaluated before the active layer is checked, so the window gets created even when no
// text layer is active.
bool PropertyWindows::openText() { return runOnActive<TGR32_TextLayer>(FWindow, text()); }
bool PropertyWindows::openClipart() { return runOnActive<TGR32_ClipartLayer>(FWindow, clipart()); }
bool PropertyWindows::openShape() { return runOnActive<TGR32_ShapeLayer>(FWindow, shape()); }

PropertyWindows& installPropertyWindows(TWVelminoMain& Window, UserDialogs& Dialogs) {
  // The object is owned by Window through its Qt parent; the opener lambdas capture the raw
  // pointer, which stays valid as long as the window does.
  auto* Windows = new PropertyWindows(Window, Dialogs);
  setLayerPropertiesOpener(Window, LayerKind::Text, [Windows] { Windows->openText(); });
  setLayerPropertiesOpener(Window, LayerKind::Clipart, [Windows] { Windows->openClipart(); });
  setLayerPropertiesOpener(Window, LayerKind::Shape, [Windows] { Windows->openShape(); });
  return *Windows;
}

PropertyWindows& propertyWindows(TWVelminoMain& Window) {
  // The result is dereferenced without a check, so installPropertyWindows must already have run
  // for this Window.
  return *Window.findChild<PropertyWindows*>(kObjectName, Qt::FindDirectChildrenOnly);
}

}  // namespace velmino
