// "L": the archive's members, one line each, read from the headers alone
// (listing never decompresses anything).
//
// The shape, with CR LF line ends:
//   header line(s)           never beginning with '-'
//   ------------...          separator
//    name  original  packed  ratio  date time  method  CRC  [-> link target]
//   ------------...          closing line
//    totals
// Every member line begins with a space and then the member's shown name
// (ShownName in base/printable_text.h), which holds no blank and never begins with '-': a reader
// that drops the first character of a line and takes the first word still
// gets the whole name. Folders and links are listed like files; a link's
// target follows its CRC after "->".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "unlha32/base/result.h"
#include "unlha32/format/name_charset.h"
#include "unlha32/list/member_walk.h"
#include "unlha32/pipeline/command_output.h"

namespace unlha32 {

struct ListTotals {
    std::uint64_t members = 0;
    std::uint64_t originalSize = 0;
    std::uint64_t compressedSize = 0;
};

// The lines of the list, without their CR LF.
std::string ListHeaderLine();
std::string ListSeparatorLine();
// The time in local time; a header without a CRC shows "----".
std::string ListMemberLine(const WalkedMember &member);
std::string ListTotalsLine(const ListTotals &totals);

// Lists the archive at `archivePath` (file-system bytes). kSuccess, or
// kDamaged when the archive cannot be read to its end (the members read so
// far are listed, then what went wrong), or kCannotOpen.
// `names`: the charset of names whose header names no code page, instead of
// the guess.
Result ListArchive(const std::string &archivePath, CommandOutput &out, std::optional<NameCharset> names = std::nullopt);

}  // namespace unlha32
