// The content layers of a page, bottom first, with the page's history.
#pragma once

#include <QString>

#include "raster/layers.h"

class TGR32_CorePage;
class TGR32_History;
class TGR32_PageContent;

class TGR32_LayerCollection : public TLayerCollection {
 public:
  // Page may be none (a collection outside any page); the history is the page's.
  explicit TGR32_LayerCollection(TGR32_CorePage* Page);

  TGR32_CorePage* Page() const { return FPage; }
  TGR32_History* History() const { return FHistory; }
  const QString& HistoryName() const { return FHistoryName; }

  // The layer at Index as a content layer; none for another kind of layer.
  TGR32_PageContent* Content(int Index) const;

 private:
  TGR32_History* FHistory;
  QString FHistoryName;
  TGR32_CorePage* FPage;
};
