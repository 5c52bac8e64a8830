// The last block of a stream leaves slack bits after its last code, whatever
// the tables look like (readers differ on streams that end on a byte
// boundary), and the stream still decodes.
#include <gtest/gtest.h>

#include <vector>

#include "unlha32/test_support/encoding.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/codec/encode/bit_writer.h"
#include "unlha32/codec/encode/block_writer.h"
#include "unlha32/codec/encode/method_params.h"

namespace unlha32::encode {
namespace {

using test::Bytes;

// Writes `literals` as one last block; checks where the stream ends and that
// the decoder gives the literals back.
void CheckLastBlock(const Bytes &literals) {
    std::vector<std::uint16_t> symbols(literals.begin(), literals.end());
    std::vector<std::uint16_t> gaps(literals.size(), 0);
    test::MemorySink sink;
    BitWriter bits(sink);
    const MethodParams method = *FindEncodable(Method::Lh5);
    WriteBlock(bits, method, BlockCodes{symbols.data(), gaps.data(),
                                        static_cast<unsigned>(symbols.size()), true});
    EXPECT_NE(bits.BitsWritten() % 8, 0u);
    bits.Finish();
    test::MemorySource in(sink.bytes);
    test::MemorySink out;
    DecodeMember(Method::Lh5, in, literals.size(), out);
    EXPECT_TRUE(out.bytes == literals);
}

TEST(LastBlock, NeverEndsOnAByteBoundary) {
    for (unsigned extra = 0; extra < 16; ++extra) {
        SCOPED_TRACE(extra);
        // Ordinary tables.
        Bytes plain(100 + extra);
        for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i % 7 * 3);
        CheckLastBlock(plain);
        // Fibonacci counts give a 16-bit C code, which fills the T table to
        // its last entry.
        Bytes skewed;
        std::uint32_t a = 1, b = 1;
        for (unsigned sym = 0; sym < 21; ++sym) {
            skewed.insert(skewed.end(), a, static_cast<std::uint8_t>(sym));
            const std::uint32_t next = a + b;
            a = b;
            b = next;
        }
        skewed.insert(skewed.end(), extra, 20);
        CheckLastBlock(skewed);
    }
}

}  // namespace
}  // namespace unlha32::encode
