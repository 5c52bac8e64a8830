/*
 * Serves one member's byte range from a shared archive descriptor with pread, which reads at its
 * own offset and leaves the file position untouched.
 */
#include "unlha32/pipeline/archive_range_source.h"

#include <cerrno>
#include <unistd.h>

#include "unlha32/platform/io_failure.h"

namespace unlha32 {

std::size_t ArchiveRangeSource::Read(std::uint8_t *buffer, std::size_t max) {
    if (remaining_ < max) max = static_cast<std::size_t>(remaining_);
    if (max == 0) return 0;
    while (true) {
        ssize_t got = pread(fd_, buffer, max, static_cast<off_t>(offset_));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw SystemFailure(path_, "を読み込めません", errno);
        offset_ += static_cast<std::uint64_t>(got);
        remaining_ -= static_cast<std::uint64_t>(got);
        // Zeroing the range makes every later call return 0 at once without reading again.
        if (got == 0) remaining_ = 0;  // the file ends inside the member
        return static_cast<std::size_t>(got);
    }
}

}  // namespace unlha32
