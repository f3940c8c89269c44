// Reads the pictures of a thumbnail list on a worker thread, scaled down while decoding, so that a list
// of a few hundred templates is usable at once and fills in as the pictures arrive.
#pragma once

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <atomic>
#include <memory>

namespace velmino {

class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  ThumbnailLoader(QSize Size, QObject* Parent);
  ~ThumbnailLoader() override;

  // Reads Files in order; each picture arrives through loaded() with its position. A new load drops
  // what the previous one had not yet delivered.
  void load(const QStringList& Files);
  // Waits until the worker read every file (their pictures are still delivered through the event loop).
  void waitForFinished();

 Q_SIGNALS:
  void loaded(int Index, const QImage& Image);

 private:
  void cancel();

  QSize FSize;
  std::shared_ptr<std::atomic<bool>> FCancelled;
  QFuture<void> FRun;
};

}  // namespace velmino
