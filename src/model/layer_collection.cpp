/*
 * Builds a page's layer collection with that page's history and a fresh history name; both stay
 * empty without a page or without a history.
 */
#include "model/layer_collection.h"

#include "history/history.h"
#include "model/page.h"
#include "model/page_content.h"

TGR32_LayerCollection::TGR32_LayerCollection(TGR32_CorePage* Page)
    : FHistory(Page ? Page->History() : nullptr),
      FHistoryName(FHistory ? TGR32_History::GenName() : QString()),
      FPage(Page) {}

// Null for any layer that is not a content layer.
TGR32_PageContent* TGR32_LayerCollection::Content(int Index) const {
  return dynamic_cast<TGR32_PageContent*>(Items(Index));
}
