// A member's UTF-8 name as the name of a file on this system: in the
// locale's character set, where every file name of the user's other programs
// is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace unlha32 {

struct FileSystemName {
    std::string bytes;
    // The characters that the locale's charset has no form for, each once,
    // in order; each one became "[U+XXXX]" in `bytes`.
    std::vector<std::uint32_t> substituted;
};

// `charset` is an iconv name as LocaleCharset gives it. In a UTF-8 locale,
// and in the C locale (plain ASCII, where file names are taken as bytes and
// the convention is UTF-8), the name stays UTF-8. Otherwise it is converted,
// a character without a form there becoming "[U+2460]": readable, and never
// bytes of another charset in the middle of the locale's.
FileSystemName ToFileSystemName(std::string_view utf8, const std::string &charset);

// True for the C locale's charset, which has no room for any other letter.
bool IsPlainAsciiCharset(const std::string &charset);

}  // namespace unlha32
