/*
 * Hands one member's decoding to the decoder of its method's family, found through the method's
 * row in the method table. Only the static Huffman decoder is also given the row, for the
 * parameters that differ between its methods.
 */
#include "unlha32/codec/decode/decoder.h"

#include "unlha32/codec/decode/method_decoders.h"

namespace unlha32 {

void DecodeMember(Method method, ByteSource &in, std::uint64_t originalSize, ByteSink &out) {
    using namespace method_decoders;
    const MethodInfo &info = InfoOf(method);
    switch (info.family) {
    case MethodFamily::Stored: return DecodeStored(in, originalSize, out);
    case MethodFamily::AdaptiveHuffman: return DecodeLh1(in, originalSize, out);
    // -lh4- to -lh7- share this one decoder; the row supplies NP, PBIT and the longest match.
    case MethodFamily::StaticHuffman: return DecodeStaticHuffman(in, originalSize, out, info);
    case MethodFamily::LharkHuffman: return DecodeLhark(in, originalSize, out);
    case MethodFamily::Lzs: return DecodeLzs(in, originalSize, out);
    case MethodFamily::Lz5: return DecodeLz5(in, originalSize, out);
    case MethodFamily::Pmarc1: return DecodePm1(in, originalSize, out);
    case MethodFamily::Pmarc2: return DecodePm2(in, originalSize, out);
    }
}

}  // namespace unlha32
