// Enumerations and handle sets of the two transform layers: what a press holds, how a resize behaves,
// which handles show, and the group's centring and alignment commands.
#pragma once

#include <cstdint>

enum TGR32_TransformLayerDragState {
  tldsNone,
  tldsRotate,
  tldsMove,
  tldsSizeL,
  tldsSizeT,
  tldsSizeR,
  tldsSizeB,
  tldsSizeTL,
  tldsSizeTR,
  tldsSizeBL,
  tldsSizeBR,
};

enum TGR32_TransformLayerDragMode {
  tldmFree,
  tldmFreeProportion,
  tldmCenter,
  tldmCenterProportion,
  tldmMixed,
  tldmNone,
};

// A set held in 16 bits, bit n for member n.
enum TGR32_TransformLayerHandle : std::uint16_t {
  tlhRotate = 1u << 0,
  tlhLeftSide = 1u << 1,
  tlhRightSide = 1u << 2,
  tlhTopSide = 1u << 3,
  tlhBottomSide = 1u << 4,
  tlhTLCorner = 1u << 5,
  tlhTRCorner = 1u << 6,
  tlhBLCorner = 1u << 7,
  tlhBRCorner = 1u << 8,
};
using TGR32_TransformLayerHandles = std::uint16_t;
constexpr TGR32_TransformLayerHandles kAllTransformLayerHandles = 511;

enum TGR32_TransformGroupLayerDragState {
  tgldsNone,
  tgldsMove,
  tgldsSizeL,
  tgldsSizeT,
  tgldsSizeR,
  tgldsSizeB,
  tgldsSizeTL,
  tgldsSizeTR,
  tgldsSizeBL,
  tgldsSizeBR,
};

enum TGR32_TransformGroupLayerDragMode { tgldmMove };

// A set held in one byte, bit n for member n; only the corners act.
enum TGR32_TransformGroupLayerHandle : std::uint8_t {
  tglhLeftSide = 1u << 0,
  tglhRightSide = 1u << 1,
  tglhTopSide = 1u << 2,
  tglhBottomSide = 1u << 3,
  tglhTLCorner = 1u << 4,
  tglhTRCorner = 1u << 5,
  tglhBLCorner = 1u << 6,
  tglhBRCorner = 1u << 7,
};
using TGR32_TransformGroupLayerHandles = std::uint8_t;
constexpr TGR32_TransformGroupLayerHandles kAllTransformGroupLayerHandles = 255;

enum TGR32_TransformGroupLayerCenteredMode { tglcmVertical, tglcmHorizontal, tglcmAbsolute };

enum TGR32_TransformGroupLayerAlignedMode {
  tglamLeft,
  tglamTop,
  tglamRight,
  tglamBottom,
  tglamMinWidth,
  tglamMaxWidth,
  tglamMinHeight,
  tglamMaxHeight,
};
