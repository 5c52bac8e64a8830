#include "unlha32/base/printable_text.h"

#include <cstdint>

#include "unlha32/base/utf8.h"

namespace unlha32 {

namespace {

// Characters that a terminal runs, or that reorder or hide the text around
// them.
bool IsInvisible(std::uint32_t cp) {
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return true;  // C0, DEL, C1 controls
    if (cp >= 0x200B && cp <= 0x200F) return true;  // zero-width, LRM, RLM
    if (cp >= 0x202A && cp <= 0x202E) return true;  // bidi embeddings and overrides
    if (cp >= 0x2060 && cp <= 0x2069) return true;  // word joiner, bidi isolates
    if (cp == 0xFEFF) return true;               // BOM / zero-width no-break space
    if (cp == 0x2028 || cp == 0x2029) return true;  // line and paragraph separators: they break a line
    if (cp == 0x00AD || cp == 0x061C || cp == 0x180E) return true;  // soft hyphen, Arabic letter mark, Mongolian vowel separator
    if (cp == 0x115F || cp == 0x1160 || cp == 0x3164 || cp == 0xFFA0) return true;  // Hangul fillers: blank, not blanks
    if (cp >= 0xFFF9 && cp <= 0xFFFB) return true;  // interlinear annotation marks
    return false;
}

// `utf8` with every broken sequence and every character that `hide` names
// as '?'.
template <typename Hide>
std::string Replacing(std::string_view utf8, Hide hide) {
    std::string shown;
    shown.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t length = Utf8SequenceLength(utf8.substr(i));
        if (length == 0) {
            shown.push_back('?');
            ++i;
            continue;
        }
        std::string_view sequence = utf8.substr(i, length);
        if (hide(DecodeCodePoint(sequence))) shown.push_back('?');
        else shown.append(sequence);
        i += length;
    }
    return shown;
}

}  // namespace

std::string PrintableText(std::string_view utf8) { return Replacing(utf8, IsInvisible); }

std::string DisplayName(std::string_view utf8Name) { return utf8Name.empty() ? "?" : PrintableText(utf8Name); }

std::string ShownText(std::string_view utf8Text) {
    // A blank would end the word that the contents window reads: it is shown
    // as a no-break space, which the window keeps in the word (a caller's
    // set without one gets '?'). A double quote would open a quote in "E".
    constexpr std::string_view kNoBreakSpace = "\u00A0";
    std::string shown = Replacing(utf8Text, [](std::uint32_t cp) { return cp == '"' || IsInvisible(cp); });
    for (std::size_t at = shown.find(' '); at != std::string::npos; at = shown.find(' ', at))
        shown.replace(at, 1, kNoBreakSpace);
    return shown;
}

std::string ShownName(std::string_view utf8Name) {
    // A leading '/' would make the name look absolute, a trailing one would
    // make it the target folder when "E" reads it back: neither is part of
    // the name a member is extracted under.
    while (!utf8Name.empty() && utf8Name.front() == '/') utf8Name.remove_prefix(1);
    while (!utf8Name.empty() && utf8Name.back() == '/') utf8Name.remove_suffix(1);
    if (utf8Name.empty()) return "?";
    std::string shown = ShownText(utf8Name);
    if (shown.front() == '-') shown.insert(0, "./");
    return shown;
}

}  // namespace unlha32
