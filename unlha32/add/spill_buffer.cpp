/*
 * Keeps written bytes in memory until they would pass memoryLimit. At that point it moves what it
 * has into a temporary file in the given folder, leaving no name on disk, and sends every later
 * write there. size_ counts all bytes written either way. CopyTo replays them from memory, or from
 * the file by position.
 */
#include "unlha32/add/spill_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "unlha32/platform/io_failure.h"
#include "unlha32/platform/file_io.h"
#include "unlha32/platform/temporary_files.h"

namespace unlha32 {

namespace {

// A file without a name in `folder`; where the file system cannot make one,
// a fresh name removed at once.
UniqueFd OpenSpillFile(const std::string &folder) {
    // The folder is opened so the file can be created relative to it.
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::optional<TemporaryFile> file;
    if (dir.Valid()) file = CreateWorkFile(dir.Get(), O_RDWR, 0600);
    if (!file) throw SystemFailure(folder, "に一時ファイルを作れません", errno);
    // A returned name means the file exists under that name; unlinking it leaves it reachable only
    // through its descriptor, and it is freed when that closes.
    if (!file->name.empty()) ::unlinkat(dir.Get(), file->name.c_str(), 0);
    return std::move(file->fd);
}

}  // namespace

SpillBuffer::SpillBuffer(std::string folder, std::size_t memoryLimit)
    : folder_(std::move(folder)), memoryLimit_(memoryLimit) {}

void SpillBuffer::Write(const std::uint8_t *data, std::size_t size) {
    // size_ counts every byte, whether in memory or in the file, and CopyTo reads back exactly
    // this many.
    size_ += size;
    // Spills at most once: with a limit of 100, 80 bytes held and a write of 30, 110 > 100 moves
    // the 80 bytes to the file and the 30 follow them there.
    if (!file_.Valid() && memory_.size() + size > memoryLimit_) Spill();
    if (file_.Valid()) {
        WriteAll(file_.Get(), data, size, folder_ + " の一時ファイル");
    } else {
        memory_.insert(memory_.end(), data, data + size);
    }
}

void SpillBuffer::Spill() {
    file_ = OpenSpillFile(folder_);
    WriteAll(file_.Get(), memory_.data(), memory_.size(), folder_ + " の一時ファイル");
    memory_.clear();
    // Gives the memory back; once file_ is valid, memory_ is never written again.
    memory_.shrink_to_fit();
}

void SpillBuffer::CopyTo(ByteSink &out) const {
    if (!file_.Valid()) {
        if (!memory_.empty()) out.Write(memory_.data(), memory_.size());
        return;
    }
    std::vector<std::uint8_t> chunk(1u << 20);
    std::uint64_t offset = 0;
    while (offset < size_) {
        // pread reads by offset, so CopyTo stays const and needs no seek.
        const ssize_t n = ::pread(file_.Get(), chunk.data(), chunk.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw SystemFailure(folder_ + " の一時ファイル", "を読み込めません", errno);
        // A zero read before size_ bytes means the file is shorter than what was written.
        if (n == 0) throw IoError(folder_ + " の一時ファイルが途中で切れています。");
        out.Write(chunk.data(), static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
}

}  // namespace unlha32
