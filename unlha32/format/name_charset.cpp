#include "unlha32/format/name_charset.h"

#include "unlha32/platform/charset.h"

namespace unlha32 {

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
