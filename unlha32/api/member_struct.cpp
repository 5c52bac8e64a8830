/*
 * Builds the C interface's UnlhaMember from a walked member. Names, sizes and CRC come straight
 * from the header, times become 100-nanosecond steps, and flags mark what the header holds. Its
 * pointers refer to the member, its header and the caller's strings; only the method text is
 * copied.
 */
#include "unlha32/api/member_struct.h"

#include <algorithm>
#include <cstring>

namespace unlha32 {

namespace {

// 10,000,000 steps of 100 ns make one second.
constexpr std::int64_t kStepsPerSecond = 10'000'000;
constexpr std::uint32_t kNanosecondsPerStep = 100;

int TypeOf(const MemberHeader &header) {
    if (header.linkTarget) return UNLHA32_MEMBER_LINK;
    return header.isDirectory ? UNLHA32_MEMBER_FOLDER : UNLHA32_MEMBER_FILE;
}

}  // namespace

std::int64_t HundredNanosecondSteps(std::int64_t seconds, std::uint32_t nanoseconds) {
    // For example, 1 s and 987654300 ns give 10000000 + 9876543 = 19876543 steps; nanoseconds
    // below 100 are dropped.
    return seconds * kStepsPerSecond + nanoseconds / kNanosecondsPerStep;
}

UnlhaMember MemberStruct(const WalkedMember &member, const std::string &charset, const std::string &damage,
                         bool crcChecked) {
    const MemberHeader &header = member.header;
    UnlhaMember out{};
    out.struct_size = sizeof out;
    out.name = member.name.c_str();
    out.raw_name = reinterpret_cast<const unsigned char *>(header.path.data());
    out.raw_name_size = static_cast<std::uint32_t>(header.path.size());
    out.name_charset = charset.c_str();
    out.type = TypeOf(header);
    out.link_target = member.linkTarget ? member.linkTarget->c_str() : nullptr;
    out.original_size = header.originalSize;
    out.packed_size = header.compressedSize;
    // At most size - 1 bytes are copied, so the zeroed last byte ends the text; a longer method is
    // cut.
    std::memcpy(out.method, member.method.data(), std::min(member.method.size(), sizeof out.method - 1));
    out.modified = HundredNanosecondSteps(header.mtime, header.mtimeNanoseconds);
    if (header.created) {
        out.created = HundredNanosecondSteps(header.created->seconds, header.created->nanoseconds);
        // times_stored says which of created and accessed hold a value; it stays 0 otherwise.
        out.times_stored |= UNLHA32_TIME_CREATED;
    }
    if (header.accessed) {
        out.accessed = HundredNanosecondSteps(header.accessed->seconds, header.accessed->nanoseconds);
        out.times_stored |= UNLHA32_TIME_ACCESSED;
    }
    // A header with no Unix mode gives 0.
    out.mode = header.unixMode.value_or(0);
    out.msdos_attributes = header.msdosAttributes;
    out.crc = header.crc;
    out.crc_stored = header.crcStored ? 1 : 0;
    out.crc_checked = crcChecked ? 1 : 0;
    out.header_level = header.level;
    out.os_id = header.osId;
    out.header_offset = header.headerOffset;
    // An empty damage string becomes nullptr.
    out.damage = damage.empty() ? nullptr : damage.c_str();
    return out;
}

}  // namespace unlha32
