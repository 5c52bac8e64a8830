#include "unlha32/platform/temporary_files.h"

#include <fcntl.h>

#include <cerrno>
#include <random>

namespace unlha32 {

namespace {

// Far more than a random eight-character name ever needs; a folder that
// answers EEXIST to every name must not keep us here.
constexpr int kAttempts = 100;

}  // namespace

std::string MakeTemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string name = ".unlha-";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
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

}  // namespace unlha32
