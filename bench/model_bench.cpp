// Re-rendering the view of a page whose background is a picture. Backgrounds are rendered once per
// change and then only stretched: a change that leaves the background alone should cost about as much
// as stretching one buffer, not as much as decoding and placing the picture again. Compared in the
// same run with a plain copy of the view buffer and with a change that does rebuild the background.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "model/page.h"
#include "model/project.h"

namespace {

struct PictureView {
  PictureView() {
    QImage Photo(3000, 2000, QImage::Format_ARGB32);
    QPainter Painter(&Photo);
    QLinearGradient Gradient(0, 0, 3000, 2000);
    Gradient.setColorAt(0, Qt::darkBlue);
    Gradient.setColorAt(1, Qt::yellow);
    Painter.fillRect(Photo.rect(), Gradient);
    Painter.end();
    Photo.save(Dir.filePath(QStringLiteral("photo.png")));

    Project.SetControlSize({1280, 800});
    auto* Page = new TGR32_CorePage(&Project.Pages());
    Page->FillPicture().SetName(Dir.filePath(QStringLiteral("photo.png")));
    Page->SetFillType(pftPicture);
    Page->SetFillPictureType(pfptFit);
    Project.SetActivePage(Page);
    Project.PaintBuffer();
  }
  QTemporaryDir Dir;
  TGR32_CoreProject Project;
};

// A view change that leaves the background as it is (the frame colour), then the repaint.
void BM_RerenderAfterViewChange(benchmark::State& State) {
  PictureView View;
  bool Flip = false;
  for (auto _ : State) {
    Flip = !Flip;
    View.Project.SetFrameColor(Flip ? 0xFFFF0000 : 0xFF000000);
    View.Project.PaintBuffer();
    benchmark::DoNotOptimize(View.Project.Buffer().Bits());
  }
}
BENCHMARK(BM_RerenderAfterViewChange)->Unit(benchmark::kMillisecond);

// The reference: one plain copy of the view buffer.
void BM_CopyViewBuffer(benchmark::State& State) {
  PictureView View;
  TBitmap32 Copy;
  for (auto _ : State) {
    Copy.Assign(View.Project.Buffer());
    benchmark::DoNotOptimize(Copy.Bits());
  }
}
BENCHMARK(BM_CopyViewBuffer)->Unit(benchmark::kMillisecond);

// For scale: a change of the fill, which reloads and places the picture again.
void BM_RerenderAfterBackgroundChange(benchmark::State& State) {
  PictureView View;
  TGR32_CorePage* Page = View.Project.ActivePage();
  bool Flip = false;
  for (auto _ : State) {
    Flip = !Flip;
    // Commands bracket model changes in an update of the view.
    View.Project.BeginUpdate();
    Page->SetFillSolidColor(Flip ? 0xFF000000 : 0xFFFFFFFF);
    View.Project.EndUpdate(true);
    View.Project.PaintBuffer();
    benchmark::DoNotOptimize(View.Project.Buffer().Bits());
  }
}
BENCHMARK(BM_RerenderAfterBackgroundChange)->Unit(benchmark::kMillisecond);

}  // namespace
