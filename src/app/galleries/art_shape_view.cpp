/*
 * Fills the clipart and shape tabs of a gallery page. It turns double-clicks, drops, and create
 * and delete requests on those tabs into page changes or file operations. Every page edit goes
 * through change(), whose callback reports whether the page changed. The tabs are built on the
 * first ExecuteInit, and later calls only refill them.
 */
#include "app/galleries/art_shape_view.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "app/galleries/galleries.h"
#include "app/galleries/gallery_changes.h"
#include "app/galleries/gallery_windows.h"
#include "app/main_window/main_window.h"
#include "dialogs/thumbnails/thumbnail_view.h"
#include "imaging/bitmap.h"
#include "imaging/image_files.h"
#include "model/image_layer_clipart.h"
#include "model/page.h"

namespace velmino {

// Only an unlocked clipart layer may be the target of a drop, which then replaces its picture.
bool acceptsClipart(TGR32_CoreLayer& Layer) { return !Layer.Lock() && dynamic_cast<TGR32_ClipartLayer*>(&Layer); }

void connectClipartTab(TWGalleryPage& Page, ThumbnailTab& Tab) {
  auto AddAll = [&Page](const QStringList& Files, const QPoint* PagePoint) {
    Page.change([&](TGR32_CorePage& Target) {
      // At is a local copy passed to addClipart by pointer, so the caller's point is not touched.
      // With no drop point, nullptr goes to addClipart for each file.
      QPoint At = PagePoint ? *PagePoint : QPoint();
      for (const QString& File : Files) addClipart(Target, File, PagePoint ? &At : nullptr);
      // An empty selection reports no change.
      return !Files.isEmpty();
    });
  };
  QObject::connect(&Tab, &ThumbnailTab::doubleClicked, &Page, [&Tab, AddAll](int) { AddAll(Tab.view().selectedFiles(), nullptr); });
  Tab.setDropRules({acceptsClipart, [&Page, &Tab, AddAll](TGR32_CoreLayer* Target, QPoint At) {
                      const QStringList Files = Tab.view().selectedFiles();
                      // A drop on no layer adds every selected file at the drop point.
                      if (!Target) {
                        AddAll(Files, &At);
                        return;
                      }
                      Page.change([&](TGR32_CorePage&) {
                        // A drop on an accepted clipart layer replaces its picture with the first
                        // selected file only; value(0) gives an empty string when nothing is
                        // selected.
                        replaceClipart(static_cast<TGR32_ClipartLayer&>(*Target), Files.value(0));
                        return true;
                      });
                    }});
}

TWArtShapeView::TWArtShapeView(Galleries& Owner, QWidget* Parent) : TWTabbedGalleryPage(Owner, Parent) {
  setObjectName(QStringLiteral("TWArtShapeView"));
}

void TWArtShapeView::ExecuteInit() {
  // buildTabs returns false once the tabs exist, so any later call only refills them.
  if (!buildTabs()) {
    refillTabs();
    return;
  }
  FCliparts = addThumbnailTab({QStringLiteral("Clipart"), true, QStringLiteral("Создать новый клипарт"), false}, QStringLiteral("Клипарт"));
  connectClipartTab(*this, *FCliparts);
  connect(FCliparts, &ThumbnailTab::createRequested, this, &TWArtShapeView::createClipart);

  FShapes = addThumbnailTab({QStringLiteral("Shape"), true, QStringLiteral("Создать новую фигуру"), true}, QStringLiteral("Фигуры"));
  FShapes->setDropRules({{}, [this](TGR32_CoreLayer*, QPoint At) { addShapes(FShapes->view().selectedFiles(), &At); }});
  connect(FShapes, &ThumbnailTab::doubleClicked, this, [this](int) { addShapes(FShapes->view().selectedFiles(), nullptr); });
  connect(FShapes, &ThumbnailTab::deleteRequested, this, &TWArtShapeView::deleteShapes);
  connect(FShapes, &ThumbnailTab::createRequested, this, [this] {
    if (windows().runEditor(main().window(), GalleryEditor::Shape)) FShapes->refill();
  });
  // The create button is enabled only when the shape editor is available.
  FShapes->createButton()->setEnabled(windows().hasEditor(GalleryEditor::Shape));

  refillTabs();
}

void TWArtShapeView::addShapes(const QStringList& Thumbnails, const QPoint* PagePoint) {
  for (const QString& Thumbnail : Thumbnails) {
    // One unusable shape stops the whole batch before the page is touched, so nothing is added.
    if (!FShapes->usable(Thumbnail, [&] { checkShapeDefinition(definitionFile(Thumbnail)); })) return;
  }
  change([&](TGR32_CorePage& Page) {
    QPoint At = PagePoint ? *PagePoint : QPoint();
    for (const QString& Thumbnail : Thumbnails) addShape(Page, definitionFile(Thumbnail), PagePoint ? &At : nullptr);
    return !Thumbnails.isEmpty();
  });
}

void TWArtShapeView::deleteShapes() {
  const QStringList Thumbnails = FShapes->view().selectedFiles();
  QStringList Files;
  // Each thumbnail is removed together with its definition file.
  for (const QString& Thumbnail : Thumbnails) Files << Thumbnail << definitionFile(Thumbnail);
  // The in-use check comes before the question, so the user is never asked about files that cannot
  // be removed.
  if (Thumbnails.isEmpty() || refuseInUse(Files) || !askDelete(QStringLiteral("Удалить файлы?"))) return;
  for (const QString& File : Files) QFile::remove(File);
  FShapes->refill();
}

void TWArtShapeView::createClipart() {
  const QString Source = windows().openImage(main().window(), {});
  if (Source.isEmpty()) return;
  const QString Extension = imageFileExtension(Source);
  // The picture must be one the program reads; it is copied as it is (a drawing stays a drawing).
  if (!readImageFileSize(Source, imageFormatForExtension(Extension)).isValid()) {
    message(QStringLiteral("Изображение не может быть открыто\n") + Source);
    return;
  }
  // The copy gets a time-stamp name with the source's extension, so the original file name is not
  // kept. QFile::copy does not overwrite an existing file.
  const QString Target = FCliparts->folder() + generateTimeStampName() + Extension;
  if (!QFile::copy(Source, Target)) {
    message(QStringLiteral("Клипарт не может быть сохранен\n") + Target);
    return;
  }
  FCliparts->refill();
}

}  // namespace velmino
