#include "unlha32/format/header_parser.h"

#include <cstdio>
#include <string>

#include "unlha32/format/byte_order.h"
#include "unlha32/format/dos_time.h"
#include "unlha32/format/extended_headers.h"
#include "unlha32/format/header_bytes.h"
#include "unlha32/format/header_checks.h"
#include "unlha32/format/stored_path.h"

namespace unlha32 {
namespace {

std::string Hex(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

void CheckChecksum(HeaderBytes &bytes, std::size_t size) {
    const std::uint8_t *p = bytes.Need(size);
    const std::uint8_t sum = HeaderChecksum(p, size);
    if (sum != p[1]) bytes.Fail("チェックサムが合いません（記録 " + Hex(p[1], 2) + "、計算 " + Hex(sum, 2) + "）");
}

void CheckHeaderCrc(HeaderBytes &bytes, const ExtendedFields &ext, std::size_t headerSize) {
    if (!ext.crcFieldOffset) return;
    const std::uint16_t crc = HeaderCrc(bytes.Need(headerSize), headerSize, *ext.crcFieldOffset);
    if (crc != ext.storedHeaderCrc) {
        bytes.Fail("ヘッダーの CRC が合いません（記録 " + Hex(ext.storedHeaderCrc, 4) + "、計算 " +
                   Hex(crc, 4) + "）");
    }
}

// The name field of levels 0 and 1. Amiga tools keep the file's comment
// after a NUL in it.
void SplitNameField(const std::uint8_t *p, std::size_t n, std::string &name, std::string &comment) {
    name.assign(reinterpret_cast<const char *>(p), n);
    if (const auto nul = name.find('\0'); nul != std::string::npos) {
        comment = name.substr(nul + 1);
        name.resize(nul);
    }
}

// What all levels share once their own fields are read.
struct Parsed {
    MemberHeader header;
    std::string name;                 // from the base header (levels 0 and 1)
    std::optional<std::uint32_t> dosTime;
    ExtendedFields ext;
};

constexpr std::uint8_t kDirectoryAttribute = 0x10;

// The full stored name: the directory part joined with the file name.
std::string FullName(const Parsed &parsed) {
    const ExtendedFields &ext = parsed.ext;
    std::string name = ext.fileName.value_or(parsed.name);
    std::string full = ext.directoryName.value_or("");
    if (!full.empty() && !name.empty()) {
        const auto last = static_cast<std::uint8_t>(full.back());
        if (last != 0xFF && last != '/' && last != '\\') full.push_back(static_cast<char>(0xFF));
    }
    return full + name;
}

// Members that other systems' tools store for folders without "-lhd-".
bool IsFolderOfAnotherKind(const Parsed &parsed) {
    const MemberHeader &h = parsed.header;
    if (h.method == "-lhd-") return false;
    // Some Amiga versions: an empty -lh0- member with a folder name and no file name.
    const bool noFileName = parsed.name.empty() && parsed.ext.fileName.value_or("").empty();
    if (h.method == "-lh0-" && h.originalSize == 0 && noFileName && !parsed.ext.directoryName.value_or("").empty()) {
        return true;
    }
    // OS/2 tools: the folder's extended attributes as the data of a member
    // named like the folder, with the directory attribute set.
    return h.level <= 1 && (h.msdosAttributes & kDirectoryAttribute) != 0;
}

void TakeTime(Parsed &parsed) {
    MemberHeader &h = parsed.header;
    const ExtendedFields &ext = parsed.ext;
    // The Windows time holds the most: any year and 100 ns steps.
    if (ext.windowsMtime) {
        h.mtime = ext.windowsMtime->seconds;
        h.mtimeNanoseconds = ext.windowsMtime->nanoseconds;
    } else if (ext.unixMtime) {
        h.mtime = *ext.unixMtime;
    } else if (parsed.dosTime) {
        h.mtime = DosTimeToUnix(*parsed.dosTime);
    }
    h.created = ext.windowsCreated;
    h.accessed = ext.windowsAccessed;
}

void Finish(Parsed &parsed) {
    MemberHeader &h = parsed.header;
    const ExtendedFields &ext = parsed.ext;

    if (const MethodInfo *method = MethodOfHeader(h.method, h.level, h.osId)) h.knownMethod = method->method;

    h.codePage = ext.codePage;
    StoredNameRules rules;
    rules.osId = h.osId;
    rules.level = h.level;
    rules.codePage = ext.codePage;
    // Unix writers separate folders by 0xFF in the extended headers (or put
    // the folder there and only the file name in the base header), so a '\\'
    // in their names is a character. Level 0 keeps '\\' as the separator it
    // always was.
    rules.backslashSeparates = !(h.osId == 'U' && h.level >= 1);
    const bool lhd = h.method == "-lhd-";
    const bool otherFolder = IsFolderOfAnotherKind(parsed);
    StoredPath path = NormalizeStoredName(FullName(parsed), rules, lhd, lhd || otherFolder);
    h.path = std::move(path.path);
    h.linkTarget = std::move(path.linkTarget);
    h.isDirectory = (lhd && !h.linkTarget) || otherFolder;

    if (ext.compressedSize) h.largeSizes = true;
    if (ext.comment) h.comment = *ext.comment;
    if (ext.msdosAttributes) h.msdosAttributes = static_cast<std::uint8_t>(*ext.msdosAttributes);
    if (ext.unixMode) h.unixMode = ext.unixMode;
    if (ext.uid) h.uid = ext.uid;
    if (ext.gid) h.gid = ext.gid;
    TakeTime(parsed);
}

MemberHeader ParseHeader(HeaderBytes &bytes, HeaderChecks checks);

void ReadCommonFields(const std::uint8_t *p, MemberHeader &h) {
    h.method.assign(reinterpret_cast<const char *>(p + kMethodIdOffset), kMethodIdLength);
    h.compressedSize = le::Read32(p + kCompressedSizeOffset);
    h.originalSize = le::Read32(p + 11);
    h.level = p[kLevelOffset];
}

// A level-0 header: the name follows 22 bytes of fixed fields; the data's
// CRC, when there, follows the name.
constexpr std::size_t kLevel0NameOffset = kCommonFieldsSize;
constexpr std::size_t kCrcFieldSize = 2;

// PMarc's methods, "-pm0-" to "-pm2-" (its self-extractor's "-pms-" is no
// member).
bool IsPmarcMethod(const std::string &method) { return method.size() == 5 && method.compare(0, 3, "-pm") == 0; }

Parsed ParseLevel0(HeaderBytes &bytes, HeaderChecks checks) {
    Parsed out;
    const std::size_t size = static_cast<std::size_t>(bytes.Need(kLevel0NameOffset)[0]) + 2;
    if (size < kLevel0NameOffset) bytes.Fail("ヘッダーの大きさ " + std::to_string(size) + " が小さすぎます");
    if (checks == HeaderChecks::All) CheckChecksum(bytes, size);
    const std::uint8_t *p = bytes.Need(size);
    MemberHeader &h = out.header;
    ReadCommonFields(p, h);
    h.msdosAttributes = p[19];
    const std::size_t n = p[21];
    out.dosTime = le::Read32(p + 15);
    // An early writer's header ends with the name: no CRC field, and readers
    // take it so.
    if (kLevel0NameOffset + n == size) {
        SplitNameField(p + kLevel0NameOffset, n, out.name, h.comment);
        h.crcStored = false;
        h.dataOffset = bytes.Start() + size;
        return out;
    }
    if (kLevel0NameOffset + n + kCrcFieldSize > size) {
        bytes.Fail("名前の長さ " + std::to_string(n) + " がヘッダーに収まりません");
    }
    SplitNameField(p + kLevel0NameOffset, n, out.name, h.comment);
    h.crc = le::Read16(p + kLevel0NameOffset + n);

    // The extension after the CRC: its first byte is the writer's OS ID; Unix
    // tools follow it with a version byte, mtime, mode, uid and gid. PMarc
    // keeps a member's comment there instead, as plain text.
    const std::uint8_t *x = p + kLevel0NameOffset + n + kCrcFieldSize;
    const std::size_t xlen = size - kLevel0NameOffset - n - kCrcFieldSize;
    if (IsPmarcMethod(h.method)) {
        h.comment.assign(reinterpret_cast<const char *>(x), xlen);
        h.dataOffset = bytes.Start() + size;
        return out;
    }
    if (xlen >= 1) h.osId = x[0];
    if (xlen >= 1 && x[0] == 'U') {
        if (xlen >= 6) out.ext.unixMtime = le::Read32(x + 2);
        if (xlen >= 8) h.unixMode = le::Read16(x + 6);
        if (xlen >= 12) {
            h.uid = le::Read16(x + 8);
            h.gid = le::Read16(x + 10);
        }
    }
    h.dataOffset = bytes.Start() + size;
    return out;
}

Parsed ParseLevel1(HeaderBytes &bytes, HeaderChecks checks) {
    Parsed out;
    const std::size_t size = static_cast<std::size_t>(bytes.Need(kCommonFieldsSize)[0]) + 2;
    if (size < 27) bytes.Fail("ヘッダーの大きさ " + std::to_string(size) + " が小さすぎます");
    if (checks == HeaderChecks::All) CheckChecksum(bytes, size);
    const std::uint8_t *p = bytes.Need(size);
    MemberHeader &h = out.header;
    ReadCommonFields(p, h);
    const std::size_t n = p[21];
    if (27 + n > size) bytes.Fail("名前の長さ " + std::to_string(n) + " がヘッダーに収まりません");
    SplitNameField(p + 22, n, out.name, h.comment);
    h.crc = le::Read16(p + 22 + n);
    h.osId = p[24 + n];
    h.msdosAttributes = p[19];  // 0x20 as a rule; OS/2 tools keep the real attributes here
    out.dosTime = le::Read32(p + 15);
    const std::uint16_t firstSize = le::Read16(p + 25 + n);

    out.ext = ReadExtendedHeaders(bytes, size, firstSize, 2, kMaxHeaderSize);
    if (checks == HeaderChecks::All) CheckHeaderCrc(bytes, out.ext, out.ext.end);
    // The size field of level 1 counts the extended headers with the data.
    std::uint64_t packed = out.ext.compressedSize.value_or(h.compressedSize);
    if (out.ext.totalSize > packed) {
        bytes.Fail("拡張ヘッダーの合計 " + std::to_string(out.ext.totalSize) + " バイトが圧縮サイズ " +
                   std::to_string(packed) + " を越えています");
    }
    h.compressedSize = packed - out.ext.totalSize;
    if (out.ext.originalSize) h.originalSize = *out.ext.originalSize;
    h.dataOffset = bytes.Start() + out.ext.end;
    return out;
}

Parsed ParseLevel2Or3(HeaderBytes &bytes, int level, HeaderChecks checks) {
    Parsed out;
    MemberHeader &h = out.header;
    std::size_t size;
    std::size_t chainStart;
    std::uint64_t firstSize;
    if (level == 2) {
        const std::uint8_t *p = bytes.Need(26);
        size = le::Read16(p);
        chainStart = 26;
        firstSize = le::Read16(p + 24);
    } else {
        const std::uint8_t *p = bytes.Need(32);
        if (le::Read16(p) != 4) bytes.Fail("レベル 3 のヘッダーの語長 " + std::to_string(le::Read16(p)) + " は 4 ではありません");
        const std::uint32_t total = le::Read32(p + 24);
        if (total > kMaxLevel3HeaderSize) {
            bytes.Fail("ヘッダーの大きさ " + std::to_string(total) + " バイトは大きすぎます");
        }
        size = total;
        chainStart = 32;
        firstSize = le::Read32(p + 28);
    }
    if (size < chainStart) bytes.Fail("ヘッダーの大きさ " + std::to_string(size) + " が小さすぎます");
    const std::uint8_t *p = bytes.Need(size);
    ReadCommonFields(p, h);
    h.crc = le::Read16(p + 21);
    h.osId = p[23];
    h.mtime = le::Read32(p + 15);

    if (level == 2) {
        // OS-9/68K leaves its own size field out of the total: its chain
        // ends exactly 2 bytes after the end it declares.
        out.ext = ReadExtendedHeaders(bytes, chainStart, firstSize, 2, size + 2);
        if (out.ext.end == size + 2) {
            size += 2;
        } else if (out.ext.end > size) {
            bytes.Fail("拡張ヘッダーがヘッダーの範囲を越えています（位置 " + std::to_string(out.ext.end) + "）");
        }
    } else {
        out.ext = ReadExtendedHeaders(bytes, chainStart, firstSize, 4, size);
    }
    if (checks == HeaderChecks::All) CheckHeaderCrc(bytes, out.ext, size);
    if (out.ext.compressedSize) h.compressedSize = *out.ext.compressedSize;
    if (out.ext.originalSize) h.originalSize = *out.ext.originalSize;
    h.dataOffset = bytes.Start() + size;
    return out;
}

}  // namespace

bool LooksLikeMethodId(const std::uint8_t *id) {
    if (id[0] != '-' || id[4] != '-') return false;
    if (id[1] == 'l') return true;
    // PMarc's self-extracting program carries the text "-pms-", no method.
    return id[1] == 'p' && id[2] == 'm' && id[3] != 's';
}

MemberHeader ParseHeaderAt(const ArchiveFile &file, std::uint64_t offset, HeaderChecks checks) {
    HeaderBytes bytes(file, offset, kMaxLevel3HeaderSize);
    return ParseHeader(bytes, checks);
}

MemberHeader ParseHeaderIn(const ArchiveFile &file, std::uint64_t offset, std::span<const std::uint8_t> bytes,
                           HeaderChecks checks) {
    HeaderBytes header(file, offset, bytes);
    return ParseHeader(header, checks);
}

std::optional<MemberHeader> ParseHeaderOrEnd(const ArchiveFile &file, std::uint64_t offset) {
    HeaderBytes bytes(file, offset, kMaxLevel3HeaderSize);
    if (bytes.Remaining() == 0 || bytes.Need(1)[0] == 0) return std::nullopt;
    return ParseHeader(bytes, HeaderChecks::All);
}

namespace {

MemberHeader ParseHeader(HeaderBytes &bytes, HeaderChecks checks) {
    const std::uint64_t offset = bytes.Start();
    const std::uint8_t *p = bytes.Need(22);
    if (p[2] != '-' || p[6] != '-') bytes.Fail("圧縮法の欄が「-lh5-」のような形ではありません");
    const int level = p[20];
    Parsed parsed;
    switch (level) {
    case 0:
        parsed = ParseLevel0(bytes, checks);
        break;
    case 1:
        parsed = ParseLevel1(bytes, checks);
        break;
    case 2:
    case 3:
        parsed = ParseLevel2Or3(bytes, level, checks);
        break;
    default:
        bytes.Fail("ヘッダーレベル " + std::to_string(level) + " は LHA にありません");
    }
    if (parsed.header.dataOffset - offset > (level == 3 ? kMaxLevel3HeaderSize : kMaxHeaderSize)) {
        bytes.Fail("ヘッダーが大きすぎます");
    }
    Finish(parsed);
    parsed.header.headerOffset = offset;
    return parsed.header;
}

}  // namespace

}  // namespace unlha32
