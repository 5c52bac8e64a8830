// CRC-16/ARC (polynomial 0x8005 reflected, initial 0, no final XOR): the
// checksum that LHA headers keep for every member's original data and for
// level-2 and level-3 headers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace unlha32 {

// Continues `crc` over `size` bytes at `data`. Start a new checksum with 0;
// feed the data in as many pieces as convenient.
std::uint16_t Crc16(std::uint16_t crc, const std::uint8_t *data, std::size_t size);

namespace crc16_detail {
// The table-driven path alone, which Crc16 uses where the processor offers no
// faster one; for tests that compare the two.
std::uint16_t Crc16Portable(std::uint16_t crc, const std::uint8_t *data, std::size_t size);
}  // namespace crc16_detail

}  // namespace unlha32
