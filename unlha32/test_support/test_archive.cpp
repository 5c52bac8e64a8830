/*
 * Builds LHA archive bytes for tests from TestMember descriptions, using the library's
 * BuildHeader, and reads archives back with ArchiveReader. Member fills a MemberHeader and takes
 * its sizes and CRC from the data unless the member overrides them. BuildArchive joins the members
 * and appends kEnd. ReadMembers writes the bytes into a temporary folder and passes that path to
 * ReadAll.
 */
#include "unlha32/test_support/test_archive.h"

#include "unlha32/base/error.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/format/header_writer.h"

namespace unlha32::test {

std::string Member(const TestMember &m) {
    MemberHeader h;
    // Folders and links get -lhd- whatever `method` says.
    h.method = m.directory || m.linkTarget ? "-lhd-" : m.method;
    h.path = m.name;
    h.linkTarget = m.linkTarget;
    h.isDirectory = m.directory;
    h.unixMode = m.unixMode;
    h.codePage = m.codePage;
    h.osId = static_cast<std::uint8_t>(m.osId);
    h.mtime = m.mtime;
    const std::string &original = m.original ? *m.original : m.data;
    h.originalSize = m.originalSize.value_or(original.size());
    h.compressedSize = m.compressedSize.value_or(m.data.size());
    // The CRC-16, seeded with 0, covers the decoded bytes rather than the stored ones, so a
    // compressed member declares the CRC of what it expands to.
    h.crc = m.crc ? *m.crc : Crc16(0, reinterpret_cast<const std::uint8_t *>(original.data()), original.size());
    // Either size above 32 bits marks the header for large sizes; for example, an originalSize of
    // 0x100000000 sets it.
    h.largeSizes = h.originalSize > 0xFFFFFFFFu || h.compressedSize > 0xFFFFFFFFu;
    const std::vector<std::uint8_t> header = BuildHeader(h, m.level);
    return std::string(header.begin(), header.end()) + m.data;
}

std::string Stored(const std::string &name, const std::string &data) { return Member({.name = name, .data = data}); }

std::string BuildArchive(const std::vector<TestMember> &members) {
    std::string archive;
    for (const TestMember &m : members) archive += Member(m);
    return archive + kEnd;
}

std::string BuildArchive(std::vector<TestMember> members, int level) {
    // `members` is a copy, so the caller's levels stay as they were.
    for (TestMember &m : members) m.level = level;
    return BuildArchive(members);
}

std::vector<std::uint8_t> StoredMember(const MemberHeader &fields, const std::string &data, int level) {
    MemberHeader h = fields;
    h.method = "-lh0-";
    h.compressedSize = h.originalSize = data.size();
    h.crc = Crc16(0, reinterpret_cast<const std::uint8_t *>(data.data()), data.size());
    std::vector<std::uint8_t> out = BuildHeader(h, level);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<MemberHeader> ReadAll(const std::string &path, bool *cutShort) {
    ArchiveReader reader(path);
    std::vector<MemberHeader> out;
    if (cutShort != nullptr) *cutShort = false;
    try {
        while (auto h = reader.Next()) out.push_back(std::move(*h));
    } catch (const ArchiveCutShort &) {
        // A caller that passed no flag asked for the exception.
        if (cutShort == nullptr) throw;
        *cutShort = true;
    }
    return out;
}

std::vector<MemberHeader> ReadMembers(const std::vector<std::uint8_t> &archive) {
    // `dir` outlives the ReadAll call, so the file is read completely before the folder and the
    // file are removed.
    const TempDir dir;
    bool cutShort = false;  // what a cut archive holds is there to be read
    return ReadAll(dir.Write("archive.lzh", archive), &cutShort);
}

}  // namespace unlha32::test
