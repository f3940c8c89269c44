/*
 * Renders filter previews off the GUI thread and prepares the pictures they start from. A
 * FilterPreview owns one worker thread, which sleeps on FWake until the single FWaiting slot holds
 * a job. request overwrites that slot, so only the newest waiting job is run. Each job carries the
 * generation current when it was queued. deliver runs on the object's own thread and drops any
 * result whose generation no longer matches FGeneration, which cancel also increases.
 */
#include "dialogs/filter/filter_preview.h"

#include "imaging/bitmap.h"
#include "imaging/filter.h"
#include "imaging/filter_list.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"

namespace velmino {

QImage renderFilterPreview(const QImage& Source, TGR32_CoreFilter& Filter) {
  TGR32_Bitmap Buffer;
  Buffer.AssignImage(Source);
  Filter.DoPaint(Buffer);
  return Buffer.ToImage();
}

namespace {

QString layerPhoto(const TGR32_FilterCollection* Collection) {
  if (!Collection) return {};
  if (auto* Picture = dynamic_cast<TGR32_PictureLayer*>(Collection->Owner())) return Picture->Picture().Name();
  if (auto* Clipart = dynamic_cast<TGR32_ClipartLayer*>(Collection->Owner())) return Clipart->Picture().Name();
  return {};
}

}  // namespace

QImage filterPreviewSource(const TGR32_CoreFilter& Filter, const QString& Fallback, QSize Size) {
  const TGR32_FilterCollection* Collection = Filter.FilterCollection();
  const QString Photo = layerPhoto(Collection);
  TGR32_Bitmap Buffer;
  const QPoint Fit(Size.width(), Size.height());
  Buffer.LoadImageEn(Photo.isEmpty() ? Fallback : Photo, Fit, Fit, true);
  if (Buffer.Empty()) return {};
  // Applies the collection's filters in order, skipping Filter itself and any disabled one.
  for (int I = 0; Collection && I < Collection->Count(); ++I) {
    TGR32_CoreFilter* Other = Collection->Filters(I);
    if (Other != &Filter && Other->Enable()) Other->DoPaint(Buffer);
  }
  return Buffer.ToImage();
}

std::unique_ptr<TGR32_CoreFilter> copyFilter(const TGR32_CoreFilter& Filter) {
  const FilterClass* Class = findFilterClass(Filter.ClassName());
  if (!Class) return nullptr;
  std::unique_ptr<TGR32_CoreFilter> Copy(Class->Create(nullptr));
  Copy->Assign(Filter);
  return Copy;
}

// The worker starts during construction and reads the other members at once. It is safe only
// because FWorker is declared last and so initialised after them.
FilterPreview::FilterPreview(QObject* Parent) : QObject(Parent), FWorker([this] { work(); }) {}

FilterPreview::~FilterPreview() {
  {
    std::lock_guard Lock(FMutex);
    FStop = true;
    FWaiting.reset();
  }
  FWake.notify_one();
  FWorker.join();
}

void FilterPreview::request(const QImage& Source, std::unique_ptr<TGR32_CoreFilter> Filter) {
  if (!Filter || Source.isNull()) return;
  {
    std::lock_guard Lock(FMutex);
    // A job still waiting is replaced and freed without being run.
    FWaiting = std::make_unique<Job>(Job{Source, std::move(Filter), ++FGeneration});
    ++FRequested;
  }
  FWake.notify_one();
}

void FilterPreview::cancel() {
  std::lock_guard Lock(FMutex);
  FWaiting.reset();
  ++FGeneration;
}

void FilterPreview::work() {
  for (;;) {
    std::unique_ptr<Job> Next;
    {
      std::unique_lock Lock(FMutex);
      FWake.wait(Lock, [this] { return FStop || FWaiting; });
      if (FStop) return;
      Next = std::move(FWaiting);
      ++FRendered;
    }
    const QImage Image = renderFilterPreview(Next->Source, *Next->Filter);
    const int Generation = Next->Generation;
    // Queued to the object's thread, so deliver checks the generation and ready is emitted there.
    QMetaObject::invokeMethod(this, [this, Image, Generation] { deliver(Image, Generation); }, Qt::QueuedConnection);
  }
}

void FilterPreview::deliver(const QImage& Image, int Generation) {
  {
    std::lock_guard Lock(FMutex);
    if (Generation != FGeneration) return;
  }
  Q_EMIT ready(Image);
}

}  // namespace velmino
