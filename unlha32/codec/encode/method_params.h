// What the encoder needs of a method: its row of the method table
// (codec/methods.h): the window and the shape of the position table.
#pragma once

#include "unlha32/codec/methods.h"

namespace unlha32::encode {

using MethodParams = MethodInfo;

// The row of `method` when it is a static-Huffman one, or nullptr for one the
// encoder cannot write (-lh0- is stored, not encoded; the others have no
// encoder).
inline const MethodParams *FindEncodable(Method method) {
    const MethodInfo &info = InfoOf(method);
    return info.family == MethodFamily::StaticHuffman ? &info : nullptr;
}

}  // namespace unlha32::encode
