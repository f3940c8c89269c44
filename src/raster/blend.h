// Blending of non-premultiplied ARGB colours (TColor32) with 8-bit fixed-point arithmetic.
//
// Blend (cmBlend): C = Cs*a + Cd*(1-a) per colour channel with a = As*Master/255; the result keeps
// the destination alpha, so blending onto a transparent bitmap leaves it transparent.
// Merge (cmMerge): "source over destination" for two non-premultiplied colours: the result alpha is
// a + Ad*(1-a) and the colour is the alpha-weighted mix, so merging onto a transparent bitmap copies
// the source (with its alpha scaled by Master).
#pragma once

#include <cstdint>

#include "raster/bitmap32.h"
#include "raster/color32.h"

TColor32 BlendReg(TColor32 F, TColor32 B, std::uint8_t Master = 0xFF);
TColor32 MergeReg(TColor32 F, TColor32 B, std::uint8_t Master = 0xFF);

// In-place form: Dst is merged with F.
inline void MergeMem(TColor32 F, TColor32& Dst, std::uint8_t Master = 0xFF) { Dst = MergeReg(F, Dst, Master); }

// One pixel or one run through a draw mode: dmOpaque copies (master alpha ignored), dmBlend combines
// by CombineMode with Master.
TColor32 CombinePixel(TColor32 F, TColor32 B, TDrawMode DrawMode, TCombineMode CombineMode, std::uint8_t Master);
void CombineLine(const TColor32* Src, TColor32* Dst, int Count, TDrawMode DrawMode, TCombineMode CombineMode,
                 std::uint8_t Master);

// The draw state of a source bitmap, gathered once per draw.
struct DrawState {
  TDrawMode drawMode = dmOpaque;
  TCombineMode combineMode = cmBlend;
  std::uint8_t master = 0xFF;
  static DrawState of(const TBitmap32& Source) {
    return {Source.DrawMode(), Source.CombineMode(), Source.MasterAlpha()};
  }
  void combineLine(const TColor32* Src, TColor32* Dst, int Count) const {
    CombineLine(Src, Dst, Count, drawMode, combineMode, master);
  }
  TColor32 combine(TColor32 F, TColor32 B) const { return CombinePixel(F, B, drawMode, combineMode, master); }
};
