#include "unlha32/format/archive_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "unlha32/base/error.h"
#include "unlha32/platform/io_failure.h"

namespace unlha32 {

ArchiveFile::ArchiveFile(const std::string &path) : path_(path) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer that never
    // comes. Only regular files are read below, where the flag changes nothing.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw CannotOpenArchive(SystemFailure(path, "を開けません", errno).what());
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        throw CannotOpenArchive(SystemFailure(path, "を調べられません", err).what());
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd_);
        throw CannotOpenArchive("「" + path + "」はフォルダーです。書庫ではありません");
    }
    if (!S_ISREG(st.st_mode)) {
        // A pipe, a device or a socket: no size to walk, reads that may wait forever.
        ::close(fd_);
        throw CannotOpenArchive("「" + path + "」は通常のファイルではありません。書庫として読めません");
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

ArchiveFile::~ArchiveFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ArchiveFile::ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        ++readCalls_;
        const ssize_t n = ::pread(fd_, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SystemFailure(path_, "を読めません", errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        bytesRead_ += static_cast<std::uint64_t>(n);
    }
    return done;
}

}  // namespace unlha32
