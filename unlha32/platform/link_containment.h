// Whether a symbolic link's target stays inside the extraction folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unlha32 {

// A link that is about to exist: checked as if it were already in place.
struct PlannedLink {
    std::vector<std::string> components;  // the link's own path under the root
    std::string target;
};

// Resolves `target` from the folder `from` (components under the root, real
// folders) the way the kernel would: "." skipped, ".." up one folder, every
// link met on the way (also the last name) read and resolved in its turn.
// True when no step leaves the root. An absolute target anywhere, or a ".."
// above the root, is false. Names that do not exist yet, or are files, are
// taken as folders to come, so a ".." after them returns lexically; that is
// right when they become folders, and makes the path fail (harmlessly) when
// they become anything else. A chain longer than the kernel's own limit of
// 40 links cannot be followed by anyone and counts as inside.
// `planned` stands in for whatever sits at its path now.
bool LinkStaysInside(int rootFd, const std::vector<std::string> &from, std::string_view target,
                     const std::optional<PlannedLink> &planned = std::nullopt);

}  // namespace unlha32
