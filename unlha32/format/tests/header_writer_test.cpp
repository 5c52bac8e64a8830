// Headers built by BuildHeader read back through ArchiveReader at every level
// this library writes.
#include <gtest/gtest.h>

#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/format/byte_order.h"
#include "unlha32/base/error.h"
#include "unlha32/format/header_writer.h"
#include "unlha32/format/member_names.h"

namespace unlha32 {
namespace {
using namespace unlha32::test;

// 5 << 30 is 5368709120 bytes, past the 4294967295 that a 32-bit size field can hold, so rows and
// cases using it need 64-bit sizes.
constexpr std::uint64_t k5GiB = 5ull << 30;

// One row of the round-trip table: a UTF-8 path plus the kind of member to encode, turned into a
// MemberHeader by Fields.
struct Member {
    const char *what;
    std::string utf8Path;
    std::optional<std::string> linkTarget;
    bool isDirectory = false;
    std::uint64_t originalSize = 12;
    // Marks rows whose BuildHeader at level 0 must throw Error instead of writing a header.
    bool levelZeroCannot = false;  // level 0 has no room for it
};

// The long name is 150 + 1 + 150 = 301 bytes and the last row carries 5 GiB sizes, so both are
// flagged for level 0; the Japanese rows put 0x5C and non-ASCII bytes into stored names and link
// targets.
const Member kMembers[] = {
    {"file in folders", "dir/sub/hello.txt", std::nullopt},
    {"Japanese name with 0x5C inside a character", "日本語/表示ソフト.txt", std::nullopt},
    {"name only UTF-8 can hold", "naïve/✓ done.txt", std::nullopt},
    {"long name", std::string(150, 'd') + "/" + std::string(150, 'f'), std::nullopt, false, 12, true},
    {"directory", "dir/sub", std::nullopt, true, 0},
    {"symbolic link", "dir/link", "../target/file", false, 0},
    {"Japanese link", "リンク", "表/先", false, 0},
    {"64-bit sizes", "big.bin", std::nullopt, false, k5GiB, true},
};

// Builds the header that BuildHeader is given: the stored path bytes and OS ID both come from
// EncodeMemberName, so the OS ID follows the charset chosen for the name.
MemberHeader Fields(const Member &m) {
    const EncodedName name = EncodeMemberName(m.utf8Path);
    MemberHeader h;
    h.path = name.bytes;
    h.osId = name.osId;
    h.method = "-lh5-";
    h.originalSize = m.originalSize;
    // The 5 GiB row also gets a packed size above 32 bits; every other row declares the 9 bytes of
    // data the test writes after the header.
    h.compressedSize = m.originalSize == k5GiB ? k5GiB - 7 : 9;
    h.crc = 0xBEEF;
    h.mtime = 1700000001;
    // Octal st_mode values: 040750 is a directory with rwxr-x---, 0100640 a regular file with
    // rw-r-----.
    h.unixMode = m.isDirectory ? 040750 : 0100640;
    h.uid = 1234;
    h.gid = 567;
    h.isDirectory = m.isDirectory;
    // The link target is encoded on its own, so its charset can differ from the path's.
    if (m.linkTarget) h.linkTarget = EncodeMemberName(*m.linkTarget).bytes;
    return h;
}

// Every row at levels 0 to 2 is written, saved as a one-member archive, read back through ReadAll,
// and compared field by field with what went in.
TEST(BuildHeader, ReadsBackAtEveryLevel) {
    for (int level = 0; level <= 2; ++level) {
        for (const Member &m : kMembers) {
            SCOPED_TRACE(std::string(m.what) + ", level " + std::to_string(level));
            const MemberHeader in = Fields(m);
            if (level == 0 && m.levelZeroCannot) {
                EXPECT_THROW(BuildHeader(in, level), Error);
                continue;
            }
            const Bytes header = BuildHeader(in, level);
            // Directories and links are read back as -lhd- members with no data.
            const bool lhd = m.isDirectory || m.linkTarget;
            TempDir dir;
            // Header, then 9 data bytes unless the member is a directory or link, then a 0 byte as
            // the end mark; the member starts at offset 0.
            const std::string path = dir.Write("a.lzh", Concat({header, Bytes(lhd ? 0 : 9, 'x'), Bytes{0}}));
            bool cutShort = false;  // sizes may declare more data than the 9 bytes there
            const auto members = ReadAll(path, &cutShort);
            ASSERT_EQ(members.size(), 1u);
            const MemberHeader &out = members[0];
            EXPECT_EQ(out.level, level);
            // The writer turns a -lh5- directory or link into -lhd- on its own.
            EXPECT_EQ(out.method, lhd ? "-lhd-" : "-lh5-");
            EXPECT_EQ(out.path, in.path);
            // Decoding uses the read-back header, so it goes through the OS ID the reader found,
            // not the one that was written.
            EXPECT_EQ(DecodeMemberText(out.path, out), m.utf8Path);
            EXPECT_EQ(out.isDirectory, m.isDirectory);
            EXPECT_EQ(out.linkTarget.has_value(), m.linkTarget.has_value());
            if (m.linkTarget && out.linkTarget) {
                EXPECT_EQ(DecodeMemberText(*out.linkTarget, out), *m.linkTarget);
            }
            // An -lhd- member reads back as zero sizes whatever sizes it was given.
            EXPECT_EQ(out.originalSize, lhd ? 0 : in.originalSize);
            EXPECT_EQ(out.compressedSize, lhd ? 0 : in.compressedSize);
            EXPECT_EQ(out.crc, 0xBEEF);
            EXPECT_EQ(out.mtime, in.mtime);
            // 0120640 is the symbolic link type bits with the 0640 permissions kept from 0100640.
            EXPECT_EQ(out.unixMode, m.linkTarget ? 0120640 : *in.unixMode) << "a link's mode says it is a link";
            EXPECT_EQ(out.uid, in.uid);
            EXPECT_EQ(out.gid, in.gid);
            EXPECT_EQ(out.osId, level == 0 ? 'U' : in.osId) << "level 0 carries the Unix extension";
            // The header starts at offset 0, so its data must begin exactly at the header's
            // length.
            EXPECT_EQ(out.dataOffset, header.size());
        }
    }
}

// Levels 1 and 2 keep any time to 100 ns in the Windows-time header and
// name the names' code page; the 32-bit fields keep the nearest time they
// hold, which is what readers of level 0 and older tools see.
TEST(BuildHeader, KeepsTimesTheUsualFieldsCannotHoldAndTheCodePage) {
    // One time to write, with the value expected in the 32-bit time field.
    struct Case {
        const char *what;
        std::int64_t seconds;
        std::uint32_t nanoseconds;
        std::uint32_t usualField;  // the level-2 base time
    };
    // Times before the epoch and the epoch itself both land on 1 in the 32-bit field, and
    // 5000000000 seconds, past 32 bits, lands on 0xFFFFFFFF.
    const Case cases[] = {
        {"1960", -315601433, 0, 1},
        {"100 ns steps", 1577934245, 987654300, 1577934245},
        {"after 2106", 5000000000, 100, 0xFFFFFFFF},
        {"the epoch itself", 0, 0, 1},
    };
    for (const Case &c : cases) {
        for (int level = 0; level <= 2; ++level) {
            SCOPED_TRACE(std::string(c.what) + ", level " + std::to_string(level));
            // Starts from the plain "dir/sub/hello.txt" row and only changes the time and the code
            // page.
            MemberHeader in = Fields(kMembers[0]);
            in.mtime = c.seconds;
            in.mtimeNanoseconds = c.nanoseconds;
            in.codePage = 932;
            const Bytes header = BuildHeader(in, level);
            TempDir dir;
            bool cutShort = false;
            // No data follows the header although 9 bytes are declared; cutShort takes that report
            // instead of an error.
            const auto members = ReadAll(dir.Write("t.lzh", Concat({header, Bytes{0}})), &cutShort);
            ASSERT_EQ(members.size(), 1u);
            // Level 0 reads back only the 32-bit value and no code page.
            if (level == 0) {
                EXPECT_EQ(members[0].codePage, std::nullopt) << "level 0 has no room for it";
                EXPECT_EQ(members[0].mtime, static_cast<std::int64_t>(c.usualField));
                continue;
            }
            EXPECT_EQ(members[0].mtime, c.seconds);
            EXPECT_EQ(members[0].mtimeNanoseconds, c.nanoseconds);
            EXPECT_EQ(members[0].codePage, 932u);
            if (level == 2) {
                // Offset 15 of a level-2 header holds the 32-bit time, read directly from the
                // built bytes.
                EXPECT_EQ(le::Read32(header.data() + 15), c.usualField);
            }
        }
    }
}

// The add command writes a header before the data is packed and writes it
// again, in place, once the sizes and the CRC are known.
TEST(BuildHeader, LengthDoesNotDependOnSizesOrCrc) {
    // Sizes and CRC go from all zero to near their 32-bit limits; the header length must stay the
    // same, so a rewrite in place never shifts the data.
    for (int level = 0; level <= 2; ++level) {
        MemberHeader before = Fields(kMembers[1]);
        before.compressedSize = before.originalSize = 0;
        before.crc = 0;
        MemberHeader after = before;
        after.compressedSize = 0xFFFF0000;
        after.originalSize = 0xFFFFFFFF;
        after.crc = 0xFFFF;
        EXPECT_EQ(BuildHeader(before, level).size(), BuildHeader(after, level).size()) << "level " << level;
        // Level 0 has no 64-bit sizes, so only levels 1 and 2 are checked with largeSizes.
        if (level == 0) continue;
        // Both headers are marked largeSizes, so the 64-bit fields are present whether the sizes
        // are 0 or 5 GiB.
        before.largeSizes = after.largeSizes = true;
        after.compressedSize = after.originalSize = k5GiB;
        EXPECT_EQ(BuildHeader(before, level).size(), BuildHeader(after, level).size()) << "level " << level;
    }
}

// A level-2 header whose first byte is 0 would be read as the end mark, so the writer must pad
// such totals; names from 1 to 599 bytes reach the totals that need it.
TEST(BuildHeader, Level2TotalNeverEndsInAZeroByte) {
    bool padded = false;
    std::size_t previous = 0;
    for (std::size_t n = 1; n < 600; ++n) {
        MemberHeader h = Fields(kMembers[0]);
        h.path = std::string(n, 'n');
        const Bytes header = BuildHeader(h, 2);
        ASSERT_NE(header[0], 0) << "name of " << n << " bytes";
        // Normally one more name byte makes the header one byte longer; a jump of two means a pad
        // byte was added.
        if (header.size() == previous + 2) {  // one more name byte, two more header bytes: padding
            padded = true;
            // Padding moves a total whose low byte would be 0 to one ending in 1, for example 256
            // to 257.
            EXPECT_EQ(header.size() & 0xFF, 1u);
            TempDir dir;
            // Two copies of the padded header, each followed by its 9 declared data bytes, must
            // read as two members.
            const std::string path = dir.Write("p.lzh", Concat({header, Bytes(9, 'x'), header, Bytes(9, 'x')}));
            EXPECT_EQ(ReadAll(path).size(), 2u) << "a padded header is read and skipped whole";
        }
        previous = header.size();
    }
    EXPECT_TRUE(padded) << "no name length led to padding";
}

TEST(BuildHeader, RefusesWhatTheLevelCannotHold) {
    MemberHeader h = Fields(kMembers[0]);
    // The writer refuses level 3.
    EXPECT_THROW(BuildHeader(h, 3), Error);
    // A packed size of 5 GiB without largeSizes has no field that can hold it.
    h.compressedSize = k5GiB;  // packed larger than 4 GiB without 64-bit sizes
    EXPECT_THROW(BuildHeader(h, 2), Error);
    h = Fields(kMembers[0]);
    // A 70000-byte name is more than the 65535 a 16-bit size can count.
    h.path = std::string(70000, 'x');
    EXPECT_THROW(BuildHeader(h, 2), Error);
    h.path.clear();
    // An empty name is refused.
    EXPECT_THROW(BuildHeader(h, 2), Error);
    h = Fields(kMembers[0]);
    // A method without the five-character dashed form is refused.
    h.method = "lh5";
    EXPECT_THROW(BuildHeader(h, 1), Error);
}

}  // namespace
}  // namespace unlha32
