/*
 * Test helpers that load and save whole files and list an archive's members by walking its
 * headers, without decoding any data. ReadMembers starts at offset zero and moves from member to
 * member using each header's data offset and compressed size. It stops at a zero byte or at the
 * end of the bytes. Le reads every multi-byte field and throws rather than read past the end.
 * Level 1 headers put their extended headers inside the compressed size, so the walk takes their
 * total back out.
 */
#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

namespace unlha32::test {

// Throws when the file cannot be opened; otherwise returns every byte of it, so an empty file
// gives an empty vector.
Bytes ReadFile(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path.string());
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::filesystem::path &path, const Bytes &bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Little-endian: bytes are folded from the highest address down, so 0x34 0x12 read with size 2
// gives 0x1234.
std::uint64_t Le(const Bytes &b, std::size_t at, int size) {
    if (at + size > b.size()) throw std::runtime_error("header runs past the end of the archive");
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

}  // namespace

std::vector<Member> ReadMembers(const Bytes &a) {
    std::vector<Member> members;
    std::size_t at = 0;
    // A zero byte where a header would start ends the list, as does reaching the end of the bytes.
    while (at < a.size() && a[at] != 0) {
        Member m;
        m.method.assign(reinterpret_cast<const char *>(&a[at + 2]), 5);
        std::uint64_t packed = Le(a, at + 7, 4);
        m.originalSize = Le(a, at + 11, 4);
        const int level = a.at(at + 20);
        std::size_t ext;       // offset of the first extended header's size field
        std::size_t extWidth = 2;
        std::size_t dataStart;
        // Levels 0 and 1 carry a one-byte header size (h) and the name inline. Data starts h + 2
        // bytes in; for level 1 the two bytes before it (at + h) hold the first extended header's
        // size.
        if (level == 0 || level == 1) {
            const std::size_t h = a[at];
            const std::size_t n = a[at + 21];
            m.name.assign(reinterpret_cast<const char *>(&a[at + 22]), n);
            m.crc = static_cast<std::uint16_t>(Le(a, at + 22 + n, 2));
            dataStart = at + h + 2;
            ext = level == 1 ? at + h : 0;  // the size field closes the base header
        } else if (level == 2) {
            m.crc = static_cast<std::uint16_t>(Le(a, at + 21, 2));
            // Level 2 starts with a two-byte total header length, which already covers the
            // extended headers, so data starts right after it.
            dataStart = at + Le(a, at, 2);
            ext = at + 24;
        } else {
            throw std::runtime_error("header level " + std::to_string(level));
        }
        // Level 0 leaves ext at 0, so it has no extended headers to walk.
        if (ext) {
            // Walk the extended headers: names, 64-bit sizes, and (level 1)
            // their total size, which the compressed size includes.
            std::size_t next = Le(a, ext, static_cast<int>(extWidth));
            // Level 1 extended headers sit where dataStart first pointed; level 2 ones follow the
            // size field at at + 24.
            std::size_t pos = level == 1 ? dataStart : ext + extWidth;
            std::uint64_t extTotal = 0;
            while (next) {
                const std::uint8_t type = a.at(pos);
                // Each extended header's size counts its type byte and its trailing two-byte
                // next-size field, hence next - 3 name bytes.
                if (type == 0x01) m.name.assign(reinterpret_cast<const char *>(&a[pos + 1]), next - 3);
                if (type == 0x42) {
                    packed = Le(a, pos + 1, 8);
                    m.originalSize = Le(a, pos + 9, 8);
                }
                extTotal += next;
                pos += next;
                // The last two bytes of the header just passed give the next one's size; zero ends
                // the walk.
                next = Le(a, pos - 2, 2);
            }
            if (level == 1) {
                dataStart = pos;
                // Example: a level 1 member whose size field says 120 bytes, with 40 bytes of
                // extended headers, has 80 bytes of data starting after those headers.
                packed -= extTotal;
            }
        }
        m.dataOffset = dataStart;
        m.compressedSize = packed;
        members.push_back(m);
        at = dataStart + packed;
    }
    return members;
}

}  // namespace unlha32::test
