#include "unlha32/format/extended_headers.h"

#include <algorithm>
#include <cstdio>

#include "unlha32/format/byte_order.h"

namespace unlha32 {
namespace {

std::string TypeName(std::uint8_t type) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", type);
    return buf;
}

// Seconds from 1601-01-01 to 1970-01-01, and 100 ns ticks in a second.
constexpr std::int64_t kWindowsEpochSeconds = 11644473600;
constexpr std::uint64_t kTicksPerSecond = 10000000;

constexpr std::int64_t kEarliestFileTime = -2147483648LL;
constexpr std::int64_t kLatestFileTime = 15032385535LL;

}  // namespace

PreciseTime WindowsTicksToTime(std::uint64_t ticks) {
    const std::int64_t seconds = static_cast<std::int64_t>(ticks / kTicksPerSecond) - kWindowsEpochSeconds;
    if (seconds < kEarliestFileTime) return {kEarliestFileTime, 0};
    if (seconds > kLatestFileTime) return {kLatestFileTime, 0};
    return {seconds, static_cast<std::uint32_t>(ticks % kTicksPerSecond) * 100};
}

std::uint64_t TimeToWindowsTicks(std::int64_t seconds, std::uint32_t nanoseconds) {
    if (seconds < -kWindowsEpochSeconds) return 0;
    constexpr auto kLatestTickSecond = static_cast<std::int64_t>(UINT64_MAX / kTicksPerSecond) - kWindowsEpochSeconds - 1;
    if (seconds > kLatestTickSecond) seconds = kLatestTickSecond;
    return static_cast<std::uint64_t>(seconds + kWindowsEpochSeconds) * kTicksPerSecond + nanoseconds / 100;
}

ExtendedFields ReadExtendedHeaders(HeaderBytes &bytes, std::size_t start, std::uint64_t firstSize,
                                   int sizeWidth, std::size_t limit) {
    ExtendedFields out;
    std::size_t pos = start;
    std::uint64_t size = firstSize;
    const auto width = static_cast<std::size_t>(sizeWidth);
    // Every extended header is at least `width + 1` bytes and `pos` only grows
    // up to `limit`, so the walk ends.
    while (size != 0) {
        if (size < width + 1) {
            bytes.Fail("拡張ヘッダーの大きさ " + std::to_string(size) + " が小さすぎます（位置 " +
                       std::to_string(pos) + "）");
        }
        if (pos > limit || size > limit - pos) {
            bytes.Fail("拡張ヘッダーがヘッダーの範囲を越えています（位置 " + std::to_string(pos) +
                       "、大きさ " + std::to_string(size) + "）");
        }
        const std::size_t len = static_cast<std::size_t>(size);
        const std::uint8_t *h = bytes.Need(pos + len) + pos;
        const std::uint8_t type = h[0];
        const std::uint8_t *data = h + 1;
        const std::size_t dataLen = len - 1 - width;
        auto require = [&](std::size_t n) {
            if (dataLen < n) {
                bytes.Fail("種類 " + TypeName(type) + " の拡張ヘッダーが短すぎます（" +
                           std::to_string(dataLen) + " バイト）");
            }
        };
        const std::string text(reinterpret_cast<const char *>(data), dataLen);
        switch (type) {
        case 0x00:
            require(2);
            out.crcFieldOffset = pos + 1;
            out.storedHeaderCrc = le::Read16(data);
            break;
        case 0x01:
            out.fileName = text;
            break;
        case 0x02:
            out.directoryName = text;
            break;
        case 0x3F:
            out.comment = text;
            break;
        case 0x40:
            require(2);
            out.msdosAttributes = le::Read16(data);
            break;
        case 0x41:
            require(24);
            if (const std::uint64_t ticks = le::Read64(data + 8); ticks != 0) {
                out.windowsMtime = WindowsTicksToTime(ticks);
            }
            break;
        case 0x42:
            require(16);
            out.compressedSize = le::Read64(data);
            out.originalSize = le::Read64(data + 8);
            break;
        case 0x46:
            require(4);
            out.codePage = le::Read32(data);
            break;
        case 0x50:
            require(2);
            out.unixMode = le::Read16(data);
            break;
        case 0x51:
            require(4);
            out.gid = le::Read16(data);
            out.uid = le::Read16(data + 2);
            break;
        case 0x54:
            require(4);
            out.unixMtime = le::Read32(data);
            break;
        default:
            break;  // group and user names, other systems' fields: nothing we keep
        }
        size = width == 2 ? le::Read16(h + len - 2) : le::Read32(h + len - 4);
        pos += len;
        out.totalSize += len;
    }
    out.end = pos;
    return out;
}

}  // namespace unlha32
