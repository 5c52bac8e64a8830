#include "unlha32/platform/temporary_files.h"

#include <fcntl.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <mutex>
#include <random>
#include <set>
#include <utility>

namespace unlha32 {

namespace {

// Far more than a random eight-character name ever needs; a folder that
// answers EEXIST to every name must not keep us here.
constexpr int kAttempts = 100;

constexpr std::string_view kPrefix = ".unlha-";
constexpr std::size_t kPlaceDigits = 8;
constexpr std::size_t kRandomLetters = 8;
constexpr const char *kUnknownPlace = "00000000";

// FNV-1a: a short, stable digest of the place's facts.
std::uint64_t Digest(std::string_view text, std::uint64_t hash = 0xcbf29ce484222325ull) {
    for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

std::string PlaceOfThisRun() {
    std::string bootId;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), bootId);
    char pidNamespace[64];
    const ssize_t length = ::readlink("/proc/self/ns/pid", pidNamespace, sizeof pidNamespace);
    if (bootId.empty() || length <= 0) return kUnknownPlace;
    const std::uint64_t hash = Digest(std::string_view(pidNamespace, static_cast<std::size_t>(length)), Digest(bootId));
    char digits[kPlaceDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash ^ (hash >> 32)));
    return digits;
}

}  // namespace

const std::string &RunPlace() {
    static const std::string place = PlaceOfThisRun();
    return place;
}

std::string MakeTemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string name = std::string(kPrefix) + std::to_string(::getpid()) + "-" + RunPlace() + "-";
    for (std::size_t i = 0; i < kRandomLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

std::optional<std::string> CreateUnderTemporaryName(const std::function<bool(const std::string &name)> &create) {
    for (int attempt = 0; attempt < kAttempts;) {
        std::string name = MakeTemporaryName();
        if (create(name)) return name;
        if (errno == EINTR) continue;
        if (errno != EEXIST) return std::nullopt;
        ++attempt;
    }
    errno = EEXIST;
    return std::nullopt;
}

std::optional<TemporaryFile> CreateTemporaryFile(int folderFd, const std::string &prefix, int flags, mode_t mode) {
    TemporaryFile file;
    const std::optional<std::string> name = CreateUnderTemporaryName([&](const std::string &drawn) {
        file.fd = UniqueFd(::openat(folderFd, (prefix + drawn).c_str(),
                                    flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        return file.fd.Valid();
    });
    if (!name) return std::nullopt;
    file.name = prefix + *name;
    return file;
}

std::optional<TemporaryFile> CreateWorkFile(int folderFd, int flags, mode_t mode) {
    // Naming an unnamed file later goes through /proc; without /proc it
    // could never be named.
    static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
    if (procFds) {
        TemporaryFile file;
        file.fd = UniqueFd(::openat(folderFd, ".", O_TMPFILE | flags | O_CLOEXEC, mode));
        if (file.fd.Valid()) return file;
        // Only a file system that has no unnamed files makes us name it.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS) return std::nullopt;
    }
    RemoveLeftovers(folderFd);
    return CreateTemporaryFile(folderFd, "", flags, mode);
}

int LinkUnnamed(int fd, int folderFd, const std::string &name) {
    // Naming the open file itself skips a walk through /proc; kernels before
    // 6.10 allow it only to privileged callers (ENOENT otherwise), and once
    // /proc has done what it could not, it is not tried again.
    static std::atomic<bool> byFd{true};
    if (byFd.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", folderFd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT && errno != EPERM && errno != EINVAL) return -1;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int linked = ::linkat(AT_FDCWD, self.c_str(), folderFd, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked == 0) byFd.store(false, std::memory_order_relaxed);
    return linked;
}

namespace {

// The process id in a name that MakeTemporaryName made in this place, or 0
// (another name, or one made elsewhere, or where the place is unknown).
pid_t MakerHereOf(const char *name) {
    const std::string_view text(name);
    if (text.rfind(kPrefix, 0) != 0 || RunPlace() == kUnknownPlace) return 0;
    const std::size_t dash = text.find('-', kPrefix.size());
    if (dash == std::string_view::npos || dash == kPrefix.size() ||
        text.size() != dash + 1 + kPlaceDigits + 1 + kRandomLetters)
        return 0;
    if (text.substr(dash + 1, kPlaceDigits) != RunPlace() || text[dash + 1 + kPlaceDigits] != '-') return 0;
    pid_t pid = 0;
    for (std::size_t i = kPrefix.size(); i < dash; ++i) {
        if (text[i] < '0' || text[i] > '9' || pid > 100000000) return 0;
        pid = pid * 10 + (text[i] - '0');
    }
    return pid;
}

// Only ESRCH says that nobody has the id now; EPERM is somebody else's
// live process.
bool Dead(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

void RemoveLeftovers(int folderFd) {
    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0) return;
    static std::mutex mutex;
    static std::set<std::pair<dev_t, ino_t>> cleaned;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!cleaned.insert({folder.st_dev, folder.st_ino}).second) return;
    }
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR *dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const pid_t pid = MakerHereOf(entry->d_name);
        if (pid <= 0 || !Dead(pid)) continue;
        struct stat st {};
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace unlha32
