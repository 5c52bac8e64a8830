// Whether a symbolic link's target stays inside the extraction folder.
#pragma once

#include <cstddef>
#include <cstdint>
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

enum class LinkVerdict {
    Inside,      // every step stays inside (or the chain is a loop nobody can follow)
    Outside,     // an absolute target, or a ".." above the root, on the way
    TooComplex,  // more steps than `budget` allowed: not proven inside
};

struct LinkResolution {
    LinkVerdict verdict = LinkVerdict::Inside;
    // PathKey of every name looked up on the way: only a change at one of
    // these names can change where the link leads.
    std::vector<std::uint64_t> visited;
};

// A key for the path made of `components` under the root (a hash: two paths
// may share one, which only costs an extra check).
std::uint64_t PathKey(const std::vector<std::string> &components);

// Resolves `target` from the folder `from` (components under the root, real
// folders) the way the kernel would: "." skipped, ".." up one folder, every
// link met on the way (also the last name) read and resolved in its turn.
// Names that do not exist yet, or are files, are taken as folders to come,
// so a ".." after them returns lexically: right when they become folders,
// and a path that fails (harmlessly) when they become anything else. A chain
// longer than the kernel's own limit of 40 links cannot be followed by
// anyone and counts as inside. `planned` stands in for whatever sits at its
// path now. Each name processed takes one unit of `budget`, so that a
// hostile archive cannot make the check run for ever.
LinkResolution ResolveLinkTarget(int rootFd, const std::vector<std::string> &from, std::string_view target,
                                 const std::optional<PlannedLink> &planned, std::size_t &budget);

}  // namespace unlha32
