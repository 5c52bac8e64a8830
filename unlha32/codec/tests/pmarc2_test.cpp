// PMarc2's -pm2-, decoded from streams that a writer built from the format
// notes makes item by item: code trees of several shapes, a one-symbol
// offset tree, every refresh point (inside a copy too) with and without a
// new code, symbol 28, copies from the spaces before the start; and
// damaged streams.
#include <gtest/gtest.h>

#include <random>

#include "unlha32/base/error.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/test_support/encoding.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/pmarc_encoders.h"

namespace unlha32 {
namespace {

using namespace unlha32::test;

Bytes Decode(const Bytes &stream, std::size_t size, std::size_t piece = SIZE_MAX) {
    MemorySource in(stream, piece);
    MemorySink out;
    DecodeMember(Method::Pm2, in, size, out);
    return std::move(out.bytes);
}

constexpr unsigned kLiteralBase[9] = {0, 8, 16, 32, 64, 96, 128, 192, 256};

// Items for whatever the code holds: literals of the classes it codes and
// copies of the lengths it codes, at distances the offset code reaches
// now, until the output holds `size` bytes.
void Fill(Pm2Writer &w, std::uint64_t size, std::mt19937 &random) {
    while (w.Position() < size) {
        const unsigned s = static_cast<unsigned>(random() % 29);
        if (!w.Has(s)) continue;
        if (s < 8) {
            MoveToFront list = w.Recent();
            w.Literal(list.Take(kLiteralBase[s] + static_cast<unsigned>(random() % (kLiteralBase[s + 1] - kLiteralBase[s]))));
        } else if (s == 28) {
            w.Repeat256();
        } else {
            const unsigned c = s - 8;
            static constexpr unsigned kLengths[21][2] = {{2, 2},   {3, 3},   {4, 4},   {5, 5},    {6, 6},    {7, 7},  {8, 8},
                                                         {9, 9},   {10, 10}, {11, 11}, {12, 12},  {13, 13},  {14, 14}, {15, 15},
                                                         {16, 16}, {17, 24}, {25, 32}, {33, 64},  {65, 128}, {129, 256}, {256, 256}};
            const unsigned length = kLengths[c][0] + static_cast<unsigned>(random() % (kLengths[c][1] - kLengths[c][0] + 1));
            const std::uint64_t p = w.Position();
            const std::size_t reach = c == 0 ? 64 : p < 1024 ? 1024 : p < 2048 ? 2048 : p < 4096 ? 4096 : 8192;
            w.Copy(length, 1 + random() % reach);
        }
    }
}

Pm2Code Lengths(std::vector<std::uint8_t> lengths) { return Pm2Code{std::move(lengths), std::nullopt}; }
Pm2Code Single(unsigned symbol) { return Pm2Code{{}, symbol}; }

std::vector<std::uint8_t> Skewed() {
    std::vector<std::uint8_t> lengths{1, 2, 3, 4, 5};
    lengths.resize(29, 10);
    return lengths;
}

TEST(Pm2, CodeTreesOfSeveralShapes) {
    struct Shape {
        const char *what;
        Pm2Code code;
    } const shapes[] = {
        {"every symbol, 4 and 5 bits", FullPm2Code()},
        {"skewed, 1 to 10 bits", Lengths(Skewed())},
        {"nine symbols: no offsets sent", Lengths({3, 3, 3, 3, 3, 3, 4, 4, 3})},
        {"one literal class alone", Single(0)},
        {"symbol 28 alone", Single(28)},
        {"one copy length alone", Single(12)},
        {"every symbol, the literals 7 bits deep", Lengths({7, 7, 7, 7, 7, 7, 7, 7, 6, 6, 6, 6, 6, 6, 6, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                                           4, 4, 4, 4})},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.what);
        std::mt19937 random(7);
        Pm2Writer w(shape.code, FlatPm2Offsets());
        Fill(w, 20000, random);
        EXPECT_EQ(Decode(w.Stream(), w.Output().size()), w.Output());
    }
}

// From 4096 on a refresh may send a new code (flag 1) or keep it (flag 0);
// a copy that crosses a refresh point has it read after the copy.
TEST(Pm2, EveryRefreshPointWithAndWithoutANewCodeAndInsideCopies) {
    std::mt19937 random(11);
    int sent = 0;
    auto newCode = [&](std::uint64_t position) -> std::optional<Pm2Code> {
        switch (position / 4096 % 4) {
            case 1: ++sent; return Lengths(Skewed());
            case 2: return std::nullopt;
            case 3: ++sent; return Single(28);
            default: ++sent; return FullPm2Code();
        }
    };
    Pm2Writer w(FullPm2Code(), FlatPm2Offsets(), newCode);
    for (const std::uint64_t point : {1024u, 2048u, 4096u, 8192u, 12288u, 16384u, 20480u, 24576u}) {
        // Up to a few bytes before the point, then a copy across it.
        Fill(w, point - 6, random);
        if (w.Has(20)) {
            w.Copy(12, 300);
        } else {
            w.Repeat256();
        }
        EXPECT_GT(w.Position(), point);
    }
    Fill(w, 30000, random);
    EXPECT_GE(sent, 4);
    EXPECT_EQ(Decode(w.Stream(), w.Output().size()), w.Output());
    EXPECT_EQ(Decode(w.Stream(), w.Output().size(), 3), w.Output());
}

// A member that ends exactly at a refresh point: the refresh's bits are not
// there, and must not be read.
TEST(Pm2, AMemberEndingAtARefreshPointReadsNoRefresh) {
    for (const std::uint64_t size : {1024u, 2048u, 4096u, 8192u}) {
        SCOPED_TRACE(size);
        std::mt19937 random(static_cast<unsigned>(size));
        Pm2Writer w(FullPm2Code(), FlatPm2Offsets(), [](std::uint64_t) { return FullPm2Code(); });
        Fill(w, size - 300, random);
        while (w.Position() < size - 1) w.Literal('.');
        w.Literal('!');
        Bytes stream = w.Stream();
        stream.resize((w.ItemEndBits() + 7) / 8);
        EXPECT_EQ(Decode(stream, size), w.Output());
    }
}

// One offset symbol alone takes no bits; the rest of the offsets come from
// copies of 2 and from that symbol's class.
TEST(Pm2, AOneSymbolOffsetTree) {
    const Pm2OffsetCodes lone{{0, 0, 0, 7, 0}, {0, 0, 0, 7, 0, 0}, {0, 0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 0, 0, 3}};
    Pm2Writer w(FullPm2Code(), lone);
    std::mt19937 random(5);
    while (w.Position() < 12000) {
        MoveToFront list = w.Recent();
        w.Literal(list.Take(static_cast<unsigned>(random() % 64)));
        // The one offset class in force: 256..511, then 2048..4095, then 4096..8191.
        const std::uint64_t p = w.Position();
        const unsigned length = static_cast<unsigned>(5 + random() % 20);
        if (p >= 600 && p < 2048) w.Copy(length, 257 + random() % 256);
        if (p >= 2100 && p < 4096) w.Copy(length, 2049 + random() % 50);
        if (p >= 4200) w.Copy(length, 4097 + random() % 90);
        if (p % 7 == 0) w.Copy(2, 1 + random() % 64);
    }
    EXPECT_EQ(Decode(w.Stream(), w.Output().size()), w.Output());
}

TEST(Pm2, CopiesFromBeforeTheStartReadSpacesAndSymbol28RepeatsTheLastByte) {
    Pm2Writer w(FullPm2Code(), FlatPm2Offsets());
    w.Copy(100, 900);
    w.Literal('x');
    w.Repeat256();
    w.Copy(256, 1);
    w.Literal('y');
    ASSERT_EQ(w.Output().size(), 100u + 1 + 256 + 256 + 1);
    EXPECT_EQ(Bytes(w.Output().begin(), w.Output().begin() + 100), Bytes(100, ' '));
    EXPECT_EQ(Decode(w.Stream(), w.Output().size()), w.Output());
}

TEST(Pm2, GreedyStreamsComeBackInAnyPieces) {
    const Bytes data = MixedBytes(150000, 21);
    const Bytes stream = EncodePm2(data);
    EXPECT_EQ(Decode(stream, data.size()), data);
    EXPECT_EQ(Decode(stream, data.size(), 1), data);
}

TEST(Pm2, DamagedStreamsFailCleanly) {
    struct Case {
        const char *what;
        BitWriter stream;
        std::size_t size;
    };
    std::vector<Case> cases;
    {
        BitWriter w;
        w.Put(1, 1).Put(10, 5).Put(1, 3).Put(1, 3);  // ten symbols of 1 bit: over-full
        for (int i = 0; i < 10; ++i) w.Put(1, 1);
        cases.push_back({"an over-full code", w, 10});
    }
    {
        BitWriter w;
        w.Put(1, 1).Put(0, 5).Put(0, 3);  // no symbols, and one of them alone
        cases.push_back({"a one-symbol code of no symbol", w, 10});
    }
    {
        BitWriter w;
        w.Put(1, 1).Put(31, 5).Put(5, 3).Put(1, 1);  // 31 symbols of 5 bits
        for (int i = 0; i < 31; ++i) w.Put(1, 1);
        for (const unsigned l : {2, 2, 2, 3, 3}) w.Put(l, 3);
        w.Put(29, 5);  // symbol 29: no length for it
        cases.push_back({"symbol 29", w, 10});
    }
    {
        BitWriter w;
        w.Put(1, 1).Put(29, 5).Put(5, 3).Put(1, 1);
        for (int i = 0; i < 29; ++i) w.Put(1, 1);
        for (int i = 0; i < 5; ++i) w.Put(0, 3);  // no offset code at all
        w.Put(9, 5).Put(0, 8);                     // a copy of 3 needs one
        cases.push_back({"an offset from an empty offset code", w, 10});
    }
    {
        BitWriter w;
        w.Put(1, 1).Put(9, 5).Put(3, 3).Put(0, 3);  // width 0: every length 0
        cases.push_back({"a code of no lengths", w, 10});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Decode(c.stream.bytes(), c.size), CorruptArchive);
    }

    const Bytes data = MixedBytes(30000, 4);
    const Bytes stream = EncodePm2(data);
    EXPECT_THROW(Decode(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(stream.size() / 2)), data.size()),
                 CorruptArchive);
    std::mt19937 random(31);
    for (int round = 0; round < 400; ++round) {
        const Bytes damaged = CutOrFlipped(stream, round, random);
        try {
            EXPECT_EQ(Decode(damaged, data.size()).size(), data.size());
        } catch (const CorruptArchive &) {
        }
    }
}

}  // namespace
}  // namespace unlha32
