#include "unlha32/codec/decode/decoder.h"

#include <string>

#include "unlha32/codec/decode/method_decoders.h"
#include "unlha32/base/error.h"

namespace unlha32 {
namespace {

enum class Method { kStored, kLh1, kLh4, kLh5, kLh6, kLh7, kLzs, kLz5, kUnknown };

Method Identify(std::string_view method) {
    if (method == "-lh0-" || method == "-lz4-" || method == "-pm0-") return Method::kStored;
    if (method == "-lh1-") return Method::kLh1;
    if (method == "-lh4-") return Method::kLh4;
    if (method == "-lh5-") return Method::kLh5;
    if (method == "-lh6-") return Method::kLh6;
    if (method == "-lh7-") return Method::kLh7;
    if (method == "-lzs-") return Method::kLzs;
    if (method == "-lz5-") return Method::kLz5;
    return Method::kUnknown;
}

// The method ID as it can be shown: an archive may hold any bytes there.
std::string Printable(std::string_view method) {
    std::string text;
    for (char c : method) text += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text;
}

}  // namespace

bool CanDecode(std::string_view method) { return Identify(method) != Method::kUnknown; }

void DecodeMember(std::string_view method, ByteSource &in, std::uint64_t originalSize,
                  ByteSink &out) {
    using namespace method_decoders;
    switch (Identify(method)) {
    case Method::kStored: return DecodeStored(in, originalSize, out);
    case Method::kLh1: return DecodeLh1(in, originalSize, out);
    // -lh4- shares -lh5-'s position codes; its encoders keep to a 4 KiB window.
    case Method::kLh4: return DecodeStaticHuffman(in, originalSize, out, 14, 4);
    case Method::kLh5: return DecodeStaticHuffman(in, originalSize, out, 14, 4);
    case Method::kLh6: return DecodeStaticHuffman(in, originalSize, out, 16, 5);
    case Method::kLh7: return DecodeStaticHuffman(in, originalSize, out, 17, 5);
    case Method::kLzs: return DecodeLzs(in, originalSize, out);
    case Method::kLz5: return DecodeLz5(in, originalSize, out);
    case Method::kUnknown: break;
    }
    throw UnsupportedMethod("圧縮方式 " + Printable(method) + " には対応していません");
}

}  // namespace unlha32
