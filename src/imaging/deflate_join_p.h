// Joining deflate streams that were compressed apart, so that the pieces of one zlib stream can be
// compressed on several threads: every piece but the last is made to continue (its final block
// becomes an ordinary one, and an empty stored block brings it to a byte boundary, as a zlib
// "sync flush" does), and the Adler-32 sums of the pieces are combined into the sum of the whole.
// Internal to the imaging library: included by its sources and its tests only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Where the final block of a raw deflate stream begins and where the stream ends, in bits from the
// start of Data (the format packs bits from the least significant one up).
struct DeflateFinalBlock {
  std::size_t StartBit = 0;
  std::size_t EndBit = 0;
};

// Walks the blocks of the raw deflate stream in Data up to its final block, decoding just enough to
// find where each block ends; nothing when the stream is broken or ends early.
std::optional<DeflateFinalBlock> findFinalDeflateBlock(const std::uint8_t* Data, std::size_t Size);

// Makes the raw deflate stream Stream continue into whatever is appended to it: clears the final
// flag of its last block and appends an empty stored block, which ends on a byte boundary.
// False, with Stream unchanged, when it is not a complete deflate stream.
bool continueDeflateStream(std::vector<std::uint8_t>& Stream);

// The Adler-32 sum of two pieces of data one after the other, from the sum of each and the length of
// the second.
std::uint32_t combineAdler32(std::uint32_t First, std::uint32_t Second, std::size_t SecondLength);
