#include "unlha32/format/member_names.h"

#include <cstdio>

#include "unlha32/format/name_charset.h"
#include "unlha32/platform/charset.h"

namespace unlha32 {
namespace {

void AppendEscape(std::string &out, std::uint8_t b) {
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\x%02X", b);
    out += buf;
}

// Shift-JIS character by character: what converts is kept, every other byte
// becomes a visible escape.
std::string DecodeShiftJisLeniently(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        const auto b = static_cast<std::uint8_t>(raw[i]);
        if (b == '\\') {
            AppendEscape(out, b);
            ++i;
            continue;
        }
        const std::size_t len = IsShiftJisLeadByte(b) && i + 1 < raw.size() ? 2 : 1;
        if (auto text = ConvertCharset(raw.substr(i, len), "CP932", "UTF-8")) {
            out += *text;
            i += len;
        } else {
            AppendEscape(out, b);
            ++i;
        }
    }
    return out;
}

// Stored paths have '/' for every separator, so a '\\' can only come from
// bytes given here directly; it is escaped like an undecodable byte so that
// no decoded name can pass for an escaped one.
std::string EscapeBackslashes(std::string text) {
    for (std::size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 4)) {
        text.replace(at, 1, "\\x5C");
    }
    return text;
}

}  // namespace

std::string DecodeMemberText(std::string_view raw, const MemberHeader &header) {
    switch (ChooseNameCharset(raw, header.osId, header.level)) {
    case NameCharset::Utf8:
        return EscapeBackslashes(std::string(raw));
    case NameCharset::ShiftJis:
        if (auto text = ConvertCharset(raw, "CP932", "UTF-8")) return EscapeBackslashes(std::move(*text));
        return DecodeShiftJisLeniently(raw);
    case NameCharset::Latin1:
        break;
    }
    if (auto text = ConvertCharset(raw, "ISO-8859-1", "UTF-8")) return EscapeBackslashes(std::move(*text));
    return DecodeShiftJisLeniently(raw);  // not reached: Latin-1 takes every byte
}

EncodedName EncodeMemberName(std::string_view utf8Path) {
    if (auto sjis = ConvertCharset(utf8Path, "UTF-8", "CP932")) {
        // Only a name that comes back unchanged is stored in Shift-JIS: CP932
        // folds a few characters together (e.g. two forms of the wave dash).
        auto back = ConvertCharset(*sjis, "CP932", "UTF-8");
        if (back && *back == utf8Path) return {std::move(*sjis), kShiftJisNameOsId};
    }
    return {std::string(utf8Path), kUtf8NameOsId};
}

}  // namespace unlha32
