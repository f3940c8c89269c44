// The vector form of the auto-contrast range scan against its pixel-by-pixel form, on random
// buffers of every length remainder: the ranges must be the same.
#include <gtest/gtest.h>

#include <random>

#include "imaging/filter_pixels_p.h"

namespace {

TEST(SimdFallbacks, ChannelRangesMatchThePortableForm) {
  std::mt19937 Random(31);
  for (int Width = 1; Width <= 23; ++Width)
    for (int Height : {1, 2, 7}) {
      TBitmap32 Buffer;
      Buffer.SetSize(Width, Height);
      // Narrow random ranges, so that the extremes fall into a different byte slot in every case.
      const std::uint32_t Base = Random() & 0x7F7F7F7F, Spread = Random() & 0x3F3F3F3F;
      for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) Buffer.PixelPtr(X, Y) = Base + (Random() & Spread);
      ASSERT_EQ(channelRanges(Buffer), channelRangesScalar(Buffer)) << Width << " x " << Height;
    }
  TBitmap32 Empty;
  EXPECT_EQ(channelRanges(Empty), channelRangesScalar(Empty));
}

TEST(SimdFallbacks, ChannelRangesFindAnExtremeInTheLastPixel) {
  TBitmap32 Buffer;
  Buffer.SetSize(5, 1);  // four pixels in one vector, the fifth alone
  Buffer.Clear(Color32(100, 110, 120));
  Buffer.PixelPtr(4, 0) = Color32(3, 250, 120, 0);
  const ChannelRanges Expected{{3, 110, 120}, {100, 250, 120}};
  EXPECT_EQ(channelRanges(Buffer), Expected);
  EXPECT_EQ(channelRangesScalar(Buffer), Expected);
}

}  // namespace
