// Every method, every shape of input: what the encoder writes, the library's
// decoder turns back into the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unlha32/test_support/encoding.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/codec/encode/encoder.h"
#include "unlha32/base/error.h"

namespace unlha32::test {
namespace {

struct Case {
    const char *name;
    Bytes (*make)(std::size_t window);
};

const Case kCases[] = {
    {"Empty", [](std::size_t) { return Bytes{}; }},
    {"OneByte", [](std::size_t) { return Bytes{0x41}; }},
    {"TwoEqualBytes", [](std::size_t) { return Bytes{7, 7}; }},
    {"ExactlyOneWindow", [](std::size_t w) { return MixedBytes(w, 1); }},
    {"OneWindowAndOneByte", [](std::size_t w) { return MixedBytes(w + 1, 1); }},
    {"SeveralMegabytesMixed", [](std::size_t) { return MixedBytes(5'000'000, 2); }},
    // Blocks made only of 256-byte matches at distance 1.
    {"AllZeros", [](std::size_t) { return Bytes(9'000'000, 0); }},
    {"Incompressible", [](std::size_t) { return RandomBytes(1'500'000, 3); }},
    {"MatchesAtMaximumDistance", [](std::size_t w) { return RepeatedAtDistance(w, 4, 4); }},
    // Just beyond the window: only shorter-range repeats are usable.
    {"RepeatsBeyondTheWindow", [](std::size_t w) { return RepeatedAtDistance(w + 1, 3, 5); }},
    // Crosses the parser's internal refills at awkward offsets.
    {"LongRunsBetweenNoise",
     [](std::size_t) {
         Bytes out;
         for (int i = 0; i < 40; ++i) {
             const Bytes noise = RandomBytes(3000 + 977 * i, 100 + i);
             out.insert(out.end(), noise.begin(), noise.end());
             out.insert(out.end(), 70'000 + 13 * i, static_cast<std::uint8_t>(i));
         }
         return out;
     }},
};

struct MethodWindow {
    const char *id;
    std::size_t window;
};

// -lh4- is written only here, to test its decoder without archives from elsewhere.
const MethodWindow kMethods[] = {{"-lh4-", 4096}, {"-lh5-", 8192}, {"-lh6-", 32768}, {"-lh7-", 65536}};

Bytes Decode(std::string_view method, const Bytes &packed, std::size_t originalSize) {
    MemorySource in(packed, 4096);
    MemorySink out;
    DecodeMember(MethodNamed(method), in, originalSize, out);
    return std::move(out.bytes);
}

using Param = std::tuple<MethodWindow, Case, Compression>;

class RoundTripTest : public ::testing::TestWithParam<Param> {};

TEST_P(RoundTripTest, DecoderRestoresTheInput) {
    const auto &[method, sample, compression] = GetParam();
    const Bytes original = sample.make(method.window);
    const Bytes packed = EncodeAll(method.id, original, compression);
    if (original.empty()) {
        EXPECT_TRUE(packed.empty());
        return;
    }
    EXPECT_TRUE(Decode(method.id, packed, original.size()) == original);
}

INSTANTIATE_TEST_SUITE_P(
    All, RoundTripTest,
    ::testing::Combine(::testing::ValuesIn(kMethods), ::testing::ValuesIn(kCases),
                       ::testing::Values(Compression::Default, Compression::Best)),
    [](const ::testing::TestParamInfo<Param> &test) {
        return std::string(std::get<0>(test.param).id).substr(1, 3) + "_" + std::get<1>(test.param).name +
               (std::get<2>(test.param) == Compression::Best ? "_best" : "");
    });

// The best parse costs more time to be smaller, never larger, than the
// default one on data with choices to make; on noise it stays within the
// same bound.
TEST(EncoderRatio, BestIsSmallerThanTheDefault) {
    for (const MethodWindow &m : kMethods) {
        SCOPED_TRACE(m.id);
        const Bytes text = MixedBytes(600'000, 11);
        EXPECT_LT(EncodeAll(m.id, text, Compression::Best).size(), EncodeAll(m.id, text).size());
        const Bytes noise = RandomBytes(300'000, 11);
        EXPECT_LT(EncodeAll(m.id, noise, Compression::Best).size(), noise.size() + noise.size() / 50);
    }
}

// Compression must actually happen where the data allows it, and must not
// blow up where it does not.
TEST(EncoderRatio, ShrinksRedundantDataAndBarelyGrowsNoise) {
    for (const MethodWindow &m : kMethods) {
        SCOPED_TRACE(m.id);
        const Bytes zeros(1'000'000, 0);
        EXPECT_LT(EncodeAll(m.id, zeros).size(), 2'000u);
        const Bytes text = MixedBytes(1'000'000, 9);
        EXPECT_LT(EncodeAll(m.id, text).size(), text.size() / 2);
        const Bytes noise = RandomBytes(1'000'000, 9);
        EXPECT_LT(EncodeAll(m.id, noise).size(), noise.size() + noise.size() / 50);
        // Each random block recurs exactly one window later: only matches
        // reaching the full window find it.
        const Bytes far = RepeatedAtDistance(m.window, 8, 9);
        EXPECT_LT(EncodeAll(m.id, far).size(), far.size() * 6 / 10);
    }
}

TEST(EncoderErrors, RejectsMethodsItDoesNotWrite) {
    for (const Method method : {Method::Lh0, Method::Lh1, Method::Lzs, Method::Lz5, Method::Lk7, Method::Pm0}) {
        SCOPED_TRACE(InfoOf(method).id);
        const Bytes data{1, 2, 3};
        MemorySource in(data);
        MemorySink out;
        EXPECT_THROW(EncodeMember(method, in, out), UnsupportedMethod);
        EXPECT_TRUE(out.bytes.empty());
    }
}

// A source that fails midway: its error reaches the caller unchanged.
TEST(EncoderErrors, PassesOnTheSourcesError) {
    class FailingSource : public ByteSource {
    public:
        std::size_t Read(std::uint8_t *buffer, std::size_t max) override {
            if (served_ >= 100'000) throw IoError("読み込みに失敗しました。");
            const std::size_t n = std::min<std::size_t>(max, 1000);
            std::fill(buffer, buffer + n, static_cast<std::uint8_t>(served_ / 1000));
            served_ += n;
            return n;
        }

    private:
        std::size_t served_ = 0;
    } in;
    MemorySink out;
    EXPECT_THROW(EncodeMember(Method::Lh5, in, out), IoError);
}

}  // namespace
}  // namespace unlha32::test
