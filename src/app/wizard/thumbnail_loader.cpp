/*
 * Each load gets its own cancellation flag, shared with its worker and with every queued delivery.
 * cancel sets the previous flag and blocks until that worker returns, so at most one worker runs.
 * Deliveries already queued check their own flag on arrival and drop themselves.
 */
#include "app/wizard/thumbnail_loader.h"

#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace velmino {
namespace {

QImage readScaled(const QString& File, QSize Box) {
  QImageReader Reader(File);
  const QSize Full = Reader.size();
  if (Full.isValid() && (Full.width() > Box.width() || Full.height() > Box.height())) {
    // Pictures are only shrunk, never enlarged: 2000x1000 in a 200x200 box decodes at 200x100.
    Reader.setScaledSize(Full.scaled(Box, Qt::KeepAspectRatio));
  }
  return Reader.read();
}

}  // namespace

ThumbnailLoader::ThumbnailLoader(QSize Size, QObject* Parent) : QObject(Parent), FSize(Size) {}

ThumbnailLoader::~ThumbnailLoader() { cancel(); }

void ThumbnailLoader::cancel() {
  if (FCancelled) *FCancelled = true;
  // Blocking here lets the destructor guarantee the worker no longer uses this object.
  FRun.waitForFinished();
}

void ThumbnailLoader::load(const QStringList& Files) {
  cancel();
  auto Cancelled = std::make_shared<std::atomic<bool>>(false);
  FCancelled = Cancelled;
  FRun = QtConcurrent::run([this, Files, Cancelled, Box = FSize] {
    for (int I = 0; I < Files.size() && !*Cancelled; ++I) {
      const QImage Image = readScaled(Files[I], Box);
      // Delivered on this object's thread; a later load or the loader's end drops it.
      QMetaObject::invokeMethod(
          this, [this, I, Image, Cancelled] {
            if (!*Cancelled) Q_EMIT loaded(I, Image);
          },
          Qt::QueuedConnection);
    }
  });
}

void ThumbnailLoader::waitForFinished() { FRun.waitForFinished(); }

}  // namespace velmino
