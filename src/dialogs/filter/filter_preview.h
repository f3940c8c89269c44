// The live preview of the filter settings window. The picture is rendered at the size it is shown,
// on a worker thread, so the window keeps answering while a slider moves; a request that is still
// waiting when a newer one arrives is dropped ("latest request wins").
#pragma once

#include <QImage>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class TGR32_CoreFilter;

namespace velmino {

// Source run through Filter (a filter of any class, not in a collection): the preview's pixels.
QImage renderFilterPreview(const QImage& Source, TGR32_CoreFilter& Filter);
// The picture a filter's previews start from, fitted inside Size with its proportions kept: the photo
// of the filter's picture or clip-art layer, else Fallback; the other enabled filters of its
// collection already applied.
QImage filterPreviewSource(const TGR32_CoreFilter& Filter, const QString& Fallback, QSize Size);
// A free-standing copy of Filter (class and parameters; no collection, no history).
std::unique_ptr<TGR32_CoreFilter> copyFilter(const TGR32_CoreFilter& Filter);

class FilterPreview : public QObject {
  Q_OBJECT

 public:
  explicit FilterPreview(QObject* Parent = nullptr);
  // Drops what waits and lets the running render finish.
  ~FilterPreview() override;

  // Renders Source through Filter (taken over) when the worker is free; replaces a waiting request.
  void request(const QImage& Source, std::unique_ptr<TGR32_CoreFilter> Filter);
  // Drops a waiting request and forgets results still on their way (the window closes or refills).
  void cancel();
  // Requests made so far and renders actually run: the difference are the dropped ones.
  int requested() const { return FRequested; }
  int rendered() const { return FRendered; }

 Q_SIGNALS:
  // The newest picture, on the window's thread.
  void ready(const QImage& Image);

 private:
  struct Job {
    QImage Source;
    std::unique_ptr<TGR32_CoreFilter> Filter;
    int Generation = 0;
  };
  void work();
  void deliver(const QImage& Image, int Generation);

  std::mutex FMutex;
  std::condition_variable FWake;
  std::unique_ptr<Job> FWaiting;  // the "latest request wins" slot
  bool FStop = false;
  int FGeneration = 0;  // of the newest request; results of older ones are not shown
  std::atomic<int> FRequested = 0;
  std::atomic<int> FRendered = 0;
  std::thread FWorker;
};

}  // namespace velmino
