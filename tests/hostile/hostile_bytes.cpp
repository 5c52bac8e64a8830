/*
 * Builds archive bytes for the hostile tests. Member fills a library MemberHeader from a
 * MemberSpec and lets the library's header writer encode it, while Level2Header and Level1Header
 * lay headers out field by field so that their sizes and extended-header chains can lie. Le16,
 * Le32 and Crc supply the encoded fields, and BitStream packs hand-made bits into bytes.
 */
#include "tests/hostile/hostile_bytes.h"

#include "unlha32/codec/crc16.h"
#include "unlha32/format/header_writer.h"

namespace hostile {

// Low byte first: 0x1234 becomes the bytes 0x34, 0x12.
std::string Le16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// Two Le16 halves, low half first, so 0x11223344 gives 44 33 22 11.
std::string Le32(std::uint32_t v) { return Le16(static_cast<std::uint16_t>(v)) + Le16(static_cast<std::uint16_t>(v >> 16)); }

std::uint16_t Crc(const std::string &data) {
    return unlha32::Crc16(0, reinterpret_cast<const std::uint8_t *>(data.data()), data.size());
}

Bytes Member(const MemberSpec &spec) {
    unlha32::MemberHeader h;
    // Folders and links get -lhd- whatever spec.method says; a link's mode is set after a
    // folder's, so it wins if both are set, and spec.unixMode overrides both.
    h.method = spec.directory || spec.linkTarget ? "-lhd-" : spec.method;
    h.path = spec.path;
    h.linkTarget = spec.linkTarget;
    h.isDirectory = spec.directory;
    if (spec.directory) h.unixMode = 040755;
    if (spec.linkTarget) h.unixMode = 0120777;
    if (spec.unixMode) h.unixMode = spec.unixMode;
    h.osId = 'U';
    h.mtime = spec.mtime;
    // Size and CRC describe `original` when given, so the header can claim content the stored
    // bytes do not decode to.
    const std::string &original = spec.original ? *spec.original : spec.data;
    h.originalSize = spec.originalSize.value_or(original.size());
    h.compressedSize = spec.compressedSize.value_or(spec.data.size());
    h.crc = Crc(original);
    // Either size past 32 bits switches to large sizes, so originalSize 1 << 36 sets largeSizes.
    h.largeSizes = h.originalSize > 0xFFFFFFFFu || h.compressedSize > 0xFFFFFFFFu;
    std::vector<std::uint8_t> header = unlha32::BuildHeader(h, spec.level);
    return Bytes(header.begin(), header.end()) + spec.data;
}

Bytes Level2Header(const RawLevel2 &raw) {
    std::string exts;
    std::vector<std::uint16_t> sizes;
    for (std::size_t i = 0; i < raw.exts.size(); ++i) {
        // A true size counts the extended header plus its 2-byte size field: "\x01n.txt" is 6
        // bytes, giving 8.
        const std::uint16_t real = static_cast<std::uint16_t>(raw.exts[i].size() + 2);
        sizes.push_back(i < raw.extSizes.size() ? raw.extSizes[i] : real);
    }
    // Each size field precedes the header it measures: the base header's
    // last field, then the tail of each extended header.
    std::string chain = Le16(sizes.empty() ? 0 : sizes[0]);
    for (std::size_t i = 0; i < raw.exts.size(); ++i)
        chain += raw.exts[i] + Le16(i + 1 < sizes.size() ? sizes[i + 1] : 0);
    std::string base = raw.method + Le32(raw.compressed) + Le32(raw.original) + Le32(1262304000) + '\x20' +
                       '\x02' + Le16(0) + 'U';
    // The total counts its own 2 bytes, the base fields and the whole chain unless totalSize
    // supplies a lie.
    const std::uint16_t total = raw.totalSize.value_or(static_cast<std::uint16_t>(2 + base.size() + chain.size()));
    return Le16(total) + base + chain;
}

Bytes Level1Header(const std::string &name, std::uint32_t compressedField, std::uint32_t original,
                   const std::vector<std::string> &exts) {
    // Its last 2 bytes give the first extended header's size, or 0 when there is none.
    std::string body = "-lh0-" + Le32(compressedField) + Le32(original) + Le32(0x3C210000) + '\x20' + '\x01' +
                       static_cast<char>(name.size()) + name + Le16(0) + 'U' +
                       Le16(exts.empty() ? 0 : static_cast<std::uint16_t>(exts[0].size() + 2));
    // The checksum is the body's byte sum modulo 256, and the leading size byte counts the body
    // only.
    std::uint8_t sum = 0;
    for (unsigned char c : body) sum = static_cast<std::uint8_t>(sum + c);
    std::string header = std::string(1, static_cast<char>(body.size())) + static_cast<char>(sum) + body;
    // Each extended header is followed by the next one's size, and the last by 0.
    for (std::size_t i = 0; i < exts.size(); ++i)
        header += exts[i] + Le16(i + 1 < exts.size() ? static_cast<std::uint16_t>(exts[i + 1].size() + 2) : 0);
    return header;
}

BitStream &BitStream::Put(std::uint32_t value, unsigned bits) {
    // High bit first: Put(5, 3) adds 1, 0, 1.
    for (unsigned i = bits; i-- > 0;) bits_.push_back((value >> i) & 1);
    return *this;
}

Bytes BitStream::Finish() const {
    // Bit i sets mask 0x80 >> (i % 8) in byte i / 8, so 10 bits fill 2 bytes with the last 6 bits
    // zero.
    Bytes bytes((bits_.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < bits_.size(); ++i)
        if (bits_[i]) bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
    return bytes;
}

}  // namespace hostile
