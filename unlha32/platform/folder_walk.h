// Walking a path under the extraction folder one name at a time, following
// no link: the building block of TargetDirectory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "unlha32/platform/target_directory.h"
#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

// Where a walk starts and how its paths are shown in messages.
struct WalkRoot {
    int fd;
    const std::string &path;
};

// Opens the folder made of the first `count` components, each with
// openat(O_NOFOLLOW | O_DIRECTORY). With `create`, missing folders are made
// (mode 0777 less umask) and, when `created` is given, each new one's depth
// (its number of components) is appended to it, shallowest first: depths
// rather than paths, so that a deep path costs memory in proportion to its
// length, not to its square. Without `create`, a
// missing folder gives an invalid UniqueFd. A link or a non-folder on the way
// is an IoError.
UniqueFd OpenFolder(const WalkRoot &root, const std::vector<std::string> &components, std::size_t count,
                    bool create, std::vector<std::size_t> *created = nullptr);

// What `name` in `folder` is, the link itself when it is one.
EntryKind EntryAt(int folder, const std::string &name, const std::string &pathForMessages);

// The full path of the first `count` components, for messages.
std::string ShownPath(const WalkRoot &root, const std::vector<std::string> &components, std::size_t count);

}  // namespace unlha32
