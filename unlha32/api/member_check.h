// The structured list's check of each member's data (UNLHA32_LIST_CHECK_DATA):
// decoded to nowhere, its length and CRC compared with the header's.
#pragma once

#include <optional>
#include <string>

#include "unlha32/list/member_walk.h"
#include "unlha32/pipeline/command_output.h"
#include "unlha32/pipeline/progress.h"
#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

class MemberDataCheck {
public:
    // Opens the archive for its members' data; throws CannotOpenArchive.
    explicit MemberDataCheck(const std::string &archivePath);

    struct Outcome {
        bool checked = false;                // the data was decoded and matched
        std::optional<std::string> damage;   // what was wrong with it
    };
    // Files only: a folder or a link has no data to check. A method this
    // library cannot decode is said in `out` and left unchecked.
    Outcome Check(const WalkedMember &member, CommandOutput &out);

private:
    std::string path_;
    UniqueFd fd_;
    Progress progress_;  // no view: the data of one member at a time
};

}  // namespace unlha32
