// Archives made for tests, member by member, with the library's own header
// writer: any header level, any method's bytes, and the lies a hostile
// archive tells about sizes and checksums; and archives read back by the
// library's reader. Headers that no writer would make are raw_headers.h's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/format/member_header.h"
#include "unlha32/test_support/files.h"
#include "unlha32/test_support/temp_dir.h"

namespace unlha32::test {

// One member. Its data is stored as given, with `method`'s ID; the header's
// sizes and CRC are those of `original` (the data itself when not given)
// unless the fields below say otherwise.
struct TestMember {
    std::string name{};  // raw name bytes, '/' between folders
    std::string data{};  // the bytes after the header
    std::string method = "-lh0-";
    std::optional<std::string> original{};             // what the data decodes to
    std::optional<std::uint64_t> originalSize{};       // declared, when it lies
    std::optional<std::uint64_t> compressedSize{};     // declared, when it lies
    std::optional<std::uint16_t> crc{};                // declared, when it lies
    std::optional<std::uint16_t> unixMode{};           // st_mode bits, type included
    std::optional<std::string> linkTarget{};           // a symbolic link (-lhd-)
    bool directory = false;                            // a folder (-lhd-)
    int level = 2;
    std::int64_t mtime = 1262304000;                   // 2010-01-01 00:00:00 UTC
    char osId = 'U';
    std::optional<std::uint32_t> codePage{};           // extended header 0x46, when given
};

// The member's header and data.
std::string Member(const TestMember &member);
// A member stored as it is, at level 2.
std::string Stored(const std::string &name, const std::string &data);

// The byte that ends an archive.
inline const std::string kEnd(1, '\0');

// The members (each at its own level) and the end.
std::string BuildArchive(const std::vector<TestMember> &members);
// The members, every one at `level`, and the end.
std::string BuildArchive(std::vector<TestMember> members, int level);

// A member stored as it is (-lh0-), its header made from `fields` by the
// library's writer: for the fields TestMember does not name.
std::vector<std::uint8_t> StoredMember(const MemberHeader &fields, const std::string &data, int level);

// Every header of the archive, read by the library. With `cutShort`, an
// archive cut short gives what it holds and sets it; without, it throws.
std::vector<MemberHeader> ReadAll(const std::string &path, bool *cutShort = nullptr);
// The same for an archive in memory; one cut short gives what it holds.
std::vector<MemberHeader> ReadMembers(const std::vector<std::uint8_t> &archive);

}  // namespace unlha32::test
