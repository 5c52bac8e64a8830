/*
 * Walks the chain of extended headers, dispatching each type byte through a fixed table of readers
 * that fill a single ExtendedFields. It also converts Windows 100 ns ticks to and from Unix
 * seconds. Each header's size is checked against its minimum and against the limit before
 * HeaderBytes is asked for its bytes, so a reader always sees at least its declared number of data
 * bytes. Types not in the table only advance the position. The result records where the chain ends
 * and the chain's total size.
 */
#include "unlha32/format/extended_headers.h"

#include <algorithm>
#include <cstdio>

#include "unlha32/format/byte_order.h"

namespace unlha32 {
namespace {

// Formats a type byte for messages as 0x with two upper-case hex digits, for example 0x41.
std::string TypeName(std::uint8_t type) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", type);
    return buf;
}

// Seconds from 1601-01-01 to 1970-01-01, and 100 ns ticks in a second.
constexpr std::int64_t kWindowsEpochSeconds = 11644473600;
constexpr std::uint64_t kTicksPerSecond = 10000000;

// The bounds, in Unix seconds, that WindowsTicksToTime clamps to.
constexpr std::int64_t kEarliestFileTime = -2147483648LL;
constexpr std::int64_t kLatestFileTime = 15032385535LL;

}  // namespace

PreciseTime WindowsTicksToTime(std::uint64_t ticks) {
    // Whole seconds come from integer division, shifted from the 1601 epoch to 1970:
    // 116444736000000000 ticks give 11644473600 − 11644473600 = 0. The leftover ticks times 100
    // give nanoseconds, at most 999999900, which fits in 32 bits.
    const std::int64_t seconds = static_cast<std::int64_t>(ticks / kTicksPerSecond) - kWindowsEpochSeconds;
    if (seconds < kEarliestFileTime) return {kEarliestFileTime, 0};
    if (seconds > kLatestFileTime) return {kLatestFileTime, 0};
    return {seconds, static_cast<std::uint32_t>(ticks % kTicksPerSecond) * 100};
}

std::uint64_t TimeToWindowsTicks(std::int64_t seconds, std::uint32_t nanoseconds) {
    // Times before 1601 become 0, which readers take as no time.
    if (seconds < -kWindowsEpochSeconds) return 0;
    // The latest second whose ticks fit in 64 bits, minus one, so adding nanoseconds / 100 (less
    // than a second of ticks) cannot overflow.
    constexpr auto kLatestTickSecond = static_cast<std::int64_t>(UINT64_MAX / kTicksPerSecond) - kWindowsEpochSeconds - 1;
    if (seconds > kLatestTickSecond) seconds = kLatestTickSecond;
    return static_cast<std::uint64_t>(seconds + kWindowsEpochSeconds) * kTicksPerSecond + nanoseconds / 100;
}

namespace {

// One extended header's data, and where the header sits in its base header.
struct ExtendedData {
    // Points just past the type byte; size excludes both the type byte and the trailing next-size
    // field; offset is the type byte's position from the header's start.
    const std::uint8_t *data;
    std::size_t size;
    std::size_t offset;
};

// How each kept type is read: the data it needs at least, and where it goes.
struct ExtendedReader {
    std::uint8_t type;
    std::size_t least;
    // Called only once the data holds at least `least` bytes, so it may read that many without
    // checks.
    void (*read)(const ExtendedData &, ExtendedFields &);
};

std::string Text(const ExtendedData &d) { return std::string(reinterpret_cast<const char *>(d.data), d.size); }

// ReaderFor searches this table linearly. Capture-less lambdas convert to plain function pointers,
// which lets the table be constexpr.
constexpr ExtendedReader kReaders[] = {
    {extended_type::kCommon, 2,
     [](const ExtendedData &d, ExtendedFields &out) {
         // The CRC value sits right after the type byte; HeaderCrc later reads these two bytes as
         // zeros.
         out.crcFieldOffset = d.offset + 1;
         out.storedHeaderCrc = le::Read16(d.data);
     }},
    {extended_type::kFileName, 0, [](const ExtendedData &d, ExtendedFields &out) { out.fileName = Text(d); }},
    {extended_type::kDirectoryName, 0, [](const ExtendedData &d, ExtendedFields &out) { out.directoryName = Text(d); }},
    {extended_type::kComment, 0, [](const ExtendedData &d, ExtendedFields &out) { out.comment = Text(d); }},
    {extended_type::kMsdosAttributes, 2,
     [](const ExtendedData &d, ExtendedFields &out) { out.msdosAttributes = le::Read16(d.data); }},
    {extended_type::kWindowsTimes, 24,
     [](const ExtendedData &d, ExtendedFields &out) {
         // Creation, last write, last access; 0 is no time.
         if (const std::uint64_t ticks = le::Read64(d.data); ticks != 0) out.windowsCreated = WindowsTicksToTime(ticks);
         // Each of the three times is set only when its ticks are nonzero, so an absent time
         // leaves its optional empty.
         if (const std::uint64_t ticks = le::Read64(d.data + 8); ticks != 0) out.windowsMtime = WindowsTicksToTime(ticks);
         if (const std::uint64_t ticks = le::Read64(d.data + 16); ticks != 0) out.windowsAccessed = WindowsTicksToTime(ticks);
     }},
    {extended_type::kLargeSizes, 16,
     [](const ExtendedData &d, ExtendedFields &out) {
         out.compressedSize = le::Read64(d.data);
         out.originalSize = le::Read64(d.data + 8);
     }},
    {extended_type::kCodePage, 4, [](const ExtendedData &d, ExtendedFields &out) { out.codePage = le::Read32(d.data); }},
    {extended_type::kUnixMode, 2, [](const ExtendedData &d, ExtendedFields &out) { out.unixMode = le::Read16(d.data); }},
    {extended_type::kUnixOwner, 4,
     [](const ExtendedData &d, ExtendedFields &out) {
         // The stored order is gid, then uid.
         out.gid = le::Read16(d.data);
         out.uid = le::Read16(d.data + 2);
     }},
    {extended_type::kUnixTime, 4, [](const ExtendedData &d, ExtendedFields &out) { out.unixMtime = le::Read32(d.data); }},
};

// Returns nullptr for a type not in the table, which makes the walk pass over it.
const ExtendedReader *ReaderFor(std::uint8_t type) {
    for (const ExtendedReader &reader : kReaders) {
        if (reader.type == type) return &reader;
    }
    return nullptr;
}

}  // namespace

ExtendedFields ReadExtendedHeaders(HeaderBytes &bytes, std::size_t start, std::uint64_t firstSize,
                                   int sizeWidth, std::size_t limit) {
    ExtendedFields out;
    std::size_t pos = start;
    std::uint64_t size = firstSize;
    const auto width = static_cast<std::size_t>(sizeWidth);
    // Every extended header is at least `width + 1` bytes and `pos` only grows
    // up to `limit`, so the walk ends.
    while (size != 0) {
        // Each header needs its type byte plus the next-size field: with width 2, a size of 3
        // means no data.
        if (size < width + 1) {
            bytes.Fail("拡張ヘッダーの大きさ " + std::to_string(size) + " が小さすぎます（位置 " +
                       std::to_string(pos) + "）");
        }
        // The test is written as size > limit - pos so that pos + size cannot overflow.
        if (pos > limit || size > limit - pos) {
            bytes.Fail("拡張ヘッダーがヘッダーの範囲を越えています（位置 " + std::to_string(pos) +
                       "、大きさ " + std::to_string(size) + "）");
        }
        const std::size_t len = static_cast<std::size_t>(size);
        // Need may reallocate the buffer, so h is taken after the call and is not kept past this
        // iteration.
        const std::uint8_t *h = bytes.Need(pos + len) + pos;
        // For example, size 7 with width 2 gives 7 − 1 − 2 = 4 data bytes starting at h + 1.
        const ExtendedData data{h + 1, len - 1 - width, pos};
        if (const ExtendedReader *reader = ReaderFor(h[0])) {
            if (data.size < reader->least) {
                bytes.Fail("種類 " + TypeName(h[0]) + " の拡張ヘッダーが短すぎます（" + std::to_string(data.size) +
                           " バイト）");
            }
            reader->read(data, out);
        }
        // The next header's size is the last `width` bytes of this one; a zero ends the loop.
        size = width == 2 ? le::Read16(h + len - 2) : le::Read32(h + len - 4);
        pos += len;
        // totalSize counts whole headers, including their type and size bytes, which level 1
        // subtracts from its compressed size.
        out.totalSize += len;
    }
    out.end = pos;
    return out;
}

}  // namespace unlha32
