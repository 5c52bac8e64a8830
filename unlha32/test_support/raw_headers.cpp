/*
 * Builds LHA headers byte by byte so tests can hand readers exact, and exactly wrong, headers.
 * Level 0 and 1 headers start with a length byte and an 8-bit sum. RawHeader lays out the level 2
 * form, or level 3 when asked, with an extended-header chain from Ext entries, optionally led by a
 * CRC header filled with the CRC-16 of the finished header. SizeLies overrides the total or any
 * chain size field.
 */
#include "unlha32/test_support/raw_headers.h"

#include "unlha32/codec/crc16.h"
#include "unlha32/format/byte_order.h"

namespace unlha32::test {

namespace {

constexpr std::uint32_t kTime = 1700000000;          // a Unix time
constexpr std::uint32_t kMsdosTime = 0x57710000;     // an MS-DOS date and time
constexpr std::uint8_t kArchiveAttribute = 0x20;

// The size fields of a chain: each is its header's whole size unless a lie
// is given for it.
std::vector<std::uint32_t> ChainSizes(const std::vector<Ext> &exts, int width, const SizeLies &lies) {
    std::vector<std::uint32_t> sizes;
    for (std::size_t i = 0; i < exts.size(); ++i) {
        const auto real = static_cast<std::uint32_t>(1 + exts[i].data.size() + static_cast<std::size_t>(width));
        sizes.push_back(i < lies.extSizes.size() ? lies.extSizes[i] : real);
    }
    for (std::size_t i = exts.size(); i < lies.extSizes.size(); ++i) sizes.push_back(lies.extSizes[i]);
    return sizes;
}

// The extended headers, each followed by the size of the next.
Bytes Chain(const std::vector<Ext> &exts, const std::vector<std::uint32_t> &sizes, int width) {
    // The last header's next-size is 0, ending the chain, unless sizes holds more.
    Bytes chain;
    for (std::size_t i = 0; i < exts.size(); ++i) {
        chain.push_back(exts[i].type);
        chain.insert(chain.end(), exts[i].data.begin(), exts[i].data.end());
        le::Append(chain, i + 1 < sizes.size() ? sizes[i + 1] : 0, width);
    }
    return chain;
}

}  // namespace

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string AsText(const Bytes &bytes) { return std::string(bytes.begin(), bytes.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Low byte first: 0x1234 gives 0x34, 0x12.
std::string Le16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

std::string Le32(std::uint32_t v) {
    return Le16(static_cast<std::uint16_t>(v)) + Le16(static_cast<std::uint16_t>(v >> 16));
}

std::uint16_t CrcOf(std::string_view data) {
    return Crc16(0, reinterpret_cast<const std::uint8_t *>(data.data()), data.size());
}

Bytes RawHeader(int level, const std::vector<Ext> &exts, std::uint32_t packed, std::uint32_t original, bool withCrc,
                std::uint8_t osId, const std::string &method, const SizeLies &lies) {
    const int width = level == 3 ? 4 : 2;
    std::vector<Ext> all;
    if (withCrc) all.push_back({0x00, std::string(2, '\0')});
    all.insert(all.end(), exts.begin(), exts.end());
    const std::vector<std::uint32_t> sizes = ChainSizes(all, width, lies);
    const Bytes chain = Chain(all, sizes, width);
    // The fixed part through the first size field, taking a five-byte method: 26 bytes, or 32 at
    // level 3. The first extended header starts here, so base + 1 is the CRC header's data.
    const std::size_t base = level == 3 ? 32 : 26;
    // Level 2 with only the CRC header: chain 1 + 2 + 2 = 5, total 31.
    const std::uint32_t total = lies.total.value_or(static_cast<std::uint32_t>(base + chain.size()));
    Bytes h;
    le::Append(h, level == 3 ? 4 : total, 2);  // level 3: the word size
    h.insert(h.end(), method.begin(), method.end());
    le::Append(h, packed, 4);
    le::Append(h, original, 4);
    le::Append(h, kTime, 4);
    h.push_back(kArchiveAttribute);
    h.push_back(static_cast<std::uint8_t>(level));
    le::Append(h, 0, 2);  // data CRC
    h.push_back(osId);
    if (level == 3) le::Append(h, total, 4);
    le::Append(h, sizes.empty() ? 0 : sizes[0], width);
    h.insert(h.end(), chain.begin(), chain.end());
    // Taken over the whole header while its own field is still zero.
    if (withCrc) le::Write16(h.data() + base + 1, Crc16(0, h.data(), h.size()));
    return h;
}

// Byte 0 counts the bytes after the first two and byte 1 is their 8-bit sum, both covering the
// optional crc and the raw extension. -lh0-, name a, a crc and no extension make 25 bytes, with
// byte 0 = 23.
Bytes Level0Header(const std::string &method, const std::string &name, std::uint32_t packed, std::uint32_t original,
                   std::optional<std::uint16_t> crc, const std::string &extension) {
    Bytes header = ToBytes(std::string(2, '\0') + method);
    le::Append(header, packed, 4);
    le::Append(header, original, 4);
    le::Append(header, kMsdosTime, 4);
    header.push_back(kArchiveAttribute);
    header.push_back(0);  // level
    header.push_back(static_cast<std::uint8_t>(name.size()));
    header.insert(header.end(), name.begin(), name.end());
    if (crc) le::Append(header, *crc, 2);
    header.insert(header.end(), extension.begin(), extension.end());
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < header.size(); ++i) sum = static_cast<std::uint8_t>(sum + header[i]);
    header[0] = static_cast<std::uint8_t>(header.size() - 2);
    header[1] = sum;
    return header;
}

Bytes Level1Header(const std::string &name, std::uint32_t compressedField, std::uint32_t original,
                   const std::vector<Ext> &exts, const SizeLies &lies) {
    // Byte 0 and the sum end at the first size field; the chain appended after counts in neither.
    const std::vector<std::uint32_t> sizes = ChainSizes(exts, 2, lies);
    // The size and checksum bytes first; the checksum covers what follows
    // them up to the first extended header's size.
    Bytes header = ToBytes(std::string(2, '\0') + "-lh0-");
    le::Append(header, compressedField, 4);
    le::Append(header, original, 4);
    le::Append(header, kMsdosTime, 4);
    header.push_back(kArchiveAttribute);
    header.push_back(1);  // level
    header.push_back(static_cast<std::uint8_t>(name.size()));
    header.insert(header.end(), name.begin(), name.end());
    le::Append(header, 0, 2);  // data CRC
    header.push_back('U');
    le::Append(header, sizes.empty() ? 0 : sizes[0], 2);
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < header.size(); ++i) sum = static_cast<std::uint8_t>(sum + header[i]);
    header[0] = static_cast<std::uint8_t>(header.size() - 2);
    header[1] = sum;
    const Bytes chain = Chain(exts, sizes, 2);
    header.insert(header.end(), chain.begin(), chain.end());
    return header;
}

}  // namespace unlha32::test
