// A project with one page of a chosen pixel size and overlays that layers can ask for the minimum
// size and the group selection; shared by the layer tests.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "model/layer_overlays.h"
#include "model/layer_registration.h"
#include "model/overlays.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"

// Test double for both overlay interfaces. Tests set Min, Flip and Group directly, and layers read
// them back through these overrides.
class LayerTestOverlays : public TGR32_ProjectOverlays, public TGR32_LayerOverlays {
 public:
  // Only records the layer; nothing else reacts to the attach.
  void AttachLayer(TGR32_PageContent* Layer) override { Attached = Layer; }
  TGR32_PageContent* AttachedLayer() const override { return Attached; }
  bool GroupEmpty() const override { return Group.empty(); }
  void ClearGroup() override { Group.clear(); }
  // Always false, so the size limits apply unless a layer's own fast rebuild is on.
  bool Dragging() const override { return false; }

  TFloatPoint MinSize() const override { return Min; }
  bool Fliped() const override { return Flip; }
  int GroupCount() const override { return int(Group.size()); }
  // at() throws std::out_of_range for an index outside Group.
  TGR32_PageContent* GroupLayer(int Index) const override { return Group.at(std::size_t(Index)); }
  bool GroupContains(const TGR32_PageContent* Layer) const override {
    return std::find(Group.begin(), Group.end(), Layer) != Group.end();
  }
  // std::erase removes every entry equal to Layer, duplicates included.
  void GroupRemove(TGR32_PageContent* Layer) override { std::erase(Group, Layer); }
  // Returns this same object, so code holding the project overlays reaches the layer interface.
  TGR32_LayerOverlays* LayerSeam() override { return this; }

  TGR32_PageContent* Attached = nullptr;
  std::vector<TGR32_PageContent*> Group;
  // The 10 × 10 default box that the minimum-size cases are built on.
  TFloatPoint Min{10, 10};
  bool Flip = false;
};

class LayerTest : public ::testing::Test {
 protected:
  // The overlays go to the project before any page exists; after the move the project owns them
  // and Overlays is a plain pointer. History is enabled only after addPage, so the main page's
  // creation is not a history note.
  LayerTest() {
    Project = std::make_unique<TGR32_CoreProject>();
    auto Made = std::make_unique<LayerTestOverlays>();
    Overlays = Made.get();
    Project->SetOverlays(std::move(Made));
    Project->SetDesigned(false);
    Page = addPage(800, 600);
    Project->History().SetEnable(true);
  }
  // Destroys the project, and with it the overlays, before any member is torn down.
  ~LayerTest() override { Project.reset(); }

  TGR32_CorePage* addPage(int W, int H) {
    // The page is created inside the project's page collection, with its format width and height
    // set to W and H.
    auto* Result = new TGR32_CorePage(&Project->Pages());
    Result->PageFormat().SetWidth(float(W));
    Result->PageFormat().SetHeight(float(H));
    return Result;
  }

  template <class T>
  T* add(TGR32_CorePage* On = nullptr) {
    // A null On means the fixture's main 800 × 600 page.
    return (On ? On : Page)->Layers().Add<T>();
  }

  TGR32_History& History() { return Project->History(); }

  // A PNG of W × H written into the test's folder, each pixel from Color(X, Y) (ARGB).
  QString writePng(const QString& Name, int W, int H, const std::function<QRgb(int X, int Y)>& Color) {
    QImage Image(W, H, QImage::Format_ARGB32);
    for (int Y = 0; Y < H; ++Y) {
      for (int X = 0; X < W; ++X) Image.setPixel(X, Y, Color(X, Y));
    }
    // Files go into the per-test temporary folder, which is removed together with the fixture.
    const QString Path = Dir.filePath(Name);
    EXPECT_TRUE(Image.save(Path));
    return Path;
  }
  QString writeSolidPng(const QString& Name, int W, int H, QRgb Color) {
    // Every pixel gets the captured Color.
    return writePng(Name, W, H, [Color](int, int) { return Color; });
  }

  QTemporaryDir Dir;
  LayerTestOverlays* Overlays = nullptr;
  std::unique_ptr<TGR32_CoreProject> Project;
  TGR32_CorePage* Page = nullptr;
};

// Compares each side separately within Tolerance, so mirrored and normalised rectangles are told
// apart.
inline void expectRect(const TFloatRect& Actual, const TFloatRect& Expected, float Tolerance = 1e-3f) {
  EXPECT_NEAR(Actual.Left, Expected.Left, Tolerance);
  EXPECT_NEAR(Actual.Top, Expected.Top, Tolerance);
  EXPECT_NEAR(Actual.Right, Expected.Right, Tolerance);
  EXPECT_NEAR(Actual.Bottom, Expected.Bottom, Tolerance);
}
