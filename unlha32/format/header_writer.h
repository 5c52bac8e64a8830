// Member headers as this library writes them, at levels 0, 1 and 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/format/member_header.h"

namespace unlha32 {

// Level of the headers in new archives: it holds any name length, 64-bit
// sizes and Unix times, and every common reader takes it.
inline constexpr int kDefaultHeaderLevel = 2;

// The bytes of `header` as a level-0, -1 or -2 header. Uses: method,
// compressedSize, originalSize, crc, mtime and mtimeNanoseconds (levels 1 and
// 2 keep both in a Windows-time header besides the usual fields, which get
// the nearest time they hold), msdosAttributes (level 0), osId (0 means
// 'U'), codePage (levels 1 and 2), path (raw bytes with '/' separators),
// linkTarget, isDirectory, unixMode/uid/gid (defaults when absent),
// largeSizes.
//
// The length of the result depends neither on compressedSize, nor on
// originalSize, nor on crc, once largeSizes is decided: 64-bit sizes are
// written when largeSizes is set or originalSize needs more than 32 bits. A
// header can so be written before the data and rewritten in place after.
//
// Throws Error (in Japanese) for what the level cannot hold: a name too long,
// a size that does not fit, a level other than 0, 1 or 2.
std::vector<std::uint8_t> BuildHeader(const MemberHeader &header, int level = kDefaultHeaderLevel);

// Why a level-0 header cannot hold `header` (a name field over 221 bytes, a
// size of 4 GiB or more), or nothing when it can: what BuildHeader would
// refuse at level 0, asked before any data is read.
std::optional<std::string> Level0Refusal(const MemberHeader &header);

}  // namespace unlha32
