/*
 * Turns a member's UTF-8 name into file-name bytes for a locale charset. UTF-8 and plain ASCII
 * locales get the name unchanged. Other charsets try a conversion of the whole name first. Only
 * when that fails is the name converted character by character, with "[U+XXXX]" standing for each
 * character the charset lacks, each recorded once.
 */
#include "unlha32/platform/file_system_name.h"

#include <algorithm>
#include <cstdio>

#include "unlha32/base/utf8.h"
#include "unlha32/platform/charset.h"

namespace unlha32 {
namespace {

bool IsUtf8Charset(const std::string &charset) {
    return charset == "UTF-8" || charset == "utf-8" || charset == "UTF8" || charset == "utf8";
}

std::string Substitute(std::uint32_t codePoint) {
    char buffer[16];
    // %04X is a minimum width: 0x2460 gives "[U+2460]", 0x1F600 gives "[U+1F600]"; even eight hex
    // digits fit the 16-byte buffer.
    std::snprintf(buffer, sizeof buffer, "[U+%04X]", static_cast<unsigned>(codePoint));
    return buffer;
}

}  // namespace

bool IsPlainAsciiCharset(const std::string &charset) {
    return charset == "ANSI_X3.4-1968" || charset == "ASCII" || charset == "US-ASCII";
}

FileSystemName ToFileSystemName(std::string_view utf8, const std::string &charset) {
    if (IsUtf8Charset(charset) || IsPlainAsciiCharset(charset)) return {std::string(utf8), {}};
    if (auto whole = ConvertCharset(utf8, "UTF-8", charset.c_str())) return {std::move(*whole), {}};

    // Character by character, only for the names that need it.
    FileSystemName out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = Utf8SequenceLength(utf8.substr(i));
        if (length == 0) {  // not from a decoded name: keep the byte visible
            char buffer[8];
            // A byte 0xFF becomes the four characters \xFF.
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned char>(utf8[i]));
            out.bytes += buffer;
            ++i;
            continue;
        }
        const std::string_view character = utf8.substr(i, length);
        if (auto converted = ConvertCharset(character, "UTF-8", charset.c_str())) {
            out.bytes += *converted;
        } else {
            const std::uint32_t codePoint = DecodeCodePoint(character);
            out.bytes += Substitute(codePoint);
            // A linear search keeps each code point once, in first-seen order.
            if (std::find(out.substituted.begin(), out.substituted.end(), codePoint) == out.substituted.end()) {
                out.substituted.push_back(codePoint);
            }
        }
        i += length;
    }
    return out;
}

}  // namespace unlha32
