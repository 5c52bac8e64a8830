#include "unlha32/base/printable_text.h"

#include <cstdint>

#include "unlha32/base/utf8.h"

namespace unlha32 {

namespace {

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
    if (shown.front() == '-') shown.insert(0, "./");
    return shown;
}

}  // namespace unlha32
