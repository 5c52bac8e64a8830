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

#include "unlha32/base/utf8.h"

namespace unlha32 {

// Converts `bytes` from one iconv charset to another. Returns nothing when the
// input is not valid in `from` or a character has no form in `to`.
std::optional<std::string> ConvertCharset(std::string_view bytes, const char *from, const char *to);

// The iconv name to convert a charset with. Shift-JIS, whatever it is called,
// is Windows code page 932: the strict tables lack characters that every
// Japanese system writes (circled digits, Roman numerals, the NEC and IBM
// extensions) and map 0x8160 to another wave dash.
std::string ConversionCharset(const std::string &name);

// The character set of the current locale (nl_langinfo(CODESET)) as
// ConversionCharset gives it, e.g. "UTF-8", "CP932", "ANSI_X3.4-1968".
std::string LocaleCharset();

// True when the locale's character set is UTF-8.
bool LocaleIsUtf8();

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
