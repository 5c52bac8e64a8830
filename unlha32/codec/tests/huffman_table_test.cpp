// One decoding table built again and again, as a decoder does per block:
// every code of every build decodes to its symbol, whatever the builds
// before it left in the table (sub-tables included), and the holes of an
// incomplete code decode to nothing.
#include "unlha32/codec/decode/huffman_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32::test {
namespace {

// The canonical code of each symbol: shorter codes first, then by symbol.
std::vector<std::uint32_t> CanonicalCodes(const std::vector<std::uint8_t> &lengths) {
    std::vector<std::uint32_t> codes(lengths.size());
    std::uint32_t code = 0;
    for (unsigned len = 1; len <= HuffmanTable::kMaxCodeLength; ++len) {
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s] == len) codes[s] = code++;
        }
        code <<= 1;
    }
    return codes;
}

// Decodes the `len`-bit `code` (followed by zeros) with `table`.
std::uint32_t DecodeOne(const HuffmanTable &table, std::uint32_t code, unsigned len) {
    const std::uint32_t bits = code << (32 - len);
    Bytes bytes = {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                   static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits), 0, 0, 0, 0};
    MemorySource source(bytes);
    BitReader reader(source);
    reader.Refill();
    return table.Decode(reader.state);
}

TEST(HuffmanTable, EveryBuildDecodesItsOwnCodesWhateverCameBefore) {
    std::vector<std::uint8_t> longCodes(20, 0);  // complete: 1, 2, ..., 15, 16, 16 and so on
    for (unsigned s = 0; s < 15; ++s) longCodes[s] = static_cast<std::uint8_t>(s + 1);
    longCodes[15] = 16;
    longCodes[16] = 16;
    std::vector<std::uint8_t> incompleteLong = longCodes;  // one 16-bit code missing
    incompleteLong[16] = 0;
    std::vector<std::uint8_t> flat(20, 0);  // complete, all within the first level
    for (unsigned s = 0; s < 16; ++s) flat[s] = 4;
    std::vector<std::uint8_t> sparse(20, 0);  // incomplete, few codes
    sparse[3] = 2;
    sparse[7] = 12;

    // Complete, with long codes under the last two first-level entries: the
    // first of them gets the sub-table that the builds before gave the last.
    std::vector<std::uint8_t> twoLongPrefixes(258, 8);
    for (unsigned s = 254; s < 258; ++s) twoLongPrefixes[s] = 9;

    HuffmanTable table(300, 8);
    for (const auto *lengths :
         {&incompleteLong, &longCodes, &flat, &longCodes, &sparse, &longCodes, &twoLongPrefixes, &longCodes}) {
        table.Build(lengths->data(), static_cast<unsigned>(lengths->size()));
        const std::vector<std::uint32_t> codes = CanonicalCodes(*lengths);
        for (std::size_t s = 0; s < lengths->size(); ++s) {
            if ((*lengths)[s] == 0) continue;
            EXPECT_EQ(DecodeOne(table, codes[s], (*lengths)[s]), s) << "symbol " << s;
        }
    }
    // The holes of the last incomplete build: every code no symbol has.
    table.Build(sparse.data(), static_cast<unsigned>(sparse.size()));
    EXPECT_EQ(DecodeOne(table, 0b11, 2), HuffmanTable::kInvalidSymbol);
    EXPECT_EQ(DecodeOne(table, 0b010000000001, 12), HuffmanTable::kInvalidSymbol);
    table.Build(incompleteLong.data(), static_cast<unsigned>(incompleteLong.size()));
    EXPECT_EQ(DecodeOne(table, 0xFFFF, 16), HuffmanTable::kInvalidSymbol);
}

}  // namespace
}  // namespace unlha32::test
