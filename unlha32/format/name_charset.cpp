#include "unlha32/format/name_charset.h"

#include "unlha32/platform/charset.h"

namespace unlha32 {
namespace {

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
        return {IsValidUtf8(bytes) ? NameCharset::Utf8 : NameCharset::ShiftJis};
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
    case Latin1:
        break;
    }
    return false;  // no UTF-8 or Latin-1 byte is ever '\\', '/' or '|' unless it is that character
}

std::string NameCharset::IconvName() const {
    switch (kind) {
    case Utf8:
        return "UTF-8";
    case ShiftJis:
        return "CP932";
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

NameCharset ChooseNameCharset(std::string_view bytes, std::uint8_t osId, int level,
                              std::optional<std::uint32_t> codePage) {
    if (codePage) {
        if (auto named = FromCodePage(*codePage)) return *named;
    }
    return Guess(bytes, osId, level);
}

}  // namespace unlha32
