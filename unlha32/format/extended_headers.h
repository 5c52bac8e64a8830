// The chain of extended headers that levels 1 to 3 carry after the base
// header: each is a type byte, its data, and the size of the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "unlha32/format/header_bytes.h"

namespace unlha32 {

struct ExtendedFields {
    std::optional<std::string> fileName;       // 0x01
    std::optional<std::string> directoryName;  // 0x02, 0xFF between components
    std::optional<std::string> comment;        // 0x3F
    std::optional<std::uint16_t> msdosAttributes;  // 0x40
    std::optional<std::int64_t> windowsMtime;  // 0x41, as Unix seconds
    std::optional<std::uint64_t> compressedSize;  // 0x42
    std::optional<std::uint64_t> originalSize;    // 0x42
    std::optional<std::uint16_t> unixMode;     // 0x50
    std::optional<std::uint16_t> gid;          // 0x51
    std::optional<std::uint16_t> uid;          // 0x51
    std::optional<std::int64_t> unixMtime;     // 0x54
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
