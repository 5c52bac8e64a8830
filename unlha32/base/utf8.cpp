/*
 * Checks and decodes UTF-8 by hand: Utf8SequenceLength classifies the lead byte, checks the
 * continuation bytes and rejects overlong, surrogate and out-of-range values, and the other two
 * functions build on its measurement.
 */
#include "unlha32/base/utf8.h"

namespace unlha32 {

std::size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80) return 1;
    std::size_t length;
    std::uint32_t min;
    if ((b0 & 0xE0) == 0xC0) { length = 2; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { length = 3; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { length = 4; min = 0x10000; }
    else return 0;
    if (text.size() < length) return 0;
    // 0x7F >> length keeps the lead byte's payload bits (0x1F, 0x0F, 0x07): C3 A9 gives
    // 0x03<<6|0x29 = 0xE9, while C0 80 gives 0, below min 0x80, so the result is 0.
    std::uint32_t cp = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::uint32_t DecodeCodePoint(std::string_view sequence) {
    const auto b0 = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return b0;
    // Expects a non-empty sequence that was already measured as valid, since nothing here checks
    // the bytes.
    std::uint32_t cp = b0 & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i) cp = cp << 6 | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return cp;
}

}  // namespace unlha32
