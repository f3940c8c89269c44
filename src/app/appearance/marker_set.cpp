/*
 * Loads the stipples, handle pictures and cursors of the editing view from a marker folder and
 * attaches the shared objects to whatever draws with them. Two tables drive load: kStippleFiles
 * and kHandleFiles map each stipple and handle to its file names. Three more drive lendTo:
 * kOverlayStipples, kOverlayHandles and kLayerHandles map them to the part of the editing overlays
 * or of a content layer that borrows them. MarkerSet creates one object per enumerator in its
 * constructor and never replaces it, so the references lendTo attaches stay the same objects
 * across later loads.
 */
#include "app/appearance/marker_set.h"

#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <functional>

#include "editing/editing_overlays.h"
#include "editing/shape_editor.h"
#include "editing/transform_group_layer.h"
#include "editing/transform_layer.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/project.h"

namespace velmino {

namespace {

using H = MarkerHandle;
using S = MarkerStipple;

// Pairs a stipple with its ".son" file, which is read from the top level of the marker folder
// rather than from "Enabled/" or "Disabled/".
struct StippleFile {
  S Which;
  const char* File;
};

// One entry for each of the four stipples; the CoreLayer stipple is loaded here too, though only
// content layers borrow it.
const StippleFile kStippleFiles[] = {
    {S::TransformLayer, "TransformLayerStipple.son"},
    {S::TransformGroupLayer, "TransformGroupLayerStipple.son"},
    {S::TransformShape, "TransformShapeStipple.son"},
    {S::CoreLayer, "CoreLayerStipple.son"},
};

// The picture of a handle (in "Enabled/" and "Disabled/") and its cursor; empty when it has none.
struct HandleFiles {
  H Which;
  const char* Picture;
  const char* Cursor;
};

// Several handles share one cursor file, e.g. the TL and BR corners both use
// TransformCornerNWSE.cur. An empty picture, as for the move handles, leaves their pictures as
// they were; an empty cursor leaves the handle's cursor as it was.
const HandleFiles kHandleFiles[] = {
    {H::TransformLayerMove, "", "TransformMove.cur"},
    {H::TransformLayerRotate, "TransformLayerRotate.png", "TransformRotate.cur"},
    {H::TransformLayerTLCorner, "TransformLayerCornerTL.png", "TransformCornerNWSE.cur"},
    {H::TransformLayerTRCorner, "TransformLayerCornerTR.png", "TransformCornerNESW.cur"},
    {H::TransformLayerBRCorner, "TransformLayerCornerBR.png", "TransformCornerNWSE.cur"},
    {H::TransformLayerBLCorner, "TransformLayerCornerBL.png", "TransformCornerNESW.cur"},
    {H::TransformLayerTSide, "TransformLayerSideT.png", "TransformSideNS.cur"},
    {H::TransformLayerRSide, "TransformLayerSideR.png", "TransformSideEW.cur"},
    {H::TransformLayerBSide, "TransformLayerSideB.png", "TransformSideNS.cur"},
    {H::TransformLayerLSide, "TransformLayerSideL.png", "TransformSideEW.cur"},
    {H::TransformGroupLayerMove, "", "TransformGroupMove.cur"},
    {H::TransformGroupLayerTLCorner, "TransformGroupLayerCornerTL.png", "TransformGroupMove.cur"},
    {H::TransformGroupLayerTRCorner, "TransformGroupLayerCornerTR.png", "TransformGroupMove.cur"},
    {H::TransformGroupLayerBRCorner, "TransformGroupLayerCornerBR.png", "TransformGroupMove.cur"},
    {H::TransformGroupLayerBLCorner, "TransformGroupLayerCornerBL.png", "TransformGroupMove.cur"},
    {H::TransformShapeMove, "", ""},
    {H::TransformShapePoint, "TransformShapePoint.png", ""},
    {H::CoreLayerTLCorner, "CoreLayerCornerTL.png", ""},
    {H::CoreLayerTRCorner, "CoreLayerCornerTR.png", ""},
    {H::CoreLayerBRCorner, "CoreLayerCornerBR.png", ""},
    {H::CoreLayerBLCorner, "CoreLayerCornerBL.png", ""},
};

// Which stipple or handle of the editing overlays borrows which marker.
template <class T>
using OverlayPart = std::function<T&(const TGR32_EditingOverlays&)>;

// TransformLayer, TransformGroupLayer and TransformShape only; the CoreLayer stipple reaches
// content layers through the page loop of lendTo.
const std::pair<S, OverlayPart<TGR32_BitmapStripple>> kOverlayStipples[] = {
    {S::TransformLayer, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().Stipple(); }},
    {S::TransformGroupLayer, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformGroupLayer().Stipple(); }},
    {S::TransformShape, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformShape().Stipple(); }},
};

// Every handle except the four CoreLayer corners, which kLayerHandles covers.
const std::pair<H, OverlayPart<TGR32_BitmapHandle>> kOverlayHandles[] = {
    {H::TransformLayerMove, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().MoveHandle(); }},
    {H::TransformLayerRotate, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().RotateHandle(); }},
    {H::TransformLayerTLCorner, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().TLCornerHandle(); }},
    {H::TransformLayerTRCorner, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().TRCornerHandle(); }},
    {H::TransformLayerBRCorner, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().BRCornerHandle(); }},
    {H::TransformLayerBLCorner, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().BLCornerHandle(); }},
    {H::TransformLayerTSide, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().TSideHandle(); }},
    {H::TransformLayerRSide, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().RSideHandle(); }},
    {H::TransformLayerBSide, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().BSideHandle(); }},
    {H::TransformLayerLSide, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformLayer().LSideHandle(); }},
    {H::TransformGroupLayerMove, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformGroupLayer().MoveHandle(); }},
    {H::TransformGroupLayerTLCorner, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformGroupLayer().TLCornerHandle(); }},
    {H::TransformGroupLayerTRCorner, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformGroupLayer().TRCornerHandle(); }},
    {H::TransformGroupLayerBRCorner, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformGroupLayer().BRCornerHandle(); }},
    {H::TransformGroupLayerBLCorner, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformGroupLayer().BLCornerHandle(); }},
    {H::TransformShapeMove, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformShape().MoveHandle(); }},
    {H::TransformShapePoint, [](const TGR32_EditingOverlays& O) -> auto& { return O.TransformShape().PointHandle(); }},
};

using LayerPart = TGR32_BitmapHandle& (TGR32_CoreLayer::*)() const;
// Member pointers to the corner accessors of TGR32_CoreLayer, called on each content layer in
// lendTo.
const std::pair<H, LayerPart> kLayerHandles[] = {
    {H::CoreLayerTLCorner, &TGR32_CoreLayer::TLCornerHandle},
    {H::CoreLayerTRCorner, &TGR32_CoreLayer::TRCornerHandle},
    {H::CoreLayerBRCorner, &TGR32_CoreLayer::BRCornerHandle},
    {H::CoreLayerBLCorner, &TGR32_CoreLayer::BLCornerHandle},
};

// Replaces the picture's pixels when File can be read.
void loadPicture(TGR32_Bitmap* Picture, const QString& File, qreal Scale) {
  // A null target or an unreadable file returns without touching the picture, so the previous
  // pixels stay.
  const QImage Image(File);
  if (!Picture || Image.isNull()) return;
  // A ratio of exactly 1 assigns the image as read, without resampling.
  if (Scale == 1) {
    Picture->AssignImage(Image);
  } else {
    // Each side rounds to the nearest pixel: a 9x9 picture at Scale 1.25 becomes 11x11, at Scale 2
    // it becomes 18x18. Both sides are computed, so the aspect ratio need not be kept by Qt.
    const QSize Size(int(std::lrint(Image.width() * Scale)), int(std::lrint(Image.height() * Scale)));
    Picture->AssignImage(Image.scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
}

}  // namespace

MarkerSet::MarkerSet() {
  // Stipples start empty; every handle is created with the dmBlend draw mode.
  for (auto& Stipple : FStipples) Stipple = std::make_unique<TGR32_BitmapStripple>();
  for (auto& Handle : FHandles) Handle = std::make_unique<TGR32_BitmapHandle>(dmBlend);
}

MarkerSet::~MarkerSet() = default;

void MarkerSet::load(const QString& MarkerFolder, const QString& CursorFolder, qreal Scale) {
  for (const StippleFile& Entry : kStippleFiles) {
    stipple(Entry.Which).LoadSon(MarkerFolder + QLatin1String(Entry.File), TGR32_LoadProperty{});
  }
  for (const HandleFiles& Entry : kHandleFiles) {
    TGR32_BitmapHandle& Handle = handle(Entry.Which);
    const QString Picture = QLatin1String(Entry.Picture);
    // The move handles have no picture entry, so only their cursor can be set here.
    if (!Picture.isEmpty()) {
      // The same file name is looked up in both subfolders, e.g. with MarkerFolder "Markers/" it
      // reads "Markers/Enabled/TransformLayerRotate.png" and
      // "Markers/Disabled/TransformLayerRotate.png".
      loadPicture(Handle.BitmapEnabled(), MarkerFolder + QStringLiteral("Enabled/") + Picture, Scale);
      loadPicture(Handle.BitmapDisabled(), MarkerFolder + QStringLiteral("Disabled/") + Picture, Scale);
    }
    const QString Cursor = QLatin1String(Entry.Cursor);
    // The cursor is handed over as a full path built from CursorFolder; whether that file exists
    // is not checked here.
    if (!Cursor.isEmpty()) Handle.SetCursorName(CursorFolder + Cursor);
  }
}

void MarkerSet::lendTo(TGR32_CoreProject& Project) const {
  // A project without editing overlays skips both overlay tables, yet its content layers below
  // still get their markers.
  if (const TGR32_EditingOverlays* Overlays = editingOverlays(&Project)) {
    for (const auto& [Which, Part] : kOverlayStipples) Part(*Overlays).Attach(stipple(Which));
    for (const auto& [Which, Part] : kOverlayHandles) Part(*Overlays).Attach(handle(Which));
  }
  // Only the active page's layers are attached; layers on other pages are left untouched by this
  // call.
  const TGR32_CorePage* Page = Project.ActivePage();
  if (!Page) return;
  for (int I = 0; I < Page->Layers().Count(); ++I) {
    // Layers that are not TGR32_CoreLayer give null from dynamic_cast and are skipped.
    auto* Layer = dynamic_cast<TGR32_CoreLayer*>(Page->Layers().Content(I));
    if (!Layer) continue;
    Layer->Stipple().Attach(stipple(S::CoreLayer));
    // Each corner accessor is called through its member pointer and gets the matching handle, so
    // all content layers of the page share the same four handle objects.
    for (const auto& [Which, Part] : kLayerHandles) (Layer->*Part)().Attach(handle(Which));
  }
}

}  // namespace velmino
