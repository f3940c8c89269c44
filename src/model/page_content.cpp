/*
 * Content layers find their page only through a page layer collection; in any other collection,
 * Page() returns null.
 */
#include "model/page_content.h"

#include "model/layer_collection.h"

TGR32_PageContent::TGR32_PageContent(TLayerCollection* Owner) : TPositionedLayer(Owner) {}

TGR32_CorePage* TGR32_PageContent::Page() const {
  const auto* Layers = dynamic_cast<const TGR32_LayerCollection*>(LayerCollection());
  return Layers ? Layers->Page() : nullptr;
}
