#include "unlha32/platform/link_containment.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>

#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

namespace {

// Above Linux's MAXSYMLINKS (40): a chain we stop following, the kernel has
// already refused.
constexpr int kMaxLinkHops = 64;

void PushParts(std::deque<std::string> &pending, std::string_view target) {
    std::deque<std::string> parts;
    while (true) {
        const std::size_t slash = target.find('/');
        parts.emplace_back(target.substr(0, slash));
        if (slash == std::string_view::npos) break;
        target.remove_prefix(slash + 1);
    }
    pending.insert(pending.begin(), parts.begin(), parts.end());
}

enum class Found { Folder, Link, Other };

struct Walker {
    int rootFd;
    const std::optional<PlannedLink> &planned;
    std::vector<std::string> here;   // the folder reached, as names under the root
    std::vector<UniqueFd> open;      // descriptors of here[0..open.size()), all real folders

    int CurrentFd() const { return open.empty() ? rootFd : open.back().Get(); }
    bool Known() const { return open.size() == here.size(); }

    bool IsPlanned(const std::string &name) const {
        if (!planned || planned->components.size() != here.size() + 1) return false;
        for (std::size_t i = 0; i < here.size(); ++i) {
            if (planned->components[i] != here[i]) return false;
        }
        return planned->components.back() == name;
    }

    // Looks at `name` in the current folder; for a link, fills `contents`.
    Found Look(const std::string &name, std::string &contents) const {
        if (IsPlanned(name)) {
            contents = planned->target;
            return Found::Link;
        }
        if (!Known()) return Found::Other;
        struct stat st {};
        if (::fstatat(CurrentFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Found::Other;
        if (S_ISDIR(st.st_mode)) return Found::Folder;
        if (!S_ISLNK(st.st_mode)) return Found::Other;
        std::string buffer(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
        const ssize_t length = ::readlinkat(CurrentFd(), name.c_str(), buffer.data(), buffer.size());
        if (length < 0) return Found::Other;
        buffer.resize(length);
        contents = buffer;
        return Found::Link;
    }

    // Steps into `name`, which is a folder (or stands for one to come).
    void Descend(const std::string &name, bool realFolder) {
        if (realFolder && Known()) {
            const int fd = ::openat(CurrentFd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) open.emplace_back(fd);
        }
        here.push_back(name);
    }

    void Ascend() {
        if (open.size() == here.size()) open.pop_back();
        here.pop_back();
    }
};

}  // namespace

bool LinkStaysInside(int rootFd, const std::vector<std::string> &from, std::string_view target,
                     const std::optional<PlannedLink> &planned) {
    if (target.empty() || target.front() == '/') return false;
    Walker walker{rootFd, planned, {}, {}};
    for (const std::string &name : from) walker.Descend(name, true);

    std::deque<std::string> pending;
    PushParts(pending, target);
    int hops = 0;
    while (!pending.empty()) {
        const std::string part = std::move(pending.front());
        pending.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (walker.here.empty()) return false;
            walker.Ascend();
            continue;
        }
        std::string contents;
        switch (walker.Look(part, contents)) {
        case Found::Link:
            if (++hops > kMaxLinkHops) return true;
            if (contents.empty() || contents.front() == '/') return false;
            PushParts(pending, contents);  // resolved from the link's own folder, where we stand
            break;
        case Found::Folder:
            walker.Descend(part, true);
            break;
        case Found::Other:
            walker.Descend(part, false);
            break;
        }
    }
    return true;
}

}  // namespace unlha32
