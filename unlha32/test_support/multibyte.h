// Where the characters of the locale's character set fall in a text: what
// tests of cut output need to know.
#pragma once

#include <cstddef>
#include <cwchar>
#include <string_view>

namespace unlha32::test {

// True when a character of the locale's set starts before byte `at` of
// `text` and ends after it.
inline bool CharacterAcross(std::string_view text, std::size_t at) {
    std::mbstate_t state{};
    std::size_t i = 0;
    while (i < at && i < text.size()) {
        const std::size_t length = std::mbrlen(text.data() + i, text.size() - i, &state);
        if (length == 0 || length > text.size()) return false;
        if (i + length > at) return true;
        i += length;
    }
    return false;
}

}  // namespace unlha32::test
