// 32-bit ARGB colour: alpha in the top byte, not premultiplied (0xFF000000 is opaque black).
#pragma once

#include <cstdint>

using TColor32 = std::uint32_t;

// Alpha defaults to opaque: Color32(255, 0, 0) is 0xFFFF0000.
constexpr TColor32 Color32(std::uint8_t R, std::uint8_t G, std::uint8_t B, std::uint8_t A = 0xFF) {
  return (TColor32(A) << 24) | (TColor32(R) << 16) | (TColor32(G) << 8) | TColor32(B);
}
constexpr std::uint8_t AlphaComponent(TColor32 C) { return std::uint8_t(C >> 24); }
// The uint8_t cast keeps only the low byte after the shift, which drops the alpha channel.
constexpr std::uint8_t RedComponent(TColor32 C) { return std::uint8_t(C >> 16); }
constexpr std::uint8_t GreenComponent(TColor32 C) { return std::uint8_t(C >> 8); }
constexpr std::uint8_t BlueComponent(TColor32 C) { return std::uint8_t(C); }
// The RGB bits stay; only the top byte is replaced.
constexpr TColor32 SetAlpha(TColor32 C, std::uint8_t A) { return (C & 0x00FFFFFFu) | (TColor32(A) << 24); }

constexpr TColor32 clBlack32 = 0xFF000000u;
constexpr TColor32 clWhite32 = 0xFFFFFFFFu;
constexpr TColor32 clTransparent32 = 0x00000000u;
