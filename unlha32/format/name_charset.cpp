#include "unlha32/format/name_charset.h"

#include <algorithm>

#include "unlha32/platform/charset.h"

namespace unlha32 {
namespace {

constexpr std::uint32_t kFirstC1Control = 0x80;
constexpr std::uint32_t kLastC1Control = 0x9F;
constexpr std::uint32_t kHalfWidthKatakanaFirst = 0xFF61;
constexpr std::uint32_t kHalfWidthKatakanaLast = 0xFF9F;

// The double-byte Windows code pages: Simplified Chinese (GBK), Korean
// (UHC) and Traditional Chinese (Big5) start their two-byte characters with
// 0x81..0xFE; Shift-JIS has its own ranges.
bool IsDoubleByteCodePage(std::uint32_t codePage) {
    return codePage == 936 || codePage == 949 || codePage == 950;
}

std::optional<NameCharset> FromCodePage(std::uint32_t codePage) {
    if (codePage == kShiftJisCodePage) return NameCharset{NameCharset::ShiftJis};
    if (codePage == kUtf8CodePage) return NameCharset{NameCharset::Utf8};
    const NameCharset named{NameCharset::CodePage, codePage};
    // iconv must know it; an empty conversion tells without converting anything.
    if (!ConvertCharset("", named.IconvName().c_str(), "UTF-8")) return std::nullopt;
    return named;
}

NameCharset Guess(std::string_view bytes, std::uint8_t osId, int level) {
    switch (osId) {
    case 'M':
    case 'w':
    case 'W':
    case 'H':
        return {NameCharset::ShiftJis};
    case 'U':
        if (IsValidUtf8(bytes)) return {NameCharset::Utf8};
        return {LooksLikeEucJp(bytes) ? NameCharset::EucJp : NameCharset::ShiftJis};
    case 0:
        if (level == 0) return {NameCharset::ShiftJis};
        break;
    default:
        break;
    }
    if (IsValidUtf8(bytes)) return {NameCharset::Utf8};
    if (IsValidShiftJis(bytes)) return {NameCharset::ShiftJis};
    return {NameCharset::Latin1};
}

}  // namespace

bool NameCharset::IsLeadByte(std::uint8_t b) const {
    switch (kind) {
    case ShiftJis:
        return IsShiftJisLeadByte(b);
    case CodePage:
        return IsDoubleByteCodePage(codePage) && b >= 0x81 && b <= 0xFE;
    case Utf8:
    case EucJp:
    case Latin1:
        break;
    }
    // No byte of a UTF-8, EUC-JP or Latin-1 character is ever '\\', '/' or
    // '|' unless it is that character.
    return false;
}

std::string NameCharset::IconvName() const {
    switch (kind) {
    case Utf8:
        return "UTF-8";
    case ShiftJis:
        return "CP932";
    case EucJp:
        return "EUC-JP";
    case Latin1:
        return "ISO-8859-1";
    case CodePage:
        break;
    }
    return "CP" + std::to_string(codePage);
}

bool IsValidShiftJis(std::string_view bytes) {
    return ConvertCharset(bytes, "CP932", "UTF-8").has_value();
}

bool LooksLikeEucJp(std::string_view bytes) {
    const std::optional<std::string> text = ConvertCharset(bytes, "EUC-JP", "UTF-8");
    if (!text) return false;
    // iconv passes the bytes 0x80..0x8D through as control codes, which no
    // name holds; and Japanese text has characters beyond half-width
    // katakana.
    bool japanese = false;
    for (std::size_t i = 0; i < text->size();) {
        const std::size_t length = std::max<std::size_t>(Utf8SequenceLength(std::string_view(*text).substr(i)), 1);
        const std::uint32_t c = DecodeCodePoint(std::string_view(*text).substr(i, length));
        if (c >= kFirstC1Control && c <= kLastC1Control) return false;
        if (c >= 0x80 && !(c >= kHalfWidthKatakanaFirst && c <= kHalfWidthKatakanaLast)) japanese = true;
        i += length;
    }
    return japanese;
}

NameCharset ChooseNameCharset(std::string_view bytes, std::uint8_t osId, int level,
                              std::optional<std::uint32_t> codePage) {
    if (codePage) {
        if (auto named = FromCodePage(*codePage)) return *named;
    }
    return Guess(bytes, osId, level);
}

}  // namespace unlha32
