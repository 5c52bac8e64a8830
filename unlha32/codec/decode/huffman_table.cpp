#include "unlha32/codec/decode/huffman_table.h"

#include <algorithm>

#include "unlha32/codec/codec_errors.h"

namespace unlha32 {

namespace {

// Room for the first level and one full sub-table per possible long code.
std::size_t EntryCount(unsigned symbols, unsigned rootBits) {
    const std::size_t subTables = std::min<std::size_t>(symbols, std::size_t{1} << rootBits);
    return (std::size_t{1} << rootBits) + subTables * (std::size_t{1} << (HuffmanTable::kMaxCodeLength - rootBits));
}

}  // namespace

HuffmanTable::HuffmanTable(unsigned symbols, unsigned rootBits)
    : symbols_(symbols),
      rootBits_(rootBits),
      subMask_((1u << (kMaxCodeLength - rootBits)) - 1),
      entries_(EntryCount(symbols, rootBits)) {
    BuildSingle(kInvalidSymbol);
}

void HuffmanTable::BuildSingle(std::uint32_t symbol) {
    std::fill_n(entries_.Get(), std::size_t{1} << rootBits_, (symbol & 0xFFFF) << kSymbolShift);
}

void HuffmanTable::Build(const std::uint8_t *lengths, unsigned count) {
    unsigned perLength[kMaxCodeLength + 1] = {};
    for (unsigned s = 0; s < count; ++s) {
        // Every caller keeps its lengths within the limit; a table is never
        // built past it whatever a caller is given.
        if (lengths[s] > kMaxCodeLength) codec_errors::Corrupt(codec_errors::kBadCodeTable);
        ++perLength[lengths[s]];
    }
    perLength[0] = 0;

    // Kraft check, and the first canonical code of each length.
    std::uint32_t nextCode[kMaxCodeLength + 1] = {};
    std::int64_t room = 1;
    std::uint32_t code = 0;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) {
        room = room * 2 - perLength[len];
        if (room < 0) codec_errors::Corrupt(codec_errors::kBadCodeTable);
        code = (code + perLength[len - 1]) << 1;
        nextCode[len] = code;
    }

    const std::uint32_t rootSize = 1u << rootBits_;
    const std::uint32_t subSize = subMask_ + 1;
    const unsigned subBits = kMaxCodeLength - rootBits_;
    const std::uint32_t invalid = kInvalidSymbol << kSymbolShift;
    // A complete code covers every entry with its own, so only the holes of
    // an incomplete one need the invalid mark first, and the first-level
    // entries of the codes longer than it (they come last in canonical
    // order), which must not look like sub-tables of an earlier build.
    const bool complete = room == 0;
    const std::uint32_t firstLong = complete ? nextCode[rootBits_] + perLength[rootBits_] : 0;
    std::fill(entries_.Get() + firstLong, entries_.Get() + rootSize, invalid);
    std::uint32_t nextSub = rootSize;

    for (unsigned s = 0; s < count; ++s) {
        const unsigned len = lengths[s];
        if (len == 0) continue;
        const std::uint32_t c = nextCode[len]++;
        const std::uint32_t leaf = s << kSymbolShift | len;
        if (len <= rootBits_) {
            const std::uint32_t first = c << (rootBits_ - len);
            std::fill_n(entries_.Get() + first, 1u << (rootBits_ - len), leaf);
            continue;
        }
        const std::uint32_t prefix = c >> (len - rootBits_);
        std::uint32_t &root = entries_[prefix];
        if (!(root & kSubTable)) {
            root = nextSub << kSymbolShift | kSubTable;
            if (!complete) std::fill_n(entries_.Get() + nextSub, subSize, invalid);
            nextSub += subSize;
        }
        const std::uint32_t tail = c & ((1u << (len - rootBits_)) - 1);
        const std::uint32_t first = (root >> kSymbolShift) + (tail << (kMaxCodeLength - len));
        std::fill_n(entries_.Get() + first, 1u << (subBits - (len - rootBits_)), leaf);
    }
}

}  // namespace unlha32
