// Pieces of the colour filters' pixel work that tests reach directly. Internal to the imaging library:
// included by its sources and its tests only.
#pragma once

#include <array>
#include <utility>

#include "raster/bitmap32.h"

// The lowest and the highest red, green and blue (in that order) over every pixel of a buffer; an
// empty buffer gives 255 for each minimum and 0 for each maximum.
using ChannelRanges = std::pair<std::array<int, 3>, std::array<int, 3>>;

// Sixteen bytes at a time through the compiler's vector extension.
ChannelRanges channelRanges(const TBitmap32& Buffer);
// The same, one pixel at a time: the portable form the vector form is compared with.
ChannelRanges channelRangesScalar(const TBitmap32& Buffer);
