/*
 * Implements the layer and group commands on the project model. Each command finds the active
 * page's active layer or, failing that, the group transform layer of the editing overlays, and
 * changes it. describeLayerSelection sums up the same lookups in the LayerSelection that the
 * enable rules read, and commandChecked gives the check-mark state of the toggle and tag commands.
 * Some changes are wrapped in asOneStep, which opens a history change, runs them, signals a
 * rebuild and commits, so one undo takes them all back; swapKeepProportions and clearSelection
 * instead bracket their calls with BeginUpdate and EndUpdate.
 */
#include "app/main_window/layer_commands.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "editing/editing_overlays.h"
#include "editing/transform_group_layer.h"
#include "editing/transform_layer.h"
#include "history/history.h"
#include "imaging/frame_bitmap.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/project.h"
#include "text_shapes/shape.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text.h"
#include "text_shapes/text_layer.h"

namespace velmino {

namespace {

// Null when the project has no editing overlays; callers check groupHoldsLayers before
// dereferencing the result.
TGR32_TransformGroupLayer* group(const TGR32_CoreProject& Project) {
  TGR32_EditingOverlays* Overlays = editingOverlays(&Project);
  return Overlays ? &Overlays->TransformGroupLayer() : nullptr;
}

bool groupHoldsLayers(const TGR32_CoreProject& Project) {
  const TGR32_TransformGroupLayer* Group = group(Project);
  return Group && Group->LayerCount() > 0;
}

// Null when there is no active page, no active layer, or an active layer that is not a T.
template <class T>
T* activeAs(const TGR32_CoreProject& Project) {
  return dynamic_cast<T*>(activeLayer(Project));
}

// The first matching cast wins, and the general image layer is tested only after picture and
// clipart; any other core layer is Plain.
LayerKind kindOf(const TGR32_CoreLayer* Layer) {
  if (!Layer) return LayerKind::None;
  if (dynamic_cast<const TGR32_PictureLayer*>(Layer)) return LayerKind::Picture;
  if (dynamic_cast<const TGR32_ClipartLayer*>(Layer)) return LayerKind::Clipart;
  if (dynamic_cast<const TGR32_TextLayer*>(Layer)) return LayerKind::Text;
  if (dynamic_cast<const TGR32_ShapeLayer*>(Layer)) return LayerKind::Shape;
  if (dynamic_cast<const TGR32_ImageLayer*>(Layer)) return LayerKind::Image;
  return LayerKind::Plain;
}

// Moves all four edges by the same amount, so width and height are kept.
TFloatRect shiftedBy(const TFloatRect& R, float Dx, float Dy) {
  return {R.Left + Dx, R.Top + Dy, R.Right + Dx, R.Bottom + Dy};
}

// Runs Work as one undo step and signals the view's refresh.
template <class F>
void asOneStep(TGR32_CoreProject& Project, F Work) {
  // The change is opened before Work so it covers the whole edit, and it is committed only after
  // the rebuild signal.
  HistoryChange Change(&Project.History(), nullptr);
  Work();
  Project.RefreshEvent().Rebuild();
  Change.commit();
}

// A mask counts as in use only when it is enabled and named; only picture and clipart layers are
// checked.
bool maskInUse(const TGR32_CoreLayer& Layer) {
  if (const auto* Picture = dynamic_cast<const TGR32_PictureLayer*>(&Layer)) {
    return Picture->MaskEnable() && !Picture->Mask().Name().isEmpty();
  }
  if (const auto* Clipart = dynamic_cast<const TGR32_ClipartLayer*>(&Layer)) {
    return Clipart->MaskEnable() && !Clipart->Mask().Name().isEmpty();
  }
  return false;
}

// Only picture layers are checked for frames, by the same rule as masks: enabled and named.
bool frameInUse(const TGR32_CoreLayer& Layer) {
  const auto* Picture = dynamic_cast<const TGR32_PictureLayer*>(&Layer);
  return Picture && Picture->Frame().Enable() && !Picture->Frame().Frame().Name().isEmpty();
}

bool contourOn(const TGR32_CoreLayer& Layer) {
  if (const auto* Picture = dynamic_cast<const TGR32_PictureLayer*>(&Layer)) return Picture->ContureEnable();
  if (const auto* Text = dynamic_cast<const TGR32_TextLayer*>(&Layer)) return Text->Text().ContureEnable();
  if (const auto* Shape = dynamic_cast<const TGR32_ShapeLayer*>(&Layer)) return Shape->Shape().ContureEnable();
  return false;
}

// The three drag modes that count as keeping proportions; any other primary mode leaves
// KeepProportions unchecked.
bool keepsProportions(TGR32_TransformLayerDragMode Mode) {
  return Mode == tldmFreeProportion || Mode == tldmCenterProportion || Mode == tldmMixed;
}

// Maps each tag command to the tag it writes; TagReset writes an empty tag, which commandChecked
// treats as having no mark.
const std::array<std::pair<Command, QString>, 6>& tagCommands() {
  static const std::array<std::pair<Command, QString>, 6> Tags{{{Command::TagTo, kTextTagTo},
                                                               {Command::TagHoliday, kTextTagHoliday},
                                                               {Command::TagContent, kTextTagContent},
                                                               {Command::TagFrom, kTextTagFrom},
                                                               {Command::TagDate, kTextTagDate},
                                                               {Command::TagReset, QString()}}};
  return Tags;
}

}  // namespace

// Page content that is not a TGR32_CoreLayer counts here as no active layer.
TGR32_CoreLayer* activeLayer(const TGR32_CoreProject& Project) {
  const TGR32_CorePage* Page = Project.ActivePage();
  return Page ? dynamic_cast<TGR32_CoreLayer*>(Page->ActiveLayer()) : nullptr;
}

// Example: an active page with no active layer and a group of three layers gives Kind None, Group
// true and all order flags false; without an active page every field keeps its default.
LayerSelection describeLayerSelection(const TGR32_CoreProject& Project) {
  LayerSelection Selection;
  if (!Project.ActivePage()) return Selection;
  const TGR32_CoreLayer* Layer = activeLayer(Project);
  Selection.Kind = kindOf(Layer);
  // Group is set only when no layer is active, so an active layer always takes precedence.
  Selection.Group = !Layer && groupHoldsLayers(Project);
  if (!Layer) return Selection;
  // A full turn (360, which the model keeps as such) is no rotation either.
  Selection.Rotated = std::fmod(Layer->Angle(), 360.0f) != 0;
  Selection.CanUp = Layer->UpEnable();
  Selection.CanDown = Layer->DownEnable();
  Selection.CanToFront = Layer->BringToFrontEnable();
  Selection.CanToBack = Layer->SendToBackEnable();
  return Selection;
}

// ---- geometry and order

void rotateActiveLayer(TGR32_CoreProject& Project, float Degrees) {
  // Adds to the current angle without wrapping: two quarter turns from 300 give 480, which still
  // counts as rotated because fmod(480, 360) is 120.
  if (TGR32_CoreLayer* Layer = activeLayer(Project)) Layer->SetAngle(Layer->Angle() + Degrees);
}

void resetActiveLayerRotation(TGR32_CoreProject& Project) {
  if (TGR32_CoreLayer* Layer = activeLayer(Project)) Layer->SetAngle(0);
}

void flipActiveLayer(TGR32_CoreProject& Project, bool Horizontal) {
  // Only image layers can be flipped; each call toggles one axis, so a second call restores the
  // layer.
  auto* Layer = activeAs<TGR32_ImageLayer>(Project);
  if (!Layer) return;
  if (Horizontal) {
    Layer->SetFlipX(!Layer->FlipX());
  } else {
    Layer->SetFlipY(!Layer->FlipY());
  }
}

void moveActiveLayer(TGR32_CoreProject& Project, LayerOrder Order) {
  TGR32_CoreLayer* Layer = activeLayer(Project);
  if (!Layer) return;
  switch (Order) {
    case LayerOrder::Up: Layer->Up(); break;
    case LayerOrder::Down: Layer->Down(); break;
    case LayerOrder::ToFront: Layer->BringToFront(); break;
    case LayerOrder::ToBack: Layer->SendToBack(); break;
  }
}

void centreActiveLayer(TGR32_CoreProject& Project, Centring Mode) {
  // Indexed by the Centring value, so the enum must keep the order horizontal, vertical, on page
  // to match these modes.
  static constexpr std::array<TGR32_CoreLayerCenteredMode, 3> kModes{clcmHorizontal, clcmVertical, clcmAbsolute};
  if (TGR32_CoreLayer* Layer = activeLayer(Project)) Layer->Centered(kModes[std::size_t(Mode)]);
}

void centreGroup(TGR32_CoreProject& Project, Centring Mode) {
  static constexpr std::array<TGR32_TransformGroupLayerCenteredMode, 3> kModes{tglcmHorizontal, tglcmVertical, tglcmAbsolute};
  if (groupHoldsLayers(Project)) group(Project)->Centered(kModes[std::size_t(Mode)]);
}

// Tries both targets; each call does nothing when its target is missing.
void centreSelection(TGR32_CoreProject& Project, Centring Mode) {
  centreActiveLayer(Project, Mode);
  centreGroup(Project, Mode);
}

void alignGroup(TGR32_CoreProject& Project, TGR32_TransformGroupLayerAlignedMode Mode) {
  if (groupHoldsLayers(Project)) group(Project)->Aligned(Mode);
}

// ---- decorations

void toggleContour(TGR32_CoreProject& Project) {
  TGR32_CoreLayer* Layer = activeLayer(Project);
  if (!Layer) return;
  // One new value is computed from the current contour state and written through each cast that
  // matches the layer.
  const bool On = !contourOn(*Layer);
  if (auto* Picture = dynamic_cast<TGR32_PictureLayer*>(Layer)) Picture->SetContureEnable(On);
  if (auto* Text = dynamic_cast<TGR32_TextLayer*>(Layer)) Text->Text().SetContureEnable(On);
  if (auto* Shape = dynamic_cast<TGR32_ShapeLayer*>(Layer)) Shape->Shape().SetContureEnable(On);
}

void toggleShadow(TGR32_CoreProject& Project) {
  if (TGR32_CoreLayer* Layer = activeLayer(Project)) Layer->Shadow().SetEnable(!Layer->Shadow().Enable());
}

// Returns false and changes nothing when the active layer is neither a picture nor a clipart layer
// with a named mask.
bool toggleMask(TGR32_CoreProject& Project) {
  if (auto* Picture = activeAs<TGR32_PictureLayer>(Project); Picture && !Picture->Mask().Name().isEmpty()) {
    Picture->SetMaskEnable(!Picture->MaskEnable());
    return true;
  }
  if (auto* Clipart = activeAs<TGR32_ClipartLayer>(Project); Clipart && !Clipart->Mask().Name().isEmpty()) {
    Clipart->SetMaskEnable(!Clipart->MaskEnable());
    return true;
  }
  return false;
}

bool toggleFrame(TGR32_CoreProject& Project) {
  auto* Picture = activeAs<TGR32_PictureLayer>(Project);
  // Without a named frame there is nothing to switch on, so it returns false and changes nothing.
  if (!Picture || Picture->Frame().Frame().Name().isEmpty()) return false;
  Picture->Frame().SetEnable(!Picture->Frame().Enable());
  return true;
}

// ---- page, drag modes, tags, deleting

void makePageBackground(TGR32_CoreProject& Project) {
  auto* Picture = activeAs<TGR32_PictureLayer>(Project);
  if (!Picture) return;
  TGR32_CorePage* Page = Project.ActivePage();
  // In one undo step the page fills with the layer's picture file, named the same, and switches to
  // picture fill; the layer itself stays on the page.
  asOneStep(Project, [&] {
    Page->FillPicture().SetName(Picture->Picture().Name());
    Page->SetFillType(pftPicture);
  });
}

void swapKeepProportions(TGR32_CoreProject& Project) {
  TGR32_EditingOverlays* Overlays = editingOverlays(&Project);
  if (!Overlays) return;
  TGR32_TransformLayer& Transform = Overlays->TransformLayer();
  const TGR32_TransformLayerDragMode Primary = Transform.PrimaryDragMode();
  const TGR32_TransformLayerDragMode Secondary = Transform.SecondaryDragMode();
  // Brackets the four setters in one project update.
  Project.BeginUpdate();
  // Through tldmNone, so that the mode in force follows the primary one to its new value.
  Transform.SetPrimaryDragMode(tldmNone);
  Transform.SetSecondaryDragMode(tldmNone);
  // With primary A and secondary B, the calls end with primary B and secondary A.
  Transform.SetPrimaryDragMode(Secondary);
  Transform.SetSecondaryDragMode(Primary);
  Project.EndUpdate(true);
}

void setTextTag(TGR32_CoreProject& Project, const QString& Tag) {
  if (auto* Text = activeAs<TGR32_TextLayer>(Project)) Text->SetTag(Tag);
}

void deleteGroup(TGR32_CoreProject& Project) {
  if (!groupHoldsLayers(Project)) return;
  TGR32_TransformGroupLayer& Group = *group(Project);
  // The group lets go of its members first: a group that shrinks to one layer would otherwise make
  // that layer the selection and keep it.
  std::vector<TGR32_CoreLayer*> Members;
  // The member list is taken before ClearLayers, because the group no longer lists them
  // afterwards.
  for (int I = 0; I < Group.LayerCount(); ++I) Members.push_back(Group.Layers(I));
  // Letting go of the members and deleting them is one undo step.
  asOneStep(Project, [&] {
    Group.ClearLayers();
    for (TGR32_CoreLayer* Member : Members) Member->Delete();
  });
}

void deleteSelection(TGR32_CoreProject& Project) {
  // An active layer is deleted alone even when a group exists; the group's members go only when no
  // layer is active.
  if (TGR32_CoreLayer* Layer = activeLayer(Project)) {
    Layer->Delete();
    return;
  }
  deleteGroup(Project);
}

void replacePhoto(TGR32_CoreProject& Project, const QString& File) {
  auto* Picture = activeAs<TGR32_PictureLayer>(Project);
  // An empty file name changes nothing.
  if (!Picture || File.isEmpty()) return;
  asOneStep(Project, [&] { Picture->Picture().SetName(File); });
}

bool showsBlankPhoto(TGR32_CoreProject& Project) {
  const auto* Picture = activeAs<TGR32_PictureLayer>(Project);
  // The blank name comes from the project's load properties; when it is empty, no photo counts as
  // blank.
  const QString& Blank = Project.LoadProperty().BlankImageName;
  return Picture && !Blank.isEmpty() && Picture->Picture().Name() == Blank;
}

// ---- keyboard

void nudgeSelection(TGR32_CoreProject& Project, float Dx, float Dy) {
  // A mouse drag owns the selection's place until it is released.
  if (Project.Overlays().Dragging()) return;
  std::vector<TGR32_CoreLayer*> Targets;
  // Only the active layer moves when there is one; otherwise every group member moves, all in one
  // undo step.
  if (TGR32_CoreLayer* Layer = activeLayer(Project)) Targets.push_back(Layer);
  if (Targets.empty() && groupHoldsLayers(Project)) {
    const TGR32_TransformGroupLayer& Group = *group(Project);
    for (int I = 0; I < Group.LayerCount(); ++I) Targets.push_back(Group.Layers(I));
  }
  if (Targets.empty()) return;
  asOneStep(Project, [&] {
    for (TGR32_CoreLayer* Target : Targets) Target->SetLocation(shiftedBy(Target->Location(), Dx, Dy));
  });
}

void clearSelection(TGR32_CoreProject& Project) {
  TGR32_CorePage* Page = Project.ActivePage();
  if (!Page) return;
  // Clears both the active layer and the group, so describeLayerSelection then reports no layer
  // and no group.
  Project.BeginUpdate();
  Page->SetActiveLayer(nullptr);
  Project.Overlays().ClearGroup();
  Project.RefreshEvent().Rebuild();
  Project.EndUpdate(true);
}

// ---- check marks

std::optional<bool> commandChecked(Command Id, const TGR32_CoreProject& Project) {
  // Each toggle is unchecked without an active layer; KeepProportions depends only on the
  // transform layer's primary drag mode.
  const TGR32_CoreLayer* Layer = activeLayer(Project);
  switch (Id) {
    case Command::ShowContour: return Layer && contourOn(*Layer);
    case Command::ShowShadow: return Layer && Layer->Shadow().Enable();
    case Command::UseMask: return Layer && maskInUse(*Layer);
    case Command::UseFrame: return Layer && frameInUse(*Layer);
    case Command::KeepProportions: {
      const TGR32_EditingOverlays* Overlays = editingOverlays(&Project);
      return Overlays && keepsProportions(Overlays->TransformLayer().PrimaryDragMode());
    }
    default: break;
  }
  // Commands that are neither toggles nor tags return nullopt, meaning they carry no check mark at
  // all.
  const std::optional<QString> Tag = tagOfCommand(Id);
  // "Сбросить тэг" writes a value but carries no mark.
  if (!Tag || Tag->isEmpty()) return std::nullopt;
  const auto* Text = dynamic_cast<const TGR32_TextLayer*>(Layer);
  // Checked only when the active layer is a text layer whose tag equals this command's tag.
  return Text && Text->Tag() == *Tag;
}

std::optional<QString> tagOfCommand(Command Id) {
  // Searches the six entries in order; returns nullopt for a command outside the table and an
  // empty string for TagReset.
  for (const auto& [Entry, Tag] : tagCommands()) {
    if (Entry == Id) return Tag;
  }
  return std::nullopt;
}

}  // namespace velmino
