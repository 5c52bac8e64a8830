/*
 * Converts text between UTF-8 and the locale's character set through iconv, one character at a
 * time. A character that has no form on the other side becomes '?' instead of failing the whole
 * string. A UTF-8 locale skips iconv and only validates with Utf8SequenceLength. If a converter
 * cannot be opened, conversion falls back to ASCII pass-through or '?'. WriteOutputBuffer uses
 * FromUtf8's byte limit so a command's text fits the caller's buffer without cutting a character
 * in half.
 */
#include "unlha32/commands/locale_text.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

#include "unlha32/platform/charset_converter.h"

namespace unlha32 {

namespace {

// The value iconv_open returns on failure.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Only ASCII letters are upper-cased, so "utf-8" and "Utf8" both match.
bool CharsetIsUtf8(const std::string &name) {
    std::string upper;
    for (char c : name) upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    return upper == "UTF-8" || upper == "UTF8";
}

// Converts one whole character (or byte run) through `cd`; false when the
// character has no form on the other side or is invalid.
bool ConvertPiece(iconv_t cd, std::string_view piece, std::string &out) {
    // A converter that failed to open converts nothing.
    if (cd == kNoConverter) return false;
    char buffer[32];
    char *in = const_cast<char *>(piece.data());
    std::size_t inLeft = piece.size();
    char *outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // Resets the converter so a failed earlier piece cannot leave state behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A piece that converts only in part counts as a failure, so callers can try a longer prefix.
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return false;
    // Stateful sets (ISO-2022-JP) return to their initial state per piece.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return true;
}

}  // namespace

// Returns 0 for an empty view, a bad lead or continuation byte, a truncated sequence, an overlong
// form, a surrogate or a value above 0x10FFFF. Example: C3 A9 gives cp = (0xC3 & 0x1F) << 6 | 0x29
// = 0xE9, at least 0x80, so the length is 2. C0 80 gives cp 0, below 0x80, so it returns 0.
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
    // 0x7F >> length keeps the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
    std::uint32_t cp = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

LocaleText::LocaleText() : LocaleText(LocaleCharset()) {}

// In a UTF-8 locale no converters are opened; if iconv_open fails the handle is kNoConverter,
// which later calls test for.
LocaleText::LocaleText(const std::string &charset) : utf8_(CharsetIsUtf8(charset)) {
    if (utf8_) return;
    toLocale_ = iconv_open(charset.c_str(), "UTF-8");
    fromLocale_ = iconv_open("UTF-8", charset.c_str());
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
        // An invalid byte gives one '?' and is skipped alone, so the next byte is tried as a fresh
        // start.
        if (length == 0) {
            out.push_back('?');
            length = 1;
        } else if (utf8_ || (length == 1 && toLocale_ == kNoConverter)) {
            // UTF-8 passes through; without a converter ASCII still does.
            out.append(utf8.data() + i, length);
        } else if (!ConvertPiece(static_cast<iconv_t>(toLocale_), utf8.substr(i, length), out)) {
            out.push_back('?');
        }
        // A piece that would pass maxBytes is removed whole and the loop stops, so a multibyte
        // character is never cut in half.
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
        // Tries 1 to 4 bytes and keeps the shortest prefix that converts. Without a converter
        // nothing converts, and every byte becomes '?'.
        for (std::size_t length = 1; length <= 4 && i + length <= bytes.size(); ++length) {
            if (ConvertPiece(cd, bytes.substr(i, length), out)) {
                i += length;
                done = true;
                break;
            }
        }
        if (!done) {
            out.push_back('?');
            ++i;
        }
    }
    return out;
}

// Uses the same shortest-prefix walk as ToUtf8 but stops at the first byte that cannot start a
// character.
bool LocaleText::IsValid(std::string_view bytes) {
    if (utf8_) {
        for (std::size_t i = 0; i < bytes.size();) {
            std::size_t length = Utf8SequenceLength(bytes.substr(i));
            if (length == 0) return false;
            i += length;
        }
        return true;
    }
    // Without a converter nothing counts as valid in a non-UTF-8 locale.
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

// size - 1 leaves room for the terminator, so a one-byte buffer receives only '\0'.
void WriteOutputBuffer(std::string_view utf8, char *buffer, std::uint32_t size) {
    if (buffer == nullptr || size == 0) return;
    LocaleText locale;
    std::string text = locale.FromUtf8(utf8, size - 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

}  // namespace unlha32
