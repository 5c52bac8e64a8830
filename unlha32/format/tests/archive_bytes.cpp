/*
 * Builds test archives in two ways. RawHeader lays out a level-2 or level-3 header field by field,
 * with a hand-made extended-header chain. StoredMember lets BuildHeader write the header and
 * appends the -lh0- data. ToBytes and Concat join the pieces, and ReadAll walks a finished archive
 * with ArchiveReader, optionally reporting a cut-short ending instead of throwing.
 */
#include "archive_bytes.h"

#include <fstream>
#include <random>

#include "unlha32/base/error.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/format/byte_order.h"
#include "unlha32/format/header_writer.h"

namespace unlha32::test {
namespace fs = std::filesystem;

Bytes ToBytes(const std::string &text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes RawHeader(int level, const std::vector<Ext> &exts, std::uint32_t packed, std::uint32_t original,
                bool withCrc, std::uint8_t osId, const std::string &method) {
    // Level 3 stores every size field in four bytes, level 2 in two.
    const int width = level == 3 ? 4 : 2;
    std::vector<Ext> all;
    // Two zero bytes hold the place of the header CRC; the real value is written once the whole
    // header exists.
    if (withCrc) all.push_back({0x00, std::string(2, '\0')});
    all.insert(all.end(), exts.begin(), exts.end());
    Bytes chain;
    std::vector<std::size_t> sizes;
    // Each extended header's size counts its type byte, its data and its own next-size field: at
    // level 2 the CRC entry is 1 + 2 + 2 = 5.
    for (const Ext &e : all) sizes.push_back(1 + e.data.size() + static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < all.size(); ++i) {
        chain.push_back(all[i].type);
        chain.insert(chain.end(), all[i].data.begin(), all[i].data.end());
        // Each entry ends with the size of the entry after it, and the last one ends with 0, which
        // closes the chain.
        le::Append(chain, i + 1 < all.size() ? sizes[i + 1] : 0, width);
    }
    Bytes h;
    // The fixed part runs up to and including the first next-size field. At level 2 that is
    // 2+5+4+4+4+1+1+2+1+2 = 26 bytes; at level 3 the 4-byte total and the wider size give 32.
    const std::size_t base = level == 3 ? 32 : 26;
    const std::size_t total = base + chain.size();
    // Level 3 puts the word size 4 here and the header's length further on; level 2 puts the whole
    // header length here.
    le::Append(h, level == 3 ? 4 : total, 2);
    h.insert(h.end(), method.begin(), method.end());
    le::Append(h, packed, 4);
    le::Append(h, original, 4);
    le::Append(h, 1700000000, 4);
    h.push_back(0x20);
    h.push_back(static_cast<std::uint8_t>(level));
    le::Append(h, 0, 2);  // data CRC
    h.push_back(osId);
    if (level == 3) le::Append(h, total, 4);
    // The size of the first extended header sits in the fixed part, just before the chain.
    le::Append(h, all.empty() ? 0 : sizes[0], width);
    h.insert(h.end(), chain.begin(), chain.end());
    if (withCrc) {
        // The CRC covers the whole header with its placeholder still zero. base + 1 skips the
        // first entry's type byte, which is the CRC entry.
        const std::uint16_t crc = Crc16(0, h.data(), h.size());
        le::Write16(h.data() + base + 1, crc);
    }
    return h;
}

// The method and both sizes are overwritten here, so the caller's values for them are ignored.
Bytes StoredMember(const MemberHeader &fields, const std::string &data, int level) {
    MemberHeader h = fields;
    h.method = "-lh0-";
    h.compressedSize = h.originalSize = data.size();
    h.crc = Crc16(0, reinterpret_cast<const std::uint8_t *>(data.data()), data.size());
    Bytes out = BuildHeader(h, level);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// With no cutShort pointer, ArchiveCutShort propagates; with one, it is set and the headers read
// so far are returned.
std::vector<MemberHeader> ReadAll(const std::string &path, bool *cutShort) {
    ArchiveReader reader(path);
    std::vector<MemberHeader> out;
    if (cutShort != nullptr) *cutShort = false;
    try {
        while (auto h = reader.Next()) out.push_back(std::move(*h));
    } catch (const ArchiveCutShort &) {
        if (cutShort == nullptr) throw;
        *cutShort = true;
    }
    return out;
}

}  // namespace unlha32::test
