#include "unlha32/codec/encode/encoder.h"

#include <string>

#include "unlha32/codec/encode/bit_writer.h"
#include "unlha32/codec/encode/block_writer.h"
#include "unlha32/codec/encode/lz_parser.h"
#include "unlha32/codec/encode/method_params.h"
#include "unlha32/error.h"

namespace unlha32 {

std::uint64_t EncodeMember(std::string_view method, ByteSource &in, ByteSink &out) {
    const auto params = encode::FindMethod(method);
    if (!params) {
        throw UnsupportedMethod("圧縮方式 " + std::string(method) +
                                " での圧縮には対応していません。");
    }
    encode::BitWriter bits(out);
    encode::LzParser parser(params->windowBits, encode::DefaultTuning(params->windowBits));
    parser.Run(in, [&](const encode::BlockCodes &block) { encode::WriteBlock(bits, *params, block); });
    bits.Finish();
    return bits.BytesWritten();
}

}  // namespace unlha32
