// The parser numbers input bytes with 32-bit positions in its hash chains.
// Past 4 GiB of input they wrap; matches must stay right and keep being found.
#include <gtest/gtest.h>

#include "unlha32/test_support/encoding.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/codec/encode/bit_writer.h"
#include "unlha32/codec/encode/block_splitter.h"
#include "unlha32/codec/encode/lz_parser.h"
#include "unlha32/codec/encode/method_params.h"

namespace unlha32::encode {
namespace {

using test::Bytes;

Bytes Encode(const MethodParams &method, const Bytes &data, std::uint64_t firstPosition) {
    const ParseTuning tuning = DefaultTuning(method.windowBits);
    LzParser parser(method.windowBits, tuning, firstPosition);
    test::MemorySource in(data, 65536);
    test::MemorySink out;
    BitWriter bits(out);
    parser.Run(in, [&](const BlockCodes &codes) { WriteBlocks(bits, method, codes, tuning.segment); });
    bits.Finish();
    return std::move(out.bytes);
}

TEST(LzParser, PositionsWrapPastFourGibibytes) {
    const Bytes data = test::MixedBytes(3'000'000, 21);
    for (const char *id : {"-lh5-", "-lh6-", "-lh7-"}) {
        SCOPED_TRACE(id);
        const MethodParams method = *FindEncodable(test::MethodNamed(id));
        const Bytes plain = Encode(method, data, 0);
        // The wrap falls in the middle of the data.
        const Bytes wrapped = Encode(method, data, (std::uint64_t{1} << 32) - 1'500'000);
        EXPECT_LE(wrapped.size(), plain.size() + plain.size() / 1000);

        test::MemorySource in(wrapped);
        test::MemorySink out;
        DecodeMember(method.method, in, data.size(), out);
        EXPECT_TRUE(out.bytes == data);
    }
}

}  // namespace
}  // namespace unlha32::encode
