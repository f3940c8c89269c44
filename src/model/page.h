// A page of a project: caption, page format, background fill (solid colour, gradient, tiled texture
// or picture) and its content layers. The background is rendered once per change into a bitmap of
// the page's pixel size and then only stretched into whatever target the page paints into.
#pragma once

#include <QFlags>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

#include "history/history.h"
#include "imaging/bitmap.h"
#include "imaging/gradient.h"
#include "model/layer_collection.h"
#include "model/page_format.h"
#include "model/photo_prefetch.h"
#include "raster/fixed.h"
#include "storage/load_save_property.h"
#include "storage/object.h"

namespace vyx {
class SonTag;
}
class TGR32_CoreProject;
class TGR32_PageCollection;
class TGR32_PageContent;

enum TGR32_PageFillType { pftSolid = 0, pftGradient = 1, pftTexture = 2, pftPicture = 3 };
enum TGR32_PageFillPictureType { pfptStretch = 0, pfptFit = 1, pfptCenter = 2 };

enum TGR32_PagePaintToFlagItem {
  pptfBlankImage = 0x1,  // picture layers draw the placeholder image instead of their photo
  pptfNoPage = 0x2,      // leave out the background
  pptfNoLayers = 0x4,    // leave out the layers
};
Q_DECLARE_FLAGS(TGR32_PagePaintToFlag, TGR32_PagePaintToFlagItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGR32_PagePaintToFlag)

class TGR32_CorePage : public TPersistent, public THistoryRecorder {
 public:
  // Creates the page and appends it to Owner, which then owns it. A page without an owner belongs to
  // its creator.
  explicit TGR32_CorePage(TGR32_PageCollection* Owner);
  ~TGR32_CorePage() override;

  virtual QString ClassName() const { return QStringLiteral("TGR32_CorePage"); }

  // Fill settings, page format, gradient, texture and picture as one history step; caption and
  // layers stay.
  void Copy(const TGR32_CorePage& Source);
  // Copy plus the caption (first) and the layers (last, re-created from the source's classes).
  bool Assign(const TPersistent& Source) override;

  TGR32_PageCollection* PageCollection() const { return FPageCollection; }
  TGR32_CoreProject* Project() const;
  bool Deleted() const { return FDeleted; }
  // Marks the page deleted (undoable); it stays in its collection until that is cleared.
  virtual void Delete();

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  TGR32_PageFormat& PageFormat() const { return *FPageFormat; }
  // The pixel size the layers' locations currently refer to.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Page-to-target transform; other than (1, 1), (0, 0) only while PaintTo runs.
  TFloatPoint Scale() const { return FScale; }
  TFloatPoint Shift() const { return FShift; }

  TGR32_PageFillType FillType() const { return FFillType; }
  void SetFillType(TGR32_PageFillType Value);
  TColor32 FillSolidColor() const { return FFillSolidColor; }
  void SetFillSolidColor(TColor32 Value);
  TGR32_Gradient& FillGradient() const { return *FFillGradient; }
  TGR32_Bitmap& FillTexture() const { return *FFillTexture; }
  int FillTextureScale() const { return FFillTextureScale; }
  void SetFillTextureScale(int Value);
  TGR32_Bitmap& FillPicture() const { return *FFillPicture; }
  TGR32_PageFillPictureType FillPictureType() const { return FFillPictureType; }
  void SetFillPictureType(TGR32_PageFillPictureType Value);
  // The rendered background.
  const TGR32_Bitmap& Bitmap() const { return *FBitmap; }

  TGR32_PageContent* ActiveLayer() const { return FActiveLayer; }
  void SetActiveLayer(TGR32_PageContent* Value);
  TGR32_LayerCollection& Layers() const { return *FLayers; }

  bool PaintToMode() const { return FPaintToMode; }
  TGR32_PagePaintToFlag PaintToFlag() const { return FPaintToFlag; }
  int RebuildCount() const { return FRebuildCount; }
  // Where the page lies in the view (set by the project when it fits the page).
  const QRect& CachedRect() const { return FCachedRect; }
  void SetCachedRect(const QRect& Value) { FCachedRect = Value; }

  // Position in the collection, -1 outside one. Setting it moves the page (undoable), clamped.
  int Index() const;
  void SetIndex(int Value);
  // Sets the owning project's Saved flag.
  void SetSaved(bool Value);

  // The pixel size: the design size while the project designs, else the release size; a page
  // outside any collection has its release size, one in a collection without a project (0, 0).
  QPoint GetSize() const;

  // Counts one background rebuild and tells the collection.
  void Rebuild();
  virtual void RebuildLayers();
  // A layer changed: when it is the attached layer of the view, the overlays attach it again.
  virtual void OnLayerChanged(TGR32_PageContent* Layer);

  // Paints the page into DestRect of Dest (exports, printing, thumbnails). Never throws: a paint that
  // fails (no memory for a picture, a layer that raises) returns false with the reason in ErrorString,
  // and the page keeps its own transform and mode.
  virtual bool PaintTo(TBitmap32& Dest, const QRect& DestRect, TGR32_PagePaintToFlag Flag);
  // Why the last PaintTo failed; empty after one that succeeded.
  const QString& ErrorString() const { return FErrorString; }
  // Paints the background and the layers into Rect of Dest with the current transform. The photos of
  // the layers that rebuild are decoded ahead, several at a time, when more than one thread may run.
  virtual void PaintPage(TBitmap32& Dest, const QRect& Rect);
  // During PaintPage: the photo decoded ahead for Request, handed over once; null otherwise.
  std::unique_ptr<TDecodedCrop> TakeDecodedPhoto(const PhotoRequest& Request);
  // How many photos the layers took from those decoded ahead in the last PaintPage.
  int PhotosDecodedAhead() const { return FPhotosDecodedAhead; }
  // Paints the page into Image, sized to the page fitted into Size (a side below 1 or above the
  // page's means the page's side). False as for PaintTo.
  virtual bool GetThumbnail(TBitmap32& Image);
  virtual bool GetThumbnail(TBitmap32& Image, QPoint Size);
  virtual bool GetThumbnail(TBitmap32& Image, TGR32_PagePaintToFlag Flag);
  virtual bool GetThumbnail(TBitmap32& Image, QPoint Size, TGR32_PagePaintToFlag Flag);

  virtual void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props);
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

 protected:
  virtual void DoRebuildBackground();
  // Moves every layer so that it keeps its place relative to the page when the pixel size changes.
  virtual void DoRescaleLayers();
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}
  virtual void DoSetIndex(int Value);
  virtual void DoSetCaption(const QString& Value);
  virtual void DoSetFillType(TGR32_PageFillType Value);
  virtual void DoSetFillSolidColor(TColor32 Value);
  virtual void DoSetFillTextureScale(int Value);
  virtual void DoSetFillPictureType(TGR32_PageFillPictureType Value);
  virtual void DoSetActiveLayer(TGR32_PageContent* Value);

 private:
  THistoryNoteEvent HistoryHandler() override;
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);
  void RebuildCollection();
  void OnPageFormatRebuild();
  std::unique_ptr<TGR32_Bitmap> CreateFillBitmap();
  void InstallLayerCallbacks();
  bool IsProjectActivePage() const;
  void ApplyProjectResampler(TGR32_Bitmap& Bitmap) const;
  void RebuildTexture();
  void RebuildPicture();
  void ReloadFill(TGR32_Bitmap& Fill) const;
  void LoadLayers(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void CopyLayers(const TGR32_CorePage& Source);
  void ProcessPendingEvents() const;
  void PaintLayers(TBitmap32& Dest);

  TGR32_PageCollection* FPageCollection;
  bool FDeleted = false;
  QString FCaption;
  std::unique_ptr<TGR32_PageFormat> FPageFormat;
  int FWidth = 0;
  int FHeight = 0;
  TFloatPoint FScale{1, 1};
  TFloatPoint FShift{0, 0};
  TGR32_PageFillType FFillType = pftSolid;
  TColor32 FFillSolidColor = 0xFFFFFFFF;
  std::unique_ptr<TGR32_Gradient> FFillGradient;
  std::unique_ptr<TGR32_Bitmap> FFillTexture;
  int FFillTextureScale = 15;
  std::unique_ptr<TGR32_Bitmap> FFillPicture;
  TGR32_PageFillPictureType FFillPictureType = pfptStretch;
  std::unique_ptr<TGR32_Bitmap> FBitmap;
  TGR32_PageContent* FActiveLayer = nullptr;
  std::unique_ptr<TGR32_LayerCollection> FLayers;
  bool FPaintToMode = false;
  TGR32_PagePaintToFlag FPaintToFlag;
  int FRebuildCount = 1;
  QRect FCachedRect;
  QString FErrorString;
  std::unique_ptr<PhotoPrefetch> FPhotoPrefetch;  // only while the layers paint
  int FPhotosDecodedAhead = 0;
};

// Where a picture of size (SourceW, SourceH) lies in a background of (BoxW, BoxH): the whole box
// (stretch), fitted inside and centred (fit), or scaled by its orientation and centred (centre).
QRect pictureFillRect(TGR32_PageFillPictureType Type, int BoxW, int BoxH, int SourceW, int SourceH);
// Tile size of a texture of (TextureW, TextureH) on a background BitmapW wide: the tile is Scale
// percent of the background's width (0 = the texture's own size). Sides beyond kMaxTileSide are cut
// to it.
constexpr int kMaxTileSide = 1 << 24;
QPoint textureTileSize(int BitmapW, int Scale, int TextureW, int TextureH);
