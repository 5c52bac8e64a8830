#include "unlha32/format/header_scanner.h"

#include <algorithm>
#include <cstring>

#include "unlha32/base/error.h"
#include "unlha32/format/byte_order.h"
#include "unlha32/format/extended_headers.h"
#include "unlha32/format/header_checks.h"

namespace unlha32 {
namespace {

// How much the window takes per read: large beside the whole header it
// must hold past every candidate, so that each read moves the scan far.
constexpr std::size_t kWindowSize = 1024 * 1024 + kMaxHeaderSize;
// The largest header a scan accepts. Real headers are a few hundred bytes;
// a candidate is checked in full (its CRC over all its bytes), so bytes
// crafted to look like a header at every step cost a scan this much per
// step at most.
constexpr std::size_t kLargestFoundHeader = 4096;
constexpr std::size_t kProbe = kCommonFieldsSize;
// What some writers pad an archive with after its end mark (MS-DOS's end of
// text).
constexpr std::uint8_t kPaddingByte = 0x1A;
constexpr std::uint8_t kHighestLevel = 3;

// A cheap look at a possible header before parsing it in full.
bool Plausible(const std::uint8_t *p) {
    return LooksLikeMethodId(p + kMethodIdOffset) && p[kLevelOffset] <= kHighestLevel;
}

constexpr std::size_t kLevel2FirstExtended = 24;  // the size of the first extended header
constexpr std::size_t kLevel2BaseSize = 26;
constexpr std::size_t kOs9SizeField = 2;

// What a candidate's own size and check say, without parsing it: most
// candidates in other data fail here at no cost. A header that passes is
// parsed in full.
bool WorthParsing(std::span<const std::uint8_t> bytes) {
    const std::uint8_t *p = bytes.data();
    const std::uint8_t level = p[kLevelOffset];
    if (level <= 1) {
        // Levels 0 and 1: the size byte and the checksum of what it covers.
        const std::size_t size = std::size_t{p[0]} + 2;
        return size >= kProbe && size <= bytes.size() && HeaderChecksum(p, size) == p[1];
    }
    if (level == 2) {
        const std::size_t size = le::Read16(p);
        if (size < kLevel2BaseSize || size > bytes.size()) return false;
        // Writers open the chain with the header's CRC: check it here.
        const std::size_t first = le::Read16(p + kLevel2FirstExtended);
        if (first < 5 || kLevel2BaseSize + first > size || p[kLevel2BaseSize] != extended_type::kCommon) return true;
        const std::size_t field = kLevel2BaseSize + 1;
        const std::uint16_t stored = le::Read16(p + field);
        if (HeaderCrc(p, size, field) == stored) return true;
        // OS-9/68K leaves its own size field out of the total.
        return size + kOs9SizeField <= bytes.size() && HeaderCrc(p, size + kOs9SizeField, field) == stored;
    }
    return true;
}

}  // namespace

std::span<const std::uint8_t> HeaderScanner::BytesFrom(std::uint64_t offset) {
    const std::uint64_t size = file_.Size();
    if (offset >= size) return {};
    const std::uint64_t windowEnd = windowStart_ + windowSize_;
    const std::uint64_t need = std::min<std::uint64_t>(kMaxHeaderSize + kProbe, size - offset);
    if (offset < windowStart_ || offset >= windowEnd || windowEnd - offset < need) {
        if (window_.empty()) window_.resize(kWindowSize);
        windowStart_ = offset;
        windowSize_ = file_.ReadAt(offset, window_.data(), window_.size());
    }
    const std::size_t at = static_cast<std::size_t>(offset - windowStart_);
    return {window_.data() + at, windowSize_ - at};
}

bool HeaderScanner::SaneAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) const {
    try {
        const MemberHeader h = ParseHeaderIn(file_, offset, bytes, HeaderChecks::All);
        return DataInsideFile(h, file_.Size());
    } catch (const CorruptArchive &) {
        return false;
    }
}

std::optional<std::uint64_t> HeaderScanner::FindFrom(std::uint64_t from) {
    const std::uint64_t size = file_.Size();
    std::uint64_t base = from;
    while (base < size) {
        const std::span<const std::uint8_t> bytes = BytesFrom(base);
        if (bytes.size() < kProbe) break;
        // Candidates start where a whole header still fits in what was read,
        // or anywhere when the file ends inside it.
        const bool toTheEnd = base + bytes.size() == size;
        const std::size_t last = toTheEnd ? bytes.size() - kProbe + 1 : bytes.size() - kMaxHeaderSize - kProbe + 1;
        for (std::size_t i = 0; i < last;) {
            // The method ID starts at offset 2 of a header: look for its '-'.
            const void *dash = std::memchr(bytes.data() + i + kMethodIdOffset, '-', last - i);
            if (dash == nullptr) break;
            const std::size_t at = static_cast<std::size_t>(static_cast<const std::uint8_t *>(dash) - bytes.data()) -
                                   kMethodIdOffset;
            if (at >= last) break;
            const std::uint64_t offset = base + at;
            const std::span<const std::uint8_t> candidate = bytes.subspan(at, std::min(bytes.size() - at, kLargestFoundHeader));
            if (offset != 0 && Plausible(candidate.data()) && WorthParsing(candidate) && SaneAt(offset, candidate)) {
                return offset;
            }
            i = at + 1;
        }
        if (toTheEnd) break;
        base += last;
    }
    return std::nullopt;
}

std::optional<MemberHeader> HeaderScanner::ParseAt(std::uint64_t offset, HeaderChecks checks) {
    try {
        return ParseHeaderIn(file_, offset, BytesFrom(offset), checks);
    } catch (const CorruptArchive &) {
        return std::nullopt;
    }
}

bool HeaderScanner::SoundHeaderOrEndAt(std::uint64_t offset) {
    if (offset == file_.Size()) return true;
    const std::span<const std::uint8_t> bytes = BytesFrom(offset);
    if (!bytes.empty() && bytes[0] == 0) return true;
    return SaneAt(offset, bytes);
}

bool HeaderScanner::ZeroedHeaderAt(std::uint64_t offset) {
    const std::span<const std::uint8_t> bytes = BytesFrom(offset);
    return bytes.size() >= kProbe && std::all_of(bytes.begin(), bytes.begin() + kProbe, [](std::uint8_t b) { return b == 0; });
}

bool HeaderScanner::OnlyPaddingFrom(std::uint64_t offset) {
    for (std::uint64_t at = offset; at < file_.Size();) {
        const std::span<const std::uint8_t> bytes = BytesFrom(at);
        if (bytes.empty()) break;
        for (const std::uint8_t b : bytes) {
            if (b != 0 && b != kPaddingByte) return false;
        }
        at += bytes.size();
    }
    return true;
}

}  // namespace unlha32
