// What to do where a member would go: write it (nothing there), replace or
// keep the file there (by the settings or the user's answer), or refuse the
// member (a folder or special file there, or the very archive being read).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "unlha32/extract/overwrite_question.h"
#include "unlha32/pipeline/progress.h"
#include "unlha32/platform/target_directory.h"

namespace unlha32 {

class ReplacementCheck {
public:
    // `archiveFd`: the archive being read, which is never written over.
    ReplacementCheck(TargetDirectory &target, int archiveFd, const std::string &archivePath,
                     ExistingFileAction action, OverwritePrompt &prompt, Progress &progress);

    // `display`: the member's path under the target, for messages and the
    // question. Throws IoError for a member that cannot go there at all.
    // The time spent waiting for the user's answer is not work time.
    Replacement Decide(const std::vector<std::string> &components, const std::string &display,
                       std::int64_t memberTime);

    // The user cancelled in the overwrite question.
    bool Cancelled() const { return rule_.Cancelled(); }

private:
    TargetDirectory &target_;
    OverwriteRule rule_;
    Progress &progress_;
    struct stat archiveIdentity_ {};  // the archive's device and inode
};

}  // namespace unlha32
