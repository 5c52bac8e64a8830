// The walk that reads past damage: where it goes on, what it says it
// skipped, and that bytes crafted against the scan cost it no more than a
// few reads of the file.
#include <gtest/gtest.h>

#include <cstring>

#include "unlha32/base/error.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/test_support/noise.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

struct Walked {
    std::vector<std::string> names;
    std::vector<SkippedBytes> skipped;
    std::uint64_t bytesRead = 0;
};

Walked WalkPastDamage(const std::string &path) {
    Walked walked;
    ArchiveReader reader(path);
    reader.ReadPastDamage([&](const SkippedBytes &s) { walked.skipped.push_back(s); });
    try {
        while (std::optional<MemberHeader> h = reader.Next()) walked.names.push_back(h->path);
    } catch (const CorruptArchive &) {
    }
    walked.bytesRead = reader.File().BytesRead();
    return walked;
}

TEST(ReadPastDamage, SaysWhereItStoppedAndWhereItWentOn) {
    const std::string a = test::Member({.name = "a.txt", .data = "aaaa"});
    std::string b = test::Member({.name = "b.txt", .data = "bbbb"});
    const std::string c = test::Member({.name = "c.txt", .data = "cccc"});
    b[15] ^= 1;  // b's time stamp: its header CRC fails, its sizes do not
    test::TempDir dir;
    const Walked walked = WalkPastDamage(dir.Write("a.lzh", a + b + c + test::kEnd));
    EXPECT_EQ(walked.names, (std::vector<std::string>{"a.txt", "c.txt"}));
    ASSERT_EQ(walked.skipped.size(), 1u);
    EXPECT_EQ(walked.skipped[0].at, a.size());
    EXPECT_EQ(walked.skipped[0].resumeAt, a.size() + b.size());
    ASSERT_TRUE(walked.skipped[0].member.has_value());
    EXPECT_EQ(walked.skipped[0].member->path, "b.txt");
}

// Without being asked to, the walk still stops at the first damage.
TEST(ReadPastDamage, TheStrictWalkStopsAtTheDamage) {
    std::string b = test::Member({.name = "b.txt", .data = "bbbb"});
    b[15] ^= 1;
    test::TempDir dir;
    ArchiveReader reader(dir.Write("a.lzh", test::Member({.name = "a.txt", .data = "a"}) + b + test::Stored("c", "c") + test::kEnd));
    EXPECT_TRUE(reader.Next().has_value());
    EXPECT_THROW(reader.Next(), CorruptArchive);
    EXPECT_FALSE(reader.Next().has_value());
}

// Two megabytes in which every 24 bytes look like a level-2 header that
// claims 64 KiB, between a member and its damaged neighbour: each candidate
// is looked at in the bytes already read, not read again in full.
TEST(ReadPastDamage, ACandidateAtEveryStepCostsNoExtraReads) {
    std::string decoys;
    while (decoys.size() < (2u << 20)) {
        std::string fake(24, 'x');
        std::memcpy(fake.data(), "\xff\xff-lh0-", 7);
        fake[20] = 2;
        decoys += fake;
    }
    const std::string first = test::Member({.name = "first", .data = "1"});
    std::string damaged = test::Member({.name = "damaged", .data = decoys});
    damaged[15] ^= 1;
    damaged[7] ^= 0x40;  // its size no longer leads anywhere
    const std::string last = test::Member({.name = "last", .data = test::Noise(1000)});
    test::TempDir dir;
    const std::string bytes = first + damaged + last + test::kEnd;
    const Walked walked = WalkPastDamage(dir.Write("a.lzh", bytes));
    EXPECT_EQ(walked.names, (std::vector<std::string>{"first", "last"}));
    EXPECT_LE(walked.bytesRead, 3 * bytes.size()) << walked.bytesRead << " bytes read of " << bytes.size();
}

}  // namespace
}  // namespace unlha32
