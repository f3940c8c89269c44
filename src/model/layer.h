// TGR32_CoreLayer: the base of every content layer of a page. It keeps a location in page pixels
// (stored relative to the page), a rotation about its centre, a caption and a lock, renders lazily into
// a bitmap that covers its rotated bounds, draws corner handles and a stippled outline when selected,
// hit-tests with or without its transparent pixels, moves among the page's layers, records every
// change for undo and persists itself as tags.
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "history/history.h"
#include "imaging/bitmap.h"
#include "imaging/bitmap_handle.h"
#include "imaging/filter.h"
#include "imaging/soft_shadow.h"
#include "imaging/stipple.h"
#include "model/page_content.h"
#include "model/photo_prefetch.h"
#include "raster/fixed.h"
#include "raster/transforms.h"

class TGR32_CoreProject;
class TGR32_CorePage;

// Corner handles (and the outline sides between two of them) drawn for the selection.
enum TGR32_CoreLayerHandle : unsigned {
  clhTLCorner = 1,
  clhTRCorner = 2,
  clhBLCorner = 4,
  clhBRCorner = 8,
};
using TGR32_CoreLayerHandles = unsigned;
constexpr TGR32_CoreLayerHandles kAllCornerHandles = clhTLCorner | clhTRCorner | clhBLCorner | clhBRCorner;

enum TGR32_CoreLayerCenteredMode { clcmVertical, clcmHorizontal, clcmAbsolute };

// The side or corner the transform layer drags in a resize.
enum TGR32_CoreLayerDragState {
  cldsNone,
  cldsSizeL,
  cldsSizeT,
  cldsSizeR,
  cldsSizeB,
  cldsSizeTL,
  cldsSizeTR,
  cldsSizeBL,
  cldsSizeBR,
};

// An angle in degrees brought into 0 … 360 (a negative angle counts back from 360, an angle above 360
// loses whole turns; 360 itself stays).
float normalizeLayerAngle(float Value);

// The centre of a rectangle, and a box of (W, H) centred on a point; a side is mirrored (its half-size
// negated) when MirrorX / MirrorY.
QPointF rectCentre(const TFloatRect& R);
TFloatRect centredBox(const QPointF& Centre, double W, double H, bool MirrorX, bool MirrorY);

class TGR32_CoreLayer : public TGR32_PageContent, public TObject, public THistoryRecorder, public FilterOwner {
 public:
  explicit TGR32_CoreLayer(TLayerCollection* Owner);
  ~TGR32_CoreLayer() override;

  QString ClassName() const override { return QStringLiteral("TGR32_CoreLayer"); }

  TGR32_CoreProject* Project() const { return FProject; }

  // Marks the layer deleted and hides it (one history step); it stays in its collection for undo.
  virtual void Delete();
  // From another core layer, as one step: visibility, index, caption, angle, location, opacity,
  // shadow, filters and finally the lock.
  void Assign(const TGR32_PageContent& Source) override;
  // Counts one pending render; the next paint renders the layer.
  void Rebuild() override;

  // The whole page; a centred box of half the page that cascades on repeated calls.
  virtual void LocationFull();
  virtual void LocationDefault();
  virtual void LocationDefault(int& X, int& Y);
  virtual void Centered(TGR32_CoreLayerCenteredMode Mode);

  // One place up or down among the page's layers, passing over deleted ones.
  void Up();
  void Down();
  bool UpEnable() const { return upTarget() >= 0; }
  bool DownEnable() const { return downTarget() >= 0; }
  bool BringToFrontEnable() const { return UpEnable(); }
  bool SendToBackEnable() const { return DownEnable(); }

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  bool Lock() const { return FLock; }
  void SetLock(bool Value);
  float Angle() const { return FAngle; }
  void SetAngle(float Value);
  int MasterAlpha() const { return FBitmap->MasterAlpha(); }
  void SetMasterAlpha(int Value);
  void SetIndex(int Value) override;
  void SetLayerOptions(unsigned Value) override;
  // Moves and resizes: refused when locked, enlarged to the transform layer's minimum size, recorded.
  void SetLocation(const TFloatRect& Value) override;
  void FollowPageSize(const TFloatRect& Value) override;

  // Angle and location at the start of a drag, kept by the transform layers.
  float SaveAngle() const { return FSaveAngle; }
  void SetSaveAngle(float Value) { FSaveAngle = Value; }
  const TFloatRect& SaveLocation() const { return FSaveLocation; }
  void SetSaveLocation(const TFloatRect& Value) { FSaveLocation = Value; }

  TGR32_CoreLayerHandles Handles() const { return FHandles; }
  void SetHandles(TGR32_CoreLayerHandles Value);
  TGR32_BitmapStripple& Stipple() const { return *FStipple; }
  TGR32_BitmapHandle& TLCornerHandle() const { return *FTLCornerHandle; }
  TGR32_BitmapHandle& TRCornerHandle() const { return *FTRCornerHandle; }
  TGR32_BitmapHandle& BRCornerHandle() const { return *FBRCornerHandle; }
  TGR32_BitmapHandle& BLCornerHandle() const { return *FBLCornerHandle; }
  // Axis-aligned bounds of the rotated layer in page pixels.
  const TFloatRect& BoundSize() const { return FBoundSize; }
  TGR32_Bitmap& Bitmap() const { return *FBitmap; }
  TGR32_SoftShadow& Shadow() const { return *FShadow; }
  TGR32_FilterCollection& Filters() const { return *FFilters; }

  bool AlphaHit() const { return FAlphaHit; }
  void SetAlphaHit(bool Value) override;
  int AlphaHitSize() const { return FAlphaHitSize; }
  void SetAlphaHitSize(int Value) override;

  // Set by the transform layers during a drag: changes then neither rebuild the page nor recompose.
  bool FastRebuild() const { return FFastRebuild; }
  void SetFastRebuild(bool Value) { FFastRebuild = Value; }
  int RebuildCount() const { return FRebuildCount; }

  // The minimum-size rule of an interactive resize; OnRotate may adjust a rotation (nothing here).
  virtual void OnResize(TFloatRect& NewSize, const TFloatRect& OldSize, TGR32_CoreLayerDragState DragState);
  virtual void OnRotate(float& NewAngle, float OldAngle) {}

  void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) override;
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) override;
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) override;

  void Paint(TBitmap32& Buffer) override;
  // The photo that the next paint decodes, so that a page can decode it ahead along with others: none
  // when the paint rebuilds nothing or the layer has no photo.
  std::optional<PlannedPhoto> PhotoForNextPaint() const;

  // The pixel size that locations refer to: the page's, 500 × 500 without a page (or a page of no size).
  QPoint PageSize() const;

 protected:
  bool DoHitTest(int X, int Y) override;
  // Renders the layer (subclasses fill Bitmap and then call this); here the bounds when visible.
  virtual void DoRebuild();
  // Bounds and handle points from location, angle and the viewport.
  virtual void DoRebuildBounds();
  // The photo a full rebuild decodes (see PhotoForNextPaint); none here.
  virtual std::optional<PlannedPhoto> PhotoToDecode() const { return std::nullopt; }
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {}
  virtual void DoSetIndex(int Value);
  virtual void DoSetCaption(const QString& Value);
  virtual void DoSetLock(bool Value);
  virtual void DoSetAngle(float Value);
  virtual void DoSetHandles(TGR32_CoreLayerHandles Value);
  virtual void DoSetMasterAlpha(int Value);

  // The page re-renders unless a drag is under way; NotifyChanged also re-attaches the overlays.
  void RebuildPage(bool NotifyChanged = false);
  // The project's render progress callback, when set.
  void RenderedProgress() const;
  // The page is painted at release size (export, print).
  bool InPaintToMode() const;
  // A rectangle of page pixels in view pixels.
  TFloatRect ToView(const TFloatRect& R) const;

  // FilterOwner
  TGR32_History* filterHistory() override { return History(); }
  void rebuildFilters() override { OnPartRebuild(); }
  void filterProgress() override { RenderedProgress(); }
  bool paintToMode() const override { return InPaintToMode(); }

  // A rendering part (bitmap, shadow, filters) changed.
  void OnPartRebuild();
  THistoryNoteEvent HistoryHandler() override;

 private:
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);
  void ApplyNote(TGR32_HistoryNote& Note, bool& Found);
  void MarkDeleted(bool Value);
  void LeaveGroup();
  void DrawSelection(TBitmap32& Buffer);
  bool AlphaHitAt(int X, int Y) const;
  TFloatRect EnforceMinSize(const TFloatRect& Value) const;
  void LoadLocation(vyx::SonTag* Tag);
  int upTarget() const;
  int downTarget() const;

  TGR32_CoreProject* FProject = nullptr;
  QString FCaption;
  bool FLock = false;
  bool FLockBypass = false;
  float FAngle = 0;
  float FSaveAngle = 0;
  TFloatRect FSaveLocation;
  TGR32_CoreLayerHandles FHandles = 0;
  std::unique_ptr<TGR32_BitmapStripple> FStipple;
  std::unique_ptr<TGR32_BitmapHandle> FTLCornerHandle;
  std::unique_ptr<TGR32_BitmapHandle> FTRCornerHandle;
  std::unique_ptr<TGR32_BitmapHandle> FBRCornerHandle;
  std::unique_ptr<TGR32_BitmapHandle> FBLCornerHandle;
  TFloatRect FBoundSize;
  std::unique_ptr<TGR32_Bitmap> FBitmap;
  std::unique_ptr<TGR32_SoftShadow> FShadow;
  std::unique_ptr<TGR32_FilterCollection> FFilters;
  bool FAlphaHit = true;
  int FAlphaHitSize = 10;
  bool FFastRebuild = false;
  int FRebuildCount = 0;
};
