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

// The charset that DecodeMemberText reads those bytes in: the code page the
// header names, else the user's choice, else the guess.
NameCharset CharsetOfMemberText(std::string_view raw, const MemberHeader &header);
// DecodeMemberText with the charset worked out already.
std::string DecodeMemberTextAs(std::string_view raw, const NameCharset &charset);

struct EncodedName {
    std::string bytes;
    std::uint8_t osId;
};

// A UTF-8 path with '/' separators as a new archive stores it: in code page
// 932 (Shift-JIS as Windows has it) with kShiftJisNameOsId when every
// character has a form there, otherwise as it is, with the Unix OS ID. The
// JIS X 0208 characters that Linux writes and 932 codes as its own (U+301C
// WAVE DASH as 0x8160, U+2212 MINUS SIGN as 0x817C, ...) have that form, and
// read back as Windows shows them (AsCodePage932Reads).
EncodedName EncodeMemberName(std::string_view utf8Path);

// `utf8` with the characters that code page 932 stores under its own code
// turned into the ones that code reads back as: U+301C into U+FF5E, U+2016
// into U+2225, U+2212 into U+FF0D, U+00A2/A3/AC into U+FFE0/E1/E2, U+2014
// into U+2015.
std::string AsCodePage932Reads(std::string_view utf8);

}  // namespace unlha32
