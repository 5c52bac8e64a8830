/*
 * Greedy LZ encoders for three methods the decoders read. Each encoder puts the method's starting
 * window in front of the data and walks from the window's end. At each place it asks Longest for
 * the best match within the method's distance and length limits, and writes a literal when the
 * match is too short. EncodeLh1 codes each symbol through an AdaptiveHuffmanTree that it updates
 * after every symbol, EncodeLzs writes one flag bit per item, and EncodeLz5 packs eight items'
 * flags into one byte.
 */
#include "small_encoders.h"

#include <algorithm>

#include "test_support.h"
#include "unlha32/codec/decode/adaptive_huffman_tree.h"

namespace unlha32::testing {

namespace {

struct Match {
    std::size_t distance = 0;  // 1 = the byte just behind
    std::size_t length = 0;
};

// The longest match for `history[at...]` behind `at`, at most `maxDistance`
// back and `maxLength` long; `history` is the method's starting window
// followed by the data.
Match Longest(const Bytes &history, std::size_t at, std::size_t maxDistance, std::size_t maxLength) {
    Match best;
    const std::size_t limit = std::min(maxLength, history.size() - at);
    // Keeping d <= at stops a match from reaching before the history. Because `>` is strict, a tie
    // keeps the nearer distance. Reading history[at - d + n] past at lets a match overlap itself,
    // as the decoder's copy of its own output does.
    for (std::size_t d = 1; d <= maxDistance && d <= at; ++d) {
        std::size_t n = 0;
        while (n < limit && history[at - d + n] == history[at + n]) ++n;
        if (n > best.length) best = {d, n};
        if (n == limit) break;
    }
    return best;
}

Bytes WithStart(const Bytes &start, const Bytes &data) {
    Bytes history = start;
    history.insert(history.end(), data.begin(), data.end());
    return history;
}

// -lh1-'s fixed code for a position's upper 6 bits: canonical, 1 code of 3
// bits, 3 of 4, 8 of 5, 12 of 6, 24 of 7, 16 of 8, values in order.
void PutPositionUpper(BitWriter &out, unsigned value) {
    // The counts sum to 64, one code for each value of a 12-bit position's upper 6 bits.
    constexpr unsigned perLength[9] = {0, 0, 0, 1, 3, 8, 12, 24, 16};
    unsigned code = 0, next = 0;
    for (unsigned len = 3; len <= 8; ++len) {
        for (unsigned k = 0; k < perLength[len]; ++k, ++code, ++next) {
            if (next == value) {
                out.Put(code, len);
                return;
            }
        }
        // Canonical step: for example, value 1 follows 000, so code becomes 1, shifts to 2 and is
        // written as 0010 in 4 bits.
        code <<= 1;
    }
}

}  // namespace

Bytes EncodeLh1(const Bytes &data) {
    // History index equals window place, so a distance is simply at minus the match's index.
    constexpr std::size_t kStart = 4096 - 60;  // spaces behind the first byte
    const Bytes history = WithStart(Bytes(kStart, ' '), data);
    AdaptiveHuffmanTree tree;
    BitWriter out;
    auto put = [&](unsigned symbol) {
        const AdaptiveHuffmanTree::Code code = tree.CodeOf(symbol);
        out.Put(code.bits, code.length);
        tree.Update(symbol);
    };
    for (std::size_t at = kStart; at < history.size();) {
        const Match m = Longest(history, at, 4095, 60);
        if (m.length < 3) {
            put(history[at++]);
            continue;
        }
        // Lengths 3..60 map to symbols 256..313, above the 256 byte literals.
        put(static_cast<unsigned>(m.length + 253));
        const unsigned position = static_cast<unsigned>(m.distance - 1);
        PutPositionUpper(out, position >> 6);
        out.Put(position & 0x3F, 6);
        at += m.length;
    }
    return out.bytes();
}

Bytes EncodeLzs(const Bytes &data) {
    constexpr std::size_t kWindow = 2048, kStart = 2048 - 17;
    const Bytes history = WithStart(Bytes(kStart, ' '), data);
    BitWriter out;
    for (std::size_t at = kStart; at < history.size();) {
        const Match m = Longest(history, at, kWindow - 1, 17);
        if (m.length < 2) {
            out.Put(1, 1).Put(history[at++], 8);
            continue;
        }
        // The window's position of the match: where that byte was written.
        out.Put(0, 1).Put(static_cast<std::uint32_t>((at - m.distance) % kWindow), 11).Put(
            static_cast<std::uint32_t>(m.length - 2), 4);
        at += m.length;
    }
    return out.bytes();
}

Bytes EncodeLz5(const Bytes &data) {
    constexpr std::size_t kWindow = 4096;
    Bytes start;
    // 13·256 + 256 + 256 + 128 + 110 = 4078 bytes, so writing starts at place 4078.
    for (unsigned value = 0; value < 256; ++value) start.insert(start.end(), 13, static_cast<std::uint8_t>(value));
    for (unsigned value = 0; value < 256; ++value) start.push_back(static_cast<std::uint8_t>(value));
    for (unsigned value = 256; value-- > 0;) start.push_back(static_cast<std::uint8_t>(value));
    start.insert(start.end(), 128, 0);
    start.insert(start.end(), 110, ' ');  // 4096 - 18 bytes in all
    const Bytes history = WithStart(start, data);
    Bytes out;
    std::size_t flagAt = 0;
    // Starting at 8 makes the first item open a flag byte.
    unsigned items = 8;
    for (std::size_t at = start.size(); at < history.size();) {
        if (items == 8) {
            flagAt = out.size();
            out.push_back(0);
            items = 0;
        }
        const Match m = Longest(history, at, kWindow - 1, 18);
        if (m.length < 3) {
            out[flagAt] |= static_cast<std::uint8_t>(1u << items);
            out.push_back(history[at++]);
        } else {
            const std::size_t position = (at - m.distance) % kWindow;
            out.push_back(static_cast<std::uint8_t>(position & 0xFF));
            // Bits 8..11 of the 12-bit place go to hi's top nibble: place 3393 = 0xD41 gives lo
            // 0x41 and hi 0xD0 | (length − 3).
            out.push_back(static_cast<std::uint8_t>((position >> 4 & 0xF0) | (m.length - 3)));
            at += m.length;
        }
        ++items;
    }
    return out;
}

}  // namespace unlha32::testing
