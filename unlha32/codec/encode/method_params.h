// The three static-Huffman methods that the encoder writes, and what sets them
// apart: the size of the sliding window and the shape of the position table.
#pragma once

#include <optional>
#include <string_view>

namespace unlha32::encode {

struct MethodParams {
    std::string_view id;      // "-lh5-" and so on
    unsigned windowBits;      // the window holds 1 << windowBits bytes
    unsigned np;              // number of position symbols
    unsigned pbit;            // width of the P table's size field
};

// The parameters of `id`, or nothing for a method the encoder does not write.
std::optional<MethodParams> FindMethod(std::string_view id);

}  // namespace unlha32::encode
