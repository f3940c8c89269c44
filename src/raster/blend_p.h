// Blending helpers shared inside the raster library: 8-bit fixed-point division, colour
// interpolation and whole-run blends. Internal: included by the raster sources and their tests only.
#pragma once

#include <cstdint>

#include "raster/blend.h"

// x / 255 rounded to nearest, exact for 0 <= x <= 255*255.
constexpr std::uint32_t div255(std::uint32_t X) {
  X += 128;
  return (X + (X >> 8)) >> 8;
}

// Linear interpolation of every channel (alpha included): W = 255 gives A, W = 0 gives B.
TColor32 lerpColor(TColor32 A, TColor32 B, std::uint32_t W);

void BlendLine(const TColor32* Src, TColor32* Dst, int Count, std::uint8_t Master = 0xFF);
void MergeLine(const TColor32* Src, TColor32* Dst, int Count, std::uint8_t Master = 0xFF);
