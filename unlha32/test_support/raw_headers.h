// Member headers written field by field, for what no writer would make:
// extended header chains and sizes that lie, checksums left out, levels
// and fields chosen one by one. Well-formed members are test_archive.h's.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unlha32::test {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view text);
std::string AsText(const Bytes &bytes);
Bytes Concat(std::initializer_list<Bytes> parts);

std::string Le16(std::uint16_t v);
std::string Le32(std::uint32_t v);
std::uint16_t CrcOf(std::string_view data);

// One extended header: its type and data (its size field is written apart).
struct Ext {
    std::uint8_t type;
    std::string data;
};

// Size fields written as given instead of as they are.
struct SizeLies {
    std::optional<std::uint32_t> total{};    // the header's own size (levels 2 and 3)
    std::vector<std::uint32_t> extSizes{};   // the size fields before the first extended headers
};

// A level-2 or level-3 header with these extended headers, a 0x00 header
// CRC first when `withCrc`. No padding is added; the data CRC is 0.
Bytes RawHeader(int level, const std::vector<Ext> &exts, std::uint32_t packed, std::uint32_t original,
                bool withCrc = true, std::uint8_t osId = 'U', const std::string &method = "-lh0-",
                const SizeLies &lies = {});

// A level-0 header of `method` with its checksum right, and `extension`
// after the data CRC as it is (a Unix extension, or PMarc's comment). No
// `crc`: the header ends with the name, as an early writer's did.
Bytes Level0Header(const std::string &method, const std::string &name, std::uint32_t packed, std::uint32_t original,
                   std::optional<std::uint16_t> crc, const std::string &extension = {});

// A level-1 header: the name in the base header (its checksum right), a
// compressed size field given as it is (at level 1 it counts the extended
// headers), then the extended headers.
Bytes Level1Header(const std::string &name, std::uint32_t compressedField, std::uint32_t original,
                   const std::vector<Ext> &exts, const SizeLies &lies = {});

}  // namespace unlha32::test
