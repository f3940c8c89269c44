// A headless project with the editing overlays: one active 1000 × 800 page shown at scale 1 with its
// top-left corner at (20, 20) of the control (or at another scale), and helpers that press, drag and
// release in control pixels through the project's input routing.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "editing/bootstrap.h"
#include "editing/editing_overlays.h"
#include "editing/project_input.h"
#include "editing/transform_group_layer.h"
#include "editing/transform_layer.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"

class EditingTest : public ::testing::Test {
 protected:
  static constexpr int kMargin = 20;

  EditingTest() {
    Project = std::make_unique<TGR32_CoreProject>();
    Input = &attachEditingOverlays(*Project).Input();
    Project->SetDesigned(false);
    // Plain core layers render no pixels: hit them by their box.
    Project->SetLayerAlphaHit(false);
    Page = new TGR32_CorePage(&Project->Pages());
    Page->PageFormat().SetWidth(1000);
    Page->PageFormat().SetHeight(800);
    Project->SetActivePage(Page);
    setViewScale(1);
    Project->History().SetEnable(true);
  }
  ~EditingTest() override { Project.reset(); }

  // Shows the page at Scale (1 or less) by sizing the control around it.
  void setViewScale(float Scale) {
    Project->SetControlSize(QSize(int(1000 * Scale) + 2 * kMargin, int(800 * Scale) + 2 * kMargin));
  }

  TGR32_CoreLayer* addLayer(const TFloatRect& Box, float Angle = 0) {
    auto* Layer = Page->Layers().Add<TGR32_CoreLayer>();
    Layer->SetLocation(Box);
    Layer->SetAngle(Angle);
    return Layer;
  }
  TGR32_CoreLayer* addSelected(const TFloatRect& Box, float Angle = 0) {
    TGR32_CoreLayer* Layer = addLayer(Box, Angle);
    Page->SetActiveLayer(Layer);
    return Layer;
  }

  TGR32_EditingOverlays& Overlays() const { return *editingOverlays(Project.get()); }
  TGR32_TransformLayer& Frame() const { return Overlays().TransformLayer(); }
  TGR32_TransformGroupLayer& Group() const { return Overlays().TransformGroupLayer(); }
  TGR32_History& History() const { return Project->History(); }

  // A page point in control pixels at the current view scale.
  QPointF view(float X, float Y) const {
    return {X * Project->Scale().X + Project->Shift().X, Y * Project->Scale().Y + Project->Shift().Y};
  }

  void press(QPointF P, TShiftState Shift = 0, TMouseButton Button = mbLeft) {
    Project->MouseDown(Button, Shift | (Button == mbLeft ? ssLeft : ssRight), px(P.x()), px(P.y()));
  }
  void moveTo(QPointF P, TShiftState Shift = ssLeft) { Project->MouseMove(Shift, px(P.x()), px(P.y())); }
  void release(QPointF P, TShiftState Shift = 0, TMouseButton Button = mbLeft) {
    Project->MouseUp(Button, Shift, px(P.x()), px(P.y()));
  }
  // Press at From, move in Steps equal steps to To, release there.
  void drag(QPointF From, QPointF To, TShiftState Shift = 0, int Steps = 1) {
    press(From, Shift);
    for (int I = 1; I <= Steps; ++I) moveTo(From + (To - From) * (double(I) / Steps), Shift | ssLeft);
    release(To, Shift);
  }
  void click(QPointF P, TShiftState Shift = 0) {
    press(P, Shift);
    release(P, Shift);
  }

  // A PNG in the test's folder, each pixel from Color(X, Y).
  QString writePng(int W, int H, const std::function<QRgb(int X, int Y)>& Color) {
    QImage Image(W, H, QImage::Format_ARGB32);
    for (int Y = 0; Y < H; ++Y) {
      for (int X = 0; X < W; ++X) Image.setPixel(X, Y, Color(X, Y));
    }
    const QString Path = Dir.filePath(QStringLiteral("image%1.png").arg(++Images));
    EXPECT_TRUE(Image.save(Path));
    return Path;
  }

  static int px(double V) { return int(std::lrint(V)); }

  QTemporaryDir Dir;
  int Images = 0;
  std::unique_ptr<TGR32_CoreProject> Project;
  TGR32_CorePage* Page = nullptr;
  // The project's input routing (the project forwards the widget's events to it).
  TGR32_ProjectInput* Input = nullptr;
};

inline void expectBox(const TFloatRect& Actual, const TFloatRect& Expected, float Tolerance = 0.01f) {
  EXPECT_NEAR(Actual.Left, Expected.Left, Tolerance);
  EXPECT_NEAR(Actual.Top, Expected.Top, Tolerance);
  EXPECT_NEAR(Actual.Right, Expected.Right, Tolerance);
  EXPECT_NEAR(Actual.Bottom, Expected.Bottom, Tolerance);
}
