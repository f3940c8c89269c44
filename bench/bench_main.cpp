// Entry point of the benchmarks that need fonts, images and the process-wide set-up: an offscreen
// QGuiApplication and bootstrapVelmino before Google Benchmark runs.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "editing/bootstrap.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  bootstrapVelmino();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
