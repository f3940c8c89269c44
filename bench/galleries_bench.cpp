// Opening a gallery group of 500 clip-art pieces (half public-domain drawings from openclipart-svg when
// installed, the rest 512 × 512 pictures with alpha): how soon the first screen of thumbnails is drawn
// with a warm cache, and how long it takes to make every thumbnail with a cold one — each next to the
// reference of merely listing the folder, measured in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "dialogs/thumbnails/thumbnail_view.h"
#include "editing/bootstrap.h"

namespace {

using namespace velmino;

constexpr int kPieces = 500;

QString drawPiece(const QString& Folder, int Index) {
  QImage Image(512, 512, QImage::Format_ARGB32);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setBrush(QColor::fromHsv(Index * 37 % 360, 180, 230));
  Painter.setPen(QPen(Qt::black, 6));
  Painter.drawEllipse(40 + Index % 60, 40, 420 - Index % 60, 380);
  Painter.end();
  const QString Path = QStringLiteral("%1/piece%2.png").arg(Folder).arg(Index, 3, 10, QLatin1Char('0'));
  Image.save(Path);
  return Path;
}

// The group, made once: drawings copied from the system's clip-art, the rest drawn here.
const QString& group() {
  static QTemporaryDir Dir;
  static const QString Folder = [] {
    const QString Made = Dir.filePath(QStringLiteral("Clipart/Bench"));
    QDir().mkpath(Made);
    int Count = 0;
    QDirIterator It(QStringLiteral("/usr/share/openclipart/svg"), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext() && Count < kPieces / 2) {
      const QString Source = It.next();
      if (QFileInfo(Source).size() > 200'000) continue;  // keep to the size of the library's pieces
      QFile::copy(Source, QStringLiteral("%1/art%2.svg").arg(Made).arg(Count++, 3, 10, QLatin1Char('0')));
    }
    for (int I = Count; I < kPieces; ++I) drawPiece(Made, I);
    return Made + '/';
  }();
  return Folder;
}

QString cacheFolder() {
  static QTemporaryDir Dir;
  return Dir.path();
}

// Time until the view has drawn its first screen of thumbnails, and until it has all of them.
struct Opening {
  double FirstScreen = 0;
  double All = 0;
};

Opening openGroup() {
  ThumbnailView View;
  View.resize(260, 640);
  View.show();
  QElapsedTimer Clock;
  Clock.start();
  Opening Result;
  bool First = false;
  QObject::connect(&View, &ThumbnailView::firstScreenReady, [&] {
    View.viewport()->repaint();
    Result.FirstScreen = Clock.nsecsElapsed() / 1e6;
    First = true;
  });
  View.fill(imageFilesOf(group()));
  View.waitForThumbnails(60'000);
  Result.All = Clock.nsecsElapsed() / 1e6;
  if (!First) Result.FirstScreen = Result.All;
  return Result;
}

double listingMs() {
  QElapsedTimer Clock;
  Clock.start();
  const QStringList Files = imageFilesOf(group());
  benchmark::DoNotOptimize(Files.size());
  return Clock.nsecsElapsed() / 1e6;
}

void BM_ListFolder(benchmark::State& State) {
  for (auto _ : State) State.SetIterationTime(listingMs() / 1e3);
}

// Opens the group once, timed by the figure Pick chooses, with the listing of the same moment beside it.
template <class Pick>
void timeOpening(benchmark::State& State, Pick Figure, const char* Name) {
  const double List = listingMs();
  const Opening Open = openGroup();
  State.SetIterationTime(Figure(Open) / 1e3);
  State.counters["list_ms"] = List;
  State.counters["first_screen_ms"] = Open.FirstScreen;
  State.counters["all_ms"] = Open.All;
  State.counters[Name] = Figure(Open) / List;
}

void BM_FirstScreenWarm(benchmark::State& State) {
  setSharedThumbnailCacheFolder(cacheFolder() + QStringLiteral("/warm"));
  openGroup();  // warms the cache
  for (auto _ : State) timeOpening(State, [](const Opening& O) { return O.FirstScreen; }, "first_screen_per_list");
}

void BM_AllCold(benchmark::State& State) {
  int Run = 0;
  for (auto _ : State) {
    setSharedThumbnailCacheFolder(cacheFolder() + QStringLiteral("/cold%1").arg(Run++));
    timeOpening(State, [](const Opening& O) { return O.All; }, "all_per_list");
  }
}

BENCHMARK(BM_ListFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstScreenWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AllCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  bootstrapVelmino();
  group();  // made before any timing
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
