// The layer commands of the main window: what each one does to the selected layer or layers of the
// project view, what the enable rules see of the selection, and which commands carry a check mark.
// Each function is a thin call into the document model and does nothing when its precondition fails;
// installLayerCommands binds them to the window's command table and builds the menus and button rows.
#pragma once

#include <QString>
#include <optional>

#include "app/main_window/command_table.h"
#include "editing/transform_types.h"

class TGR32_CoreProject;
class TGR32_CoreLayer;

namespace velmino {

LayerSelection describeLayerSelection(const TGR32_CoreProject& Project);

// The active layer of the active page; none without one.
TGR32_CoreLayer* activeLayer(const TGR32_CoreProject& Project);

// Angle := Angle + Degrees (counter-clockwise is positive); Degrees 0 removes the rotation.
void rotateActiveLayer(TGR32_CoreProject& Project, float Degrees);
void resetActiveLayerRotation(TGR32_CoreProject& Project);
void flipActiveLayer(TGR32_CoreProject& Project, bool Horizontal);
// Order among the page's layers.
enum class LayerOrder { Up, Down, ToFront, ToBack };
void moveActiveLayer(TGR32_CoreProject& Project, LayerOrder Order);

// Centring: the active layer and, when the group holds layers, the group; each one undo step.
enum class Centring { Horizontal, Vertical, OnPage };
void centreSelection(TGR32_CoreProject& Project, Centring Mode);
void centreActiveLayer(TGR32_CoreProject& Project, Centring Mode);
void centreGroup(TGR32_CoreProject& Project, Centring Mode);
// Alignment and equal sizes of the group's members.
void alignGroup(TGR32_CoreProject& Project, TGR32_TransformGroupLayerAlignedMode Mode);

// Decorations of the active layer. The mask and frame toggles act only when the layer has a mask or
// frame file; they return false when it has none (the caller then offers the gallery).
void toggleContour(TGR32_CoreProject& Project);
void toggleShadow(TGR32_CoreProject& Project);
bool toggleMask(TGR32_CoreProject& Project);
bool toggleFrame(TGR32_CoreProject& Project);

// One undo step: the active page's fill becomes the active picture layer's photo.
void makePageBackground(TGR32_CoreProject& Project);
// The single-layer transform's primary and secondary drag modes change places.
void swapKeepProportions(TGR32_CoreProject& Project);
void setTextTag(TGR32_CoreProject& Project, const QString& Tag);
// The active layer, or every member of the group in one undo step.
void deleteSelection(TGR32_CoreProject& Project);
void deleteGroup(TGR32_CoreProject& Project);
// The active picture layer's photo becomes File (one undo step).
void replacePhoto(TGR32_CoreProject& Project, const QString& File);
// The active layer is a picture that still shows the blank placeholder of a template: its
// properties are a photo to choose.
bool showsBlankPhoto(TGR32_CoreProject& Project);

// Keyboard: the selection moves by (Dx, Dy) page pixels as one undo step; the selection is cleared.
void nudgeSelection(TGR32_CoreProject& Project, float Dx, float Dy);
void clearSelection(TGR32_CoreProject& Project);

// The check mark of a command with one; none for commands without.
std::optional<bool> commandChecked(Command Id, const TGR32_CoreProject& Project);
// The tag value a "Установить тэг" entry writes; none for other commands.
std::optional<QString> tagOfCommand(Command Id);

}  // namespace velmino
