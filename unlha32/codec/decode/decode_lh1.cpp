// -lh1-: LZSS over a 4 KiB window that starts out full of spaces; literals
// and match lengths in an adaptive Huffman code, match positions in a fixed
// code for their upper 6 bits followed by the lower 6 bits as they are.
#include <array>

#include "unlha32/codec/decode/adaptive_huffman_tree.h"
#include "unlha32/codec/decode/bit_reader.h"
#include "unlha32/codec/codec_errors.h"
#include "unlha32/codec/decode/method_decoders.h"
#include "unlha32/codec/decode/output_window.h"
#include "unlha32/codec/methods.h"

namespace unlha32::method_decoders {
namespace {

constexpr std::size_t kWindow = 4096;
constexpr unsigned kMatchBias = 253;  // symbol c >= 256 copies c - 253 bytes
static_assert(InfoOf(Method::Lh1).longestMatch >= AdaptiveHuffmanTree::kLeaves - 1 - kMatchBias,
              "-lh1- matches reach 60 bytes");

// The fixed code of a position's upper 6 bits, looked up by the next 8 bits:
// value in the low byte, code length above it. Codes are canonical: 1 of 3
// bits, 3 of 4, 8 of 5, 12 of 6, 24 of 7 and 16 of 8, values in order.
constexpr std::array<std::uint16_t, 256> MakePositionTable() {
    constexpr unsigned perLength[9] = {0, 0, 0, 1, 3, 8, 12, 24, 16};
    std::array<std::uint16_t, 256> table{};
    unsigned code = 0, value = 0;
    for (unsigned len = 3; len <= 8; ++len) {
        for (unsigned k = 0; k < perLength[len]; ++k, ++code, ++value) {
            const unsigned first = code << (8 - len);
            for (unsigned i = 0; i < (1u << (8 - len)); ++i)
                table[first + i] = static_cast<std::uint16_t>(value | len << 8);
        }
        code <<= 1;
    }
    return table;
}
constexpr auto kPositionTable = MakePositionTable();

}  // namespace

void DecodeLh1(ByteSource &source, std::uint64_t originalSize, ByteSink &sink) {
    std::array<std::uint8_t, kWindow> spaces;
    spaces.fill(' ');
    OutputWindow window(kWindow, InfoOf(Method::Lh1).longestMatch, originalSize, sink, spaces.data());
    BitReader bits(source);
    AdaptiveHuffmanTree tree;

    while (window.Advance()) {
        BitState in = bits.state;
        std::uint8_t *out = window.cursor;
        std::uint8_t *const stop = window.Stop();
        auto refill = [&] {
            bits.state = in;
            bits.Refill();
            in = bits.state;
        };
        while (out < stop) {
            // A symbol's code is at most about 24 bits deep (the counts are
            // capped at 0x8000), a position 14: one refill is nearly always
            // enough, and the tree walk refills on its own otherwise.
            refill();
            const unsigned symbol = tree.Decode(in, refill);
            tree.Update(symbol);
            if (symbol < 256) {
                *out++ = static_cast<std::uint8_t>(symbol);
                continue;
            }
            if (in.count < 14) refill();
            const std::uint16_t upper = kPositionTable[in.Peek(8)];
            in.Consume(upper >> 8);
            const std::size_t distance = ((upper & 0x3F) << 6 | in.Take(6)) + 1;
            const std::size_t length = symbol - kMatchBias;
            CopyMatch(out, distance, length);
            out += length;
        }
        bits.state = in;
        window.cursor = out;
    }
    bits.CheckNotOverrun();
}

}  // namespace unlha32::method_decoders
