// TWArtShapeView ("Украшения"): clip-art and shapes; several thumbnails may be chosen at once, each
// becoming a layer of its own.
#pragma once

#include "app/galleries/gallery_page.h"

namespace velmino {

// Clip-art for a page: a double click makes one layer per selected file at the default place; a drop
// onto a clip-art layer replaces its picture by the first file, elsewhere one layer per file at the
// drop point. Shared by the clip-art tab and the greeting pictures of the text page.
void connectClipartTab(TWGalleryPage& Page, ThumbnailTab& Tab);
// The clip-art layers a drop changes: a clip-art layer that is not locked.
bool acceptsClipart(TGR32_CoreLayer& Layer);

class TWArtShapeView : public TWTabbedGalleryPage {
  Q_OBJECT

 public:
  TWArtShapeView(Galleries& Owner, QWidget* Parent);

  void ExecuteInit() override;

  ThumbnailTab& cliparts() const { return *FCliparts; }
  ThumbnailTab& shapes() const { return *FShapes; }

  void addShapes(const QStringList& Thumbnails, const QPoint* PagePoint);
  void deleteShapes();
  // "Создать новый клипарт": a chosen picture copied into the active clip-art folder.
  void createClipart();

 private:
  ThumbnailTab* FCliparts = nullptr;
  ThumbnailTab* FShapes = nullptr;
};

}  // namespace velmino
