// Deflate streams compressed apart and joined read back as one stream holding both inputs, whatever
// kind of block (stored, fixed or dynamic codes) ended the first; Adler-32 sums combine exactly.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "imaging/deflate_join_p.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps the low eight bits of each Mersenne Twister draw, so a fixed seed gives the same nearly
// incompressible bytes on every run.
Bytes noise(std::size_t Size, unsigned Seed) {
  std::mt19937 Rng(Seed);
  Bytes Out(Size);
  for (std::uint8_t& B : Out) B = std::uint8_t(Rng());
  return Out;
}

// Smooth values with a little grain: compresses with dynamic codes.
Bytes photoRows(std::size_t Size, unsigned Seed) {
  std::mt19937 Rng(Seed);
  Bytes Out(Size);
  // The sine has a period of about 1885 bytes (2π·300) and swings 100 around 128. The 0..4 grain
  // keeps every value within 28..232, so the cast never wraps.
  for (std::size_t I = 0; I < Size; ++I) Out[I] = std::uint8_t(128 + 100 * std::sin(double(I) / 300) + int(Rng() % 5));
  return Out;
}

Bytes text(const char* Words) { return Bytes(Words, Words + std::strlen(Words)); }

// Sizes the output to the compressor's bound, then shrinks it to the length written. A failed
// compression returns 0 and so gives an empty result.
Bytes deflate(const Bytes& Data, int Level) {
  const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> Compressor(
      libdeflate_alloc_compressor(Level), libdeflate_free_compressor);
  Bytes Out(libdeflate_deflate_compress_bound(Compressor.get(), Data.size()));
  Out.resize(libdeflate_deflate_compress(Compressor.get(), Data.data(), Data.size(), Out.data(), Out.size()));
  return Out;
}

// The stream inflated; empty when it is not valid deflate of exactly Expected bytes.
Bytes inflate(const Bytes& Stream, std::size_t Expected) {
  const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> Decompressor(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  Bytes Out(Expected);
  std::size_t Read = 0;
  // With no output-length pointer, libdeflate fails unless exactly Out.size() bytes come out. Read
  // must also cover the whole stream, so any bytes left over count as failure too.
  if (libdeflate_deflate_decompress_ex(Decompressor.get(), Stream.data(), Stream.size(), Out.data(), Out.size(), &Read,
                                       nullptr) != LIBDEFLATE_SUCCESS ||
      Read != Stream.size()) {
    return {};
  }
  return Out;
}

struct Piece {
  const char* name;
  Bytes data;
};

}  // namespace

TEST(DeflateJoin, JoinedStreamsInflateToBothInputs) {
  const Piece Pieces[] = {
      {"empty", {}},
      {"a few words (fixed codes)", text("С днём рождения! Happy birthday!")},
      {"noise (stored blocks)", noise(150'000, 1)},
      {"photo rows (dynamic codes)", photoRows(400'000, 2)},
  };
  const Bytes Tail = photoRows(70'000, 3);
  // Each level compresses the tail once, and that stream is reused for every first piece.
  for (const int Level : {1, 6, 7, 12}) {
    const Bytes TailStream = deflate(Tail, Level);
    for (const Piece& First : Pieces) {
      SCOPED_TRACE(std::string(First.name) + ", level " + std::to_string(Level));
      // Joined starts as the first piece's own stream; even the empty input yields a stream that
      // ends in a final block.
      Bytes Joined = deflate(First.data, Level);
      const std::optional<DeflateFinalBlock> Block = findFinalDeflateBlock(Joined.data(), Joined.size());
      ASSERT_TRUE(Block);
      EXPECT_EQ((Block->EndBit + 7) / 8, Joined.size());  // the stream ends in its last byte
      // For the joined bytes to decode past the first piece, its final block can no longer be
      // marked final. The appended empty stored block (LEN 0, NLEN 0xFFFF) ends on a byte
      // boundary, so the tail's stream can follow it byte for byte.
      ASSERT_TRUE(continueDeflateStream(Joined));
      EXPECT_EQ((Bytes{0x00, 0x00, 0xFF, 0xFF}), Bytes(Joined.end() - 4, Joined.end()));  // the empty stored block
      Joined.insert(Joined.end(), TailStream.begin(), TailStream.end());
      Bytes Expected = First.data;
      Expected.insert(Expected.end(), Tail.begin(), Tail.end());
      // The tail's own final block ends decoding, so inflate's exactness checks that all of
      // Expected comes out and that no byte of Joined is left unread.
      EXPECT_TRUE(inflate(Joined, Expected.size()) == Expected);
    }
  }
}

TEST(DeflateJoin, RefusesBrokenStreamsAndLeavesThemAlone) {
  const Bytes Whole = deflate(photoRows(50'000, 4), 7);
  // In the last case, 0x01 marks a final stored block, so the little-endian LEN 5 and NLEN 5
  // follow at once; NLEN would have to be 0xFFFA.
  const Bytes Cases[] = {
      Bytes(Whole.begin(), Whole.begin() + std::ptrdiff_t(Whole.size() / 2)),  // cut short
      Bytes(),                                                               // nothing at all
      Bytes{0x07},                                                           // block type 3
      Bytes{0x01, 0x05, 0x00, 0x05, 0x00, 'x'},  // stored block whose length has no complement
  };
  for (const Bytes& Broken : Cases) {
    SCOPED_TRACE(Broken.size());
    EXPECT_FALSE(findFinalDeflateBlock(Broken.data(), Broken.size()));
    Bytes Copy = Broken;
    EXPECT_FALSE(continueDeflateStream(Copy));
    // A refusal must leave the buffer exactly as it was, not half rewritten.
    EXPECT_EQ(Broken, Copy);
  }
}

TEST(DeflateJoin, AdlerSumsCombine) {
  const Bytes Data = noise(300'000, 5);
  // The splits give an empty first part, a single byte, exactly 65521 bytes (the Adler-32 modulus,
  // where the sums wrap), an uneven middle and an empty second part.
  for (const std::size_t Split : {std::size_t(0), std::size_t(1), std::size_t(65'521), std::size_t(200'001), Data.size()}) {
    SCOPED_TRACE(Split);
    const std::uint32_t First = libdeflate_adler32(1, Data.data(), Split);
    const std::uint32_t Second = libdeflate_adler32(1, Data.data() + Split, Data.size() - Split);
    // combineAdler32 gets only the two sums and the second part's length, and it must match the
    // sum taken over the whole data.
    EXPECT_EQ(libdeflate_adler32(1, Data.data(), Data.size()), combineAdler32(First, Second, Data.size() - Split));
  }
}
