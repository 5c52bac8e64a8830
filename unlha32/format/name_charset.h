// Which character set a stored member name is in. A header may name its
// code page (extended header 0x46); without it the header's OS ID and the
// bytes themselves decide, the same way for the path's separators and for
// its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "unlha32/base/utf8.h"

namespace unlha32 {

// Windows code pages that name the two charsets this library writes.
inline constexpr std::uint32_t kShiftJisCodePage = 932;
inline constexpr std::uint32_t kUtf8CodePage = 65001;

struct NameCharset {
    enum Kind { Utf8, ShiftJis, EucJp, Latin1, CodePage } kind = Utf8;
    // For CodePage: the Windows code page the header names, which iconv
    // knows as "CP<n>".
    std::uint32_t codePage = 0;

    bool operator==(Kind k) const { return kind == k; }
    // True for a byte that starts a two-byte character in this charset, so
    // that the byte after it is never taken for a separator.
    bool IsLeadByte(std::uint8_t b) const;
    // The iconv name of the charset.
    std::string IconvName() const;
};

// True when the bytes convert from CP932 (Shift-JIS as Windows has it).
bool IsValidShiftJis(std::string_view bytes);

// True when the bytes are EUC-JP, the charset of Japanese on Unix before
// UTF-8, and read as Japanese there: not only as half-width katakana, which
// is what Shift-JIS kanji led by 0x8E also are in EUC-JP.
bool LooksLikeEucJp(std::string_view bytes);

// True for a byte that starts a two-byte Shift-JIS character.
inline bool IsShiftJisLeadByte(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A code page from extended header 0x46 decides: 932 is Shift-JIS (CP932),
// 65001 UTF-8, any other code page that iconv knows is taken as it is. An
// unknown code page, or none, leaves the guess:
// MS-DOS, Windows and Human68K names, and level-0 names with no OS ID, are
// Shift-JIS. Unix names are UTF-8 when they are valid UTF-8, else EUC-JP
// when they look like it (LooksLikeEucJp), else Shift-JIS.
// Any other system's names: UTF-8, else Shift-JIS, else Latin-1.
NameCharset ChooseNameCharset(std::string_view bytes, std::uint8_t osId, int level,
                              std::optional<std::uint32_t> codePage = std::nullopt);

}  // namespace unlha32
