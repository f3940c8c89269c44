// TWFrameMaskView ("Эффекты и рамки"): frames, masks and filters for picture layers, by double click
// or by dragging onto the page.
#pragma once

#include "app/galleries/gallery_page.h"

namespace velmino {

class TWFrameMaskView : public TWTabbedGalleryPage {
  Q_OBJECT

 public:
  TWFrameMaskView(Galleries& Owner, QWidget* Parent);

  void ExecuteInit() override;

  ThumbnailTab& frames() const { return *FFrames; }
  ThumbnailTab& masks() const { return *FMasks; }
  ThumbnailTab& filters() const { return *FFilters; }

  // The double clicks and drops of the three tabs.
  void useFrame(const QString& Thumbnail, TGR32_CoreLayer* Target, const QPoint* PagePoint);
  void useMask(const QString& File, TGR32_CoreLayer* Target, const QPoint* PagePoint);
  void useFilter(const QString& Thumbnail, TGR32_CoreLayer* Target);
  void deleteFrame();
  void deleteMask();
  // "Создать новую маску": a chosen image in grey, saved into the active mask folder.
  void createMask();

 private:
  // The layer a double click changes: the active one when it is of the Kind the tab changes; none (a
  // new layer is made) when there is no active layer or it is locked; false (nothing happens) when
  // the active layer is of another kind.
  bool doubleClickTarget(const std::function<bool(TGR32_CoreLayer&)>& Kind, TGR32_CoreLayer*& Target) const;
  QString blankImage() const;

  ThumbnailTab* FFrames = nullptr;
  ThumbnailTab* FMasks = nullptr;
  ThumbnailTab* FFilters = nullptr;
};

// The layers frames and masks change: a picture layer that is not locked.
bool acceptsFrame(TGR32_CoreLayer& Layer);

}  // namespace velmino
