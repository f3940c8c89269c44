// TGR32_FrameBitmap: the frame of a photo. A full frame is a picture of the photo's size with a window
// cut by a mask (fbtFull); an extended frame is a border strip scaled, tiled along the four edges and
// mitred at the corners (fbtExt). Between rebuilds the bitmaps hold their names but no pixels.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "history/history.h"
#include "imaging/bitmap.h"
#include "raster/fixed.h"
#include "storage/load_save_property.h"
#include "storage/object.h"


enum TGR32_FrameBitmapType { fbtFull = 0, fbtExt = 1 };

class TGR32_FrameBitmap : public TPersistent, public THistoryRecorder {
 public:
  explicit TGR32_FrameBitmap(TGR32_History* History = nullptr);
  ~TGR32_FrameBitmap() override;

  bool Assign(const TPersistent& Source) override;

  TGR32_FrameBitmapType Types() const { return FTypes; }
  void SetTypes(TGR32_FrameBitmapType Value);
  bool Enable() const { return FEnable; }
  void SetEnable(bool Value);
  TGR32_Bitmap& Frame() const { return *FFrame; }
  TGR32_Bitmap& MaskA() const { return *FMaskA; }
  TGR32_Bitmap& MaskB() const { return *FMaskB; }
  const TFloatRect& Rect() const { return FRect; }
  void SetRect(const TFloatRect& Value);
  float Size() const { return FSize; }
  void SetSize(float Value);
  bool RebuildEnable() const { return FRebuildEnable; }
  void SetRebuildEnable(bool Value) { FRebuildEnable = Value; }
  const TNotifyEvent& OnRebuild() const { return FOnRebuild; }
  void SetOnRebuild(TNotifyEvent Value) { FOnRebuild = std::move(Value); }
  void DoOnRebuild();

  // Applies resampling settings to the frame picture and both masks (every form of TGR32_Bitmap).
  template <class... Args>
  void ApplyResampler(const Args&... Value) {
    for (TGR32_Bitmap* Bitmap : bitmaps()) Bitmap->ApplyResampler(Value...);
  }

  // Loads the pixels for drawing on an image of Size (Scale: the decode hint of LoadImageEn).
  void Reload(QPoint Scale, QPoint Size);
  // Applies the frame to Image in place.
  void Draw(TGR32_Bitmap& Image);
  // Empties the three bitmaps; their names are kept.
  virtual void FreeResource();

  // Frame description files: a tag file whose root is "TGR32_FrameBitmap" beside its images. LoadSon
  // changes nothing and returns false for a file that is not one or that names a missing picture.
  bool LoadSon(const QString& Name);
  bool SaveSon(const QString& Name);

  virtual void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props);
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props);

 protected:
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {}
  virtual void DoSetTypes(TGR32_FrameBitmapType Value);
  virtual void DoSetEnable(bool Value);
  virtual void DoSetRect(const TFloatRect& Value);
  virtual void DoSetSize(float Value);

 private:
  std::array<TGR32_Bitmap*, 3> bitmaps() const { return {FFrame.get(), FMaskA.get(), FMaskB.get()}; }
  THistoryNoteEvent HistoryHandler() override;
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);
  void DrawFull(TGR32_Bitmap& Image);
  void DrawExt(TGR32_Bitmap& Image);

  TGR32_FrameBitmapType FTypes = fbtFull;
  bool FEnable = false;
  std::unique_ptr<TGR32_Bitmap> FFrame;
  std::unique_ptr<TGR32_Bitmap> FMaskA;
  std::unique_ptr<TGR32_Bitmap> FMaskB;
  TFloatRect FRect{0, 0, 1, 1};
  float FSize = 10.0f;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};
