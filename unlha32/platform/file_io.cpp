/*
 * POSIX helpers for complete writes, realpath, free space from fstatvfs and following a final
 * link; failures become IoError through SystemFailure, carrying the caller's path text.
 */
#include "unlha32/platform/file_io.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "unlha32/platform/io_failure.h"

namespace unlha32 {

void WriteAll(int fd, const void *data, std::size_t size, const std::string &shown) {
    const auto *bytes = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            // An interrupted write wrote nothing and is retried; a short positive count only
            // advances the loop.
            if (errno == EINTR) continue;
            throw SystemFailure(shown, "に書き込めません", errno);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

std::string RealPath(const std::string &path, const std::string &shown, const char *failedTo) {
    // realpath with a null buffer allocates the result, which std::free releases after it is
    // copied into the returned string.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) throw SystemFailure(shown, failedTo, errno);
    return real.get();
}

std::optional<std::uint64_t> FreeBytes(int fd) {
    struct statvfs st {};
    if (::fstatvfs(fd, &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

std::string FollowedLink(const std::string &path, const std::string &shown) {
    struct stat st {};
    // An lstat failure is not an error here: the path comes back as given.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    return RealPath(path, shown, "のリンク先をたどれません");
}

}  // namespace unlha32
