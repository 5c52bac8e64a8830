// An archive opened for reading at any offset (pread): header walks read
// only the headers, never the member data between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace unlha32 {

class ArchiveFile {
public:
    // Throws IoError naming the file and the system's reason.
    explicit ArchiveFile(const std::string &path);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    const std::string &Path() const { return path_; }
    // The open file, for reading member data with pread (from any thread).
    int Fd() const { return fd_; }
    std::uint64_t Size() const { return size_; }

    // Reads up to `size` bytes at `offset`; fewer only at the end of the file.
    // Throws IoError when the system fails.
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t *buffer, std::size_t size) const;

    // How many reads and bytes ReadAt has asked of the system so far.
    std::uint64_t ReadCalls() const { return readCalls_; }
    std::uint64_t BytesRead() const { return bytesRead_; }

private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    mutable std::uint64_t readCalls_ = 0;
    mutable std::uint64_t bytesRead_ = 0;
};

}  // namespace unlha32
