// Character sets by name, through iconv: the locale's set as both the
// program and the library name it (Shift-JIS always as code page 932), and
// one whole conversion.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavnix_common {

// The iconv name to convert a charset with. Shift-JIS, whatever it is called,
// is Windows code page 932: the strict tables lack characters that every
// Japanese system writes (circled digits, Roman numerals, the NEC and IBM
// extensions) and map 0x8160 to another wave dash.
std::string ConversionCharset(const std::string &name);

// True when `name` is UTF-8 under any of its spellings ("utf-8", "UTF8").
bool IsUtf8Charset(const std::string &name);

// The character set of the current locale (nl_langinfo(CODESET)) as
// ConversionCharset gives it, e.g. "UTF-8", "CP932", "ANSI_X3.4-1968".
std::string LocaleCharset();

// What a conversion gave: the bytes up to the first character that is not
// valid in `from` or has no form in `to`, how many input bytes they took,
// and whether that was all of them.
struct Conversion {
    std::string bytes;
    std::size_t consumed = 0;
    bool complete = false;
    bool charsetsKnown = true;  // false: iconv knows one of the two names not
};
Conversion Convert(std::string_view input, const char *from, const char *to);

// The whole of `bytes` converted, or nothing when any of it cannot be.
std::optional<std::string> ConvertCharset(std::string_view bytes, const char *from, const char *to);

}  // namespace tavnix_common
