#include "raster/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

thread_local bool tInsideJob = false;

// Marks the current thread as running bands, so that nested calls run inline.
class InsideJob {
 public:
  InsideJob() : FWasInside(tInsideJob) { tInsideJob = true; }
  ~InsideJob() { tInsideJob = FWasInside; }
  InsideJob(const InsideJob&) = delete;
  InsideJob& operator=(const InsideJob&) = delete;

 private:
  bool FWasInside;
};

// One job in flight: threads take its bands in turn until none is left.
struct Job {
  int Count = 0;
  int BandSize = 1;
  int Bands = 0;
  const BandBody* Body = nullptr;
  std::atomic<int> NextBand{0};
  std::mutex ErrorLock;
  std::exception_ptr Error;

  void runBands() {
    InsideJob Mark;
    for (int Band = NextBand.fetch_add(1); Band < Bands; Band = NextBand.fetch_add(1)) {
      const int Begin = Band * BandSize;
      try {
        (*Body)(Begin, std::min(Count, Begin + BandSize));
      } catch (...) {
        const std::lock_guard<std::mutex> Lock(ErrorLock);
        if (!Error) Error = std::current_exception();
        NextBand.store(Bands);  // the remaining bands are not worth starting
      }
    }
  }
};

// Workers sleep until a job is posted, take bands, and report when they leave the job.
class Pool {
 public:
  explicit Pool(int Workers) {
    for (int I = 0; I < Workers; ++I) FWorkers.emplace_back([this](std::stop_token Stop) { work(Stop); });
  }
  ~Pool() {
    for (auto& Worker : FWorkers) Worker.request_stop();
    FWake.notify_all();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  int workers() const { return int(FWorkers.size()); }

  // Runs the job on the workers and the calling thread; returns once no worker touches it any more.
  void run(Job& J) {
    {
      const std::lock_guard<std::mutex> Lock(FMutex);
      FJob = &J;
      ++FGeneration;
    }
    FWake.notify_all();
    J.runBands();
    std::unique_lock<std::mutex> Lock(FMutex);
    FJob = nullptr;
    FLeft.wait(Lock, [this] { return FBusy == 0; });
  }

 private:
  void work(const std::stop_token& Stop) {
    std::uint64_t Seen = 0;
    std::unique_lock<std::mutex> Lock(FMutex);
    while (true) {
      FWake.wait(Lock, Stop, [&] { return FJob && FGeneration != Seen; });
      if (Stop.stop_requested()) return;
      Seen = FGeneration;
      Job* J = FJob;
      ++FBusy;
      Lock.unlock();
      J->runBands();
      Lock.lock();
      if (--FBusy == 0) FLeft.notify_all();
    }
  }

  std::mutex FMutex;
  std::condition_variable_any FWake;
  std::condition_variable FLeft;
  Job* FJob = nullptr;
  std::uint64_t FGeneration = 0;
  int FBusy = 0;
  std::vector<std::jthread> FWorkers;  // last: joined before the members above go
};

struct PoolState {
  std::mutex Lock;  // held by the one caller whose job is on the pool, and while resizing
  std::atomic<int> Threads{defaultParallelThreadCount()};  // read without the lock, even inside a job
  std::unique_ptr<Pool> Workers;
};

PoolState& state() {
  static PoolState State;
  return State;
}

void runInline(int Count, int BandSize, const BandBody& Body) {
  for (int Begin = 0; Begin < Count; Begin += BandSize) Body(Begin, std::min(Count, Begin + BandSize));
}

}  // namespace

int defaultParallelThreadCount() {
  if (const char* Value = std::getenv("VELMINO_THREADS")) {
    char* End = nullptr;
    const long Count = std::strtol(Value, &End, 10);
    if (End != Value && *End == '\0' && Count > 0) return int(std::min(Count, 256L));
  }
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

int parallelThreadCount() { return state().Threads.load(); }

void setParallelThreadCount(int Count) {
  PoolState& S = state();
  const std::lock_guard<std::mutex> Lock(S.Lock);
  S.Threads = Count > 0 ? std::min(Count, 256) : defaultParallelThreadCount();
  S.Workers.reset();  // made again, at the new size, by the next job
}

int parallelRowBand(int Width) { return int(std::max<std::int64_t>(1, kParallelBandPixels / std::max(1, Width))); }

void parallelRows(int Height, int Width, const BandBody& Body) {
  parallelFor(Height, parallelRowBand(Width), std::int64_t(Height) * Width, Body);
}

void parallelFor(int Count, int BandSize, std::int64_t Work, const BandBody& Body) {
  if (Count <= 0) return;
  BandSize = std::max(1, BandSize);
  const int Bands = (Count - 1) / BandSize + 1;
  if (tInsideJob || Bands < 2 || Work < kParallelInlinePixels) return runInline(Count, BandSize, Body);
  PoolState& S = state();
  std::unique_lock<std::mutex> Lock(S.Lock, std::try_to_lock);
  if (!Lock.owns_lock() || S.Threads < 2) {  // another caller holds the pool, or one thread is wanted
    Lock = {};
    const InsideJob Mark;
    return runInline(Count, BandSize, Body);
  }
  if (!S.Workers) S.Workers = std::make_unique<Pool>(S.Threads.load() - 1);
  Job J;
  J.Count = Count;
  J.BandSize = BandSize;
  J.Bands = Bands;
  J.Body = &Body;
  S.Workers->run(J);
  if (J.Error) std::rethrow_exception(J.Error);
}
