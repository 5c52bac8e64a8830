#include "unlha32/add/archive_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "unlha32/platform/io_failure.h"
#include "unlha32/platform/temporary_files.h"
#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

namespace {

std::string FolderOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

ArchiveReplacement::ArchiveReplacement(const std::string &archivePath, const std::string &shown,
                                       std::optional<struct stat> old)
    : archive_(archivePath), shown_(shown), folder_(FolderOf(archivePath)), old_(old) {
    UniqueFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) throw SystemFailure(folder_, "を開けません", errno);
    std::optional<TemporaryFile> file = CreateWorkFile(folder.Get(), O_WRONLY, 0666);
    if (!file) throw SystemFailure(shown_, "を書き込むための一時ファイルを作れません", errno);
    file_ = std::move(file->fd);
    if (!file->name.empty()) temporary_ = (folder_ == "/" ? "/" : folder_ + "/") + file->name;
}

std::string ArchiveReplacement::ReadablePath() const {
    return temporary_.empty() ? "/proc/self/fd/" + std::to_string(file_.Get()) : temporary_;
}

int ArchiveReplacement::DuplicateFd() const {
    const int fd = ::fcntl(file_.Get(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) throw SystemFailure(shown_, "を書き込むための一時ファイルを開けません", errno);
    return fd;
}

ArchiveReplacement::~ArchiveReplacement() {
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void ArchiveReplacement::Commit() {
    // The old archive's permissions, given only now: a read-only archive
    // must still be writable while it is rebuilt.
    // The owner first (a change of owner drops setuid and setgid bits),
    // where the caller may: an archive that root rewrites stays its owner's.
    if (old_ && ::fchown(file_.Get(), old_->st_uid, old_->st_gid) != 0 && errno != EPERM) {
        throw SystemFailure(shown_, "の所有者を設定できません", errno);
    }
    if (old_ && ::fchmod(file_.Get(), old_->st_mode & 07777) != 0) {
        throw SystemFailure(shown_, "の属性を設定できません", errno);
    }
    if (temporary_.empty()) {
        // Named beside the archive, then renamed over it in one step.
        UniqueFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.Valid()) throw SystemFailure(folder_, "を開けません", errno);
        const std::optional<std::string> name = CreateUnderTemporaryName(
            [&](const std::string &n) { return LinkUnnamed(file_.Get(), folder.Get(), n) == 0; });
        if (!name) throw SystemFailure(shown_, "を書き込むための一時ファイルを作れません", errno);
        temporary_ = (folder_ == "/" ? "/" : folder_ + "/") + *name;
    }
    if (::rename(temporary_.c_str(), archive_.c_str()) != 0) {
        throw SystemFailure(shown_, "を置き換えられません", errno);
    }
    committed_ = true;
    // The new name is only safe once the folder's entry is on disk too.
    UniqueFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid() || ::fsync(folder.Get()) != 0) {
        if (errno != EINVAL && errno != EROFS) throw SystemFailure(shown_, "の保存を確定できません", errno);
    }
}

}  // namespace unlha32
