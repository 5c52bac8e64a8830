// PMarc's -pm1-, decoded from streams that a writer built from the format
// notes makes item by item: every selector, every literal-run and copy
// length bucket, every copy kind, distances on each side of each output
// position where the codes change; and damaged streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "unlha32/base/error.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/codec/decode/move_to_front.h"
#include "unlha32/test_support/encoding.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/pmarc_encoders.h"

namespace unlha32 {
namespace {

using namespace unlha32::test;

Bytes Decode(Method method, const Bytes &stream, std::size_t size, std::size_t piece = SIZE_MAX) {
    MemorySource in(stream, piece);
    MemorySink out;
    DecodeMember(method, in, size, out);
    return std::move(out.bytes);
}

constexpr unsigned kClassBase[7] = {0, 16, 32, 64, 128, 192, 256};

// A run of literals whose classes follow `classes` in turn: each chosen at
// random among the bytes whose index falls in its class as the list will
// stand when it is written.
Bytes RunOfClasses(const MoveToFront &now, const std::vector<unsigned> &classes, std::size_t n, std::mt19937 &random) {
    MoveToFront list = now;
    Bytes run;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned cls = classes[i % classes.size()];
        run.push_back(list.Take(kClassBase[cls] + static_cast<unsigned>(random() % (kClassBase[cls + 1] - kClassBase[cls]))));
    }
    return run;
}

TEST(MoveToFront, StartsInPmarcsOrderAndMovesEachByteOutToTheFront) {
    MoveToFront list;
    const std::pair<unsigned, std::uint8_t> starts[] = {{0, 0x20},  {95, 0x7F},  {96, 0x00},  {127, 0x1F}, {128, 0xA0},
                                                        {191, 0xDF}, {192, 0x80}, {223, 0x9F}, {224, 0xE0}, {255, 0xFF}};
    for (const auto &[index, byte] : starts) EXPECT_EQ(list.IndexOf(byte), index) << index;
    EXPECT_EQ(list.Take(96), 0x00);
    EXPECT_EQ(list.IndexOf(0x00), 0u);
    EXPECT_EQ(list.IndexOf(0x20), 1u);
    EXPECT_EQ(list.IndexOf(0x1F), 127u);  // behind the moved byte: unchanged
    list.Touch(0x7F);
    EXPECT_EQ(list.IndexOf(0x7F), 0u);
    EXPECT_EQ(list.IndexOf(0x00), 1u);
}

// Every selector, with literals of every class it can code (selector 17
// through both of its codes for classes 3 and 4), between copies.
TEST(Pm1, EverySelectorDecodesEveryClassItCodes) {
    for (unsigned selector = 0; selector < 32; ++selector) {
        SCOPED_TRACE("selector " + std::to_string(selector));
        Pm1Writer w(selector);
        std::mt19937 random(selector);
        std::vector<unsigned> classes;
        for (unsigned cls = 0; cls < 6; ++cls) {
            if (w.HasClass(cls)) classes.push_back(cls);
        }
        ASSERT_FALSE(classes.empty());
        for (std::size_t round = 0; round < 40; ++round) {
            std::rotate(classes.begin(), classes.begin() + 1, classes.end());
            w.Run(RunOfClasses(w.Recent(), classes, 1 + round % 13, random));
            w.Copy(3, 1 + round % w.Position());
        }
        EXPECT_EQ(Decode(Method::Pm1, w.Stream(), w.Output().size()), w.Output());
    }
}

TEST(Pm1, EveryRunLengthBucketIncludingTheLongestTwiceInARow) {
    Pm1Writer w(0);
    std::mt19937 random(1);
    for (const unsigned n : {1u, 2u, 3u, 4u, 10u, 11u, 24u, 25u, 88u, 89u, 150u, 215u}) {
        Bytes run;
        for (unsigned i = 0; i < n; ++i) run.push_back(static_cast<std::uint8_t>(random()));
        w.Run(run);
        w.Copy(2, 1);
    }
    // 216 is followed by no copy: two runs in a row, then a copy with its
    // own type bit.
    w.Run(Bytes(216, 'x'));
    w.Run(Bytes(216, 'y'));
    w.Copy(5, 100);
    w.Run(Bytes(216, 'z'));
    EXPECT_EQ(Decode(Method::Pm1, w.Stream(), w.Output().size()), w.Output());
}

TEST(Pm1, EveryCopyLengthBucketOfEveryKind) {
    Pm1Writer w(3);
    Bytes text;
    for (int i = 0; text.size() < 7000; ++i) text.push_back(static_cast<std::uint8_t>("pmarc copies "[i % 13] + i / 13 % 7));
    for (std::size_t at = 0; at < text.size(); at += 216) {
        w.Run(Bytes(text.begin() + static_cast<std::ptrdiff_t>(at),
                    text.begin() + static_cast<std::ptrdiff_t>(std::min(at + 216, text.size()))));
        if (text.size() - at < 216) w.Copy(2, 1);
    }
    const unsigned lengths[] = {3, 4, 5, 6, 10, 11, 14, 15, 22, 23, 84, 85, 116, 117, 244};
    // Distances inside each kind's field: 2 (0..63), 3 (64..575), 4
    // (576..2623), 5 (2624 on).
    const std::pair<unsigned, std::size_t> kinds[] = {{2, 40}, {3, 300}, {4, 2000}, {5, 6000}};
    for (const auto &[kind, distance] : kinds) {
        for (const unsigned n : lengths) {
            w.Run({'.'});
            w.Copy(n, distance, kind);
        }
    }
    w.Run({'a'});
    w.Copy(2, 30, 0u);
    w.Run({'b'});
    w.Copy(2, 300, 1u);
    EXPECT_EQ(Decode(Method::Pm1, w.Stream(), w.Output().size()), w.Output());
}

// Literals up to `position`, in runs; the last run is left for a copy to
// follow.
void LiteralsTo(Pm1Writer &w, std::uint64_t position, std::mt19937 &random) {
    while (w.Position() < position) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(position - w.Position(), 216));
        Bytes run;
        for (std::size_t i = 0; i < n; ++i) run.push_back(static_cast<std::uint8_t>(random() % 40 + 'A'));
        w.Run(run);
    }
}

// A copy of each kind that starts one byte before, at, and one byte after
// each output position where a kind's code appears or its field widens,
// from the farthest distance its field then holds: the kind's code and the
// field's width are read as the position says.
TEST(Pm1, EveryKindOnEachSideOfEveryPositionThreshold) {
    const std::uint64_t thresholds[] = {64, 320, 576, 832, 1088, 1600, 2624, 2880, 3136, 3648, 4672, 6720};
    struct Field {
        unsigned kind;
        unsigned length;
        std::uint64_t first;  // smallest d
        std::uint64_t last;   // largest d the kind can ever hold
    };
    const Field fields[] = {{0, 2, 0, 63}, {1, 2, 64, 319}, {2, 3, 0, 63}, {3, 3, 64, 575}, {4, 3, 576, 2623}, {5, 3, 2624, 10815}};
    std::mt19937 random(8);
    int copies = 0;
    for (const std::uint64_t t : thresholds) {
        for (const std::uint64_t p : {t - 1, t, t + 1}) {
            for (const Field &f : fields) {
                const bool available = f.kind == 1 || f.kind == 3 ? p >= 64 : f.kind == 4 ? p >= 576 : f.kind == 5 ? p >= 2624 : true;
                if (!available || f.first >= p) continue;
                SCOPED_TRACE("kind " + std::to_string(f.kind) + " at " + std::to_string(p));
                Pm1Writer w(8);
                LiteralsTo(w, p, random);
                w.Copy(f.length, static_cast<std::size_t>(std::min(f.last, p - 1)) + 1, f.kind);
                w.Run({'!'});
                EXPECT_EQ(Decode(Method::Pm1, w.Stream(), w.Output().size()), w.Output());
                ++copies;
            }
        }
    }
    EXPECT_GT(copies, 150);
    Pm1Writer far(8);
    LiteralsTo(far, 12000, random);
    far.Copy(244, 10816);
    EXPECT_EQ(Decode(Method::Pm1, far.Stream(), far.Output().size()), far.Output());
}

TEST(Pm1, GreedyStreamsOfTextAndNoiseComeBackInAnyPieces) {
    const Bytes text = MixedBytes(150000, 17);
    for (const unsigned selector : {0u, 5u, 9u, 16u}) {
        SCOPED_TRACE(selector);
        const Bytes stream = EncodePm1(text, selector);
        EXPECT_EQ(Decode(Method::Pm1, stream, text.size()), text);
        EXPECT_EQ(Decode(Method::Pm1, stream, text.size(), 1), text);
    }
}

// The member ends where it says, mid-run or mid-copy, whatever follows.
TEST(Pm1, StopsAtTheOriginalSizeInsideARunOrACopy) {
    Pm1Writer w(0);
    w.Run({'a', 'b', 'c', 'd'});
    w.Copy(40, 4);
    w.Run({'e', 'f'});
    const Bytes &all = w.Output();
    for (const std::size_t size : {std::size_t{2}, std::size_t{4}, std::size_t{5}, std::size_t{30}, all.size() - 1}) {
        EXPECT_EQ(Decode(Method::Pm1, w.Stream(), size), Bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size)));
    }
}

TEST(Pm1, DamagedStreamsFailCleanly) {
    // A copy that reaches before the first byte: only kind 1's and the
    // wider fields' codes can say it.
    BitWriter before;
    before.Put(0, 5);                 // selector 0
    before.Put(1, 1).Put(0, 2);       // a run of 1
    before.Put(0, 4).Put(5, 4);       // class 0, index 5
    before.Put(0, 1).Put(63, 6);      // kind 0 (P < 64), d = 63 >= 1
    EXPECT_THROW(Decode(Method::Pm1, before.bytes(), 10), CorruptArchive);

    // Cut short well past the zeros PMarc's extractor reads after the data.
    const Bytes text = MixedBytes(20000, 3);
    const Bytes stream = EncodePm1(text, 2);
    EXPECT_THROW(Decode(Method::Pm1, Bytes(stream.begin(), stream.begin() + 1000), text.size()), CorruptArchive);

    // Every cut and every flipped bit either fails cleanly or gives the
    // declared size.
    std::mt19937 random(99);
    for (int round = 0; round < 400; ++round) {
        const Bytes damaged = CutOrFlipped(stream, round, random);
        try {
            EXPECT_EQ(Decode(Method::Pm1, damaged, text.size()).size(), text.size());
        } catch (const CorruptArchive &) {
        }
    }
}

}  // namespace
}  // namespace unlha32
