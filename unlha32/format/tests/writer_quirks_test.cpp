// Archives as real tools of other systems wrote them, each quirk built byte
// by byte: the reader must take them as their writers meant.
#include <gtest/gtest.h>

#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/base/error.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/format/byte_order.h"
#include "unlha32/format/header_writer.h"
#include "unlha32/format/member_names.h"

namespace unlha32 {
namespace {
using namespace unlha32::test;

Bytes Member(const std::string &path, const std::string &data, int level, std::uint8_t osId = 'U') {
    MemberHeader h;
    h.path = path;
    h.osId = osId;
    h.mtime = 1700000000;
    return StoredMember(h, data, level);
}

std::string Text(const Bytes &bytes) { return std::string(bytes.begin(), bytes.end()); }

void FixChecksum(Bytes &b) {
    unsigned sum = 0;
    for (std::size_t i = 2; i < std::size_t{b[0]} + 2u; ++i) sum += b[i];
    b[1] = static_cast<std::uint8_t>(sum);
}

Bytes WithData(Bytes header, const std::string &data) {
    header.insert(header.end(), data.begin(), data.end());
    return header;
}

// OS-9/68K's level-2 total leaves out its own two bytes; the chain of
// extended headers, followed by its sizes, shows where the data starts.
TEST(RealWriters, Os9LevelTwoTotalLeavesOutItsOwnSize) {
    const std::string data = "os9 data";
    Bytes header = RawHeader(2, {{0x01, "os9.txt"}}, static_cast<std::uint32_t>(data.size()),
                             static_cast<std::uint32_t>(data.size()), false, 'K');
    le::Write16(header.data(), static_cast<std::uint16_t>(header.size() - 2));
    le::Write16(header.data() + 21, Crc16(0, reinterpret_cast<const std::uint8_t *>(data.data()), data.size()));
    TempDir dir;
    const std::string path =
        dir.Write("os9.lzh", Concat({WithData(header, data), Member("next.txt", "after", 2), Bytes{0}}));
    const auto members = ReadAll(path);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].path, "os9.txt");
    EXPECT_EQ(members[0].dataOffset, header.size());
    EXPECT_EQ(members[1].path, "next.txt");

    // A chain that ends 1 byte past the declared end is no writer's: broken.
    Bytes odd = header;
    le::Write16(odd.data(), static_cast<std::uint16_t>(header.size() - 1));
    EXPECT_THROW(ReadAll(dir.Write("odd.lzh", Concat({WithData(odd, data), Bytes{0}}))), CorruptArchive);
}

// The Amiga and DOS self-extracting stubs carry their usage text as a
// member of their own; PMarc's stub carries "-pms-", which is no method.
TEST(RealWriters, SelfExtractingStubsWithAMemberOfTheirOwn) {
    for (const char *text : {"LhASFX V1.2, (c) 1993", "LHA-SFX usage follows"}) {
        SCOPED_TRACE(text);
        Bytes stub = ToBytes(std::string("\x4e\x71 program ") + text + " more program ");
        stub.resize(600, 0x4e);
        TempDir dir;
        const std::string path = dir.Write(
            "sfx.run", Concat({stub, Member("usage.txt", "Usage: sfx [options]", 0, 'A'), Bytes(40, 0x4e),
                               Member("real.txt", "the archive", 1), Member("second.txt", "2", 1), Bytes{0}}));
        const auto members = ReadAll(path);
        ASSERT_EQ(members.size(), 2u);
        EXPECT_EQ(members[0].path, "real.txt");
        EXPECT_EQ(members[1].path, "second.txt");
    }
    // Without the text, the first member after a program is the archive's.
    TempDir dir;
    const std::string plain =
        dir.Write("plain.exe", Concat({Bytes(500, 0x90), Member("first.txt", "1", 1), Member("second.txt", "2", 1)}));
    EXPECT_EQ(ReadAll(plain).front().path, "first.txt");

    // PMarc: a sound-looking header with "-pms-" in the program is skipped.
    Bytes decoy = Member("decoy", "", 0);
    std::copy_n("-pms-", 5, decoy.begin() + 2);
    FixChecksum(decoy);
    const std::string pmarc =
        dir.Write("pm.com", Concat({Bytes(300, 0x90), decoy, Bytes(100, 0x90), Member("real.txt", "r", 1)}));
    const auto members = ReadAll(pmarc);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].path, "real.txt");
}

// Some Amiga versions: a folder is an empty -lh0- member with only a
// directory name.
TEST(RealWriters, AmigaFoldersAsEmptyStoredMembers) {
    TempDir dir;
    const std::string path = dir.Write(
        "amiga.lzh", Concat({RawHeader(2, {{0x02, "Work\xff" "Docs\xff"}}, 0, 0, true, 'A'),
                             RawHeader(2, {{0x01, "empty"}, {0x02, "Work\xff"}}, 0, 0, true, 'A'), Bytes{0}}));
    const auto members = ReadAll(path);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_TRUE(members[0].isDirectory);
    EXPECT_EQ(members[0].path, "Work/Docs");
    EXPECT_FALSE(members[1].isDirectory) << "an empty file with a name stays a file";
    EXPECT_EQ(members[1].path, "Work/empty");
}

// OS/2 tools: a folder's extended attributes are the data of a member named
// like the folder, with the directory attribute in the header.
TEST(RealWriters, Os2FoldersCarryTheirAttributesAsData) {
    for (int level : {0, 1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string ea = "EA: .LONGNAME";
        Bytes folder = Member("Folder", ea, level, '2');
        folder[19] = 0x10;
        FixChecksum(folder);
        if (level == 1) {  // this library's level 1 opens its chain with the header CRC, at 28
            const std::size_t headerSize = folder.size() - ea.size();
            le::Write16(folder.data() + 28, 0);
            le::Write16(folder.data() + 28, Crc16(0, folder.data(), headerSize));
        }
        TempDir dir;
        const std::string path = dir.Write("os2.lzh", Concat({folder, Member("Folder\\file.txt", "f", level, '2'), Bytes{0}}));
        const auto members = ReadAll(path);
        ASSERT_EQ(members.size(), 2u);
        EXPECT_TRUE(members[0].isDirectory);
        EXPECT_EQ(members[0].path, "Folder");
        EXPECT_EQ(members[0].originalSize, ea.size()) << "its data is still there to be checked";
        EXPECT_FALSE(members[1].isDirectory);
    }
}

// The names' code page, when a header names it, decides over the OS ID;
// the Windows time decides over the Unix time.
TEST(RealWriters, CodePageAndWindowsTimeHeadersDecide) {
    Bytes times;
    const std::uint64_t ticks = (1577934245ull + 11644473600ull) * 10000000ull + 9876543;
    for (int i = 0; i < 3; ++i) le::Append(times, ticks, 8);
    Bytes page;
    le::Append(page, 932, 4);
    Bytes unixTime;
    le::Append(unixTime, 1000000000, 4);
    TempDir dir;
    const std::string path = dir.Write(
        "w.lzh", Concat({RawHeader(2, {{0x01, "\x87\x40\x81\x60.txt"}, {0x46, Text(page)}, {0x41, Text(times)},
                                      {0x54, Text(unixTime)}}, 0, 0, true, 'U'),
                         Bytes{0}}));
    const auto members = ReadAll(path);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(DecodeMemberText(members[0].path, members[0]), "①～.txt");
    EXPECT_EQ(members[0].mtime, 1577934245);
    EXPECT_EQ(members[0].mtimeNanoseconds, 987654300u);
}

// In a Unix writer's names a '\\' is a character; in MS-DOS names, and in
// level-0 names, it separates folders.
TEST(RealWriters, BackslashIsACharacterOnlyInUnixNames) {
    struct Case {
        int level;
        std::uint8_t osId;
        std::string path;
    };
    for (const Case &c : {Case{2, 'U', "dir/back\\slash.txt"}, Case{1, 'U', "dir/back\\slash.txt"},
                          Case{2, 'M', "dir/back/slash.txt"}, Case{0, 'U', "dir/back/slash.txt"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", OS " + static_cast<char>(c.osId));
        TempDir dir;
        const auto members = ReadAll(dir.Write("b.lzh", Concat({Member("dir/back\\slash.txt", "b", c.level, c.osId), Bytes{0}})));
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].path, c.path);
        EXPECT_EQ(DecodeMemberText(members[0].path, members[0]), c.path);
    }
}

}  // namespace
}  // namespace unlha32
