// Character-set conversion through iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace unlha32 {

// Converts `bytes` from one iconv charset to another. Returns nothing when the
// input is not valid in `from` or a character has no form in `to`.
std::optional<std::string> ConvertCharset(std::string_view bytes, const char *from, const char *to);

// The character set of the current locale (nl_langinfo(CODESET)), e.g.
// "UTF-8", "SHIFT_JIS", "ANSI_X3.4-1968".
std::string LocaleCharset();

// True when the locale's character set is UTF-8.
bool LocaleIsUtf8();

}  // namespace unlha32
