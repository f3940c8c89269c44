// TGR32_Gradient: a multi-colour gradient fill. A 256-entry colour table is built from the colour
// list; a small index map of one of 23 styles picks a table entry per map pixel; the map, optionally
// rotated, is stretched over the target rectangle. Page backgrounds, text and shape fills own one.
#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "history/history.h"
#include "raster/bitmap32.h"
#include "raster/polygons.h"
#include "storage/load_save_property.h"
#include "storage/object.h"

namespace vyx {
class SonTag;
}

enum TGR32_GradientStyle {
  gsRadialC,
  gsRadialT,
  gsRadialB,
  gsRadialL,
  gsRadialR,
  gsRadialTL,
  gsRadialTR,
  gsRadialBL,
  gsRadialBR,
  gsLinearH,
  gsLinearV,
  gsReflectedH,
  gsReflectedV,
  gsDiagonalLF,
  gsDiagonalLB,
  gsDiagonalRF,
  gsDiagonalRB,
  gsArrowL,
  gsArrowR,
  gsArrowU,
  gsArrowD,
  gsDiamond,
  gsButterfly,
};
constexpr int kGradientStyleCount = gsButterfly + 1;

using TGradientTable = std::array<TColor32, 256>;

// The colour table of a colour list (reversed when Reverse) run at speed Shift. Entry i is the
// colour at position i / 256 × Shift of the run; an empty list gives transparent black.
TGradientTable buildGradientTable(const std::vector<TColor32>& Colors, float Shift, bool Reverse);

// The index map of a style: Width × Height table indexes, row after row.
struct GradientIndexMap {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Index;
};
GradientIndexMap buildGradientIndexMap(TGR32_GradientStyle Style);

class TGR32_Gradient;

// A gradient prepared for one target rectangle: the colour of any pixel, a row span at a time, as
// the gradient paints it into that rectangle. Pixels outside the rectangle take the colour of the
// nearest pixel inside. Texts and shapes fill their outlines through it.
class GradientSampler {
 public:
  GradientSampler(const TGR32_Gradient& Gradient, const QRect& Rect);

  // False for an empty rectangle or an empty colour list: such a sampler paints nothing.
  bool isValid() const { return FValid; }
  const QRect& rect() const { return FRect; }
  // Count colours of row Y from column X rightwards.
  void fillSpan(int X, int Y, int Count, TColor32* Out) const;
  TColor32 colorAt(int X, int Y) const;
  // A per-pixel colour source for the polygon fillers; it keeps its own copy of the sampler.
  TColorSource colorSource() const;

 private:
  bool FValid = false;
  QRect FRect;
  TGradientTable FTable{};
  GradientIndexMap FMap;
  // Map position (area coordinates) of the centre of the rectangle's pixel (0, 0), and its change per
  // pixel to the right (DuDx, DvDx) and per pixel down (DuDy, DvDy).
  double FU0 = 0, FV0 = 0, FDuDx = 0, FDvDx = 0, FDuDy = 0, FDvDy = 0;
};

class TGR32_Gradient : public TPersistent, public THistoryRecorder {
 public:
  explicit TGR32_Gradient(TGR32_History* History = nullptr);
  ~TGR32_Gradient() override;

  // From another gradient: style, colours, shift, angle and reverse through the setters, one step.
  bool Assign(const TPersistent& Source) override;

  const std::vector<TColor32>& Colors() const { return FColors; }
  // Acts unless Value is the very list held, even when the colours are equal.
  void SetColors(const std::vector<TColor32>& Value);
  TGR32_GradientStyle Style() const { return FStyle; }
  // Values outside the 23 styles are ignored.
  void SetStyle(TGR32_GradientStyle Value);
  float Shift() const { return FShift; }
  // A value that is not >= 0 becomes 0.01.
  void SetShift(float Value);
  float Angle() const { return FAngle; }
  // Brought into 0..360: -30 becomes 330, 720 becomes 360; values that are not finite become 0.
  void SetAngle(float Value);
  bool Reverse() const { return FReverse; }
  void SetReverse(bool Value);
  bool RebuildEnable() const { return FRebuildEnable; }
  void SetRebuildEnable(bool Value) { FRebuildEnable = Value; }
  const TNotifyEvent& OnRebuild() const { return FOnRebuild; }
  void SetOnRebuild(TNotifyEvent Value) { FOnRebuild = std::move(Value); }
  void DoOnRebuild();

  // Working-copy edits for the gallery: no history, no notification. AddColor appends opaque black
  // and returns its index; RemoveColor ignores an index out of range.
  int AddColor();
  void RemoveColor(int Id);

  // Paints the gradient onto Rect of Dest (clipped to Dest), replacing the pixels; nothing for an
  // empty rectangle or colour list. The one-argument form fills the whole bitmap.
  void Draw(TBitmap32& Dest, const QRect& Rect) const;
  void Draw(TBitmap32& Dest) const { Draw(Dest, Dest.BoundsRect()); }

  // Gradient files: a son file whose root is "Gradient". LoadSon ignores missing and foreign files
  // (returning false) and reads with Props.DataFolder set to the file's folder.
  bool LoadSon(const QString& Name, const TGR32_LoadProperty& Props);
  bool SaveSon(const QString& Name, const TGR32_SaveProperty& Props) const;
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

 protected:
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}
  virtual void DoSetColors(const std::vector<TColor32>& Value);
  virtual void DoSetStyle(TGR32_GradientStyle Value);
  virtual void DoSetShift(float Value);
  virtual void DoSetAngle(float Value);
  virtual void DoSetReverse(bool Value);

 private:
  THistoryNoteEvent HistoryHandler() override;
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);

  std::vector<TColor32> FColors{clBlack32, clWhite32};
  TGR32_GradientStyle FStyle = gsLinearV;
  float FShift = 1.0f;
  float FAngle = 0.0f;
  bool FReverse = false;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};
