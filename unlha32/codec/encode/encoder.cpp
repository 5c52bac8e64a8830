/*
 * Connects a parser to the block splitter and a bit writer. The parser hands each run of codes to
 * WriteBlocks, which writes into the shared BitWriter, and Finish pads and flushes once parsing
 * ends. EncodeMember picks the method's parameters and one of the two parsers.
 */
#include "unlha32/codec/encode/encoder.h"

#include <string>

#include "unlha32/codec/encode/bit_writer.h"
#include "unlha32/codec/encode/block_splitter.h"
#include "unlha32/codec/encode/encode_stream.h"
#include "unlha32/codec/encode/optimal_parser.h"
#include "unlha32/base/error.h"

namespace unlha32 {

namespace encode {

std::uint64_t EncodeStream(const MethodParams &method, const ParseTuning &tuning, ByteSource &in,
                           ByteSink &out) {
    BitWriter bits(out);
    LzParser parser(method.windowBits, tuning);
    parser.Run(in, [&](const BlockCodes &codes) { WriteBlocks(bits, method, codes, tuning.segment); });
    // Without Finish, the bits still in the accumulator and the unflushed buffer would never reach
    // the sink.
    bits.Finish();
    return bits.BytesWritten();
}

std::uint64_t EncodeStreamBest(const MethodParams &method, ByteSource &in, ByteSink &out) {
    BitWriter bits(out);
    OptimalParser parser(method);
    // The optimal parser takes no tuning here, so it splits runs at the default lazy parse's
    // segment size.
    const unsigned segment = DefaultTuning(method.windowBits).segment;
    parser.Run(in, [&](const BlockCodes &codes) { WriteBlocks(bits, method, codes, segment); });
    bits.Finish();
    return bits.BytesWritten();
}

}  // namespace encode

std::uint64_t EncodeMember(Method method, ByteSource &in, ByteSink &out, Compression compression) {
    const auto *params = encode::FindEncodable(method);
    if (!params) {
        // Methods with no encodable parameters are refused before any input is read.
        throw UnsupportedMethod("圧縮方式 " + std::string(InfoOf(method).id) +
                                " での圧縮には対応していません。");
    }
    if (compression == Compression::Best) return encode::EncodeStreamBest(*params, in, out);
    return encode::EncodeStream(*params, encode::DefaultTuning(params->windowBits), in, out);
}

}  // namespace unlha32
