// Small archives built byte by byte in a temporary folder, for the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "unlha32/format/member_header.h"

#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"

namespace unlha32::test {

using test::Bytes;

using test::TempDir;

Bytes ToBytes(const std::string &text);
Bytes Concat(std::initializer_list<Bytes> parts);

// One extended header of a hand-built level 2 or 3 header.
struct Ext {
    std::uint8_t type;
    std::string data;
};

// A level-2 (or level-3) header with these extended headers, a 0x00 header
// CRC first when `withCrc`, the sizes and OS ID given. No padding is added.
Bytes RawHeader(int level, const std::vector<Ext> &exts, std::uint32_t packed, std::uint32_t original,
                bool withCrc = true, std::uint8_t osId = 'U', const std::string &method = "-lh0-");

// A member stored as it is (-lh0-), its header built by BuildHeader.
Bytes StoredMember(const MemberHeader &fields, const std::string &data, int level);

// Reads every header of the archive.
std::vector<MemberHeader> ReadAll(const std::string &path, bool *cutShort = nullptr);

}  // namespace unlha32::test
