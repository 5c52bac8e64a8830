// Member names between the archive's bytes and UTF-8 text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "unlha32/format/member_header.h"

namespace unlha32 {

// The OS ID that this library's archives carry for names stored in Shift-JIS:
// every common LHA reader takes the names of MS-DOS archives as Shift-JIS.
inline constexpr std::uint8_t kShiftJisNameOsId = 'M';
// ...and for names that need UTF-8.
inline constexpr std::uint8_t kUtf8NameOsId = 'U';

// The raw bytes of a name (a path or a link target, as MemberHeader holds
// them) as UTF-8, in the charset that the header's OS ID and the bytes point
// to (see ChooseNameCharset). Bytes that fit no charset come out as "\xNN",
// and so does a lone '\\' (stored paths have none: every separator is '/'),
// so the text stays readable and two different names never give the same
// text. Never throws.
std::string DecodeMemberText(std::string_view raw, const MemberHeader &header);

struct EncodedName {
    std::string bytes;
    std::uint8_t osId;
};

// A UTF-8 path with '/' separators as a new archive stores it: in Shift-JIS
// with kShiftJisNameOsId when every character has a Shift-JIS form, otherwise
// as it is, with the Unix OS ID.
EncodedName EncodeMemberName(std::string_view utf8Path);

}  // namespace unlha32
