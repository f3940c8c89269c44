/*
 * Implements the per-pixel blend and merge formulas and their run forms. Each pixel first gets a
 * source weight from its alpha and the master alpha. BlendReg mixes colour channels and keeps the
 * destination alpha; MergeReg also builds a result alpha. CombinePixel and CombineLine choose
 * between opaque copy, merge and blend from a draw mode and combine mode, and MergeLine copies
 * runs of opaque pixels directly at full master alpha.
 */
#include "raster/blend.h"

#include <cstring>

#include "raster/blend_p.h"

namespace {

// Effective source weight 0..255 for a colour and a master alpha.
inline std::uint32_t sourceWeight(TColor32 F, std::uint8_t Master) {
  // Full master alpha skips the division; otherwise alpha 200 with master 128 gives div255(25600)
  // = 100.
  return Master == 0xFF ? AlphaComponent(F) : div255(std::uint32_t(AlphaComponent(F)) * Master);
}

// Colour channels of F and B mixed with weight W (0..255) for F; alpha set to A.
inline TColor32 mixColour(TColor32 F, TColor32 B, std::uint32_t W, std::uint32_t A) {
  const std::uint32_t V = 255 - W;
  const std::uint32_t R = div255(((F >> 16) & 0xFF) * W + ((B >> 16) & 0xFF) * V);
  const std::uint32_t G = div255(((F >> 8) & 0xFF) * W + ((B >> 8) & 0xFF) * V);
  const std::uint32_t Bl = div255((F & 0xFF) * W + (B & 0xFF) * V);
  return (A << 24) | (R << 16) | (G << 8) | Bl;
}

}  // namespace

TColor32 lerpColor(TColor32 A, TColor32 B, std::uint32_t W) {
  // Unlike mixColour alone, the alpha channel is interpolated as well.
  const std::uint32_t Alpha = div255((A >> 24) * W + (B >> 24) * (255 - W));
  return mixColour(A, B, W, Alpha);
}

TColor32 BlendReg(TColor32 F, TColor32 B, std::uint8_t Master) {
  const std::uint32_t W = sourceWeight(F, Master);
  if (W == 0) return B;
  // Full weight takes the source colour but still keeps the destination alpha.
  if (W == 255) return (F & 0x00FFFFFFu) | (B & 0xFF000000u);
  return mixColour(F, B, W, B >> 24);
}

TColor32 MergeReg(TColor32 F, TColor32 B, std::uint8_t Master) {
  const std::uint32_t W = sourceWeight(F, Master);
  if (W == 0) return B;
  const std::uint32_t Ad = B >> 24;
  // Onto a fully transparent pixel, or at full weight, the result is the source colour with alpha
  // W.
  if (W == 255 || Ad == 0) return SetAlpha(F, std::uint8_t(W));
  if (Ad == 255) return mixColour(F, B, W, 255);
  // Weights scaled by 255: source 255*W, destination Ad*(255-W); their sum is 255 * result alpha.
  const std::uint32_t Ws = 255 * W;
  const std::uint32_t Wd = Ad * (255 - W);
  const std::uint32_t Sum = Ws + Wd;
  // Adding half the divisor rounds each channel to nearest. Example: F = 0x80FF0000 over B =
  // 0x800000FF gives Ws 32640 and Wd 16256, so red 170, blue 85 and alpha 128 + 64 = 192.
  const std::uint32_t Half = Sum / 2;
  const auto channel = [&](int Shift) {
    return (((F >> Shift) & 0xFF) * Ws + ((B >> Shift) & 0xFF) * Wd + Half) / Sum;
  };
  const std::uint32_t A = W + div255(Wd);
  return (A << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void BlendLine(const TColor32* Src, TColor32* Dst, int Count, std::uint8_t Master) {
  for (int I = 0; I < Count; ++I) Dst[I] = BlendReg(Src[I], Dst[I], Master);
}

void MergeLine(const TColor32* Src, TColor32* Dst, int Count, std::uint8_t Master) {
  if (Master != 0xFF) {
    for (int I = 0; I < Count; ++I) Dst[I] = MergeReg(Src[I], Dst[I], Master);
    return;
  }
  // Runs of opaque pixels, most of a photo, are copied; clear pixels leave the destination alone.
  for (int I = 0; I < Count;) {
    // An alpha of 255 is the same as the unsigned value being at least 0xFF000000.
    int End = I;
    while (End < Count && Src[End] >= 0xFF000000u) ++End;
    if (End > I) {
      std::memcpy(Dst + I, Src + I, std::size_t(End - I) * sizeof(TColor32));
      I = End;
      continue;
    }
    // A partly transparent pixel is merged on its own.
    if (Src[I] >> 24) Dst[I] = MergeReg(Src[I], Dst[I], Master);
    ++I;
  }
}

TColor32 CombinePixel(TColor32 F, TColor32 B, TDrawMode DrawMode, TCombineMode CombineMode, std::uint8_t Master) {
  if (DrawMode == dmOpaque) return F;
  return CombineMode == cmMerge ? MergeReg(F, B, Master) : BlendReg(F, B, Master);
}

void CombineLine(const TColor32* Src, TColor32* Dst, int Count, TDrawMode DrawMode, TCombineMode CombineMode,
                 std::uint8_t Master) {
  if (Count <= 0) return;
  // memmove rather than memcpy, so Src and Dst may overlap.
  if (DrawMode == dmOpaque)
    std::memmove(Dst, Src, std::size_t(Count) * sizeof(TColor32));
  else if (CombineMode == cmMerge)
    MergeLine(Src, Dst, Count, Master);
  else
    BlendLine(Src, Dst, Count, Master);
}
