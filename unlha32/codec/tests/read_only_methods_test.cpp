// The methods that only other tools write (-lh1-, -lzs-, -lz5-, and the
// stored -lz4- and -pm0-), decoded from streams that the tests' own encoders
// make: the decoders are tested without archives from elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "unlha32/test_support/small_encoders.h"
#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/test_support/encoding.h"

namespace unlha32 {
namespace {

using namespace unlha32::test;

Bytes Text(const std::string &s) { return Bytes(s.begin(), s.end()); }

// Words from a small vocabulary in a fixed pseudo-random order: text with
// repeats near and far.
Bytes RandomishText(std::size_t size) {
    static const char *const kWords[] = {"archive ", "member ", "header ", "window ", "the ", "of ", "LHA ",
                                         "\xE6\x97\xA5\xE6\x9C\xAC ", "data\n", "0123 ", "\t", "., "};
    Bytes out;
    std::uint32_t state = 12345;
    while (out.size() < size) {
        state = state * 1103515245u + 12345u;
        const char *word = kWords[(state >> 16) % (sizeof kWords / sizeof *kWords)];
        out.insert(out.end(), word, word + std::char_traits<char>::length(word));
    }
    out.resize(size);
    return out;
}

struct Sample {
    const char *name;
    Bytes data;
};

std::vector<Sample> Samples() {
    Bytes every;
    for (int round = 0; round < 3; ++round) {
        for (unsigned v = 0; v < 256; ++v) every.push_back(static_cast<std::uint8_t>(v));
    }
    Bytes runs;  // long runs: overlapping matches, and runs of a byte value the -lz5- window starts with
    for (unsigned v : {0u, 0x20u, 0x41u, 0xFFu}) runs.insert(runs.end(), 700, static_cast<std::uint8_t>(v));
    Bytes mixed = RandomishText(30000);
    Bytes noise;  // more symbols than -lh1-'s counts hold: its tree is rebuilt on the way
    std::uint32_t state = 7;
    for (int i = 0; i < 40000; ++i) noise.push_back(static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24));
    return {
        {"OneByte", Text("x")},
        {"LeadingSpaces", Text("        indented line\n")},
        {"Repeats", Text("abcabcabcabcabcabc, the same words and the same words again, again.")},
        {"EveryByteValue", every},
        {"Runs", runs},
        {"TextLongerThanEveryWindow", mixed},
        {"Noise", noise},
    };
}

struct Method {
    const char *id;
    Bytes (*encode)(const Bytes &);
};

Bytes Stored(const Bytes &data) { return data; }

class ReadOnlyMethods : public ::testing::TestWithParam<Method> {};

TEST_P(ReadOnlyMethods, DecodeWhatTheirEncoderWrote) {
    for (const Sample &sample : Samples()) {
        SCOPED_TRACE(sample.name);
        const Bytes packed = GetParam().encode(sample.data);
        for (std::size_t piece : {std::size_t{1}, std::size_t{4096}}) {  // short reads too
            MemorySource in(packed, piece);
            MemorySink out;
            DecodeMember(MethodNamed(GetParam().id), in, sample.data.size(), out);
            ASSERT_EQ(out.bytes, sample.data) << "pieces of " << piece;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, ReadOnlyMethods,
                         ::testing::Values(Method{"-lh1-", EncodeLh1}, Method{"-lzs-", EncodeLzs},
                                           Method{"-lz5-", EncodeLz5}, Method{"-lz4-", Stored},
                                           Method{"-pm0-", Stored}),
                         [](const ::testing::TestParamInfo<Method> &test) {
                             return std::string(test.param.id).substr(1, 3);
                         });

// The encoders make real use of their methods' codes: matches, not only
// literals.
TEST(ReadOnlyMethodEncoders, Compress) {
    const Bytes text = RandomishText(30000);
    for (auto encode : {EncodeLh1, EncodeLzs, EncodeLz5}) EXPECT_LT(encode(text).size(), text.size() * 3 / 4);
}

}  // namespace
}  // namespace unlha32
