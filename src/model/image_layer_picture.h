// TGR32_PictureLayer: a user's photo cropped to a region, filtered, optionally outlined, masked and
// framed (mask and frame in either order), with a shadow.
#pragma once

#include <QMargins>
#include <array>

#include "imaging/frame_bitmap.h"
#include "model/image_layer.h"

enum TGR32_PictureLayerOrder { ploPictureMaskFrame = 0, ploPictureFrameMask = 1 };
enum TGR32_PictureLayerUpdateCrop { plucCropLocation = 0, plucCenterCrop = 1 };

// CropRect moved back into 0 … 1 keeping its size: a side beyond an edge puts the rectangle against it.
TFloatRect normalizeCropRect(const TFloatRect& Value);

class TGR32_PictureLayer : public TGR32_ImageLayer {
 public:
  explicit TGR32_PictureLayer(TLayerCollection* Owner);
  ~TGR32_PictureLayer() override;

  QString ClassName() const override { return QStringLiteral("TGR32_PictureLayer"); }

  TGR32_PictureLayerOrder Order() const { return FOrder; }
  void SetOrder(TGR32_PictureLayerOrder Value);
  bool AutoCrop() const { return FAutoCrop; }
  void SetAutoCrop(bool Value);
  // The visible part of the photo in fractions of its width and height.
  const TFloatRect& CropRect() const { return FCropRect; }
  void SetCropRect(const TFloatRect& Value);
  // The photo's file (recorded; replaced by the placeholder in templates). Pixels only during a render.
  TGR32_Bitmap& Picture() const { return *FPicture; }
  bool MaskEnable() const { return FMaskEnable; }
  void SetMaskEnable(bool Value);
  TGR32_Bitmap& Mask() const { return *FMask; }
  TGR32_FrameBitmap& Frame() const { return *FFrame; }
  bool ContureEnable() const { return FContureEnable; }
  void SetContureEnable(bool Value);
  // Outline widths in hundredths of the image's mean side.
  const QMargins& ContureSize() const { return FContureSize; }
  void SetContureSize(const QMargins& Value);
  TColor32 ContureColor() const { return FContureColor; }
  void SetContureColor(TColor32 Value);

  // plucCenterCrop: the largest crop of the layer's shape inside the photo, around the crop's centre.
  // plucCropLocation: the layer takes the shape of the crop, keeping its centre.
  virtual void UpdateCrop(TGR32_PictureLayerUpdateCrop Mode);

  void Assign(const TGR32_PageContent& Source) override;
  // A box of half the photo fitted into the page, centred on (X, Y); cascades by a tenth.
  void LocationDefault(int& X, int& Y) override;
  using TGR32_CoreLayer::LocationDefault;
  void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) override;
  // The project-wide automatic crop (a setting, not an edit: nothing is recorded).
  void ApplyPictureAutoCrop(bool Value) override;

 protected:
  void DoRebuildImage() override;
  std::optional<PlannedPhoto> PhotoToDecode() const override;
  virtual void DoSetOrder(TGR32_PictureLayerOrder Value);
  virtual void DoSetAutoCrop(bool Value);
  virtual void DoSetCropRect(const TFloatRect& Value);
  virtual void DoSetMaskEnable(bool Value);
  virtual void DoSetContureEnable(bool Value);
  virtual void DoSetContureSize(const QMargins& Value);
  virtual void DoSetContureColor(TColor32 Value);
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) override;

 private:
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);
  THistoryNoteEvent PictureHistoryHandler();
  void RecordRect(const QString& Property, const std::array<QVariant, 4>& New, const std::array<QVariant, 4>& Old);
  QString PictureFile() const;
  // The crop plucCenterCrop sets for a photo of Photo pixels (before it is moved inside the photo).
  TFloatRect centredCrop(QPoint Photo) const;
  // The crop the next rebuild decodes with: the automatic crop applied first when it is on.
  TFloatRect cropToDecode() const;
  QRect LoadPicture(QPoint PageSize, QPoint Size);
  void ApplyMask(QPoint PageSize, QPoint Size);
  void ApplyFrame(QPoint PageSize, QPoint Size);

  TGR32_PictureLayerOrder FOrder = ploPictureMaskFrame;
  bool FAutoCrop = true;
  TFloatRect FCropRect{0, 0, 1, 1};
  std::unique_ptr<TGR32_Bitmap> FPicture;
  bool FMaskEnable = false;
  std::unique_ptr<TGR32_Bitmap> FMask;
  std::unique_ptr<TGR32_FrameBitmap> FFrame;
  bool FContureEnable = false;
  QMargins FContureSize{3, 3, 3, 3};
  TColor32 FContureColor = 0xFFFFFFFF;
  // Set while a render re-crops the photo: the render already under way shows the new crop.
  bool FComposing = false;
};
