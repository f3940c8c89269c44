// The physical format of a page: size in a unit, resolution and orientation, and the two pixel sizes
// derived from it — the release size (true size at the resolution) and the design size (screen-sized).
#pragma once

#include <QString>

#include "history/history.h"
#include "imaging/units.h"
#include "storage/load_save_property.h"
#include "storage/object.h"

namespace vyx {
class SonTag;
}

enum TGR32_PageFormatOrientation { pfoLandscape = 0, pfoPortrait = 1 };

// The longest side a stored page format may have at its own resolution, in pixels.
constexpr int kMaxPageSide = 65536;

class TGR32_PageFormat : public TPersistent, public THistoryRecorder {
 public:
  explicit TGR32_PageFormat(TGR32_History* History = nullptr);
  ~TGR32_PageFormat() override;

  bool Assign(const TPersistent& Source) override;

  float Width() const { return FWidth; }
  void SetWidth(float Value);
  float Height() const { return FHeight; }
  void SetHeight(float Value);
  TGR32_PageFormatUnits Units() const { return FUnits; }
  void SetUnits(TGR32_PageFormatUnits Value);
  float Quality() const { return FQuality; }
  void SetQuality(float Value);
  TGR32_PageFormatOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TGR32_PageFormatOrientation Value);

  bool RebuildEnable() const { return FRebuildEnable; }
  void SetRebuildEnable(bool Value) { FRebuildEnable = Value; }
  const TNotifyEvent& OnRebuild() const { return FOnRebuild; }
  void SetOnRebuild(TNotifyEvent Value) { FOnRebuild = std::move(Value); }

  // Release size at Quality, or at Dpi when Dpi > 0; portrait swaps the sides.
  void OriginalSize(int& W, int& H) const;
  void OriginalSize(int& W, int& H, float Dpi) const;
  // Design size for a quality percentage Q of the screen.
  void DisignSize(int& W, int& H, int Q) const;

  // Reading refuses, with EConvertError, a length or resolution that is not a number above 0, an
  // unknown unit or orientation, and a format whose sides at its own resolution lie outside 1 to
  // kMaxPageSide pixels.
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

 protected:
  virtual void DoSetWidth(float Value);
  virtual void DoSetHeight(float Value);
  virtual void DoSetUnits(TGR32_PageFormatUnits Value);
  virtual void DoSetQuality(float Value);
  virtual void DoSetOrientation(TGR32_PageFormatOrientation Value);
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}

  void DoOnRebuild();

 private:
  THistoryNoteEvent HistoryHandler() override;
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);

  float FWidth = 800;
  float FHeight = 600;
  TGR32_PageFormatUnits FUnits = pfuPx;
  float FQuality = 96;
  TGR32_PageFormatOrientation FOrientation = pfoLandscape;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};
