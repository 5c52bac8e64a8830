// One archive member's header, as read from any header level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "unlha32/codec/methods.h"
#include "unlha32/format/name_charset.h"

namespace unlha32 {

// A time as Unix seconds and the nanoseconds after them.
struct PreciseTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
};

struct MemberHeader {
    std::string method;              // the five-byte method ID as stored, e.g. "-lh5-"
    // The method the data is in, when this library knows it (not for a
    // folder's -lhd-). Set by the reader, which tells LHARK's -lh7- apart.
    std::optional<Method> knownMethod;
    int level = 0;                   // header level, 0 to 3
    std::uint8_t osId = 0;           // OS ID byte ('U', 'M', ...); 0 when none
    std::uint64_t compressedSize = 0;  // bytes of data after the header
    std::uint64_t originalSize = 0;
    // Sizes kept in 64 bits (extended header 0x42). A writer sets it to store
    // them so even when they fit in 32 bits.
    bool largeSizes = false;
    std::uint16_t crc = 0;           // CRC-16 of the original data
    // False for a level-0 header of an early writer that has no CRC field:
    // the data has nothing to be checked against but its length.
    bool crcStored = true;
    std::int64_t mtime = 0;          // modification time, Unix seconds, UTC
    // The part of the modification time below a second, in nanoseconds (the
    // Windows times of extended header 0x41 keep 100 ns steps).
    std::uint32_t mtimeNanoseconds = 0;
    // Creation and last access, where a header stores them (extended header
    // 0x41). Read, never written: extraction sets neither.
    std::optional<PreciseTime> created;
    std::optional<PreciseTime> accessed;
    std::uint8_t msdosAttributes = 0;

    // The Windows code page that the header names for its names (extended
    // header 0x46): 932 Shift-JIS, 65001 UTF-8. Written when set.
    std::optional<std::uint32_t> codePage;
    // The charset the reader was told to read names in where no code page
    // is named, instead of guessing it (the user's setting). Never written.
    std::optional<NameCharset> assumedNames;

    // The member's path as stored: raw bytes in the archive's charset, with
    // every OS's separators ('\\', '/', 0xFF) turned into '/'. Directories
    // carry no trailing '/'.
    std::string path;
    // For a symbolic link, the target's raw bytes (from "link|target").
    std::optional<std::string> linkTarget;
    bool isDirectory = false;        // -lhd- without a link target

    std::optional<std::uint16_t> unixMode;  // st_mode bits, type included
    std::optional<std::uint16_t> uid;
    std::optional<std::uint16_t> gid;
    std::string comment;

    std::uint64_t headerOffset = 0;  // where the header starts in the file
    std::uint64_t dataOffset = 0;    // where the compressed data starts
};

// True when the member's data lies wholly inside a file of `fileSize` bytes.
inline bool DataInsideFile(const MemberHeader &header, std::uint64_t fileSize) {
    return header.dataOffset <= fileSize && header.compressedSize <= fileSize - header.dataOffset;
}

}  // namespace unlha32
