// The checks a header carries over its own bytes: the checksum of levels 0
// and 1, and the CRC-16 that extended header 0x00 holds. The reader checks
// them, the writer writes them, and a scan looks at them before it parses a
// candidate at all.
#pragma once

#include <cstddef>
#include <cstdint>

namespace unlha32 {

// Levels 0 and 1: the sum of the header's bytes after its size and checksum
// bytes (2 .. size - 1), modulo 256.
std::uint8_t HeaderChecksum(const std::uint8_t *header, std::size_t size);

// The CRC-16 of the header's `size` bytes with its own two-byte CRC field at
// `crcField` read as zeros.
std::uint16_t HeaderCrc(const std::uint8_t *header, std::size_t size, std::size_t crcField);

}  // namespace unlha32
