// UTF-8 as the library keeps all text inside: checking sequences and
// reading code points. No locale, no conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace unlha32 {

// The length of the UTF-8 sequence that starts `text` (1 to 4), or 0 when
// the bytes there are not a valid sequence (overlong forms, UTF-16
// surrogates and code points past U+10FFFF are not).
std::size_t Utf8SequenceLength(std::string_view text);

// True when the whole of `bytes` is valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

// The code point of one valid sequence (as Utf8SequenceLength measured it).
std::uint32_t DecodeCodePoint(std::string_view sequence);

}  // namespace unlha32
