#include "unlha32/format/header_writer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "unlha32/base/error.h"
#include "unlha32/format/byte_order.h"
#include "unlha32/format/dos_time.h"
#include "unlha32/format/header_checks.h"
#include "unlha32/format/extended_headers.h"

namespace unlha32 {
namespace {

constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
constexpr std::uint16_t kDefaultFileMode = 0100644;
constexpr std::uint16_t kDefaultDirectoryMode = 040755;
constexpr std::uint16_t kLinkMode = 0120777;
constexpr std::uint8_t kArchiveAttribute = 0x20;
constexpr std::uint8_t kDirectoryAttribute = 0x10;

struct Fields {
    std::string method;
    std::uint64_t compressedSize;
    std::uint64_t originalSize;
    bool large;
    std::uint8_t osId;
    std::uint16_t mode;
    std::uint32_t unixTime;
    std::string name;        // the whole stored name, '/' separators ("link|target" for links)
    bool isDirectory;
};

Fields Prepare(const MemberHeader &h) {
    Fields f;
    const bool link = h.linkTarget.has_value();
    f.isDirectory = h.isDirectory && !link;
    f.method = link || f.isDirectory ? "-lhd-" : h.method;
    if (f.method.size() != 5 || f.method.front() != '-' || f.method.back() != '-') {
        throw Error("圧縮法「" + f.method + "」はヘッダーに書けません");
    }
    f.compressedSize = link || f.isDirectory ? 0 : h.compressedSize;
    f.originalSize = link || f.isDirectory ? 0 : h.originalSize;
    f.large = h.largeSizes || f.originalSize >= k4GiB;
    f.osId = h.osId != 0 ? h.osId : 'U';
    // The mode's type bits follow the member's kind: readers take a link or a
    // folder from them as much as from the method.
    const std::uint16_t kind = link ? 0120000 : f.isDirectory ? 040000 : 0100000;
    f.mode = h.unixMode ? static_cast<std::uint16_t>((*h.unixMode & 07777) | kind)
                        : link ? kLinkMode : f.isDirectory ? kDefaultDirectoryMode : kDefaultFileMode;
    // The nearest time the 32-bit fields hold; 1 rather than 0 before 1970,
    // since some readers take 0 for "no time" and show the extraction's.
    f.unixTime = static_cast<std::uint32_t>(std::clamp<std::int64_t>(h.mtime, 1, 0xFFFFFFFF));
    f.name = h.path;
    if (f.isDirectory) {
        while (!f.name.empty() && f.name.back() == '/') f.name.pop_back();
        if (!f.name.empty()) f.name.push_back('/');
    }
    if (link) f.name += "|" + *h.linkTarget;
    if (f.name.empty()) throw Error("名前のない書庫メンバーは書けません");
    return f;
}

void CheckFits32(std::uint64_t value, const char *what) {
    if (value >= k4GiB) throw Error(std::string(what) + "が 32 ビットに収まりません（" + std::to_string(value) + "）");
}

// One extended header: type, data, and the 2-byte size of the next one (0
// for now; the caller links the chain).
void AppendExtended(std::vector<std::uint8_t> &out, std::uint8_t type, const std::string &data) {
    if (data.size() + 3 > 0xFFFF) throw Error("名前が長すぎてヘッダーに収まりません");
    out.push_back(type);
    out.insert(out.end(), data.begin(), data.end());
    le::Append(out, 0, 2);
}

std::string Bytes(std::uint64_t value, int count) {
    std::vector<std::uint8_t> v;
    le::Append(v, value, count);
    return std::string(v.begin(), v.end());
}

// The extended headers of levels 1 and 2, each followed by the size of the
// next, the 0x00 header first; returns where its CRC field sits in `chain`.
std::size_t BuildChain(const Fields &f, const MemberHeader &h, int level, std::vector<std::uint8_t> &chain,
                       std::uint64_t packedForLevel) {
    // File name in 0x01, directory in 0x02 with 0xFF for '/'. A link's name
    // and target are cut at the last '/' of "link|target", as Unix tools do.
    std::string dir;
    std::string file = f.name;
    if (const auto slash = f.name.rfind('/'); slash != std::string::npos) {
        dir = f.name.substr(0, slash + 1);
        file = f.name.substr(slash + 1);
        std::replace(dir.begin(), dir.end(), '/', '\xFF');
    }
    std::vector<std::size_t> starts;
    auto add = [&](std::uint8_t type, const std::string &data) {
        starts.push_back(chain.size());
        AppendExtended(chain, type, data);
    };
    add(extended_type::kCommon, Bytes(0, 2));
    if (!file.empty()) add(extended_type::kFileName, file);
    if (!dir.empty()) add(extended_type::kDirectoryName, dir);
    // The Windows times keep what the 32-bit fields cannot: times before
    // 1970 or after 2106, and the part below a second. Where the header
    // holds no creation or access time, the modification time stands for it.
    if (const std::uint64_t ticks = TimeToWindowsTicks(h.mtime, h.mtimeNanoseconds); ticks != 0) {
        const auto ticksOr = [ticks](const std::optional<PreciseTime> &time) {
            return time ? TimeToWindowsTicks(time->seconds, time->nanoseconds) : ticks;
        };
        add(extended_type::kWindowsTimes, Bytes(ticksOr(h.created), 8) + Bytes(ticks, 8) + Bytes(ticksOr(h.accessed), 8));
    }
    if (f.large) add(extended_type::kLargeSizes, Bytes(packedForLevel, 8) + Bytes(f.originalSize, 8));
    if (h.codePage) add(extended_type::kCodePage, Bytes(*h.codePage, 4));
    add(extended_type::kUnixMode, Bytes(f.mode, 2));
    add(extended_type::kUnixOwner, Bytes(h.gid.value_or(0), 2) + Bytes(h.uid.value_or(0), 2));
    if (level == 1) add(extended_type::kUnixTime, Bytes(f.unixTime, 4));
    // Each header's trailing size field announces the next one's size.
    const std::size_t n = starts.size();
    auto endOf = [&](std::size_t i) { return i + 1 < n ? starts[i + 1] : chain.size(); };
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t next = i + 1 < n ? endOf(i + 1) - starts[i + 1] : 0;
        le::Write16(chain.data() + endOf(i) - 2, static_cast<std::uint16_t>(next));
    }
    return starts[0] + 1;
}

// The chain always opens with the 0x00 header: type, CRC, next size.
constexpr std::uint16_t kFirstExtendedSize = 5;

// A level-0 name field: one length byte, and room for the rest of a header
// whose size is one byte too.
constexpr std::size_t kLevel0LongestName = 221;

std::optional<std::string> Level0Refusal(const Fields &f) {
    if (f.large) return std::string("レベル 0 のヘッダーには 4 GiB 以上の大きさを書けません");
    if (f.name.size() > kLevel0LongestName) {
        return "名前が長すぎてレベル 0 のヘッダーに収まりません（" + std::to_string(kLevel0LongestName) + " バイトまで）";
    }
    return std::nullopt;
}

std::vector<std::uint8_t> BuildLevel0(const MemberHeader &h, const Fields &f) {
    if (std::optional<std::string> refusal = Level0Refusal(f)) throw Error(*refusal);
    CheckFits32(f.compressedSize, "圧縮後の大きさ");
    std::string name = f.name;
    std::replace(name.begin(), name.end(), '/', '\\');
    std::vector<std::uint8_t> out;
    out.push_back(0);  // header size, below
    out.push_back(0);  // checksum, below
    out.insert(out.end(), f.method.begin(), f.method.end());
    le::Append(out, f.compressedSize, 4);
    le::Append(out, f.originalSize, 4);
    le::Append(out, UnixToDosTime(h.mtime), 4);
    std::uint8_t attributes = h.msdosAttributes != 0 ? h.msdosAttributes : kArchiveAttribute;
    if (f.isDirectory) attributes |= kDirectoryAttribute;
    out.push_back(attributes);
    out.push_back(0);  // level
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    le::Append(out, h.crc, 2);
    // The Unix extension: its type, a version byte, mtime, mode, uid, gid.
    out.push_back('U');
    out.push_back(0);
    le::Append(out, f.unixTime, 4);
    le::Append(out, f.mode, 2);
    le::Append(out, h.uid.value_or(0), 2);
    le::Append(out, h.gid.value_or(0), 2);
    out[0] = static_cast<std::uint8_t>(out.size() - 2);
    out[1] = HeaderChecksum(out.data(), out.size());
    return out;
}

void StoreHeaderCrc(std::vector<std::uint8_t> &out, std::size_t crcAt) {
    le::Write16(out.data() + crcAt, HeaderCrc(out.data(), out.size(), crcAt));
}

std::vector<std::uint8_t> BuildLevel1(const MemberHeader &h, const Fields &f) {
    std::vector<std::uint8_t> chain;
    const std::size_t baseSize = 27;
    // The chain's length does not depend on the sizes: build it once to learn
    // it, then with the packed size that counts it.
    BuildChain(f, h, 1, chain, 0);
    const std::uint64_t packed = f.compressedSize + chain.size();
    if (!f.large) CheckFits32(packed, "圧縮後の大きさ");
    chain.clear();
    const std::size_t crcInChain = BuildChain(f, h, 1, chain, packed);

    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(baseSize - 2));
    out.push_back(0);
    out.insert(out.end(), f.method.begin(), f.method.end());
    le::Append(out, packed & 0xFFFFFFFF, 4);
    le::Append(out, f.originalSize & 0xFFFFFFFF, 4);
    le::Append(out, UnixToDosTime(h.mtime), 4);
    out.push_back(kArchiveAttribute);
    out.push_back(1);  // level
    out.push_back(0);  // the name is in the extended headers
    le::Append(out, h.crc, 2);
    out.push_back(f.osId);
    le::Append(out, kFirstExtendedSize, 2);
    out[1] = HeaderChecksum(out.data(), out.size());
    out.insert(out.end(), chain.begin(), chain.end());
    StoreHeaderCrc(out, baseSize + crcInChain);
    return out;
}

std::vector<std::uint8_t> BuildLevel2(const MemberHeader &h, const Fields &f) {
    if (!f.large) CheckFits32(f.compressedSize, "圧縮後の大きさ");
    std::vector<std::uint8_t> chain;
    const std::size_t crcInChain = BuildChain(f, h, 2, chain, f.compressedSize);
    const std::size_t baseSize = 26;
    std::size_t total = baseSize + chain.size();
    // A total whose low byte is 0 would read as the end of the archive.
    const bool pad = (total & 0xFF) == 0;
    if (pad) ++total;
    if (total > 0xFFFF) throw Error("名前が長すぎてヘッダーに収まりません");

    std::vector<std::uint8_t> out;
    le::Append(out, total, 2);
    out.insert(out.end(), f.method.begin(), f.method.end());
    le::Append(out, f.compressedSize & 0xFFFFFFFF, 4);
    le::Append(out, f.originalSize & 0xFFFFFFFF, 4);
    le::Append(out, f.unixTime, 4);
    out.push_back(kArchiveAttribute);
    out.push_back(2);  // level
    le::Append(out, h.crc, 2);
    out.push_back(f.osId);
    le::Append(out, kFirstExtendedSize, 2);
    out.insert(out.end(), chain.begin(), chain.end());
    if (pad) out.push_back(0);
    StoreHeaderCrc(out, baseSize + crcInChain);
    return out;
}

}  // namespace

std::optional<std::string> Level0Refusal(const MemberHeader &header) { return Level0Refusal(Prepare(header)); }

std::vector<std::uint8_t> BuildHeader(const MemberHeader &header, int level) {
    const Fields f = Prepare(header);
    switch (level) {
    case 0:
        return BuildLevel0(header, f);
    case 1:
        return BuildLevel1(header, f);
    case 2:
        return BuildLevel2(header, f);
    default:
        throw Error("ヘッダーレベル " + std::to_string(level) + " の書庫は作れません（0、1、2 のみ）");
    }
}

}  // namespace unlha32
