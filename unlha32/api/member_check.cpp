/*
 * Keeps one descriptor on the archive for the whole list and decodes each file member's data
 * through CheckData. A method it cannot decode becomes a note; damage becomes a line that is both
 * written and returned.
 */
#include "unlha32/api/member_check.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "unlha32/base/error.h"
#include "unlha32/base/printable_text.h"
#include "unlha32/extract/checked_decode.h"

namespace unlha32 {

MemberDataCheck::MemberDataCheck(const std::string &archivePath)
    : path_(archivePath), fd_(::open(archivePath.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (!fd_.Valid()) {
        throw CannotOpenArchive("「" + ShownText(archivePath) + "」を開けません: " + std::strerror(errno));
    }
}

MemberDataCheck::Outcome MemberDataCheck::Check(const WalkedMember &member, CommandOutput &out) {
    const MemberHeader &header = member.header;
    // Folders and links come back unchecked, with no damage.
    if (header.isDirectory || header.linkTarget) return {};
    try {
        CheckData(ArchiveData{fd_.Get(), path_}, header, progress_);
        // Counted as checked only when the header carries a CRC to compare.
        return {header.crcStored, std::nullopt};
    } catch (const UnsupportedMethod &e) {
        out.Line("注意: " + DisplayName(member.name) + ": " + e.what() + "中身を確かめていません。");
        return {};
    } catch (const CorruptArchive &e) {
        const std::string line = "損傷: " + DisplayName(member.name) + ": " + e.what();
        out.Line(line);
        // The same line goes to the output and into the member's damage.
        return {false, line};
    }
}

}  // namespace unlha32
