// Small streams built bit by bit, whose output can be checked by hand, and
// the methods' edge cases.
#include <gtest/gtest.h>

#include <string>

#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/base/error.h"
#include "unlha32/test_support/encoding.h"

namespace unlha32 {
namespace {

using namespace unlha32::test;

std::string Decode(const std::string &method, const Bytes &data, std::uint64_t size) {
    MemorySource source(data);
    MemorySink sink;
    DecodeMember(MethodNamed(method), source, size, sink);
    return std::string(sink.bytes.begin(), sink.bytes.end());
}

// -lh5- block: all three tables in their one-symbol form, so every code takes
// no bits at all.
TEST(StreamDecode, StaticHuffmanSingleSymbolTables) {
    BitWriter w;
    w.Put(3, 16);            // three codes in the block
    w.Put(0, 5).Put(0, 5);   // T: the one symbol 0
    w.Put(0, 9).Put('A', 9); // C: the one symbol 'A'
    w.Put(0, 4).Put(0, 4);   // P: the one symbol 0
    EXPECT_EQ(Decode("-lh5-", w.bytes(), 3), "AAA");
}

// -lh5- block with real code tables: C holds the match of length 3 = 0,
// 'a' = 10 and 'b' = 11 (shorter codes first); its lengths are coded with T, where the zero run
// (T symbol 2) = 0, length 1 (3) = 10, length 2 (4) = 11. P holds the one
// position code `p`.
Bytes AbThenMatch(unsigned p, unsigned extraBits, std::uint32_t extra) {
    BitWriter w;
    w.Put(3, 16);
    // T: 5 lengths 0,0,1,2,2; after the third, a run of 0 more zeros.
    w.Put(5, 5).Put(0, 3).Put(0, 3).Put(1, 3).Put(0, 2).Put(2, 3).Put(2, 3);
    // C: 257 lengths: 97 zeros, 2 ('a'), 2 ('b'), 157 zeros, 1 (code 256).
    w.Put(257, 9);
    w.Put(0b0, 1).Put(97 - 20, 9);
    w.Put(0b11, 2).Put(0b11, 2);
    w.Put(0b0, 1).Put(157 - 20, 9);
    w.Put(0b10, 2);
    w.Put(0, 4).Put(p, 4);  // P
    w.Put(0b10, 2).Put(0b11, 2).Put(0b0, 1).Put(extra, extraBits);
    return w.bytes();
}

TEST(StreamDecode, StaticHuffmanCodedTablesAndAnOverlappingMatch) {
    // p = 1: distance 2, no extra bits; the match repeats "ab" into "aba".
    EXPECT_EQ(Decode("-lh5-", AbThenMatch(1, 0, 0), 5), "ababa");
    // The member ends inside the match: only its size is written.
    EXPECT_EQ(Decode("-lh4-", AbThenMatch(1, 0, 0), 4), "abab");
}

// -lzs-: flag 1 + literal; flag 0 + 11-bit ring place + 4-bit length - 2.
// Writing starts at place 2031; the ring starts out as spaces.
TEST(StreamDecode, LzsLiteralsAndMatches) {
    BitWriter w;
    w.Put(1, 1).Put('A', 8).Put(1, 1).Put('B', 8);
    w.Put(0, 1).Put(2031, 11).Put(4 - 2, 4);  // "ABAB", overlapping its own output
    w.Put(0, 1).Put(0, 11).Put(3 - 2, 4);     // three of the initial spaces
    EXPECT_EQ(Decode("-lzs-", w.bytes(), 9), "ABABAB   ");
}

// -lz5-: a flag byte (low bit first) per 8 items; a match is lo, hi with the
// place's high 4 bits in hi's top and the length - 3 in its bottom. Writing
// starts at 4078.
TEST(StreamDecode, Lz5DictionaryAndRingPlaces) {
    const Bytes data = {
        0b0001,                      // literal, then three matches
        'x',
        65, 0x02,                    // place 65: inside the 13 copies of 5; length 5
        0x41, 0xD0,                  // place 3393: 0..255 ascending, at 'A'; length 3
        0xEE, 0xF0,                  // place 4078: where writing began; length 3
    };
    EXPECT_EQ(Decode("-lz5-", data, 12), std::string("x\5\5\5\5\5ABCx\5\5"));
}

// -lh1-: in the initial tree node 314 + k is the parent of nodes 2k and
// 2k + 1, so a symbol's first code is the path down to its leaf: 'A' (leaf
// 65) is 111001101 and the match of length 4 (leaf 257) is 10001101. A
// match's position follows: upper 6 bits 1 = 0010, lower 6 bits raw.
TEST(StreamDecode, Lh1FirstSymbolFromTheInitialTree) {
    BitWriter literal;
    literal.Put(0b111001101, 9);
    EXPECT_EQ(Decode("-lh1-", literal.bytes(), 1), "A");
    BitWriter match;
    match.Put(0b10001101, 8).Put(0b0010, 4).Put(3, 6);  // 68 bytes back: the initial spaces
    EXPECT_EQ(Decode("-lh1-", match.bytes(), 4), "    ");
}

TEST(StreamDecode, StoredCopiesAndChecksItsLength) {
    const Bytes data = {'h', 'e', 'l', 'l', 'o', '!'};
    for (const char *method : {"-lh0-", "-lz4-", "-pm0-"}) {
        EXPECT_EQ(Decode(method, data, 5), "hello") << method;
        EXPECT_THROW(Decode(method, data, 7), CorruptArchive) << method;
    }
}

TEST(StreamDecode, EmptyMembersNeedNoData) {
    for (const char *method : {"-lh0-", "-lh1-", "-lh5-", "-lh6-", "-lh7-", "-lzs-", "-lz5-"})
        EXPECT_EQ(Decode(method, {}, 0), "") << method;
}

// What a header's method ID, level and OS ID make of it: LHARK's -lh7- is
// told apart only by its level-1 header with the OS ID ' '.
TEST(MethodOfHeader, KnowsEachIdAndTellsLharkApart) {
    struct Case {
        const char *id;
        int level;
        std::uint8_t osId;
        std::optional<Method> method;
    } const cases[] = {
        {"-lh7-", 1, ' ', Method::Lk7},   {"-lh7-", 1, 'U', Method::Lh7},  {"-lh7-", 2, ' ', Method::Lh7},
        {"-lh7-", 0, ' ', Method::Lh7},   {"-lh5-", 1, ' ', Method::Lh5},  {"-lh0-", 0, 'M', Method::Lh0},
        {"-lh1-", 0, 0, Method::Lh1},     {"-lzs-", 0, 0, Method::Lzs},    {"-pm0-", 0, 0, Method::Pm0},
        {"-pm1-", 0, 0, Method::Pm1},     {"-pm2-", 0, 0, Method::Pm2},
        // Not a header's ID: what lists show for LHARK, a folder's, PMarc's
        // self-extractor's mark, unknown ones.
        {"-lk7-", 1, ' ', std::nullopt},  {"-lhd-", 2, 'U', std::nullopt}, {"-lh3-", 1, 'U', std::nullopt},
        {"-pms-", 0, 0, std::nullopt},    {"-pm3-", 0, 0, std::nullopt},   {"-lh8-", 2, 'U', std::nullopt},
        {"-l\x01\xff-", 0, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + " level " + std::to_string(c.level) + " OS " + std::to_string(c.osId));
        const MethodInfo *info = MethodOfHeader(c.id, c.level, c.osId);
        ASSERT_EQ(info != nullptr, c.method.has_value());
        if (info != nullptr) {
            EXPECT_EQ(info->method, *c.method);
        }
    }
    for (const MethodInfo &m : AllMethods()) {
        EXPECT_EQ(FindMethod(m.id), &m) << m.id;
    }
}

}  // namespace
}  // namespace unlha32
