// One step of dragging a layer: the mouse move through the project's input and the render of the view
// it causes, on a design-size view of a page with ten layers (photos with frames and shadows,
// clip-art, texts and shapes). Compared in the same run with rendering the same view from scratch (every layer rebuilt)
// and with a plain copy of the view buffer.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "editing/bootstrap.h"
#include "editing/editing_overlays.h"
#include "editing/transform_layer.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "text_shapes/builders.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text_layer.h"

namespace {

QString writeImage(const QTemporaryDir& Dir, const QString& Name, int W, int H, QColor From, QColor To, bool Round) {
  QImage Image(W, H, QImage::Format_ARGB32);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  QLinearGradient Gradient(0, 0, W, H);
  Gradient.setColorAt(0, From);
  Gradient.setColorAt(1, To);
  Painter.setBrush(Gradient);
  Painter.setPen(Qt::NoPen);
  if (Round) {
    Painter.drawEllipse(0, 0, W, H);
  } else {
    Painter.drawRect(0, 0, W, H);
  }
  Painter.end();
  const QString Path = Dir.filePath(Name);
  Image.save(Path);
  return Path;
}

struct DragView {
  DragView() {
    Project = std::make_unique<TGR32_CoreProject>();
    attachEditingOverlays(*Project);
    Project->SetControlSize({1280, 900});
    Page = new TGR32_CorePage(&Project->Pages());
    Project->SetActivePage(Page);
    const QString Photo = writeImage(Dir, QStringLiteral("photo.jpg"), 2400, 1600, Qt::darkBlue, Qt::yellow, false);
    const QString Frame = writeImage(Dir, QStringLiteral("frame.png"), 400, 300, Qt::white, Qt::gray, false);
    const QString Window = writeImage(Dir, QStringLiteral("window.png"), 400, 300, Qt::black, Qt::black, true);
    const QString Clipart = writeImage(Dir, QStringLiteral("deco.png"), 600, 600, Qt::red, Qt::green, true);
    const float W = float(Page->Width());
    const float H = float(Page->Height());
    for (int I = 0; I < 10; ++I) {
      const float X = W * float(I % 4) / 4.5f;
      const float Y = H * float(I / 4) / 3.5f;
      const TFloatRect Box{X, Y, X + W / 3.5f, Y + H / 4.5f};
      if (I % 5 == 4) {
        auto* Layer = Page->Layers().Add<TGR32_ClipartLayer>();
        Layer->Picture().SetName(Clipart);
        Layer->SetLocation(Box);
        Layer->SetAngle(float(I * 7));
        continue;
      }
      if (I % 5 == 1) {
        auto* Layer = Page->Layers().Add<TGR32_TextLayer>();
        Layer->Text().SetText(QStringLiteral("С праздником!"));
        Layer->Text().SetFillMode(tfmGradient);
        Layer->Text().SetContureEnable(true);
        Layer->SetStretch(true);
        Layer->SetLocation(Box);
        continue;
      }
      if (I % 5 == 2) {
        auto* Layer = Page->Layers().Add<TGR32_ShapeLayer>();
        Layer->Shape().SetBuilder(createShapeBuilder(QStringLiteral("TGR32_StarShape"), &Layer->Shape()));
        Layer->Shape().SetContureEnable(true);
        Layer->SetLocation(Box);
        Layer->SetAngle(float(I * 3));
        continue;
      }
      auto* Layer = Page->Layers().Add<TGR32_PictureLayer>();
      Layer->Picture().SetName(Photo);
      Layer->Frame().Frame().SetName(Frame);
      Layer->Frame().MaskA().SetName(Window);
      Layer->Frame().SetEnable(true);
      Layer->Shadow().SetEnable(true);
      Layer->SetLocation(Box);
      Layer->SetAngle(float(I * 5));
      Dragged = Layer;
    }
    Page->SetActiveLayer(Dragged);
    Project->PaintBuffer();
  }
  ~DragView() { Project.reset(); }

  // Control pixels of the dragged layer's centre.
  QPoint centre() const {
    const TFloatPoint& P = editingOverlays(Project.get())->TransformLayer().MoveHandle().Point();
    return {int(P.X), int(P.Y)};
  }

  QTemporaryDir Dir;
  std::unique_ptr<TGR32_CoreProject> Project;
  TGR32_CorePage* Page = nullptr;
  TGR32_PictureLayer* Dragged = nullptr;
};

// Press inside the selected photo (or on its bottom-right corner), then back-and-forth moves, each
// followed by the render the view would do.
void dragSteps(benchmark::State& State, bool Resize) {
  DragView View;
  editingOverlays(View.Project.get())->TransformLayer().Build();
  const TFloatPoint& Corner = editingOverlays(View.Project.get())->TransformLayer().BRCornerHandle().Point();
  const QPoint Start = Resize ? QPoint(int(Corner.X), int(Corner.Y)) : View.centre();
  View.Project->MouseDown(mbLeft, ssLeft, Start.x(), Start.y());
  const TFloatRect Before = View.Dragged->Location();
  View.Project->MouseMove(ssLeft, Start.x() + 12, Start.y() + 12);
  if (View.Dragged->Location() == Before) State.SkipWithError("the press did not start a drag");
  int Step = 0;
  for (auto _ : State) {
    const int D = (++Step % 2) ? 12 : 0;
    View.Project->MouseMove(ssLeft, Start.x() + D, Start.y() + D);
    View.Project->PaintBuffer();
    benchmark::DoNotOptimize(View.Project->Buffer().Bits());
  }
  View.Project->MouseUp(mbLeft, 0, Start.x(), Start.y());
}

void BM_MoveDragStep(benchmark::State& State) { dragSteps(State, false); }
BENCHMARK(BM_MoveDragStep)->Unit(benchmark::kMillisecond);

void BM_ResizeDragStep(benchmark::State& State) { dragSteps(State, true); }
BENCHMARK(BM_ResizeDragStep)->Unit(benchmark::kMillisecond);

// The same view rendered from scratch: the background and every layer rebuilt.
void BM_RenderFromScratch(benchmark::State& State) {
  DragView View;
  for (auto _ : State) {
    View.Project->BeginUpdate();
    View.Page->Rebuild();
    for (int I = 0; I < View.Page->Layers().Count(); ++I) View.Page->Layers().Content(I)->Rebuild();
    View.Project->EndUpdate(true);
    View.Project->PaintBuffer();
    benchmark::DoNotOptimize(View.Project->Buffer().Bits());
  }
}
BENCHMARK(BM_RenderFromScratch)->Unit(benchmark::kMillisecond);

// The floor: one plain copy of the view buffer.
void BM_CopyViewBuffer(benchmark::State& State) {
  DragView View;
  TBitmap32 Copy;
  for (auto _ : State) {
    Copy.Assign(View.Project->Buffer());
    benchmark::DoNotOptimize(Copy.Bits());
  }
}
BENCHMARK(BM_CopyViewBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
