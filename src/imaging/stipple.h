// TGR32_BitmapStripple: a dash pattern (a cyclic list of colours) that layers and transform layers
// hand to a bitmap before drawing their stippled outlines. Stipple files are son files whose root is
// named "Stripple".
#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

#include "raster/bitmap32.h"
#include "storage/load_save_property.h"
#include "storage/object.h"

namespace vyx {
class SonTag;
}

class TGR32_BitmapStripple : public TPersistent {
 public:
  TGR32_BitmapStripple() = default;

  // Both copy pattern, counter and step from another stipple; other sources are ignored.
  bool Assign(const TPersistent& Source) override;
  virtual void Attach(const TPersistent& Source);

  // With a pattern, Buffer's stipple becomes a copy of it with this step and counter; an empty
  // pattern leaves Buffer unchanged.
  void Apply(TBitmap32& Buffer) const;

  const std::vector<TColor32>& Pattern() const { return FPattern; }
  void SetPattern(const std::vector<TColor32>& Value) { FPattern = Value; }
  void SetPatternArray(std::initializer_list<TColor32> Value) { FPattern.assign(Value); }
  float Counter() const { return FCounter; }
  void SetCounter(float Value) { FCounter = Value; }
  float Step() const { return FStep; }
  void SetStep(float Value) { FStep = Value; }

  // LoadSon reads only files whose root is "Stripple"; missing and foreign files leave the stipple as
  // it was (false).
  bool LoadSon(const QString& Name, const TGR32_LoadProperty& Props);
  bool SaveSon(const QString& Name, const TGR32_SaveProperty& Props) const;
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

 protected:
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}

 private:
  std::vector<TColor32> FPattern;
  float FCounter = 0.0f;
  float FStep = 1.0f;
};
