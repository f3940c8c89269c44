// TGR32_SoftShadow: the drop shadow settings of a layer, and DrawShadow, which replaces a bitmap by
// itself with a soft shadow behind it. Distance and softness are relative to (width + height), so a
// layer's shadow looks the same at design and at release resolution.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include "history/history.h"
#include "raster/bitmap32.h"
#include "storage/load_save_property.h"
#include "storage/object.h"

namespace vyx {
class SonTag;
}

// Where the shadow of a Width × Height picture goes.
struct ShadowGeometry {
  QPoint Offset;       // shadow relative to the picture, rounded to whole pixels
  float Radius = 0;    // blur radius in pixels (the blur's standard deviation is half of it)
  int Margin = 0;      // room for the blur on every side
  QSize Size;          // the grown bitmap
  QPoint ImageOrigin;  // the picture's top-left corner in the grown bitmap
};
ShadowGeometry shadowGeometry(int Width, int Height, float Length, float Angle, float Smooth);

// Replaces Bitmap by itself with a shadow behind it: the picture's alpha shape, blurred, moved by
// the angle and distance and tinted with the red, green and blue of Color at full strength. The
// bitmap grows so that neither picture nor shadow is cut, and no pixel of the result is fully
// transparent (alpha raised by one). Nothing happens for Length 0, an empty bitmap, values that are
// not finite, or a result too large to allocate safely. Returns where the picture's top-left corner
// landed ((0, 0) when nothing happened).
QPoint DrawShadow(TBitmap32& Bitmap, TColor32 Color, float Length, float Angle, float Smooth);

class TGR32_SoftShadow : public TPersistent, public THistoryRecorder {
 public:
  explicit TGR32_SoftShadow(TGR32_History* History = nullptr);
  ~TGR32_SoftShadow() override;

  // From another shadow: the five properties through their setters, as one step.
  bool Assign(const TPersistent& Source) override;

  // When enabled, DrawShadow with this shadow's settings; otherwise nothing.
  void Draw(TBitmap32& Bitmap) const;

  bool Enable() const { return FEnable; }
  void SetEnable(bool Value);
  float Angle() const { return FAngle; }
  void SetAngle(float Value);
  float Length() const { return FLength; }
  void SetLength(float Value);
  float Smooth() const { return FSmooth; }
  void SetSmooth(float Value);
  TColor32 Color() const { return FColor; }
  void SetColor(TColor32 Value);
  bool RebuildEnable() const { return FRebuildEnable; }
  void SetRebuildEnable(bool Value) { FRebuildEnable = Value; }
  const TNotifyEvent& OnRebuild() const { return FOnRebuild; }
  void SetOnRebuild(TNotifyEvent Value) { FOnRebuild = std::move(Value); }
  void DoOnRebuild();

  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

 protected:
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}
  virtual void DoSetEnable(bool Value);
  virtual void DoSetAngle(float Value);
  virtual void DoSetLength(float Value);
  virtual void DoSetSmooth(float Value);
  virtual void DoSetColor(TColor32 Value);

 private:
  THistoryNoteEvent HistoryHandler() override;
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);

  bool FEnable = false;
  float FAngle = -45.0f;
  float FLength = 0.5f;
  float FSmooth = 2.0f;
  TColor32 FColor = clBlack32;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};
