// Helpers of the appearance, settings and page format tests: answering a modal dialog from inside its
// event loop, and a cap on the size of the files this process writes (a save that fails on a full
// disk, whoever runs the test).
#pragma once

#include <QApplication>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace velmino::test {

// Runs Answer on the first modal dialog of type T that becomes active; gives up after five seconds.
template <class T>
void whenModal(std::function<void(T&)> Answer) {
  auto* Timer = new QTimer;
  Timer->setInterval(10);
  auto Ticks = std::make_shared<int>(0);
  QObject::connect(Timer, &QTimer::timeout, [Timer, Answer, Ticks] {
    auto* Dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!Dialog && ++*Ticks < 500) return;
    Timer->stop();
    Timer->deleteLater();
    if (Dialog) Answer(*Dialog);
  });
  Timer->start();
}

// While alive, writing a file past Bytes fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t Bytes) {
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit Limit = FOld;
    Limit.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &Limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit FOld{};
  void (*FOldHandler)(int);
};

}  // namespace velmino::test
