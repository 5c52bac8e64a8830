// Which character set a stored member name is in. Names carry no charset
// mark; the header's OS ID and the bytes themselves decide, the same way for
// the path's separators and for its text.
#pragma once

#include <cstdint>
#include <string_view>

#include "unlha32/base/utf8.h"

namespace unlha32 {

enum class NameCharset { Utf8, ShiftJis, Latin1 };

// True when the bytes convert from CP932 (Shift-JIS as Windows has it).
bool IsValidShiftJis(std::string_view bytes);

// True for a byte that starts a two-byte Shift-JIS character.
inline bool IsShiftJisLeadByte(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// MS-DOS, Windows and Human68K names, and level-0 names with no OS ID, are
// Shift-JIS. Unix names are UTF-8 when they are valid UTF-8, else Shift-JIS.
// Any other system's names: UTF-8, else Shift-JIS, else Latin-1.
NameCharset ChooseNameCharset(std::string_view bytes, std::uint8_t osId, int level);

}  // namespace unlha32
