#include "editing/project_input.h"

#include "editing/editing_overlays.h"
#include "editing/transform_group_layer.h"
#include "editing/transform_layer.h"
#include "model/layer.h"
#include "model/layer_collection.h"
#include "model/page.h"
#include "model/project.h"

namespace {

// Runs the routing of one event inside one update level of the project.
class ProjectUpdate {
 public:
  explicit ProjectUpdate(TGR32_CoreProject& Project) : FProject(Project) { FProject.BeginUpdate(); }
  ~ProjectUpdate() { FProject.EndUpdate(true); }
  ProjectUpdate(const ProjectUpdate&) = delete;
  ProjectUpdate& operator=(const ProjectUpdate&) = delete;

 private:
  TGR32_CoreProject& FProject;
};

// The active page's layer collection when it routes mouse events, after dropping its listener: content
// layers never capture the mouse, each event is hit-tested afresh.
TGR32_LayerCollection* pageRouting(const TGR32_CoreProject& Project) {
  TGR32_CorePage* Page = Project.ActivePage();
  if (!Page || !Page->Layers().MouseEvents()) return nullptr;
  Page->Layers().SetMouseListener(nullptr);
  return &Page->Layers();
}

}  // namespace

TGR32_ProjectInput::TGR32_ProjectInput(TGR32_CoreProject& Project) : FProject(Project) {}

TGR32_EditingOverlays* TGR32_ProjectInput::Overlays() const { return editingOverlays(&FProject); }

QString TGR32_ProjectInput::Hint() const {
  const TGR32_EditingOverlays* Editing = Overlays();
  return Editing ? Editing->Hint() : QString();
}

void TGR32_ProjectInput::SwapDragMode(bool Swap) const {
  if (TGR32_EditingOverlays* Editing = Overlays()) Editing->TransformLayer().SwapDragMode(Swap);
}

void TGR32_ProjectInput::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The second press of a double click belongs to the double click, not to the selection.
  if (Shift & ssDouble) return;
  const ProjectUpdate Update(FProject);
  if (Shift & ssCtrl) SwapDragMode(true);
  TCustomLayer* Handle = FProject.Layers().MouseDown(Button, Shift, X, Y);
  DoProjectMouseDown(Button, Shift, Handle, X, Y);
  TGR32_LayerCollection* Page = pageRouting(FProject);
  TCustomLayer* Content = Page ? Page->MouseDown(Button, Shift, X, Y) : nullptr;
  // A press that only a handle took changes no selection.
  if (Content || !Handle) DoPageMouseDown(Button, Shift, Content, X, Y);
}

void TGR32_ProjectInput::MouseMove(TShiftState Shift, int X, int Y) {
  if (TGR32_EditingOverlays* Editing = Overlays()) Editing->SetHint(QString());
  TCustomLayer* Handle = FProject.Layers().MouseMove(Shift, X, Y);
  FCursor = Handle ? Handle->Cursor() : 0;
  DoProjectMouseMove(Shift, X, Handle, Y);
  if (Handle) return;
  if (TGR32_LayerCollection* Page = pageRouting(FProject)) DoPageMouseMove(Shift, X, Page->MouseMove(Shift, X, Y), Y);
}

void TGR32_ProjectInput::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const ProjectUpdate Update(FProject);
  if (!(Shift & ssCtrl)) SwapDragMode(false);
  if (FProject.Layers().MouseUp(Button, Shift, X, Y)) return;
  DoProjectMouseUp(Button, Shift, nullptr, X, Y);
  TGR32_LayerCollection* Page = pageRouting(FProject);
  TCustomLayer* Content = Page ? Page->MouseUp(Button, Shift, X, Y) : nullptr;
  DoPageMouseUp(Button, Shift, Content, X, Y);
}

void TGR32_ProjectInput::KeyDown(int Key, TShiftState Shift) {
  if (Shift & ssCtrl) SwapDragMode(true);
}

void TGR32_ProjectInput::KeyUp(int Key, TShiftState Shift) {
  if (!(Shift & ssCtrl)) SwapDragMode(false);
}

// ---- selection

void TGR32_ProjectInput::DoPageMouseDown(TMouseButton Button, TShiftState Shift, TCustomLayer* Layer, int X, int Y) {
  if (!FProject.SelectedLayer() || !FProject.ActivePage() || (Button != mbLeft && Button != mbRight)) return;
  if (Layer && (Shift & ssShift)) {
    SelectWithShift(Layer);
  } else {
    SelectOnly(Layer);
  }
}

void TGR32_ProjectInput::SelectWithShift(TCustomLayer* Layer) const {
  TGR32_EditingOverlays* Editing = Overlays();
  auto* Hit = dynamic_cast<TGR32_CoreLayer*>(Layer);
  if (!Editing || !Hit) return;
  TGR32_CorePage* Page = FProject.ActivePage();
  TGR32_TransformGroupLayer& Group = Editing->TransformGroupLayer();
  // A single selection grows into a group; the pressed layer toggles.
  Group.AddLayer(dynamic_cast<TGR32_CoreLayer*>(Page->ActiveLayer()));
  if (Group.FindLayer(Hit)) {
    Group.RemoveLayer(Hit);
  } else {
    Group.AddLayer(Hit);
  }
  if (Group.LayerCount() == 1) {
    Page->SetActiveLayer(Group.Layers(0));
    Group.ClearLayers();
  } else {
    Page->SetActiveLayer(nullptr);
  }
}

void TGR32_ProjectInput::SelectOnly(TCustomLayer* Layer) const {
  TGR32_EditingOverlays* Editing = Overlays();
  TGR32_CorePage* Page = FProject.ActivePage();
  auto* Content = dynamic_cast<TGR32_PageContent*>(Layer);
  // A press on a member of the group starts a group drag and keeps the group.
  if (Editing && Editing->GroupContains(Content)) return;
  Page->SetActiveLayer(Content);
  if (Editing) Editing->ClearGroup();
}
