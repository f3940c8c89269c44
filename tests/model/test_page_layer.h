// A minimal content layer for the page and project tests: it records what the page asks of it.
#pragma once

#include <stdexcept>

#include "model/page_content.h"
#include "model/registry.h"
#include "storage/son.h"

// Each override only stores or counts what it is given, so tests read the public fields afterwards
// to see which calls reached the layer and with what values.
class TestLayer : public TGR32_PageContent {
 public:
  explicit TestLayer(TLayerCollection* Owner) : TGR32_PageContent(Owner) { SetScaled(true); }

  static inline const QString kClassName = QStringLiteral("TTestLayer");
  // The print layout test calls this before its pages add TestLayer layers.
  static void registerClass() { registerLayerClass<TestLayer>(kClassName); }

  QString ClassName() const override { return kClassName; }
  // The source is cast to TestLayer, so it has to be one; only the location and Note are copied,
  // never the counters.
  void Assign(const TGR32_PageContent& Source) override {
    SetLocation(Source.Location());
    Note = static_cast<const TestLayer&>(Source).Note;
  }
  void Rebuild() override { ++Rebuilds; }
  // Note doubles as the one file the layer reports as used.
  void GetUsesFile(QStringList& List, const TGR32_SaveProperty&) override { List << Note; }
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty&) override {
    if (vyx::SonTag* Tag = Parent->findTag(QStringLiteral("Note"))) Note = Tag->value();
  }
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty&) override {
    Parent->createTag(QStringLiteral("Note"), Note);
  }
  void SetAlphaHit(bool Value) override { AlphaHit = Value; }
  void SetAlphaHitSize(int Value) override { AlphaHitSize = Value; }
  // The throw comes before the count, so a failed paint is not counted; a zero PaintColor paints
  // nothing.
  void Paint(TBitmap32& Buffer) override {
    if (ThrowOnPaint) throw std::runtime_error("paint failed");
    ++Paints;
    if (PaintColor) {
      const TFloatRect R = GetAdjustedLocation();
      Buffer.FillRect(int(R.Left), int(R.Top), int(R.Right), int(R.Bottom), PaintColor);
    }
  }
  void MarkDeleted() {
    SetDeletedFlag(true);
    SetVisible(false);
  }

  QString Note;
  int Rebuilds = 0;
  int Paints = 0;
  bool AlphaHit = true;
  int AlphaHitSize = 10;
  bool ThrowOnPaint = false;
  TColor32 PaintColor = 0;  // when set, the layer fills its location
};
