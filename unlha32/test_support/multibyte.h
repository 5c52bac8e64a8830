// Where the characters of the locale's character set fall in a text: what
// tests of cut output, and the library's stand-in that cuts it, need to know.
#pragma once

#include <cstddef>
#include <cwchar>
#include <string_view>

namespace unlha32::test {

// How many bytes at the start of `text` make whole characters of the
// locale's set and fit in `room`. A byte that starts no character counts as
// one of its own.
inline std::size_t WholeCharactersWithin(std::string_view text, std::size_t room) {
    std::mbstate_t state{};
    std::size_t used = 0;
    while (used < text.size()) {
        const std::size_t length = std::mbrlen(text.data() + used, text.size() - used, &state);
        if (length > text.size()) state = {};  // invalid or cut short: a byte of its own
        const std::size_t step = length == 0 || length > text.size() ? 1 : length;
        if (used + step > room) break;
        used += step;
    }
    return used;
}

// True when a character of the locale's set starts before byte `at` of
// `text` and ends after it.
inline bool CharacterAcross(std::string_view text, std::size_t at) {
    return at < text.size() && WholeCharactersWithin(text, at) < at;
}

}  // namespace unlha32::test
