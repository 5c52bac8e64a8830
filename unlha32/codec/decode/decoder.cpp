#include "unlha32/codec/decode/decoder.h"


#include "unlha32/base/printable_text.h"
#include "unlha32/codec/decode/method_decoders.h"
#include "unlha32/codec/methods.h"
#include "unlha32/base/error.h"

namespace unlha32 {

bool CanDecode(std::string_view method) { return FindMethod(method) != nullptr; }

void DecodeMember(std::string_view method, ByteSource &in, std::uint64_t originalSize,
                  ByteSink &out) {
    using namespace method_decoders;
    const MethodInfo *info = FindMethod(method);
    if (info == nullptr) throw UnsupportedMethod("圧縮方式 " + ShownText(method) + " には対応していません");
    switch (info->family) {
    case MethodFamily::Stored: return DecodeStored(in, originalSize, out);
    case MethodFamily::AdaptiveHuffman: return DecodeLh1(in, originalSize, out);
    case MethodFamily::StaticHuffman: return DecodeStaticHuffman(in, originalSize, out, *info);
    case MethodFamily::LharkHuffman: return DecodeLhark(in, originalSize, out);
    case MethodFamily::Lzs: return DecodeLzs(in, originalSize, out);
    case MethodFamily::Lz5: return DecodeLz5(in, originalSize, out);
    }
}

}  // namespace unlha32
