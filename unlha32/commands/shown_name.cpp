/*
 * Makes UTF-8 names fit to show in command output. Invalid bytes and blanks, control, zero-width,
 * BOM and bidi characters each become '?'. A name starting with '-' gets "./" in front so it
 * cannot read as an option. An empty name shows as "?".
 */
#include "unlha32/commands/shown_name.h"

#include <cstdint>

#include "unlha32/commands/locale_text.h"

namespace unlha32 {

namespace {

// Expects a sequence already accepted by Utf8SequenceLength; it does no validation of its own.
std::uint32_t DecodeCodePoint(std::string_view sequence) {
    const auto b0 = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return b0;
    std::uint32_t cp = b0 & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i) cp = cp << 6 | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return cp;
}

// A space is hidden too (cp <= 0x20), so a shown name never splits into two words on a command
// line.
bool MustHide(std::uint32_t cp) {
    if (cp <= 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return true;  // blanks and controls
    if (cp == '"') return true;                  // would open a quote in "E"
    if (cp >= 0x200B && cp <= 0x200F) return true;  // zero-width, LRM, RLM
    if (cp >= 0x202A && cp <= 0x202E) return true;  // bidi embeddings and overrides
    if (cp >= 0x2060 && cp <= 0x2069) return true;  // word joiner, bidi isolates
    if (cp == 0xFEFF) return true;               // BOM / zero-width no-break space
    return false;
}

}  // namespace

std::string ShownText(std::string_view utf8Text) {
    std::string shown;
    shown.reserve(utf8Text.size());
    std::size_t i = 0;
    while (i < utf8Text.size()) {
        std::size_t length = Utf8SequenceLength(utf8Text.substr(i));
        // Each invalid byte becomes its own '?', as in LocaleText::FromUtf8.
        if (length == 0) {
            shown.push_back('?');
            ++i;
            continue;
        }
        std::string_view sequence = utf8Text.substr(i, length);
        if (MustHide(DecodeCodePoint(sequence))) shown.push_back('?');
        else shown.append(sequence);
        i += length;
    }
    return shown;
}

std::string ShownName(std::string_view utf8Name) {
    if (utf8Name.empty()) return "?";
    std::string shown = ShownText(utf8Name);
    // ShownText gives at least one character for non-empty input, so front() is defined. Example:
    // "-x" becomes "./-x".
    if (shown.front() == '-') shown.insert(0, "./");
    return shown;
}

}  // namespace unlha32
