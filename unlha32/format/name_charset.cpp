#include "unlha32/format/name_charset.h"

#include "unlha32/platform/charset_converter.h"

namespace unlha32 {

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (n - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<std::uint8_t>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

bool IsValidShiftJis(std::string_view bytes) {
    return ConvertCharset(bytes, "CP932", "UTF-8").has_value();
}

NameCharset ChooseNameCharset(std::string_view bytes, std::uint8_t osId, int level) {
    switch (osId) {
    case 'M':
    case 'w':
    case 'W':
    case 'H':
        return NameCharset::ShiftJis;
    case 'U':
        return IsValidUtf8(bytes) ? NameCharset::Utf8 : NameCharset::ShiftJis;
    case 0:
        if (level == 0) return NameCharset::ShiftJis;
        break;
    default:
        break;
    }
    if (IsValidUtf8(bytes)) return NameCharset::Utf8;
    if (IsValidShiftJis(bytes)) return NameCharset::ShiftJis;
    return NameCharset::Latin1;
}

}  // namespace unlha32
