// Encoders for the methods that the library only reads (-lh1-, -lzs-,
// -lz5-), written from the format notes for the tests: greedy matching over
// the window as each method starts it, so that the decoders meet literals,
// matches into the pre-filled window, overlapping matches and the longest
// lengths without archives from other tools.
#pragma once

#include <cstdint>
#include <vector>

#include "unlha32/codec/methods.h"

namespace unlha32::test {

std::vector<std::uint8_t> EncodeLh1(const std::vector<std::uint8_t> &data);
std::vector<std::uint8_t> EncodeLzs(const std::vector<std::uint8_t> &data);
std::vector<std::uint8_t> EncodeLz5(const std::vector<std::uint8_t> &data);

// LHARK's -lh7- (-lk7-): blocks of at most `blockCodes` codes, every table
// flat (all C codes 9 bits, all P codes 5 bits), so that every length code
// and every distance code can be used; matches of 3 to 514 bytes reaching
// back up to the whole 64 KiB window.
std::vector<std::uint8_t> EncodeLhark(const std::vector<std::uint8_t> &data, std::size_t blockCodes = 4000);

// A static-Huffman stream (-lh4- to -lh7-, or LHARK's -lk7-) of two blocks
// whose tables each hold one symbol, so that no code takes a bit: `literals`
// bytes 'a', then `matches` matches of the method's longest length, each
// from one byte back. With the literals chosen so, a longest match starts at
// any place wanted, such as the last byte of the decoder's output chunk.
std::vector<std::uint8_t> LongestMatchesAfter(const MethodInfo &method, unsigned literals, unsigned matches);

// The length code of LHARK's `length` (3..514) with its extra bits, and the
// position code of `distance` (0..65535: the copy starts distance + 1 back).
struct LharkCode {
    unsigned code;
    unsigned extraBits;
    std::uint32_t extra;
};
LharkCode LharkLengthCode(unsigned length);
LharkCode LharkPositionCode(std::uint32_t distance);

}  // namespace unlha32::test
