/*
 * Maps a member to its path under the target and to what the output says about it. The UTF-8 name
 * is converted to the locale's charset and then sanitized, and DetourNotes explains any characters
 * that were replaced or parts that were dropped on the way.
 */
#include "unlha32/extract/member_destination.h"

#include <cstdio>

#include "unlha32/platform/file_system_name.h"

namespace unlha32 {

namespace {

// "U+2460 U+FF5E"
std::string CodePoints(const std::vector<std::uint32_t> &codePoints) {
    std::string text;
    for (const std::uint32_t c : codePoints) {
        char buffer[16];
        // Each code point is written as at least four hex digits, with a space before every one
        // but the first: {0x41, 0x1F600} gives "U+0041 U+1F600".
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", text.empty() ? "" : " ", static_cast<unsigned>(c));
        text += buffer;
    }
    return text;
}

}  // namespace

Destination DestinationOf(const DescribedMember &member, const std::string &charset, bool keepFolders) {
    const MemberHeader &header = member.header;
    // A folder entry that is not a link is the only kind that may have an unusable name or be
    // dropped when folders are not kept.
    const bool plainFolder = header.isDirectory && !header.linkTarget;
    Destination destination;
    try {
        FileSystemName local = ToFileSystemName(member.names.name, charset);
        destination.substituted = std::move(local.substituted);
        destination.path = SanitizeMemberPath(local.bytes);
    } catch (const InvalidMemberPath &) {
        // A folder entry without a usable name ("", ".", "a/..": some
        // Unix tools store the archive's top so) is the target itself,
        // which is there already: nothing is done, and the output says so.
        if (!plainFolder) throw;
        destination.notes.push_back("注意: " + member.display + " は展開先そのものを指すフォルダーなので、何もしません。");
        return destination;
    }
    if (!keepFolders) {
        if (plainFolder) {
            destination.path.reset();
            return destination;
        }
        // Only the last component is kept: "a/b/c.txt" goes straight into the target as "c.txt".
        destination.path->components = {destination.path->components.back()};
    }
    return destination;
}

std::vector<std::string> DetourNotes(const DescribedMember &member, const Destination &destination,
                                     const std::string &charset, const std::string &shownPath) {
    std::vector<std::string> notes;
    if (!destination.substituted.empty()) {
        notes.push_back("注意: " + member.display + " の名前には、このロケールの文字コード (" + charset +
                        ") で表せない文字 (" + CodePoints(destination.substituted) + ") があるため、" + shownPath +
                        " として展開します。");
    }
    if (destination.path && destination.path->droppedParts) {
        notes.push_back("注意: " + member.display + " の書庫の外を指す部分を取り除き、" + shownPath + " に展開します。");
    }
    return notes;
}

}  // namespace unlha32
