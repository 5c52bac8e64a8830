/*
 * Computes a header's checksum and CRC-16 over bytes the caller supplies, each leaving out the
 * field that stores it.
 */
#include "unlha32/format/header_checks.h"

#include "unlha32/codec/crc16.h"

namespace unlha32 {

namespace {

constexpr std::size_t kChecksumFrom = 2;  // after the size and checksum bytes
constexpr std::size_t kCrcFieldSize = 2;

}  // namespace

std::uint8_t HeaderChecksum(const std::uint8_t *header, std::size_t size) {
    // The sum is unsigned and truncated at return, so bytes summing to 0x1234 give 0x34; a size of
    // 2 or less gives 0.
    unsigned sum = 0;
    for (std::size_t i = kChecksumFrom; i < size; ++i) sum += header[i];
    return static_cast<std::uint8_t>(sum);
}

std::uint16_t HeaderCrc(const std::uint8_t *header, std::size_t size, std::size_t crcField) {
    static constexpr std::uint8_t kZeros[kCrcFieldSize] = {0, 0};
    // Chains three CRC passes from 0: the bytes before the field, two zeros in its place, then the
    // rest of the header.
    std::uint16_t crc = Crc16(0, header, crcField);
    crc = Crc16(crc, kZeros, kCrcFieldSize);
    return Crc16(crc, header + crcField + kCrcFieldSize, size - crcField - kCrcFieldSize);
}

}  // namespace unlha32
