// The chain of extended headers that levels 1 to 3 carry after the base
// header: each is a type byte, its data, and the size of the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "unlha32/format/header_bytes.h"
#include "unlha32/format/member_header.h"

namespace unlha32 {

// 100 ns ticks since 1601-01-01 UTC (the Windows time of extended header
// 0x41) and back. Reading clamps to the times Linux file systems keep (ext4:
// 1901-12-13 to 2446-05-10), so that the list shows the time extraction
// sets. Writing gives 0 (no time) before 1601.
PreciseTime WindowsTicksToTime(std::uint64_t ticks);
std::uint64_t TimeToWindowsTicks(std::int64_t seconds, std::uint32_t nanoseconds);

// The extended header types that are read and written here; every other
// type (group and user names, other systems' fields) is passed over.
namespace extended_type {
inline constexpr std::uint8_t kCommon = 0x00;           // the header's CRC
inline constexpr std::uint8_t kFileName = 0x01;
inline constexpr std::uint8_t kDirectoryName = 0x02;    // 0xFF between components
inline constexpr std::uint8_t kComment = 0x3F;
inline constexpr std::uint8_t kMsdosAttributes = 0x40;
inline constexpr std::uint8_t kWindowsTimes = 0x41;     // creation, last write, last access
inline constexpr std::uint8_t kLargeSizes = 0x42;       // 64-bit compressed and original sizes
inline constexpr std::uint8_t kCodePage = 0x46;         // the names' Windows code page
inline constexpr std::uint8_t kUnixMode = 0x50;
inline constexpr std::uint8_t kUnixOwner = 0x51;        // gid, uid
inline constexpr std::uint8_t kUnixTime = 0x54;
}  // namespace extended_type

struct ExtendedFields {
    std::optional<std::string> fileName;       // 0x01
    std::optional<std::string> directoryName;  // 0x02, 0xFF between components
    std::optional<std::string> comment;        // 0x3F
    std::optional<std::uint16_t> msdosAttributes;  // 0x40
    std::optional<PreciseTime> windowsMtime;  // 0x41, last write
    std::optional<PreciseTime> windowsCreated;   // 0x41, creation
    std::optional<PreciseTime> windowsAccessed;  // 0x41, last access
    std::optional<std::uint64_t> compressedSize;  // 0x42
    std::optional<std::uint64_t> originalSize;    // 0x42
    std::optional<std::uint16_t> unixMode;     // 0x50
    std::optional<std::uint16_t> gid;          // 0x51
    std::optional<std::uint16_t> uid;          // 0x51
    std::optional<std::int64_t> unixMtime;     // 0x54
    std::optional<std::uint32_t> codePage;     // 0x46
    std::optional<std::size_t> crcFieldOffset;  // 0x00: where its CRC sits in the header
    std::uint16_t storedHeaderCrc = 0;
    std::size_t end = 0;       // offset just past the last extended header
    std::uint64_t totalSize = 0;  // sum of the extended headers' sizes
};

// Reads the chain that starts at `start` (offset from the header's start)
// with the first size `firstSize`; size fields are `sizeWidth` bytes (2, or 4
// at level 3). No extended header may reach past `limit`. Unknown types are
// skipped. Throws CorruptArchive (through `bytes`) on a broken chain.
ExtendedFields ReadExtendedHeaders(HeaderBytes &bytes, std::size_t start, std::uint64_t firstSize,
                                   int sizeWidth, std::size_t limit);

}  // namespace unlha32
