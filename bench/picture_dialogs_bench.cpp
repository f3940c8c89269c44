// Dragging a slider of the filter settings on a 24-megapixel photo shown at design size. Each move of
// the slider asks for a preview at the size the window shows it, rendered off the window's thread;
// the time from the move to the picture delivered should stay well under 50 ms. The reference, in the
// same run: one render of the same layer at design size (what the page does once the slider rests).
// Both report the median over the drag ("median_ms") and the slowest step ("max_ms").
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "dialogs/filter/filter_preview.h"
#include "imaging/colour_filters.h"
#include "imaging/distortion_filters.h"
#include "imaging/filter_parameters.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/project.h"

namespace {

constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;  // 24 megapixels
constexpr QSize kShownPreview(220, 165);                 // the preview of the settings tab
constexpr int kDragSteps = 40;

// A card with one A4 page at 300 dpi, in design mode, and a photo layer covering it.
struct PhotoCard {
  PhotoCard() {
    QImage Photo(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    QPainter Painter(&Photo);
    QLinearGradient Gradient(0, 0, kPhotoWidth, kPhotoHeight);
    Gradient.setColorAt(0, QColor(20, 40, 120));
    Gradient.setColorAt(0.5, QColor(200, 160, 60));
    Gradient.setColorAt(1, QColor(240, 240, 200));
    Painter.fillRect(Photo.rect(), Gradient);
    for (int I = 0; I < 400; ++I) Painter.fillRect((I * 397) % kPhotoWidth, (I * 211) % kPhotoHeight, 120, 80, QColor::fromHsv(I % 360, 200, 220));
    Painter.end();
    File = Dir.filePath(QStringLiteral("photo.jpg"));
    Photo.save(File, "JPEG", 90);

    Project.SetControlSize({1280, 800});
    Page = new TGR32_CorePage(&Project.Pages());
    Page->PageFormat().SetWidth(2480);
    Page->PageFormat().SetHeight(3508);
    Project.SetActivePage(Page);
    Layer = Page->Layers().Add<TGR32_PictureLayer>();
    Layer->Picture().SetName(File);
    Layer->SetLocation({0, 0, float(Page->Width()), float(Page->Height())});
  }
  QTemporaryDir Dir;
  QString File;
  TGR32_CoreProject Project;
  TGR32_CorePage* Page = nullptr;
  TGR32_PictureLayer* Layer = nullptr;
};

PhotoCard& card() {
  static PhotoCard Card;
  return Card;
}

double median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

void report(benchmark::State& State, const std::vector<double>& Steps) {
  State.counters["median_ms"] = median(Steps);
  State.counters["max_ms"] = *std::max_element(Steps.begin(), Steps.end());
}

// The reference: the layer rendered once at design size (photo decoded, cropped, filtered, composed)
// and the view repainted, as the page does when the filter changes.
void BM_LayerRenderAtDesignSize(benchmark::State& State) {
  PhotoCard& Card = card();
  new TGR32_GausianBlurFilter(&Card.Layer->Filters());
  std::vector<double> Steps;
  for (auto _ : State) {
    QElapsedTimer Clock;
    Clock.start();
    Card.Layer->Rebuild();
    Card.Project.PaintBuffer();  // the page composes the layer as the view shows it
    Steps.push_back(Clock.nsecsElapsed() / 1e6);
    benchmark::DoNotOptimize(Card.Layer->Image().Bits());
  }
  State.SetLabel(QStringLiteral("%1 x %2 design").arg(Card.Layer->Image().Width()).arg(Card.Layer->Image().Height()).toStdString());
  report(State, Steps);
  Card.Layer->Filters().Clear();
}
BENCHMARK(BM_LayerRenderAtDesignSize)->Unit(benchmark::kMillisecond)->Iterations(5);

// One drag over the slider of the filter class (arg: 0 blur radius, 1 hue of the HSL correction):
// each step copies the filter with the slider's value and waits for its preview.
void BM_SliderDragPreview(benchmark::State& State) {
  PhotoCard& Card = card();
  TGR32_CoreFilter* Filter = State.range(0) == 0 ? static_cast<TGR32_CoreFilter*>(new TGR32_GausianBlurFilter(&Card.Layer->Filters()))
                                                 : new TGR32_HSLCorrectFilter(&Card.Layer->Filters());
  const FilterParameter& Slider = filterParameters(Filter->ClassName()).front();
  const QImage Source = velmino::filterPreviewSource(*Filter, QString(), kShownPreview);
  velmino::FilterPreview Preview;
  int Delivered = 0;
  QObject::connect(&Preview, &velmino::FilterPreview::ready, [&Delivered](const QImage&) { ++Delivered; });
  std::vector<double> Steps;
  for (auto _ : State) {
    for (int Step = 0; Step < kDragSteps; ++Step) {
      QElapsedTimer Clock;
      Clock.start();
      std::unique_ptr<TGR32_CoreFilter> Copy = velmino::copyFilter(*Filter);
      Slider.Set(*Copy, Slider.fromPosition(Slider.Minimum + (Slider.Maximum - Slider.Minimum) * Step / kDragSteps));
      const int Before = Delivered;
      Preview.request(Source, std::move(Copy));
      while (Delivered == Before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      Steps.push_back(Clock.nsecsElapsed() / 1e6);
    }
  }
  State.SetLabel(Filter->ClassName().toStdString() + "." + Slider.Name);
  report(State, Steps);
  Card.Layer->Filters().Clear();
}
BENCHMARK(BM_SliderDragPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
