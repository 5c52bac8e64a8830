#include "unlha32/test_support/small_encoders.h"

#include <algorithm>
#include <unordered_map>
#include <stdexcept>
#include <string>

#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/codec/decode/adaptive_huffman_tree.h"

namespace unlha32::test {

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
    constexpr unsigned perLength[9] = {0, 0, 0, 1, 3, 8, 12, 24, 16};
    unsigned code = 0, next = 0;
    for (unsigned len = 3; len <= 8; ++len) {
        for (unsigned k = 0; k < perLength[len]; ++k, ++code, ++next) {
            if (next == value) {
                out.Put(code, len);
                return;
            }
        }
        code <<= 1;
    }
}

}  // namespace

Bytes EncodeLh1(const Bytes &data) {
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
    for (unsigned value = 0; value < 256; ++value) start.insert(start.end(), 13, static_cast<std::uint8_t>(value));
    for (unsigned value = 0; value < 256; ++value) start.push_back(static_cast<std::uint8_t>(value));
    for (unsigned value = 256; value-- > 0;) start.push_back(static_cast<std::uint8_t>(value));
    start.insert(start.end(), 128, 0);
    start.insert(start.end(), 110, ' ');  // 4096 - 18 bytes in all
    const Bytes history = WithStart(start, data);
    Bytes out;
    std::size_t flagAt = 0;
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
            out.push_back(static_cast<std::uint8_t>((position >> 4 & 0xF0) | (m.length - 3)));
            at += m.length;
        }
        ++items;
    }
    return out;
}

LharkCode LharkLengthCode(unsigned length) {
    if (length == 514) return {288, 0, 0};
    if (length <= 10) return {length - 3 + 256, 0, 0};
    for (unsigned c = 264; c < 288; ++c) {
        const unsigned k = (c - 260) / 4;
        const unsigned base = ((4 + c % 4) << k) + 3;
        if (length >= base && length < base + (1u << k)) return {c, k, length - base};
    }
    throw std::logic_error("no LHARK length code for " + std::to_string(length));
}

LharkCode LharkPositionCode(std::uint32_t distance) {
    if (distance < 4) return {distance, 0, 0};
    for (unsigned p = 4; p < 32; ++p) {
        const unsigned k = (p - 2) / 2;
        const std::uint32_t base = (2u + p % 2) << k;
        if (distance >= base && distance < base + (1u << k)) return {p, k, distance - base};
    }
    throw std::logic_error("no LHARK position code for " + std::to_string(distance));
}

Bytes EncodeLhark(const Bytes &data, std::size_t blockCodes) {
    // The codes first, then the blocks around them.
    struct Item {
        unsigned code;
        LharkCode length;  // for matches
        LharkCode position;
    };
    std::vector<Item> items;
    // Candidates by their first three bytes, the latest few kept: a search
    // over the whole 64 KiB window at every byte would take minutes.
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> seen;
    auto key = [&](std::size_t at) { return std::uint32_t{data[at]} << 16 | std::uint32_t{data[at + 1]} << 8 | data[at + 2]; };
    auto longest = [&](std::size_t at) {
        Match best;
        if (at + 3 > data.size()) return best;
        const auto found = seen.find(key(at));
        if (found == seen.end()) return best;
        for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
            const std::size_t from = *it;
            if (at - from > 65536) break;
            std::size_t n = 0;
            while (n < 514 && at + n < data.size() && data[from + n] == data[at + n]) ++n;
            if (n > best.length) best = {at - from, n};
        }
        return best;
    };
    auto remember = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i + 3 <= data.size(); ++i) {
            std::vector<std::size_t> &list = seen[key(i)];
            list.push_back(i);
            if (list.size() > 16) list.erase(list.begin());
        }
    };
    for (std::size_t at = 0; at < data.size();) {
        // Lengths 11..513 need a code and extra bits; 514 has its own code;
        // a match of 515 or more is cut to 514.
        const Match m = longest(at);
        remember(at, at + std::max<std::size_t>(m.length, 1));
        if (m.length < 3) {
            items.push_back({data[at++], {}, {}});
            continue;
        }
        const LharkCode length = LharkLengthCode(static_cast<unsigned>(m.length));
        items.push_back({length.code, length, LharkPositionCode(static_cast<std::uint32_t>(m.distance - 1))});
        at += m.length;
    }
    BitWriter out;
    for (std::size_t first = 0; first < items.size(); first += blockCodes) {
        const std::size_t count = std::min(blockCodes, items.size() - first);
        out.Put(static_cast<std::uint32_t>(count), 16);
        out.Put(0, 5).Put(11, 5);  // T: the one symbol 11 (C length 9), no bits each
        out.Put(289, 9);           // C: 289 lengths, each taken from T with no bits
        out.Put(32, 6);            // P: 32 lengths of 5 bits
        for (int p = 0; p < 32; ++p) out.Put(5, 3);
        for (std::size_t i = first; i < first + count; ++i) {
            const Item &item = items[i];
            out.Put(item.code, 9);  // a flat canonical code is the symbol itself
            if (item.code < 256) continue;
            out.Put(item.length.extra, item.length.extraBits);
            out.Put(item.position.code, 5);
            out.Put(item.position.extra, item.position.extraBits);
        }
    }
    return out.bytes();
}

namespace {

// One block whose three tables each hold one symbol: `count` times the C
// symbol `code`, a match copying from one byte back.
void SingleSymbolBlock(BitWriter &w, unsigned count, unsigned code, unsigned positionBits) {
    w.Put(count, 16);
    w.Put(0, 5).Put(0, 5);                        // T: the one symbol 0
    w.Put(0, 9).Put(code, 9);                     // C: the one symbol `code`
    w.Put(0, positionBits).Put(0, positionBits);  // P: the one symbol 0 (distance 1)
}

}  // namespace

Bytes LongestMatchesAfter(const MethodInfo &method, unsigned literals, unsigned matches) {
    // The C code of the longest match: LHARK's 288, the standard 509.
    const unsigned longestCode = method.family == MethodFamily::LharkHuffman ? 288 : 509;
    BitWriter w;
    SingleSymbolBlock(w, literals, 'a', method.pbit);
    SingleSymbolBlock(w, matches, longestCode, method.pbit);
    return w.bytes();
}

}  // namespace unlha32::test
