/*
 * Builds the page's single thumbnail tab on the first ExecuteInit; later calls only refresh it.
 * Thumbnails come from the Single and Double sub-folders of the chosen group. A double click or a
 * drop applies the template behind a thumbnail, and a delete request removes both the thumbnail
 * and its template file. Applying a template loads it as the project, then gives every loaded page
 * the format that the previously active page had.
 */
#include "app/galleries/template_view.h"

#include <QFile>
#include <QVBoxLayout>

#include "app/galleries/galleries.h"
#include "app/galleries/gallery_changes.h"
#include "app/galleries/gallery_windows.h"
#include "app/main_window/main_window.h"
#include "app/shell/progress_window.h"
#include "dialogs/thumbnails/thumbnail_view.h"
#include "library/folder_manager.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/page_format.h"
#include "model/project.h"

namespace velmino {

TWTemplateView::TWTemplateView(Galleries& Owner, QWidget* Parent) : TWGalleryPage(Owner, Parent) {
  setObjectName(QStringLiteral("TWTemplateView"));
}

void TWTemplateView::ExecuteInit() {
  if (FTemplates) {
    ExecuteRefresh();
    return;
  }
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  FTemplates = new ThumbnailTab(FOwner, {QStringLiteral("Template"), false, {}, true}, this);
  Layout->addWidget(FTemplates);
  // The thumbnails of a group lie in its two sub-folders, single and double pages.
  FTemplates->setFiles([this] {
    const QString Group = FTemplates->folder();
    // The work folder itself is not a template group, so it lists no thumbnails.
    if (Group == folders().WorkFolder()) return QStringList();
    return imageFilesOf(Group + QStringLiteral("Single/")) + imageFilesOf(Group + QStringLiteral("Double/"));
  });
  // A drop applies the first selected thumbnail, whatever layer or point it lands on.
  FTemplates->setDropRules({{}, [this](TGR32_CoreLayer*, QPoint) { applyTemplate(FTemplates->view().selectedFiles().value(0)); }});
  connect(FTemplates, &ThumbnailTab::doubleClicked, this, [this](int Index) { applyTemplate(FTemplates->view().item(Index).File); });
  connect(FTemplates, &ThumbnailTab::deleteRequested, this, &TWTemplateView::deleteTemplate);
  ExecuteRefresh();
}

void TWTemplateView::ExecuteRefresh() {
  if (!FTemplates) return;
  FTemplates->refillGroups();
  FTemplates->refill();
}

void TWTemplateView::ExecuteFree() {
  if (FTemplates) FTemplates->view().clear();
}

bool TWTemplateView::applyTemplate(const QString& Thumbnail) {
  TGR32_CorePage* Page = activePage();
  if (Thumbnail.isEmpty() || !Page) return false;
  if (project().Modifed() && !windows().ask(main().window(), QStringLiteral("Внимание"), QStringLiteral("Применить шаблон?"))) return false;
  const QString File = templateFile(Thumbnail);
  // The format is copied out of the page before Load, so the copy survives whatever Load does to
  // the pages.
  TGR32_PageFormat Kept;
  Kept.Assign(Page->PageFormat());
  main().Progress().Execute(QStringLiteral("Применение шаблона"), File);
  project().BeginUpdate();
  const bool Loaded = project().Load(File, false);
  if (Loaded) {
    // History is paused while the formats are reassigned, and the project is then marked
    // unmodified, so the loaded template starts without pending changes.
    HistoryPause Pause(&project().History());
    for (int I = 0; I < project().Pages().Count(); ++I) project().Pages().Items(I)->PageFormat().Assign(Kept);
    project().SetModifed(false);
  }
  // EndUpdate runs even when Load failed, so every BeginUpdate is balanced.
  project().EndUpdate(true);
  main().Progress().Finish();
  if (!Loaded) message(QStringLiteral("Проект не может быть загружен\n") + File);
  main().DoRefresh();
  return Loaded;
}

void TWTemplateView::deleteTemplate() {
  const QString Thumbnail = FTemplates->view().selectedFiles().value(0);
  if (Thumbnail.isEmpty() || !windows().ask(main().window(), QStringLiteral("Внимание"), QStringLiteral("Удалить шаблон?"))) return;
  QFile::remove(Thumbnail);
  QFile::remove(templateFile(Thumbnail));
  FTemplates->refill();
}

}  // namespace velmino
