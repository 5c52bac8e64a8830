// One member header, of any level, parsed from the archive at a given offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "unlha32/format/archive_file.h"
#include "unlha32/format/member_header.h"

namespace unlha32 {

// Largest header accepted at levels 0 to 2 (their size fields are 16 bits)
// and at level 3 (whose 32-bit size field no real writer comes near).
inline constexpr std::size_t kMaxHeaderSize = 64 * 1024;
inline constexpr std::size_t kMaxLevel3HeaderSize = 1024 * 1024;

// The fields that every level keeps at the same place: the method ID, the
// compressed size, the level. The first 22 bytes hold them all: what a
// quick look at a possible header reads.
inline constexpr std::size_t kMethodIdOffset = 2;
inline constexpr std::size_t kMethodIdLength = 5;
inline constexpr std::size_t kCompressedSizeOffset = 7;
inline constexpr std::size_t kLevelOffset = 20;
inline constexpr std::size_t kCommonFieldsSize = 22;

// True when the five bytes look like a method ID: "-l??-", "-lz?-", "-pm?-".
bool LooksLikeMethodId(const std::uint8_t *id);

// What a parse checks: everything, or only that the fields fit together,
// leaving out the header's checksum or CRC (to learn where a header whose
// bytes were damaged would have ended).
enum class HeaderChecks { All, SkipChecksum };

// Parses the header at `offset`, checking its checksum or header CRC. The
// member's data is not read. Throws CorruptArchive with the offset and what
// is wrong.
MemberHeader ParseHeaderAt(const ArchiveFile &file, std::uint64_t offset, HeaderChecks checks = HeaderChecks::All);

// As ParseHeaderAt, over `bytes` already read from `offset` on: a header
// that does not fit in them fails.
MemberHeader ParseHeaderIn(const ArchiveFile &file, std::uint64_t offset, std::span<const std::uint8_t> bytes,
                           HeaderChecks checks);

// As ParseHeaderAt, but std::nullopt at the end of the archive: at the end of
// the file or at a 0 byte where the header would start.
std::optional<MemberHeader> ParseHeaderOrEnd(const ArchiveFile &file, std::uint64_t offset);

}  // namespace unlha32
