/*
 * Walks and creates folders below a root descriptor one name at a time with openat, never
 * following a link, and classifies single entries without following them. OpenFolder holds one
 * descriptor for the folder reached and opens each next name relative to it. When an open fails,
 * ThrowNotAFolder stats the name so the message can tell a link from a non-folder.
 */
#include "unlha32/platform/folder_walk.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "unlha32/platform/io_failure.h"

namespace unlha32 {

namespace {

// O_NOFOLLOW makes opening a link fail and O_DIRECTORY makes opening a non-folder fail, so the
// walk enters only real folders.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int OpenOne(int parent, const std::string &name) {
    int fd;
    do {
        fd = ::openat(parent, name.c_str(), kFolderFlags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

[[noreturn]] void ThrowNotAFolder(int parent, const std::string &name, const std::string &shown, int error) {
    struct stat st {};
    // If this stat fails too, or finds a folder, the open's own error is reported.
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) {
            throw IoError("「" + shown +
                          "」はシンボリックリンクです。展開先の外へ書き込まないよう、リンクの先には展開しません。");
        }
        if (!S_ISDIR(st.st_mode)) {
            throw IoError("「" + shown + "」はフォルダーではないため、その中には展開できません。");
        }
    }
    throw SystemFailure(shown, "を開けません", error);
}

}  // namespace

std::string ShownPath(const WalkRoot &root, const std::vector<std::string> &components, std::size_t count) {
    std::string shown = root.path;
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        if (!shown.empty() && shown.back() != '/') shown += '/';
        shown += components[i];
    }
    return shown;
}

UniqueFd OpenFolder(const WalkRoot &root, const std::vector<std::string> &components, std::size_t count,
                    bool create, std::vector<std::size_t> *created) {
    // A duplicate of root.fd, so the walk can replace its own descriptor level by level while the
    // caller's stays as it was.
    UniqueFd current(::fcntl(root.fd, F_DUPFD_CLOEXEC, 0));
    if (!current.Valid()) throw SystemFailure(root.path, "を開けません", errno);
    // count must not exceed components.size(); unlike ShownPath, this loop does not clamp it.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string &name = components[i];
        int fd = OpenOne(current.Get(), name);
        if (fd < 0 && errno == ENOENT) {
            if (!create) return UniqueFd();
            if (::mkdirat(current.Get(), name.c_str(), 0777) == 0) {
                // Depth is i + 1: creating a fresh "a/b" appends 1, then 2.
                if (created) created->push_back(i + 1);
            } else if (errno != EEXIST) {
                throw SystemFailure(ShownPath(root, components, i + 1), "を作成できません", errno);
            }
            fd = OpenOne(current.Get(), name);
        }
        if (fd < 0) {
            const int error = errno;
            if (error == ELOOP || error == ENOTDIR || error == EEXIST) {
                ThrowNotAFolder(current.Get(), name, ShownPath(root, components, i + 1), error);
            }
            throw SystemFailure(ShownPath(root, components, i + 1), "を開けません", error);
        }
        current = UniqueFd(fd);
    }
    return current;
}

EntryKind EntryAt(int folder, const std::string &name, const std::string &pathForMessages) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return EntryKind::Nothing;
        throw SystemFailure(pathForMessages, "の状態を調べられません", errno);
    }
    if (S_ISLNK(st.st_mode)) return EntryKind::Symlink;
    if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    return EntryKind::Other;
}

}  // namespace unlha32
