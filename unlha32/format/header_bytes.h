// The bytes of one header, read from the archive as parsing needs them: one
// read for a typical header, more only for long extended-header chains, and
// never more than the caller's cap, whatever the size fields claim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "unlha32/format/archive_file.h"

namespace unlha32 {

class HeaderBytes {
public:
    HeaderBytes(const ArchiveFile &file, std::uint64_t start, std::size_t cap);
    // Over bytes already read from `start` on, and no further: a header that
    // does not fit in them fails. A scan looks at every candidate so, with
    // no read of its own.
    HeaderBytes(const ArchiveFile &file, std::uint64_t start, std::span<const std::uint8_t> bytes);

    // The first `n` bytes of the header. The pointer is valid until the next
    // call. Throws CorruptArchive when they would run past the end of the file
    // or past the cap.
    const std::uint8_t *Need(std::size_t n);

    // How many bytes there are from the header's start to the end of the file.
    std::uint64_t Remaining() const { return remaining_; }
    std::uint64_t Start() const { return start_; }

    // A CorruptArchive that names the archive and this header's offset.
    [[noreturn]] void Fail(const std::string &reason) const;

private:
    const ArchiveFile &file_;
    std::uint64_t start_;
    std::uint64_t remaining_;
    std::size_t cap_;
    std::vector<std::uint8_t> buffer_;
    std::span<const std::uint8_t> given_;  // the bytes already read, when given
    bool onlyGiven_ = false;
};

}  // namespace unlha32
