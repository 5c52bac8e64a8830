/*
 * Converts text between UTF-8 and one character set one character at a time through iconv, so a
 * bad or unmappable character becomes '?' on its own instead of failing the whole string.
 * LocaleText opens both iconv directions once in its constructor unless the set is UTF-8.
 * FromUtf8, ToUtf8 and IsValid each feed single pieces to ConvertPiece. WriteOutputBuffer builds a
 * new LocaleText on each call to fill a caller's C buffer.
 */
#include "unlha32/platform/charset.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

#include "unlha32/base/utf8.h"

namespace unlha32 {

namespace {

// iconv_open's failure value; the constructor may store it, so each use checks against it.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Converts one whole character (or byte run) through `cd`; false when the
// character has no form on the other side or is invalid.
bool ConvertPiece(iconv_t cd, std::string_view piece, std::string &out) {
    if (cd == kNoConverter) return false;
    char buffer[32];
    char *in = const_cast<char *>(piece.data());
    std::size_t inLeft = piece.size();
    char *outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // Resets the shift state so each piece starts fresh, whatever the previous piece left.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A lone lead byte of a multibyte character fails here, which lets the callers try longer
    // prefixes.
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return false;
    // Stateful sets (ISO-2022-JP) return to their initial state per piece.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return true;
}

}  // namespace

LocaleText::LocaleText() : LocaleText(LocaleCharset()) {}

LocaleText::LocaleText(const std::string &charset) : utf8_(tavnix_common::IsUtf8Charset(charset)) {
    if (utf8_) return;
    const std::string converted = ConversionCharset(charset);
    toLocale_ = iconv_open(converted.c_str(), "UTF-8");
    fromLocale_ = iconv_open("UTF-8", converted.c_str());
}

LocaleText::~LocaleText() {
    if (toLocale_ != nullptr && toLocale_ != kNoConverter) iconv_close(static_cast<iconv_t>(toLocale_));
    if (fromLocale_ != nullptr && fromLocale_ != kNoConverter) iconv_close(static_cast<iconv_t>(fromLocale_));
}

std::string LocaleText::FromUtf8(std::string_view utf8, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(utf8.size(), maxBytes));
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t length = Utf8SequenceLength(utf8.substr(i));
        std::size_t before = out.size();
        if (length == 0) {
            out.push_back('?');
            length = 1;
        } else if (utf8_ || (length == 1 && toLocale_ == kNoConverter)) {
            // UTF-8 passes through; without a converter ASCII still does.
            out.append(utf8.data() + i, length);
        } else if (!ConvertPiece(static_cast<iconv_t>(toLocale_), utf8.substr(i, length), out)) {
            out.push_back('?');
        }
        // Example: maxBytes 3, "ab", then a two-byte character: the size becomes 4, so that
        // character is removed and the result is "ab", never half a character.
        if (out.size() > maxBytes) {
            out.resize(before);
            break;
        }
        i += length;
    }
    return out;
}

std::string LocaleText::ToUtf8(std::string_view bytes) {
    if (utf8_) return FromUtf8(bytes);  // validates, '?' for broken sequences
    std::string out;
    iconv_t cd = static_cast<iconv_t>(fromLocale_);
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Multibyte sets here have characters of at most 4 bytes; take the
        // shortest prefix that converts.
        bool done = false;
        // A lead byte alone fails as incomplete, so a two-byte character converts at length 2.
        for (std::size_t length = 1; length <= 4 && i + length <= bytes.size(); ++length) {
            if (ConvertPiece(cd, bytes.substr(i, length), out)) {
                i += length;
                done = true;
                break;
            }
        }
        // No prefix of up to 4 bytes converts, or there is no converter: one byte becomes '?' and
        // the scan resumes at the next byte.
        if (!done) {
            out.push_back('?');
            ++i;
        }
    }
    return out;
}

bool LocaleText::IsValid(std::string_view bytes) {
    if (utf8_) return IsValidUtf8(bytes);
    // Without a converter nothing is shown valid, even empty input.
    if (fromLocale_ == kNoConverter) return false;
    std::string ignored;
    std::size_t i = 0;
    while (i < bytes.size()) {
        bool done = false;
        for (std::size_t length = 1; length <= 4 && i + length <= bytes.size(); ++length) {
            if (ConvertPiece(static_cast<iconv_t>(fromLocale_), bytes.substr(i, length), ignored)) {
                i += length;
                done = true;
                break;
            }
        }
        if (!done) return false;
    }
    return true;
}

void WriteOutputBuffer(std::string_view utf8, char *buffer, std::uint32_t size) {
    if (buffer == nullptr || size == 0) return;
    LocaleText locale;
    // size - 1 keeps room for the NUL; size 1 yields just the terminator.
    std::string text = locale.FromUtf8(utf8, size - 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

}  // namespace unlha32
