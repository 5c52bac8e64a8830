/*
 * Decides whether a symbolic link's target resolves inside the extraction root by replaying path
 * lookup name by name. ResolveLinkTarget keeps a queue of names still to process and splices each
 * link's contents onto the front of it. A Walker tracks the folder reached as names and, while
 * every level is a real folder, as open descriptors used for stat and readlink. Each name looked
 * up is recorded as a key chained from kRootKey through ChildKey; the keys come from std::hash, so
 * they match only within one process.
 */
#include "unlha32/platform/link_containment.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <functional>

#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

namespace {

// Above Linux's MAXSYMLINKS (40): a chain we stop following, the kernel has
// already refused.
constexpr int kMaxLinkHops = 64;
constexpr std::uint64_t kRootKey = 0x9E3779B97F4A7C15ull;

std::uint64_t ChildKey(std::uint64_t parent, const std::string &name) {
    // Each key depends on its parent's key and the name, so PathKey of ["a", "b"] equals
    // ChildKey(ChildKey(kRootKey, "a"), "b").
    return (parent * 0x100000001B3ull) ^ (std::hash<std::string>{}(name) + 0x7F4A7C159E3779B9ull);
}

void PushParts(std::deque<std::string> &pending, std::string_view target) {
    std::deque<std::string> parts;
    while (true) {
        const std::size_t slash = target.find('/');
        parts.emplace_back(target.substr(0, slash));
        if (slash == std::string_view::npos) break;
        target.remove_prefix(slash + 1);
    }
    // Example: pending ["c"] and target "a/b" give ["a", "b", "c"]; "a//b" or a trailing slash
    // leaves empty parts, which are skipped later.
    pending.insert(pending.begin(), parts.begin(), parts.end());
}

enum class Found { Folder, Link, Other };

struct Walker {
    int rootFd;
    const std::optional<PlannedLink> &planned;
    std::vector<std::string> here;   // the folder reached, as names under the root
    std::vector<std::uint64_t> keys; // PathKey of here[0..i]
    std::vector<UniqueFd> open;      // descriptors of here[0..open.size()), all real folders

    int CurrentFd() const { return open.empty() ? rootFd : open.back().Get(); }
    // open is a prefix of here; once one level is not an open real folder, nothing below it is
    // looked at on disk.
    bool Known() const { return open.size() == here.size(); }
    std::uint64_t CurrentKey() const { return keys.empty() ? kRootKey : keys.back(); }

    bool IsPlanned(const std::string &name) const {
        if (!planned || planned->components.size() != here.size() + 1) return false;
        for (std::size_t i = 0; i < here.size(); ++i) {
            if (planned->components[i] != here[i]) return false;
        }
        return planned->components.back() == name;
    }

    // Looks at `name` in the current folder; for a link, fills `contents`.
    Found Look(const std::string &name, std::string &contents) const {
        // A planned link takes precedence over whatever is on disk at that path.
        if (IsPlanned(name)) {
            contents = planned->target;
            return Found::Link;
        }
        if (!Known()) return Found::Other;
        struct stat st {};
        if (::fstatat(CurrentFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Found::Other;
        if (S_ISDIR(st.st_mode)) return Found::Folder;
        if (!S_ISLNK(st.st_mode)) return Found::Other;
        char buffer[4096];
        const ssize_t length = ::readlinkat(CurrentFd(), name.c_str(), buffer, sizeof buffer);
        if (length < 0) return Found::Other;
        contents.assign(buffer, length);
        return Found::Link;
    }

    // Steps into `name`, which is a folder (or stands for one to come).
    void Descend(const std::string &name, bool realFolder) {
        if (realFolder && Known()) {
            const int fd = ::openat(CurrentFd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A failed open leaves open shorter than here, so Known is false from then on.
            if (fd >= 0) open.emplace_back(fd);
        }
        keys.push_back(ChildKey(CurrentKey(), name));
        here.push_back(name);
    }

    void Ascend() {
        // Pops a descriptor only when the level being left was opened.
        if (open.size() == here.size()) open.pop_back();
        keys.pop_back();
        here.pop_back();
    }
};

}  // namespace

std::uint64_t PathKey(const std::vector<std::string> &components) {
    std::uint64_t key = kRootKey;
    for (const std::string &name : components) key = ChildKey(key, name);
    return key;
}

LinkResolution ResolveLinkTarget(int rootFd, const std::vector<std::string> &from, std::string_view target,
                                 const std::optional<PlannedLink> &planned, std::size_t &budget) {
    LinkResolution result;
    if (target.empty() || target.front() == '/') {
        result.verdict = LinkVerdict::Outside;
        return result;
    }
    Walker walker{rootFd, planned, {}, {}, {}};
    for (const std::string &name : from) walker.Descend(name, true);

    std::deque<std::string> pending;
    PushParts(pending, target);
    int hops = 0;
    while (!pending.empty()) {
        // budget is passed by reference, so calls that share one variable draw it down together;
        // every part costs one unit, skipped parts too.
        if (budget == 0) {
            result.verdict = LinkVerdict::TooComplex;
            return result;
        }
        --budget;
        const std::string part = std::move(pending.front());
        pending.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Example: from ["a"] with target "../../x": the first ".." returns to the root, and
            // the second finds here empty and gives Outside.
            if (walker.here.empty()) {
                result.verdict = LinkVerdict::Outside;
                return result;
            }
            walker.Ascend();
            continue;
        }
        result.visited.push_back(ChildKey(walker.CurrentKey(), part));
        std::string contents;
        switch (walker.Look(part, contents)) {
        case Found::Link:
            // Past kMaxLinkHops the verdict stays Inside, its default.
            if (++hops > kMaxLinkHops) return result;
            if (contents.empty() || contents.front() == '/') {
                result.verdict = LinkVerdict::Outside;
                return result;
            }
            PushParts(pending, contents);  // resolved from the link's own folder, where we stand
            break;
        case Found::Folder:
            walker.Descend(part, true);
            break;
        case Found::Other:
            // Other still pushes a level, so a following ".." pops it lexically.
            walker.Descend(part, false);
            break;
        }
    }
    return result;
}

}  // namespace unlha32
