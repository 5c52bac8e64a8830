#include "unlha32/format/member_names.h"

#include <algorithm>
#include <cctype>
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

// A '\\' that the format layer left in a path is part of a name (a Unix
// writer's). It stays as it is, except where what follows it reads like an
// escape ("\x81"): then it is escaped itself, so that no decoded name can
// pass for one with an undecodable byte.
bool LooksLikeEscape(std::string_view text, std::size_t backslash) {
    return backslash + 3 < text.size() && text[backslash + 1] == 'x' &&
           std::isxdigit(static_cast<unsigned char>(text[backslash + 2])) &&
           std::isxdigit(static_cast<unsigned char>(text[backslash + 3]));
}

// One character at a time: what converts is kept, every other byte becomes
// a visible escape.
std::string DecodeLeniently(std::string_view raw, const NameCharset &charset) {
    const std::string from = charset.IconvName();
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        const auto b = static_cast<std::uint8_t>(raw[i]);
        std::size_t len = 1;
        if (charset == NameCharset::Utf8) {
            len = std::max<std::size_t>(Utf8SequenceLength(raw.substr(i)), 1);
        } else if (charset.IsLeadByte(b) && i + 1 < raw.size()) {
            len = 2;
        }
        if (b == '\\') {
            if (LooksLikeEscape(raw, i)) AppendEscape(out, b); else out += '\\';
            ++i;
        } else if (auto text = ConvertCharset(raw.substr(i, len), from.c_str(), "UTF-8")) {
            out += *text;
            i += len;
        } else {
            AppendEscape(out, b);
            ++i;
        }
    }
    return out;
}

// Converted text with its backslashes escaped where they read like escapes.
std::string EscapeBackslashes(std::string text) {
    for (std::size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
        if (LooksLikeEscape(text, at)) {
            text.replace(at, 1, "\\x5C");
            at += 3;
        }
    }
    return text;
}

}  // namespace

NameCharset CharsetOfMemberText(std::string_view raw, const MemberHeader &header) {
    return header.assumedNames && !header.codePage ? *header.assumedNames
                                                   : ChooseNameCharset(raw, header.osId, header.level, header.codePage);
}

std::string DecodeMemberText(std::string_view raw, const MemberHeader &header) {
    return DecodeMemberTextAs(raw, CharsetOfMemberText(raw, header));
}

std::string DecodeMemberTextAs(std::string_view raw, const NameCharset &charset) {
    if (auto text = ConvertCharset(raw, charset.IconvName().c_str(), "UTF-8")) {
        return EscapeBackslashes(std::move(*text));
    }
    return DecodeLeniently(raw, charset);
}

std::string AsCodePage932Reads(std::string_view utf8) {
    // The JIS X 0208 characters that Linux input methods type and code page
    // 932 writes under its own code, read back as Windows shows them.
    static constexpr std::pair<std::string_view, std::string_view> kFolds[] = {
        {"\u301C", "\uFF5E"},  // WAVE DASH: FULLWIDTH TILDE
        {"\u2016", "\u2225"},  // DOUBLE VERTICAL LINE: PARALLEL TO
        {"\u2212", "\uFF0D"},  // MINUS SIGN: FULLWIDTH HYPHEN-MINUS
        {"\u00A2", "\uFFE0"},  // CENT SIGN: FULLWIDTH CENT SIGN
        {"\u00A3", "\uFFE1"},  // POUND SIGN: FULLWIDTH POUND SIGN
        {"\u00AC", "\uFFE2"},  // NOT SIGN: FULLWIDTH NOT SIGN
        {"\u2014", "\u2015"},  // EM DASH: HORIZONTAL BAR, 932's dash
    };
    std::string text(utf8);
    for (const auto &[from, to] : kFolds) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

EncodedName EncodeMemberName(std::string_view utf8Path) {
    const std::string folded = AsCodePage932Reads(utf8Path);
    if (auto sjis = ConvertCharset(folded, "UTF-8", "CP932")) {
        // Only a name that comes back as Windows will show it is stored in
        // Shift-JIS: CP932 takes some characters (such as U+00A5, the yen
        // sign) to codes that read back as others.
        auto back = ConvertCharset(*sjis, "CP932", "UTF-8");
        if (back && *back == folded) return {std::move(*sjis), kShiftJisNameOsId};
    }
    return {std::string(utf8Path), kUtf8NameOsId};
}

}  // namespace unlha32
