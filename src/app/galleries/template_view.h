// TWTemplateView ("Шаблоны", kept hidden in the bar): the templates of the active group, applied to the
// open project by double click or by a drop onto the view.
#pragma once

#include "app/galleries/gallery_page.h"

namespace velmino {

class TWTemplateView : public TWGalleryPage {
  Q_OBJECT

 public:
  TWTemplateView(Galleries& Owner, QWidget* Parent);

  void ExecuteInit() override;
  void ExecuteRefresh() override;
  void ExecuteFree() override;

  ThumbnailTab& templates() const { return *FTemplates; }

  // Loads the template of Thumbnail into the project, keeping the active page's format for every page;
  // asks first when the project has changes. False when nothing was applied.
  bool applyTemplate(const QString& Thumbnail);
  void deleteTemplate();

 private:
  ThumbnailTab* FTemplates = nullptr;
};

}  // namespace velmino
