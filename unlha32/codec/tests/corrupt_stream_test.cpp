// Broken data of every kind must end in CorruptArchive: never a crash, a
// hang, a read out of bounds or a member quietly completed with made-up bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/codec_errors.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/base/error.h"
#include "unlha32/test_support/encoding.h"

namespace unlha32 {
namespace {

using namespace unlha32::test;
namespace E = unlha32::codec_errors;

// The start of an -lh5- block with `symbols` codes and one-symbol T table.
BitWriter Block(unsigned symbols) {
    BitWriter w;
    w.Put(symbols, 16);
    return w;
}
// T: lengths 0,0,1,1 (zero run = 0, length 1 = 1).
BitWriter &SmallT(BitWriter &w) { return w.Put(4, 5).Put(0, 3).Put(0, 3).Put(1, 3).Put(0, 2).Put(1, 3); }

struct BrokenStream {
    const char *what;
    const char *method;
    Bytes data;
    std::uint64_t size;
    const char *message;  // the fault the decoder must name
};

std::vector<BrokenStream> BrokenStreams() {
    std::vector<BrokenStream> cases;
    {
        BitWriter w = Block(1);
        w.Put(20, 5);  // T: n = 20 > NT
        cases.push_back({"T table larger than its alphabet", "-lh5-", w.bytes(), 10, E::kTableTooLarge});
    }
    {
        BitWriter w = Block(1);
        w.Put(0, 5).Put(0, 5).Put(511, 9);  // C: n = 511 > NC
        cases.push_back({"C table larger than its alphabet", "-lh5-", w.bytes(), 10, E::kTableTooLarge});
    }
    {
        BitWriter w = Block(1);
        w.Put(0, 5).Put(0, 5).Put(0, 9).Put('a', 9).Put(15, 4);  // P: n = 15 > NP of -lh5-
        cases.push_back({"P table larger than its alphabet", "-lh5-", w.bytes(), 10, E::kTableTooLarge});
    }
    {
        BitWriter w = Block(1);
        w.Put(3, 5).Put(1, 3).Put(1, 3).Put(1, 3).Put(0, 2);  // three codes of 1 bit
        w.Put(0, 9).Put('a', 9).Put(0, 4).Put(0, 4);
        cases.push_back({"oversubscribed T table", "-lh5-", w.bytes(), 1, E::kBadCodeTable});
    }
    {
        BitWriter w = Block(1);
        w.Put(1, 5).Put(7, 3).Put(0x3FF, 10).Put(0, 1);  // a length of 17
        cases.push_back({"code length above 16", "-lh5-", w.bytes(), 1, E::kBadCodeTable});
    }
    {
        BitWriter w = Block(1);
        SmallT(w).Put(10, 9).Put(0, 1).Put(0, 9);  // C: n = 10, then a run of 20 zeros
        cases.push_back({"zero run past the C table's end", "-lh5-", w.bytes(), 1, E::kTableOverrun});
    }
    {
        BitWriter w = Block(1);
        w.Put(0, 5).Put(25, 5);  // T: the one symbol 25, beyond NT
        w.Put(1, 9);             // C: one length, coded with T
        cases.push_back({"T symbol beyond its alphabet", "-lh5-", w.bytes(), 1, E::kBadCode});
    }
    {
        BitWriter w = Block(1);
        w.Put(0, 5).Put(0, 5).Put(0, 9).Put(511, 9).Put(0, 4).Put(0, 4);  // C: the one symbol 511
        cases.push_back({"C symbol beyond its alphabet", "-lh5-", w.bytes(), 1, E::kBadCode});
    }
    {
        BitWriter w = Block(1);
        w.Put(0, 5).Put(0, 5).Put(0, 9).Put(300, 9).Put(0, 4).Put(15, 4);  // a match, P symbol 15
        cases.push_back({"P symbol beyond its alphabet", "-lh5-", w.bytes(), 100, E::kBadCode});
    }
    {
        // C is incomplete: symbol 0 = 0, and the code 1 is unused; then it occurs.
        BitWriter w = Block(2);
        SmallT(w).Put(1, 9).Put(1, 1);  // C: n = 1, length 1
        w.Put(0, 4).Put(0, 4);
        w.Put(0, 1).Put(1, 1);
        cases.push_back({"unused code of an incomplete table", "-lh5-", w.bytes(), 2, E::kBadCode});
    }
    {
        BitWriter w = Block(1);
        w.Put(0, 5).Put(0, 5).Put(0, 9).Put(256, 9).Put(0, 4).Put(0, 4);  // a match at the start
        cases.push_back({"distance before the start of the data", "-lh5-", w.bytes(), 3, E::kDistanceBeforeStart});
    }
    {
        BitWriter w = Block(2);
        w.Put(0, 5).Put(0, 5).Put(0, 9).Put(256 + 7, 9).Put(0, 5).Put(13, 5);  // -lh7-: p = 13
        cases.push_back({"long distance at the start", "-lh7-", w.bytes(), 10, E::kDistanceBeforeStart});
    }
    // Nothing but empty blocks: decoding must stop when the data does.
    cases.push_back({"empty blocks until the data ends", "-lh6-", Bytes(200, 0), 10, E::kDataEndsEarly});
    cases.push_back({"no data at all", "-lh5-", {}, 1, E::kDataEndsEarly});
    cases.push_back({"no data at all", "-lh1-", {}, 1, E::kDataEndsEarly});
    cases.push_back({"no data at all", "-lzs-", {}, 1, E::kDataEndsEarly});
    cases.push_back({"no data at all", "-lz5-", {}, 1, E::kDataEndsEarly});
    cases.push_back({"no data at all", "-lh0-", {}, 1, E::kDataEndsEarly});
    {
        BitWriter w = Block(3);
        w.Put(0, 5).Put(0, 5).Put(0, 9).Put('A', 9).Put(0, 4).Put(0, 4);
        cases.push_back({"second block missing", "-lh5-", w.bytes(), 4, E::kDataEndsEarly});
    }
    {
        BitWriter w;
        w.Put(1, 1).Put('A', 8).Put(0, 1).Put(2031, 11).Put(2, 4);
        cases.push_back({"-lzs- data shorter than the member", "-lzs-", w.bytes(), 100, E::kDataEndsEarly});
    }
    cases.push_back({"-lz5- data shorter than the member", "-lz5-", {0xFF, 'a', 'b', 'c'}, 100, E::kDataEndsEarly});
    cases.push_back({"-lh1- data shorter than the member", "-lh1-", {0x12, 0x34, 0x56}, 100, E::kDataEndsEarly});
    return cases;
}

TEST(CorruptStream, EachBrokenStreamIsRejected) {
    for (const BrokenStream &c : BrokenStreams()) {
        SCOPED_TRACE(std::string(c.what) + " (" + c.method + ")");
        MemorySource source(c.data);
        CrcSink sink;
        try {
            DecodeMember(MethodNamed(c.method), source, c.size, sink);
            ADD_FAILURE() << "accepted";
        } catch (const CorruptArchive &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// An incomplete table is fine as long as only its codes occur.
TEST(CorruptStream, IncompleteTableWithOnlyItsCodesIsAccepted) {
    BitWriter w = Block(2);
    SmallT(w).Put(1, 9).Put(1, 1);  // C: symbol 0 = 0, code 1 unused
    w.Put(0, 4).Put(0, 4);
    w.Put(0, 1).Put(0, 1);
    MemorySource source(w.bytes());
    MemorySink sink;
    DecodeMember(Method::Lh5, source, 2, sink);
    EXPECT_EQ(sink.bytes, Bytes(2, 0));
}

// Random bytes: each method either rejects them or, where any bit string is
// valid, produces exactly the size asked for. Nothing else may happen.
TEST(CorruptStream, RandomGarbageNeverCrashesOrHangs) {
    std::mt19937 rng(20261212);
    for (const char *method : {"-lh1-", "-lh4-", "-lh5-", "-lh6-", "-lh7-", "-lzs-", "-lz5-"}) {
        int rejected = 0;
        for (int round = 0; round < 150; ++round) {
            Bytes data(rng() % 3000);
            for (auto &b : data) b = static_cast<std::uint8_t>(rng());
            const std::uint64_t size = rng() % 200000;
            MemorySource source(data);
            CrcSink sink;
            try {
                DecodeMember(MethodNamed(method), source, size, sink);
                EXPECT_EQ(sink.count, size) << method;
            } catch (const CorruptArchive &) {
                ++rejected;
            }
        }
        EXPECT_GT(rejected, 0) << method;
    }
}

}  // namespace
}  // namespace unlha32
