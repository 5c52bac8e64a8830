// Broken and hostile archives built byte by byte: each must give its members
// or a CorruptArchive that says what is wrong, never a crash, a hang or a
// huge allocation.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/base/error.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/format/byte_order.h"

namespace unlha32 {
namespace {
using namespace unlha32::test;

// A header with only a path, Unix OS ID and fixed time; every other field is left at its default.
MemberHeader Named(const std::string &path) {
    MemberHeader h;
    h.path = path;
    h.osId = 'U';
    h.mtime = 1700000000;
    return h;
}

// A sound stored member holding the 12 bytes "hello world\n" at the given level, used as the base
// that cases damage.
Bytes Good(int level) { return StoredMember(Named("dir/file.txt"), "hello world\n", level); }

// `b` is taken by value, so each case damages its own copy and the caller's bytes stay sound.
Bytes Mutated(Bytes b, const std::function<void(Bytes &)> &change) {
    change(b);
    return b;
}

// The checksum of a level-0 or level-1 base header, made right again after a change.
void FixChecksum(Bytes &b) {
    // Sums the b[0] bytes that follow the two leading bytes, for example b[2] to b[23] when b[0]
    // is 22, and keeps the low 8 bits in b[1].
    unsigned sum = 0;
    for (std::size_t i = 2; i < std::size_t{b[0]} + 2u; ++i) sum += b[i];
    b[1] = static_cast<std::uint8_t>(sum);
}

// A level-1 base header (name in the base, no checksum fault) whose first
// extended header has size `firstExt`; the chain's bytes follow.
Bytes Level1Base(std::uint16_t firstExt, std::uint32_t packed) {
    // The two leading zeros are placeholders for the length and checksum filled in at the end;
    // "-lh0-" is a stored member.
    Bytes h = {0, 0, '-', 'l', 'h', '0', '-'};
    // `packed` is the declared packed size, which the cases set against the chain length that
    // follows.
    le::Append(h, packed, 4);
    le::Append(h, 0, 4);
    le::Append(h, 0x57710000, 4);
    h.push_back(0x20);
    // Index 20 is the level byte, set to 1, and index 21 the name length, the same offsets the
    // "unknown level" and "level 0 name" cases overwrite.
    h.push_back(1);
    h.push_back(1);
    h.push_back('a');
    le::Append(h, 0, 2);
    h.push_back('U');
    // The last field is the size of the first extended header, so the bytes appended after this
    // base are read as the chain.
    le::Append(h, firstExt, 2);
    // The header is 28 bytes in all, so h[0] becomes 26, and the checksum then covers h[2] to
    // h[27] by the same rule as FixChecksum.
    h[0] = static_cast<std::uint8_t>(h.size() - 2);
    unsigned sum = 0;
    for (std::size_t i = 2; i < h.size(); ++i) sum += h[i];
    h[1] = static_cast<std::uint8_t>(sum);
    return h;
}

// Concatenates `times` copies of `unit`; zero or fewer times gives no bytes.
Bytes Repeat(const Bytes &unit, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

// One damaged archive: its bytes, the members it must yield, and the message it must end with.
struct Case {
    const char *name;
    std::function<Bytes()> bytes;
    std::size_t members;    // read before the end or the error
    const char *error;      // part of the CorruptArchive message; nullptr for none
};

// Each row is built when its test runs. Tiny chains such as {0x7E, 3, 0} are 3-byte extended
// headers whose size field names the next as 3 bytes again, so 30000 of them form a chain that the
// reader has to cut off on its own. Errors must come with the members read before them, and a lone
// 0 byte or the end of the file ends a sound archive quietly.
const Case kCases[] = {
    {"level 0 checksum wrong", [] { return Mutated(Good(0), [](Bytes &b) { b[1] ^= 0x5A; }); }, 0, "チェックサムが合いません"},
    {"level 1 checksum wrong", [] { return Mutated(Good(1), [](Bytes &b) { b[1] ^= 0x5A; }); }, 0, "チェックサムが合いません"},
    {"level 2 header CRC wrong", [] { return Mutated(Good(2), [](Bytes &b) { b[33] ^= 1; }); }, 0, "CRC が合いません"},
    {"level 1 header CRC wrong", [] { return Mutated(Good(1), [](Bytes &b) { b[34] ^= 1; }); }, 0, "CRC が合いません"},
    {"header cut by the end of the file", [] { return Mutated(Good(2), [](Bytes &b) { b.resize(30); }); }, 0, "ファイルの終わりで切れています"},
    {"level 0 size past the end", [] { return Mutated(Good(0), [](Bytes &b) { b[0] = 250; b.resize(60); }); }, 0, "ファイルの終わりで切れています"},
    {"level 2 total smaller than its fields", [] { return Mutated(Good(2), [](Bytes &b) { b[0] = 20; b[1] = 0; }); }, 0, "小さすぎます"},
    {"extended header of size 1", [] { return Mutated(Good(2), [](Bytes &b) { le::Write16(b.data() + 24, 1); }); }, 0, "拡張ヘッダーの大きさ 1 が小さすぎます"},
    {"extended header of size 2", [] { return Mutated(Good(2), [](Bytes &b) { le::Write16(b.data() + 24, 2); }); }, 0, "拡張ヘッダーの大きさ 2 が小さすぎます"},
    {"extended header past the declared size", [] { return Mutated(Good(2), [](Bytes &b) { le::Write16(b.data() + 24, 0xFFF0); }); }, 0, "ヘッダーの範囲を越えています"},
    {"chain of tiny headers that never ends", [] { return Concat({Level1Base(3, 0xFFFFFFFF), Repeat({0x7E, 3, 0}, 30000)}); }, 0, "ヘッダーの範囲を越えています"},
    {"level 1 chain past the end of the file", [] { return Concat({Level1Base(3, 100), Repeat({0x7E, 3, 0}, 10)}); }, 0, "ファイルの終わりで切れています"},
    {"level 1 extended headers larger than the packed size", [] { return Concat({Level1Base(5, 2), Bytes{0x7E, 0, 0, 0, 0}}); }, 0, "圧縮サイズ"},
    {"known extended header too short", [] { return RawHeader(2, {{0x54, "ab"}}, 0, 0); }, 0, "0x54 の拡張ヘッダーが短すぎます"},
    {"level 3 header of 4 GiB", [] { return Mutated(RawHeader(3, {{0x01, "a"}}, 0, 0, false), [](Bytes &b) { b[26] = 0xFF; b[27] = 0xFF; }); }, 0, "大きすぎます"},
    {"level 3 extended header of 2 GiB", [] { return Mutated(RawHeader(3, {{0x01, "a"}}, 0, 0, false), [](Bytes &b) { b[31] = 0x7F; }); }, 0, "ヘッダーの範囲を越えています"},
    {"level 3 with a word size other than 4", [] { return Mutated(RawHeader(3, {{0x01, "a"}}, 0, 0, false), [](Bytes &b) { b[0] = 2; }); }, 0, "語長"},
    {"unknown level", [] { return Mutated(Good(0), [](Bytes &b) { b[20] = 7; FixChecksum(b); }); }, 0, "ヘッダーレベル 7"},
    {"level 0 name longer than its header", [] { return Mutated(Good(0), [](Bytes &b) { b[21] = 200; FixChecksum(b); }); }, 0, "名前の長さ 200"},
    {"no header at all", [] { return ToBytes(std::string(5000, 'x') + "-lh5- but nothing -lz5- like a header"); }, 0, "LHA書庫ではありません"},
    {"empty file", [] { return Bytes{}; }, 0, "LHA書庫ではありません"},
    {"nothing but the end mark", [] { return Bytes{0}; }, 0, nullptr},
    {"a 0 byte ends the archive", [] { return Concat({Good(2), Bytes{0}, ToBytes("trailing junk")}); }, 1, nullptr},
    {"end of file ends the archive", [] { return Concat({Good(0), Good(1), Good(2)}); }, 3, nullptr},
    {"junk where the second header should be", [] { return Concat({Good(2), ToBytes("junk, not a header at all")}); }, 1, "「-lh5-」のような形ではありません"},
    {"a few stray bytes after the last member", [] { return Concat({Good(1), Bytes{0x1A, 0x1A}}); }, 1, "ファイルの終わりで切れています"},
    {"data past the end: the member, then nothing", [] { return Concat({RawHeader(2, {{0x01, "big"}}, 100000, 100000), ToBytes("short")}); }, 1, "途中で切れています"},
    {"unknown extended headers are skipped", [] { return Concat({RawHeader(2, {{0x7E, "?"}, {0x01, "a"}, {0xC4, std::string(300, 'z')}}, 0, 0), Bytes{0}}); }, 1, nullptr},
    {"level 3 member", [] { return Concat({RawHeader(3, {{0x01, "three"}, {0x54, "\x01\x02\x03\x04"}}, 0, 0), Bytes{0}}); }, 1, nullptr},
};

// The Case rows from kCases, run through one test body.
class HostileHeaders : public ::testing::TestWithParam<Case> {};

// Counts members until Next returns nothing or throws, then checks the count, the message, and
// that the reader stays at the end.
TEST_P(HostileHeaders, MembersThenTheExpectedEnd) {
    const Case &c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("case.lzh", c.bytes());
    ArchiveReader reader(path);
    std::size_t members = 0;
    try {
        while (reader.Next()) ++members;
        // Reached only when Next finished without throwing, which a case with an error message
        // must not do.
        EXPECT_EQ(c.error, nullptr) << "no error reported";
    } catch (const CorruptArchive &e) {
        // ASSERT stops this case at once, so an unexpected error is not also checked against the
        // message.
        ASSERT_NE(c.error, nullptr) << "unexpected error: " << e.what();
        const std::string message = e.what();
        EXPECT_NE(message.find(c.error), std::string::npos) << message;
        // Every message must name the archive file, whatever the fault.
        EXPECT_NE(message.find("case.lzh"), std::string::npos) << "names the archive: " << message;
    }
    // Members read before a throw still count.
    EXPECT_EQ(members, c.members);
    // Whether it ended by error or by end mark, further Next calls must return nothing and not
    // throw.
    EXPECT_FALSE(reader.Next()) << "stays at the end";
}

// gtest names may hold only letters, digits and underscores, so every other byte of the row name
// becomes '_'; the cast keeps std::isalnum defined for bytes above 0x7F.
INSTANTIATE_TEST_SUITE_P(Cases, HostileHeaders, ::testing::ValuesIn(kCases), [](const auto &test) {
    std::string name;
    for (const char *p = test.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// The second header starts right after the first, so the message must carry first.size() as its
// offset.
TEST(ArchiveReader, ErrorsNameTheOffsetOfTheBrokenHeader) {
    TempDir dir;
    const Bytes first = Good(2);
    const std::string path = dir.Write("a.lzh", Concat({first, Mutated(Good(0), [](Bytes &b) { b[1] ^= 1; })}));
    ArchiveReader reader(path);
    ASSERT_TRUE(reader.Next());
    try {
        reader.Next();
        FAIL() << "the broken second header was accepted";
    } catch (const CorruptArchive &e) {
        EXPECT_NE(std::string(e.what()).find(std::to_string(first.size()) + " バイト目"), std::string::npos) << e.what();
    }
}

TEST(ArchiveReader, FindsTheFirstHeaderAfterAProgram) {
    // A self-extracting program: code that happens to hold a method ID with
    // a level byte in range, but no sound header, then the archive.
    Bytes stub = ToBytes("MZ");
    stub.resize(3000, 0x90);
    // A level-0 header with its checksum inverted: its method and level look right, so the scan
    // has to reject it by checksum and move on.
    const Bytes decoy = Mutated(Good(0), [](Bytes &b) { b[1] ^= 0xFF; });
    // The decoy sits at offset 1000 of the 3000-byte stub, well before the real headers.
    std::copy(decoy.begin(), decoy.end(), stub.begin() + 1000);
    TempDir dir;
    const std::string path = dir.Write("sfx.exe", Concat({stub, Good(1), Good(2), Bytes{0}}));
    const auto members = ReadAll(path);
    ASSERT_EQ(members.size(), 2u);
    // The first member must be found at offset 3000, where the stub ends, not at the decoy.
    EXPECT_EQ(members[0].headerOffset, stub.size());
    EXPECT_EQ(members[0].path, "dir/file.txt");
}

TEST(ArchiveReader, ReadsLevel3AndSixtyFourBitSizes) {
    // Two 8-byte little-endian values, 5000000000 then 6000000000, the payload of extended header
    // 0x42.
    const std::string sizes = [] {
        Bytes b;
        le::Append(b, 5000000000ull, 8);
        le::Append(b, 6000000000ull, 8);
        return std::string(b.begin(), b.end());
    }();
    TempDir dir;
    const std::string path = dir.Write(
        "l3.lzh", Concat({RawHeader(3, {{0x01, "big.bin"}, {0x02, "a\xFF" "b\xFF"}, {0x42, sizes}}, 1, 2), Bytes{0}}));
    // 5000000000 bytes of data are declared but none follow, so the reader reports the archive as
    // cut short.
    bool cutShort = false;  // the header only: its 5 GB of data are not there
    const auto members = ReadAll(path, &cutShort);
    EXPECT_TRUE(cutShort);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].level, 3);
    EXPECT_EQ(members[0].path, "a/b/big.bin");
    EXPECT_EQ(members[0].compressedSize, 5000000000ull);
    EXPECT_EQ(members[0].originalSize, 6000000000ull);
    EXPECT_EQ(members[0].mtime, 1700000000);
    EXPECT_TRUE(members[0].largeSizes);
}

// A Windows time far outside what file systems keep is taken as the
// nearest time they keep, so that the list shows the time extraction sets.
TEST(ArchiveReader, WindowsTimesAreClampedToWhatFileSystemsKeep) {
    // Windows ticks are 100 ns since 1601; 116444736000000000 ticks is the 11644473600 seconds
    // from 1601 to 1970.
    struct TimeCase {
        std::uint64_t ticks;
        std::int64_t mtime;
    };
    for (const TimeCase c : {TimeCase{0xFFFFFFFFFFFFFFFFull, 15032385535LL},   // year 60056: 2446-05-10
                         TimeCase{1, -2147483648LL},                        // 1601: 1901-12-13
                         TimeCase{116444736000000000ull, 0}}) {             // 1970 itself
        // Of the three 8-byte times, the test sets only the second, and that one must become
        // mtime.
        Bytes times;
        le::Append(times, 0, 8);
        le::Append(times, c.ticks, 8);
        le::Append(times, 0, 8);
        TempDir dir;
        const std::string path = dir.Write(
            "t.lzh", Concat({RawHeader(2, {{0x01, "t.txt"}, {0x41, std::string(times.begin(), times.end())}}, 0, 0), Bytes{0}}));
        const auto members = ReadAll(path);
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].mtime, c.mtime) << c.ticks;
    }
}

// Listing must not read member data: one read per header, and the end.
TEST(ArchiveReader, ReadsEachHeaderOnceAndNoData) {
    // 50 stored members of 20000 bytes each, at levels 0, 1 and 2 in turn, about 1 MB in all.
    const std::string data(20000, 'd');
    Bytes archive;
    for (int i = 0; i < 50; ++i) archive = Concat({archive, StoredMember(Named("m" + std::to_string(i)), data, i % 3)});
    archive.push_back(0);
    TempDir dir;
    ArchiveReader reader(dir.Write("many.lzh", archive));
    int members = 0;
    while (reader.Next()) ++members;
    EXPECT_EQ(members, 50);
    // At most 52 reads for 50 headers.
    EXPECT_LE(reader.File().ReadCalls(), 50u + 2u) << "one look at the start, one read per header, the end mark";
    // Reading under a quarter of the archive is only possible if the member data is skipped, not
    // read.
    EXPECT_LT(reader.File().BytesRead(), archive.size() / 4) << "member data was read";
}

// Random damage to a sound archive: every outcome is members and then the
// end, or a CorruptArchive; never another exception, a crash or a hang.
TEST(ArchiveReader, SurvivesRandomDamage) {
    // Four sound members, one at each level 0 to 3, then the end mark.
    const Bytes sound = Concat({Good(0), Good(1), Good(2),
                                RawHeader(3, {{0x01, "three"}, {0x02, "d\xFF"}}, 0, 0), Bytes{0}});
    // A fixed seed makes every round the same on each run, so a failing round can be repeated.
    std::mt19937 random(20240601);
    TempDir dir;
    int failures = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = sound;
        // Each round overwrites one to four random bytes with random values.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        // Every seventh round is also cut to a random length shorter than the archive.
        if (round % 7 == 0) damaged.resize(random() % damaged.size());
        const std::string path = dir.Write("damaged.lzh", damaged);
        try {
            ArchiveReader reader(path);
            int members = 0;
            while (reader.Next()) ASSERT_LT(++members, 100);
        } catch (const CorruptArchive &) {
            ++failures;
        }
    }
    // At least one round must be rejected, so the damage is shown to reach the checks.
    EXPECT_GT(failures, 0);
}

TEST(ArchiveReader, MissingFileIsAnIoErrorNamingIt) {
    try {
        // A missing file must throw IoError from the constructor, not CorruptArchive.
        ArchiveReader reader("/nonexistent/folder/none.lzh");
        FAIL() << "opened a missing file";
    } catch (const IoError &e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/none.lzh"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace unlha32
