// What the encoder needs of a method: its row of the method table
// (codec/methods.h): the window and the shape of the position table.
#pragma once

#include "unlha32/codec/methods.h"

namespace unlha32::encode {

using MethodParams = MethodInfo;

// The static-Huffman method of `id`, or nullptr for one the encoder cannot
// write (-lh0- is stored, not encoded; the others have no encoder).
inline const MethodParams *FindEncodable(std::string_view id) {
    const MethodInfo *info = unlha32::FindMethod(id);
    return info != nullptr && info->family == MethodFamily::StaticHuffman ? info : nullptr;
}

}  // namespace unlha32::encode
