// LHARK's -lh7- (listed as -lk7-), decoded from streams that an encoder
// written from the format notes makes: literals, every length code (288 is
// 514), distances across the whole 64 KiB window, several blocks; and
// damaged streams, which fail as every decoder's do.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "unlha32/test_support/small_encoders.h"
#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/base/error.h"
#include "unlha32/codec/codec_errors.h"
#include "unlha32/codec/decode/decoder.h"

namespace unlha32 {
namespace {

using namespace unlha32::test;

Bytes Random(std::size_t size, std::uint32_t seed) {
    Bytes out;
    for (std::uint32_t x = seed; out.size() < size;) out.push_back(static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24));
    return out;
}

Bytes Decode(const Bytes &packed, std::size_t size) {
    MemorySource in(packed, 4096);
    MemorySink out;
    DecodeMember(Method::Lk7, in, size, out);
    return out.bytes;
}

// Matches of every length from 3 to 514 (so every length code), near and
// across the whole window: a random block, then copies of its starts, each
// closed by a byte that cannot continue it, then far repeats.
Bytes EveryLengthAndDistance() {
    const Bytes block = Random(1200, 1);
    Bytes data = block;
    for (unsigned length = 3; length <= 514; length += length < 40 ? 1 : 7) {
        data.insert(data.end(), block.begin(), block.begin() + length);
        data.push_back(static_cast<std::uint8_t>(block[length] ^ 0x55));
    }
    data.insert(data.end(), block.begin(), block.begin() + 514);  // 514 itself: code 288
    data.push_back(static_cast<std::uint8_t>(block[514] ^ 0x55));
    const Bytes far = Random(300, 2);
    data.insert(data.end(), far.begin(), far.end());
    const Bytes filler = Random(65536 - 300, 3);
    data.insert(data.end(), filler.begin(), filler.end());
    data.insert(data.end(), far.begin(), far.begin() + 40);  // 65,536 back: the window's far end
    data.insert(data.end(), 3000, 'z');                      // distance 0: a run
    return data;
}

TEST(Lhark, DecodesWhatItsEncoderWrote) {
    const Bytes data = EveryLengthAndDistance();
    for (std::size_t blockCodes : {std::size_t{100}, std::size_t{65535}}) {
        SCOPED_TRACE(blockCodes);
        const Bytes packed = EncodeLhark(data, blockCodes);
        EXPECT_LT(packed.size(), data.size());
        EXPECT_TRUE(Decode(packed, data.size()) == data);
    }
    const Bytes text(Random(5000, 4));  // literals only
    EXPECT_TRUE(Decode(EncodeLhark(text), text.size()) == text);
}

// The test's own code tables reach every code: a check of the encoder, so
// that the round trip above means what it says.
TEST(Lhark, EveryLengthAndPositionCodeIsReachable) {
    std::set<unsigned> lengthCodes, positionCodes;
    for (unsigned length = 3; length <= 514; ++length) lengthCodes.insert(LharkLengthCode(length).code);
    for (std::uint32_t distance = 0; distance < 65536; ++distance) positionCodes.insert(LharkPositionCode(distance).code);
    EXPECT_EQ(lengthCodes.size(), 33u);  // 256..288
    EXPECT_EQ(*lengthCodes.rbegin(), 288u);
    EXPECT_EQ(positionCodes.size(), 32u);  // 0..31
    EXPECT_EQ(LharkLengthCode(514).code, 288u);
}

// The standard -lh7- is another scheme: the same stream read as it fails or
// differs, which is why the header decides (level 1, OS ID ' ').
TEST(Lhark, IsNotTheStandardLh7) {
    const Bytes data = EveryLengthAndDistance();
    const Bytes packed = EncodeLhark(data);
    MemorySource in(packed);
    MemorySink out;
    try {
        DecodeMember(Method::Lh7, in, data.size(), out);
        EXPECT_FALSE(out.bytes == data);
    } catch (const CorruptArchive &) {
    }
}

TEST(Lhark, DamagedStreamsFailCleanly) {
    const Bytes data = EveryLengthAndDistance();
    const Bytes packed = EncodeLhark(data);
    struct Case {
        const char *what;
        Bytes stream;
        std::size_t size;
    };
    BitWriter farBack;  // a match before the start of the data
    farBack.Put(1, 16).Put(0, 5).Put(11, 5).Put(289, 9).Put(32, 6);
    for (int p = 0; p < 32; ++p) farBack.Put(5, 3);
    farBack.Put(256, 9).Put(3, 5);  // length 3 from 4 bytes back, at the start
    BitWriter wideP;  // a P code past 31
    wideP.Put(1, 16).Put(0, 5).Put(11, 5).Put(289, 9).Put(40, 6);
    for (int p = 0; p < 40; ++p) wideP.Put(6, 3);
    wideP.Put(256, 9).Put(35, 6);
    BitWriter wideC;  // a C table larger than the 289 codes
    wideC.Put(1, 16).Put(0, 5).Put(11, 5).Put(290, 9);
    const Case cases[] = {
        {"cut short", Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2)), data.size()},
        {"distance before the start", farBack.bytes(), 3},
        {"position code past 31", wideP.bytes(), 3},
        {"C table past its alphabet", wideC.bytes(), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource in(c.stream);
        MemorySink out;
        EXPECT_THROW(DecodeMember(Method::Lk7, in, c.size, out), CorruptArchive);
    }
}

}  // namespace
}  // namespace unlha32
