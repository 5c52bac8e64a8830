// Character sets, all through iconv, in one place. Text across the
// library's boundary: everything inside is UTF-8; callers hand in and take
// out text in the locale's character set (the ANSI code page of the program
// that loads the library).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/charset_conversion.h"
#include "unlha32/base/utf8.h"

namespace unlha32 {

// One whole conversion, the charset names and the locale's set are shared
// with the program (common/charset_conversion.h).
using tavnix_common::ConversionCharset;
using tavnix_common::ConvertCharset;
using tavnix_common::LocaleCharset;

// Converts between UTF-8 and one character set, character by character, so
// that a character without a form in the other set costs only itself.
// Not thread-safe: one converter per command.
class LocaleText {
public:
    // The locale's character set (LocaleCharset()).
    LocaleText();
    explicit LocaleText(const std::string &charset);
    ~LocaleText();
    LocaleText(const LocaleText &) = delete;
    LocaleText &operator=(const LocaleText &) = delete;

    bool IsUtf8() const { return utf8_; }

    // UTF-8 to the character set. A character the set cannot hold, or a
    // broken UTF-8 sequence, becomes '?'. The result holds whole characters
    // only and at most `maxBytes` bytes.
    std::string FromUtf8(std::string_view utf8, std::size_t maxBytes = static_cast<std::size_t>(-1));

    // The character set to UTF-8. A byte that starts no valid character
    // becomes '?'.
    std::string ToUtf8(std::string_view bytes);

    // True when every byte of `bytes` is valid text in the character set.
    bool IsValid(std::string_view bytes);

private:
    bool utf8_ = false;
    void *toLocale_ = nullptr;    // iconv_t UTF-8 -> charset
    void *fromLocale_ = nullptr;  // iconv_t charset -> UTF-8
};

// Writes `utf8` into the caller's output buffer in the locale's character
// set: NUL-terminated, never more than `size` bytes with the terminator,
// never cut inside a character. A null buffer or size 0 gets nothing.
void WriteOutputBuffer(std::string_view utf8, char *buffer, std::uint32_t size);

}  // namespace unlha32
