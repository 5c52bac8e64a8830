// Looking for headers where the walk cannot simply go from one to the next:
// past a self-extracting program, and past damage. Every look goes through
// one window of the file that moves forward as the looks do, so a scan over
// bytes crafted to look like a header at every step, or damage every few
// bytes, still reads each byte of the file a bounded number of times.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "unlha32/format/archive_file.h"
#include "unlha32/format/header_parser.h"
#include "unlha32/format/member_header.h"

namespace unlha32 {

class HeaderScanner {
public:
    explicit HeaderScanner(const ArchiveFile &file) : file_(file) {}

    // The first sound header after offset 0, at or after `from`: one that
    // parses with its checks, is at most 4 KiB long, and whose data lies
    // inside the file.
    std::optional<std::uint64_t> FindFrom(std::uint64_t from);

    // The header at `offset` read from the window, or nothing when it does
    // not parse (or is larger than any header of levels 0 to 2).
    std::optional<MemberHeader> ParseAt(std::uint64_t offset, HeaderChecks checks);

    // A sound header at `offset`, an end mark, or the end of the file.
    bool SoundHeaderOrEndAt(std::uint64_t offset);

    // The smallest header's bytes, all zero, at `offset`.
    bool ZeroedHeaderAt(std::uint64_t offset);

    // Nothing but end marks and padding (0x00, 0x1A) from `offset` on.
    bool OnlyPaddingFrom(std::uint64_t offset);

private:
    // The bytes from `offset` on as far as the window reaches: at least a
    // whole header's worth (kMaxHeaderSize and a probe) unless the file
    // ends first. Moves the window when it does not hold that much.
    std::span<const std::uint8_t> BytesFrom(std::uint64_t offset);
    bool SaneAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) const;

    const ArchiveFile &file_;
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0;
    std::size_t windowSize_ = 0;
};

}  // namespace unlha32
