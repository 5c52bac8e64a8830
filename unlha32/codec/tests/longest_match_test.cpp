// A match of a method's longest length that starts at the last byte of the
// output window's chunk: it must land inside the window's own memory, for
// every method that has matches. LHARK's reach 514 bytes, twice the others';
// a window sized for 256 once let a crafted -lk7- stream write past it.
#include <gtest/gtest.h>

#include <string>

#include "unlha32/test_support/small_encoders.h"
#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/codec/decode/output_window.h"
#include "unlha32/codec/methods.h"
#include "unlha32/test_support/encoding.h"

namespace unlha32 {
namespace {

using namespace unlha32::test;

Bytes Decode(std::string_view method, const Bytes &packed, std::size_t size) {
    MemorySource in(packed);
    MemorySink out;
    DecodeMember(MethodNamed(method), in, size, out);
    return out.bytes;
}

// For every method with matches, the window leaves room past its stop for the
// longest match and CopyMatch's over-copy, whether the stop is a chunk's end
// or a small member's.
TEST(LongestMatch, EveryWindowHasRoomForItsMethodsLongestMatch) {
    for (const MethodInfo &method : AllMethods()) {
        if (method.longestMatch == 0) continue;
        SCOPED_TRACE(std::string(method.id));
        for (std::uint64_t total : {std::uint64_t{1}, std::uint64_t{OutputWindow::kChunk} * 3}) {
            MemorySink sink;
            OutputWindow window(std::size_t{1} << method.windowBits, method.longestMatch, total, sink);
            EXPECT_GE(window.RoomPastStop(), method.longestMatch + OutputWindow::kCopyOverrun) << total;
        }
    }
}

// The static-Huffman methods and LHARK's: literals up to the chunk's last
// byte but one, then longest matches, so that one starts exactly at the
// chunk's last byte and runs past it by nearly its whole length.
TEST(LongestMatch, AStaticHuffmanMatchFromAChunksLastByteDecodesExactly) {
    for (const MethodInfo &method : AllMethods()) {
        if (method.family != MethodFamily::StaticHuffman && method.family != MethodFamily::LharkHuffman) continue;
        SCOPED_TRACE(std::string(method.id));
        const std::size_t chunk = OutputWindow::kChunk;
        const unsigned literals = static_cast<unsigned>((chunk - 1) % method.longestMatch);
        const unsigned matches = static_cast<unsigned>((chunk - 1) / method.longestMatch + 3);
        const std::size_t size = literals + std::size_t{matches} * method.longestMatch;
        ASSERT_EQ((chunk - 1 - literals) % method.longestMatch, 0u);
        const Bytes out = Decode(method.id, LongestMatchesAfter(method, literals, matches), size);
        ASSERT_EQ(out.size(), size);
        EXPECT_EQ(out, Bytes(size, 'a'));
    }
}

// The input with which the decoders' fuzzer found the overflow, as it was
// found: -lk7-, 264,100 bytes declared, 418 literals then matches of 514
// from one byte back, one of them starting 100 bytes before the chunk ends.
TEST(LongestMatch, TheFuzzersLharkInputDecodesExactly) {
    const Bytes found = {0x04, 0xa4, 0x07, 0x04, 0x01, 0xa2, 0x00, 0x00, 0x06,
                         0x10, 0x00, 0x02, 0x01, 0x00, 0x00, 0x12, 0x00, 0x00};
    const std::size_t size = found[1] | found[2] << 8 | (found[3] & 0x0F) << 16;  // the fuzzer's own reading
    const Bytes out = Decode("-lk7-", Bytes(found.begin() + 4, found.end()), size);
    EXPECT_EQ(out, Bytes(size, 'a'));
}

// The methods only other tools write: a run, encoded greedily into longest
// matches, at every size that puts a match's start near a chunk's end.
TEST(LongestMatch, ReadOnlyMethodsRunAcrossAChunksEnd) {
    struct Case {
        const char *id;
        Bytes (*encode)(const Bytes &);
    };
    for (const Case &c : {Case{"-lh1-", EncodeLh1}, Case{"-lzs-", EncodeLzs}, Case{"-lz5-", EncodeLz5}}) {
        SCOPED_TRACE(c.id);
        const std::size_t longest = FindMethod(c.id)->longestMatch;
        for (std::size_t past = 0; past <= longest; past += 7) {
            const Bytes data(OutputWindow::kChunk + past, 'q');
            EXPECT_EQ(Decode(c.id, c.encode(data), data.size()), data) << past;
        }
    }
}

}  // namespace
}  // namespace unlha32
