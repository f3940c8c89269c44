// The marker objects of the main window: the stipples (selection outlines), the handle pictures,
// enabled and disabled, and the cursors of the editing view. They are made once and lent to the
// transform layers and to the content layers, which draw with them. Loading a set replaces the
// pictures and cursors in place, so whatever borrowed them shows the new set at once.
#pragma once

#include <QString>
#include <array>
#include <memory>

#include "imaging/bitmap_handle.h"
#include "imaging/stipple.h"

class TGR32_CoreProject;

namespace velmino {

enum class MarkerStipple { TransformLayer, TransformGroupLayer, TransformShape, CoreLayer, Count };

enum class MarkerHandle {
  TransformLayerMove, TransformLayerRotate, TransformLayerTLCorner, TransformLayerTRCorner,
  TransformLayerBRCorner, TransformLayerBLCorner, TransformLayerTSide, TransformLayerRSide,
  TransformLayerBSide, TransformLayerLSide,
  TransformGroupLayerMove, TransformGroupLayerTLCorner, TransformGroupLayerTRCorner,
  TransformGroupLayerBRCorner, TransformGroupLayerBLCorner,
  TransformShapeMove, TransformShapePoint,
  CoreLayerTLCorner, CoreLayerTRCorner, CoreLayerBRCorner, CoreLayerBLCorner,
  Count
};

class MarkerSet {
 public:
  // Empty stipples and handles with blank pictures of the blend draw mode.
  MarkerSet();
  ~MarkerSet();

  // Reads a marker set: stipple files and the "Enabled/" and "Disabled/" pictures from MarkerFolder,
  // cursor files from CursorFolder (both ending in a slash). The view draws in device pixels: Scale
  // (the screen's device pixel ratio) enlarges the pictures so that handles keep their size on the
  // screen. A missing or unreadable file leaves that piece as it was; nothing is reported.
  void load(const QString& MarkerFolder, const QString& CursorFolder, qreal Scale = 1);
  // Lends every stipple and handle to the project's transform layers and shape-point editor, and the
  // content-layer markers to every content layer of the active page.
  void lendTo(TGR32_CoreProject& Project) const;

  TGR32_BitmapStripple& stipple(MarkerStipple Which) const { return *FStipples[std::size_t(Which)]; }
  TGR32_BitmapHandle& handle(MarkerHandle Which) const { return *FHandles[std::size_t(Which)]; }

 private:
  std::array<std::unique_ptr<TGR32_BitmapStripple>, std::size_t(MarkerStipple::Count)> FStipples;
  std::array<std::unique_ptr<TGR32_BitmapHandle>, std::size_t(MarkerHandle::Count)> FHandles;
};

}  // namespace velmino
