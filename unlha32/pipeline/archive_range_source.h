// A member's compressed bytes, read straight from the archive file into the
// decoder's own buffer: no copy, no allocation per member.
#pragma once

#include <cstdint>
#include <string>

#include "unlha32/base/byte_streams.h"

namespace unlha32 {

class ArchiveRangeSource : public ByteSource {
public:
    // `fd` stays owned by the caller. `path` names the archive in messages.
    ArchiveRangeSource(int fd, const std::string &path, std::uint64_t offset, std::uint64_t size)
        : fd_(fd), path_(path), offset_(offset), remaining_(size) {}

    // Returns 0 at the end of the range, and also where the file ends
    // early: the decoder then reports the data as truncated.
    std::size_t Read(std::uint8_t *buffer, std::size_t max) override;

private:
    int fd_;
    const std::string &path_;
    std::uint64_t offset_;
    std::uint64_t remaining_;
};

}  // namespace unlha32
