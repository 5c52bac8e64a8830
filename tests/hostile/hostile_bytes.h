// Archives built byte by byte for the hostile-input tests: well-formed
// members through the library's header writer, and the broken pieces (raw
// headers, hand-made -lh5- bit streams) that no writer would produce.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/format/member_header.h"

namespace hostile {

using Bytes = std::string;  // raw archive bytes

// A member whose data is given as it is stored. The header's compressed size
// is the data's length and its CRC that of `original` (the data itself when
// not given) unless the fields are set already.
struct MemberSpec {
    std::string path = {};
    std::string data = {};            // bytes after the header
    std::string method = "-lh0-";
    std::optional<std::string> original = std::nullopt;  // what the data decodes to
    std::optional<std::uint64_t> originalSize = std::nullopt;  // declared size, when it lies
    std::optional<std::uint64_t> compressedSize = std::nullopt;
    std::optional<std::string> linkTarget = std::nullopt;
    bool directory = false;
    int level = 2;
    std::optional<std::uint16_t> unixMode = std::nullopt;  // st_mode bits, type included
    std::int64_t mtime = 1262304000;
};

Bytes Member(const MemberSpec &spec);

// A level-2 header built field by field, for header sizes and extended header
// chains that lie. `exts` are whole extended headers (type and data); their
// size fields are written as given in `extSizes` when set, else correctly.
// The header CRC is left out so that the reader meets the lie itself.
struct RawLevel2 {
    std::string method = "-lh0-";
    std::uint32_t compressed = 0;
    std::uint32_t original = 0;
    std::optional<std::uint16_t> totalSize = std::nullopt;  // else the real total
    std::vector<std::string> exts = {};      // type byte + data
    std::vector<std::uint16_t> extSizes = {};  // lies for the first sizes
};
Bytes Level2Header(const RawLevel2 &raw);

// A level-1 header (name in the base header) whose compressed size counts its
// extended headers, with that field given as it is.
Bytes Level1Header(const std::string &name, std::uint32_t compressedField, std::uint32_t original,
                   const std::vector<std::string> &exts);

// A -lh5- bit stream, most significant bit first.
class BitStream {
public:
    BitStream &Put(std::uint32_t value, unsigned bits);
    Bytes Finish() const;  // padded with 0 bits to a byte

private:
    std::vector<bool> bits_;
};

std::string Le16(std::uint16_t v);
std::string Le32(std::uint32_t v);
std::uint16_t Crc(const std::string &data);

}  // namespace hostile
