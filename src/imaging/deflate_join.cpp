#include "imaging/deflate_join_p.h"

#include <array>

namespace {

constexpr int kMaxCodeLength = 15;
constexpr int kLiteralLengthCodes = 288;  // the fixed code's count; a dynamic one uses at most 286
constexpr int kDistanceCodes = 30;
constexpr int kEndOfBlock = 256;
constexpr std::uint32_t kAdlerModulus = 65521;

// Extra bits after the length symbols 257..285 and after the distance symbols 0..29.
constexpr std::array<std::uint8_t, 29> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, kDistanceCodes> kDistanceExtraBits = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,
                                                                         4, 4, 5, 5, 6, 6, 7,  7,  8,  8,
                                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the lengths of its code-length code.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// The bits of a stream, least significant first; reading past the end sets a flag and yields zeros.
class BitReader {
 public:
  BitReader(const std::uint8_t* Data, std::size_t Size) : FData(Data), FBits(Size * 8) {}

  unsigned bit() {
    if (FPosition >= FBits) {
      FFailed = true;
      return 0;
    }
    const unsigned Bit = (FData[FPosition >> 3] >> (FPosition & 7)) & 1u;
    ++FPosition;
    return Bit;
  }

  unsigned take(int Count) {
    unsigned Value = 0;
    for (int I = 0; I < Count; ++I) Value |= bit() << I;
    return Value;
  }

  void skipToByte() { FPosition = (FPosition + 7) & ~std::size_t(7); }

  void skipBytes(std::size_t Count) {
    FPosition += Count * 8;
    if (FPosition > FBits) FFailed = true;
  }

  std::size_t position() const { return FPosition; }
  bool failed() const { return FFailed; }

 private:
  const std::uint8_t* FData;
  std::size_t FBits;
  std::size_t FPosition = 0;
  bool FFailed = false;
};

// A canonical Huffman code, decoded one bit at a time: the blocks are only walked, so speed matters
// less than plainness.
class HuffmanCode {
 public:
  // False for lengths that claim more codes than there are.
  bool build(const std::uint8_t* Lengths, int Count) {
    FCount.fill(0);
    for (int S = 0; S < Count; ++S) ++FCount[Lengths[S]];
    FCount[0] = 0;
    int Left = 1;
    for (int Length = 1; Length <= kMaxCodeLength; ++Length) {
      Left = 2 * Left - FCount[Length];
      if (Left < 0) return false;
    }
    std::array<int, kMaxCodeLength + 2> Offset{};
    for (int Length = 1; Length <= kMaxCodeLength; ++Length) Offset[Length + 1] = Offset[Length] + FCount[Length];
    FSymbols.assign(std::size_t(Count), 0);
    for (int S = 0; S < Count; ++S) {
      if (Lengths[S] != 0) FSymbols[std::size_t(Offset[Lengths[S]]++)] = std::uint16_t(S);
    }
    return true;
  }

  // The next symbol, or -1 for bits that are no code.
  int decode(BitReader& Bits) const {
    int Code = 0, First = 0, Index = 0;
    for (int Length = 1; Length <= kMaxCodeLength; ++Length) {
      Code |= int(Bits.bit());
      const int Count = FCount[Length];
      if (Code < First + Count) return FSymbols[std::size_t(Index + Code - First)];
      Index += Count;
      First = (First + Count) << 1;
      Code <<= 1;
    }
    return -1;
  }

 private:
  std::array<int, kMaxCodeLength + 1> FCount{};
  std::vector<std::uint16_t> FSymbols;
};

// Reads the symbols of a compressed block up to its end; false when they are not valid.
bool skipSymbols(BitReader& Bits, const HuffmanCode& Literals, const HuffmanCode& Distances) {
  while (!Bits.failed()) {
    const int Symbol = Literals.decode(Bits);
    if (Symbol < 0) return false;
    if (Symbol == kEndOfBlock) return true;
    if (Symbol < kEndOfBlock) continue;
    const int Length = Symbol - kEndOfBlock - 1;
    if (Length >= int(kLengthExtraBits.size())) return false;
    Bits.take(kLengthExtraBits[std::size_t(Length)]);
    const int Distance = Distances.decode(Bits);
    if (Distance < 0 || Distance >= kDistanceCodes) return false;
    Bits.take(kDistanceExtraBits[std::size_t(Distance)]);
  }
  return false;
}

bool skipFixedBlock(BitReader& Bits) {
  static const std::pair<HuffmanCode, HuffmanCode> Codes = [] {
    std::array<std::uint8_t, kLiteralLengthCodes> Lengths{};
    for (int S = 0; S < kLiteralLengthCodes; ++S) Lengths[std::size_t(S)] = S < 144 ? 8 : S < 256 ? 9 : S < 280 ? 7 : 8;
    std::array<std::uint8_t, kDistanceCodes> DistanceLengths{};
    DistanceLengths.fill(5);
    std::pair<HuffmanCode, HuffmanCode> Built;
    Built.first.build(Lengths.data(), kLiteralLengthCodes);
    Built.second.build(DistanceLengths.data(), kDistanceCodes);
    return Built;
  }();
  return skipSymbols(Bits, Codes.first, Codes.second);
}

// The code lengths of a dynamic block's two codes, read through its code-length code.
bool readCodeLengths(BitReader& Bits, const HuffmanCode& LengthCode, std::uint8_t* Lengths, int Count) {
  for (int I = 0; I < Count;) {
    const int Symbol = LengthCode.decode(Bits);
    if (Symbol < 0 || Bits.failed()) return false;
    if (Symbol < 16) {
      Lengths[I++] = std::uint8_t(Symbol);
      continue;
    }
    if (Symbol == 16 && I == 0) return false;  // nothing to repeat
    const std::uint8_t Value = Symbol == 16 ? Lengths[I - 1] : 0;
    const int Repeat = Symbol == 16 ? 3 + int(Bits.take(2)) : Symbol == 17 ? 3 + int(Bits.take(3)) : 11 + int(Bits.take(7));
    if (I + Repeat > Count) return false;
    for (int R = 0; R < Repeat; ++R) Lengths[I++] = Value;
  }
  return true;
}

bool skipDynamicBlock(BitReader& Bits) {
  const int LiteralCount = int(Bits.take(5)) + 257;
  const int DistanceCount = int(Bits.take(5)) + 1;
  const int LengthCodeCount = int(Bits.take(4)) + 4;
  if (LiteralCount > 286 || DistanceCount > kDistanceCodes) return false;
  std::array<std::uint8_t, kCodeLengthOrder.size()> LengthCodeLengths{};
  for (int I = 0; I < LengthCodeCount; ++I) LengthCodeLengths[kCodeLengthOrder[std::size_t(I)]] = std::uint8_t(Bits.take(3));
  HuffmanCode LengthCode;
  if (!LengthCode.build(LengthCodeLengths.data(), int(LengthCodeLengths.size()))) return false;
  std::array<std::uint8_t, 286 + kDistanceCodes> Lengths{};
  if (!readCodeLengths(Bits, LengthCode, Lengths.data(), LiteralCount + DistanceCount)) return false;
  if (Lengths[kEndOfBlock] == 0) return false;
  HuffmanCode Literals, Distances;
  if (!Literals.build(Lengths.data(), LiteralCount)) return false;
  if (!Distances.build(Lengths.data() + LiteralCount, DistanceCount)) return false;
  return skipSymbols(Bits, Literals, Distances);
}

bool skipStoredBlock(BitReader& Bits) {
  Bits.skipToByte();
  const unsigned Length = Bits.take(16);
  const unsigned Complement = Bits.take(16);
  if (Length != (~Complement & 0xFFFFu)) return false;
  Bits.skipBytes(Length);
  return true;
}

}  // namespace

std::optional<DeflateFinalBlock> findFinalDeflateBlock(const std::uint8_t* Data, std::size_t Size) {
  BitReader Bits(Data, Size);
  for (;;) {
    const std::size_t Start = Bits.position();
    const bool Final = Bits.bit() != 0;
    const unsigned Type = Bits.take(2);
    const bool Walked = Type == 0   ? skipStoredBlock(Bits)
                        : Type == 1 ? skipFixedBlock(Bits)
                        : Type == 2 ? skipDynamicBlock(Bits)
                                    : false;
    if (!Walked || Bits.failed()) return std::nullopt;
    if (Final) return DeflateFinalBlock{Start, Bits.position()};
  }
}

bool continueDeflateStream(std::vector<std::uint8_t>& Stream) {
  const std::optional<DeflateFinalBlock> Block = findFinalDeflateBlock(Stream.data(), Stream.size());
  if (!Block) return false;
  Stream[Block->StartBit >> 3] &= std::uint8_t(~(1u << (Block->StartBit & 7)));
  // The empty stored block: three zero bits (not final, stored), zeros up to the byte boundary,
  // then the length 0 and its complement.
  const std::size_t Bytes = (Block->EndBit + 3 + 7) / 8;
  Stream.resize(Bytes, 0);
  for (std::size_t Bit = Block->EndBit; Bit < Bytes * 8; ++Bit) Stream[Bit >> 3] &= std::uint8_t(~(1u << (Bit & 7)));
  Stream.insert(Stream.end(), {0x00, 0x00, 0xFF, 0xFF});
  return true;
}

std::uint32_t combineAdler32(std::uint32_t First, std::uint32_t Second, std::size_t SecondLength) {
  // A sum is (B << 16) | A with A = 1 + the bytes and B = the A after each byte, added up. After the
  // first piece A starts at A1 instead of 1, which adds A1 - 1 to each of the second piece's A's.
  const std::uint64_t A1 = First & 0xFFFFu, B1 = First >> 16, A2 = Second & 0xFFFFu, B2 = Second >> 16;
  const std::uint64_t Shift = (A1 + kAdlerModulus - 1) % kAdlerModulus;
  const std::uint64_t A = (A1 + A2 + kAdlerModulus - 1) % kAdlerModulus;
  const std::uint64_t B = (B1 + B2 + (SecondLength % kAdlerModulus) * Shift) % kAdlerModulus;
  return std::uint32_t(B << 16 | A);
}
