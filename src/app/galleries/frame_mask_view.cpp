/*
 * Builds the frames, masks and filters tabs and turns their double clicks and drops into page
 * changes. A double click uses the active layer when it is of the tab's kind, otherwise a new
 * blank picture layer at the default place; a drop passes its target layer, or none, with the drop
 * point, and a missing target means a new blank picture at that point. A frame is a thumbnail plus
 * a definition file naming further images, so deleting a frame removes all of them; a mask is one
 * file. Each change runs through change with a lambda whose result reports whether the page was
 * altered.
 */
#include "app/galleries/frame_mask_view.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "app/galleries/galleries.h"
#include "app/galleries/gallery_changes.h"
#include "app/galleries/gallery_windows.h"
#include "app/main_window/main_window.h"
#include "dialogs/thumbnails/thumbnail_view.h"
#include "imaging/bitmap.h"
#include "imaging/filter_list.h"
#include "imaging/filter.h"
#include "library/folder_manager.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/project.h"

namespace velmino {

namespace {

bool isPicture(TGR32_CoreLayer& Layer) { return dynamic_cast<TGR32_PictureLayer*>(&Layer) != nullptr; }

// Masks also take clip-art layers on a double click; frames take picture layers only.
bool isMaskable(TGR32_CoreLayer& Layer) { return isPicture(Layer) || dynamic_cast<TGR32_ClipartLayer*>(&Layer); }

}  // namespace

bool acceptsFrame(TGR32_CoreLayer& Layer) { return !Layer.Lock() && isPicture(Layer); }

TWFrameMaskView::TWFrameMaskView(Galleries& Owner, QWidget* Parent) : TWTabbedGalleryPage(Owner, Parent) {
  setObjectName(QStringLiteral("TWFrameMaskView"));
}

void TWFrameMaskView::ExecuteInit() {
  // When buildTabs returns false the tabs are only refilled; the set-up below runs only when it
  // returns true.
  if (!buildTabs()) {
    refillTabs();
    return;
  }
  FFrames = addThumbnailTab({QStringLiteral("Frame"), false, QStringLiteral("Создать новую рамку"), true}, QStringLiteral("Рамки"));
  FFrames->setDropRules({acceptsFrame, [this](TGR32_CoreLayer* Target, QPoint At) {
                           // A drop uses the first selected thumbnail; with none selected the
                           // empty name is ignored by useFrame.
                           useFrame(FFrames->view().selectedFiles().value(0), Target, &At);
                         }});
  // A double click uses the clicked item, not the selection.
  connect(FFrames, &ThumbnailTab::doubleClicked, this, [this](int Index) { useFrame(FFrames->view().item(Index).File, nullptr, nullptr); });
  connect(FFrames, &ThumbnailTab::deleteRequested, this, &TWFrameMaskView::deleteFrame);
  connect(FFrames, &ThumbnailTab::createRequested, this, [this] {
    // The tab is refilled only when the frame editor reports success.
    if (windows().runEditor(main().window(), GalleryEditor::Frame)) FFrames->refill();
  });
  // Without a frame editor the create button is disabled.
  FFrames->createButton()->setEnabled(windows().hasEditor(GalleryEditor::Frame));

  FMasks = addThumbnailTab({QStringLiteral("Mask"), false, QStringLiteral("Создать новую маску"), true}, QStringLiteral("Маски"));
  FMasks->setDropRules({acceptsFrame, [this](TGR32_CoreLayer* Target, QPoint At) {
                          useMask(FMasks->view().selectedFiles().value(0), Target, &At);
                        }});
  connect(FMasks, &ThumbnailTab::doubleClicked, this, [this](int Index) { useMask(FMasks->view().item(Index).File, nullptr, nullptr); });
  connect(FMasks, &ThumbnailTab::deleteRequested, this, &TWFrameMaskView::deleteMask);
  connect(FMasks, &ThumbnailTab::createRequested, this, &TWFrameMaskView::createMask);

  FFilters = addThumbnailTab({}, QStringLiteral("Фильтры"));
  // The filter folder is asked for again at each use through this lambda.
  FFilters->setFolder([this] { return folders().GetDefaultFolder(QStringLiteral("Filter")); });
  FFilters->setDropRules({acceptsFrame, [this](TGR32_CoreLayer* Target, QPoint) {
                            // A filter needs an existing layer: a drop onto no accepted layer does
                            // nothing.
                            if (Target) useFilter(FFilters->view().selectedFiles().value(0), Target);
                          }});
  // After each fill both texts of every thumbnail become the display name of the filter class
  // named by the file's base name.
  FFilters->setAfterFill([](ThumbnailView& View) {
    for (int I = 0; I < View.count(); ++I) {
      const QString Name = filterDisplayName(QFileInfo(View.item(I).File).completeBaseName());
      View.setItemText(I, Name, Name);
    }
  });
  connect(FFilters, &ThumbnailTab::doubleClicked, this, [this](int Index) { useFilter(FFilters->view().item(Index).File, nullptr); });

  refillTabs();
}

QString TWFrameMaskView::blankImage() const { return project().LoadProperty().BlankImageName; }

bool TWFrameMaskView::doubleClickTarget(const std::function<bool(TGR32_CoreLayer&)>& Kind, TGR32_CoreLayer*& Target) const {
  Target = activeLayer();
  if (!Target) return true;
  if (!Kind(*Target)) return false;
  // A locked layer is left as it is: the change goes onto a new layer instead, as with a drop.
  if (Target->Lock()) Target = nullptr;
  return true;
}

void TWFrameMaskView::useFrame(const QString& Thumbnail, TGR32_CoreLayer* Target, const QPoint* PagePoint) {
  if (Thumbnail.isEmpty()) return;
  // Only a double click, which has no PagePoint, consults the active layer; a drop brings its own
  // Target.
  if (!PagePoint && !doubleClickTarget(isPicture, Target)) return;
  const QString Definition = definitionFile(Thumbnail);
  // The frame is applied only when usable accepts the thumbnail, given a check that reads the
  // definition's image list.
  if (!FFrames->usable(Thumbnail, [&] { frameDefinitionFiles(Definition); })) return;
  change([&](TGR32_CorePage& Page) {
    // At is a local copy so addBlankPicture can get a pointer to it; without PagePoint it gets
    // null and places the layer at the default spot.
    QPoint At = PagePoint ? *PagePoint : QPoint();
    // A double-click target passed isPicture, so the cast holds there; a drop target comes through
    // the tab's acceptsFrame rule.
    auto* Layer = Target ? static_cast<TGR32_PictureLayer*>(Target) : addBlankPicture(Page, blankImage(), PagePoint ? &At : nullptr);
    applyFrame(*Layer, Definition);
    // Applying a frame always counts as a change.
    return true;
  });
}

void TWFrameMaskView::useMask(const QString& File, TGR32_CoreLayer* Target, const QPoint* PagePoint) {
  if (File.isEmpty()) return;
  if (!PagePoint && !doubleClickTarget(isMaskable, Target)) return;
  change([&](TGR32_CorePage& Page) {
    QPoint At = PagePoint ? *PagePoint : QPoint();
    TGR32_CoreLayer* Layer = Target ? Target : addBlankPicture(Page, blankImage(), PagePoint ? &At : nullptr);
    // applyMask's result decides whether the change counts.
    return applyMask(*Layer, File);
  });
}

void TWFrameMaskView::useFilter(const QString& Thumbnail, TGR32_CoreLayer* Target) {
  // A double click falls back to the active layer, and acceptsFrame is checked here as well, so a
  // locked or non-picture layer is left alone.
  TGR32_CoreLayer* Layer = Target ? Target : activeLayer();
  const QString ClassName = QFileInfo(Thumbnail).completeBaseName();
  // The file's base name must be a known filter class, or nothing happens.
  if (!Layer || !acceptsFrame(*Layer) || !findFilterClass(ClassName)) return;
  change([&](TGR32_CorePage&) {
    // addFilter gets a callback that opens the properties window for the new filter, and its
    // result is the change's result.
    return addFilter(*Layer, ClassName, [this](TGR32_CoreFilter& Filter) { return windows().filterProperties(main().window(), Filter); });
  });
}

void TWFrameMaskView::deleteFrame() {
  const QString Thumbnail = FFrames->view().selectedFiles().value(0);
  if (Thumbnail.isEmpty()) return;
  const QString Definition = definitionFile(Thumbnail);
  QStringList Images;
  try {
    Images = frameDefinitionFiles(Definition);
  } catch (const std::exception&) {
    // A definition that cannot be read names no images: only the thumbnail and the definition go.
    Images.clear();
  }
  // Nothing is deleted when refuseInUse refuses the images or the user declines.
  if (refuseInUse(Images) || !askDelete(QStringLiteral("Удалить файлы?"))) return;
  // The thumbnail, the definition and each image it names are removed.
  for (const QString& File : QStringList{Thumbnail, Definition} + Images) QFile::remove(File);
  FFrames->refill();
}

void TWFrameMaskView::deleteMask() {
  const QString File = FMasks->view().selectedFiles().value(0);
  if (File.isEmpty() || refuseInUse({File}) || !askDelete(QStringLiteral("Удалить файлы?"))) return;
  QFile::remove(File);
  FMasks->refill();
}

void TWFrameMaskView::createMask() {
  // The image dialog gets no start folder.
  const QString Source = windows().openImage(main().window(), {});
  if (Source.isEmpty()) return;
  TGR32_Bitmap Picture;
  const FilterClass* Grey = findFilterClass(QStringLiteral("TGR32_GrayScaleFilter"));
  // The new mask gets a timestamp name in the mask folder and is always saved as JPEG.
  const QString Target = FMasks->folder() + generateTimeStampName() + QStringLiteral(".jpg");
  if (!Picture.LoadImageEn(Source)) {
    message(QStringLiteral("Изображение не может быть открыто\n") + Source);
    return;
  }
  // The grey filter is made without an owner, applied to the picture in place, and freed by the
  // unique_ptr.
  const std::unique_ptr<TGR32_CoreFilter> Filter(Grey->Create(nullptr));
  Filter->DoPaint(Picture);
  if (!Picture.SaveImageEn(Target)) {
    message(QStringLiteral("Маска не может быть сохранена\n") + Target);
    return;
  }
  FMasks->refill();
}

}  // namespace velmino
