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

std::string ShownText(std::string_view utf8Text) {
    // A blank would end the word that the contents window reads, a double
    // quote would open a quote in "E".
    return Replacing(utf8Text, [](std::uint32_t cp) { return cp == ' ' || cp == '"' || IsInvisible(cp); });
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
