/*
 * Keeps the clipboard layer inside a private layer collection that belongs to no page. Copy
 * creates a fresh layer of the active layer's class through the registry and assigns the active
 * layer to it; Cut copies and then deletes; Paste creates another instance of the same class on
 * the active page. Classes are matched by class name, so a class with no registered factory can be
 * neither copied nor pasted.
 */
#include "app/main_window/layer_clipboard.h"

#include "history/history.h"
#include "model/layer.h"
#include "model/layer_collection.h"
#include "model/page.h"
#include "model/page_content.h"
#include "model/project.h"
#include "model/registry.h"

namespace velmino {

namespace {

// Looks up the factory by the source's class name and creates the new layer inside Into; returns
// null when no factory is registered, and the caller still has to Assign the content.
TGR32_PageContent* createLike(const TGR32_PageContent& Source, TGR32_LayerCollection& Into) {
  const TLayerFactory Factory = findLayerClass(Source.ClassName());
  return Factory ? Factory(Into) : nullptr;
}

}  // namespace

LayerClipboard::LayerClipboard() = default;
LayerClipboard::~LayerClipboard() = default;

// The holder's first content is the clipboard layer; a missing holder or one with no content
// counts as empty.
TGR32_PageContent* LayerClipboard::Layer() const {
  return FHolder && FHolder->Count() > 0 ? FHolder->Content(0) : nullptr;
}

void LayerClipboard::Clear() { FHolder.reset(); }

bool LayerClipboard::Copy(TGR32_CoreProject& Project) {
  // Cleared first, so a failed copy leaves the clipboard empty rather than holding the previous
  // layer.
  Clear();
  const TGR32_CorePage* Page = Project.ActivePage();
  const TGR32_PageContent* Active = Page ? Page->ActiveLayer() : nullptr;
  if (!Active) return false;
  auto Holder = std::make_unique<TGR32_LayerCollection>(nullptr);
  TGR32_PageContent* Copy = createLike(*Active, *Holder);
  if (!Copy) return false;
  Copy->Assign(*Active);
  FHolder = std::move(Holder);
  Project.RefreshEvent().Rebuild();
  return true;
}

bool LayerClipboard::Cut(TGR32_CoreProject& Project) {
  if (!Copy(Project)) return false;
  TGR32_CorePage* Page = Project.ActivePage();
  // Copy succeeded, so Page is set; only a TGR32_CoreLayer is deleted, but the active layer is
  // cleared either way.
  if (auto* Active = dynamic_cast<TGR32_CoreLayer*>(Page->ActiveLayer())) Active->Delete();
  Page->SetActiveLayer(nullptr);
  return true;
}

TGR32_PageContent* LayerClipboard::Paste(TGR32_CoreProject& Project) const {
  TGR32_PageContent* Source = Layer();
  TGR32_CorePage* Page = Project.ActivePage();
  if (!Source || !Page) return nullptr;
  HistoryChange Change(&Project.History(), nullptr);
  TGR32_PageContent* Pasted = createLike(*Source, Page->Layers());
  if (!Pasted) return nullptr;
  Page->SetActiveLayer(Pasted);
  Pasted->Assign(*Source);
  // Example: on a 2000 by 1000 page the offset is 100 right and 50 down from the clipboard layer's
  // stored place, so repeated pastes land on the same spot.
  const float Dx = float(Page->Width()) / 20, Dy = float(Page->Height()) / 20;
  const TFloatRect From = Source->Location();
  Pasted->SetLocation({From.Left + Dx, From.Top + Dy, From.Right + Dx, From.Bottom + Dy});
  Pasted->BringToFront();
  Project.RefreshEvent().Rebuild();
  Change.commit();
  return Pasted;
}

}  // namespace velmino
