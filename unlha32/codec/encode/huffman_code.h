// Length-limited Huffman codes for the encoder's tables: code lengths from
// symbol frequencies, then the canonical codes that a reader rebuilds from
// the lengths alone (shorter codes first, equal lengths in symbol order).
#pragma once

#include <cstdint>

namespace unlha32::encode {

constexpr unsigned kMaxCodeLength = 16;
constexpr unsigned kMaxSymbols = 512;  // the largest alphabet, NC = 510, fits

// Sets lengths[0..n) for the frequencies freq[0..n): 0 for unused symbols,
// at most maxLength for the others, forming a complete prefix code. With
// fewer than two symbols in use every length is 0: such a table is written in
// its single-symbol form instead. Returns the number of symbols in use.
unsigned BuildCodeLengths(const std::uint32_t *freq, unsigned n, unsigned maxLength,
                          std::uint8_t *lengths);

// Canonical codes for lengths[0..n); codes[i] is meaningful where
// lengths[i] != 0.
void BuildCanonicalCodes(const std::uint8_t *lengths, unsigned n, std::uint16_t *codes);

}  // namespace unlha32::encode
