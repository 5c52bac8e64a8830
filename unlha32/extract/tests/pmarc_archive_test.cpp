// Archives as PMarc and PMarc2 write them, built byte by byte: level-0
// headers with upper-case names, -pm0-, -pm1- and -pm2- members, a member
// comment where other writers put their OS's extension, the end padded with
// 0x1A; and its self-extracting program in front of such an archive.
#include <gtest/gtest.h>

#include <string>

#include "unlha32/api/unlha32.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/encoding.h"
#include "unlha32/test_support/files.h"
#include "unlha32/test_support/noise.h"
#include "unlha32/test_support/pmarc_encoders.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/temp_dir.h"

namespace unlha32 {
namespace {

using test::Bytes;

constexpr std::size_t kCpmRecord = 128;

std::string PmarcMember(const std::string &method, const std::string &name, const Bytes &packed, const Bytes &original,
                        const std::string &comment = {}) {
    const Bytes header = test::Level0Header(method, name, static_cast<std::uint32_t>(packed.size()),
                                            static_cast<std::uint32_t>(original.size()),
                                            Crc16(0, original.data(), original.size()), comment);
    return test::AsText(header) + test::AsText(packed);
}

// The end mark, then 0x1A up to a whole CP/M record.
std::string Ended(std::string archive) {
    archive += '\0';
    archive.append((kCpmRecord - archive.size() % kCpmRecord) % kCpmRecord, '\x1A');
    return archive;
}

struct Sample {
    Bytes stored, first, second;
    std::string archive;
};

Sample PmarcArchive() {
    Sample s;
    const std::string text = "PMARC ON CP/M AND MSX-DOS\r\n";
    for (int i = 0; s.stored.size() < 3000; ++i) s.stored.insert(s.stored.end(), text.begin(), text.end());
    s.stored.resize(3000);
    s.stored.back() = 0x1A;  // CP/M's padding is the member's own data
    s.first = test::MixedBytes(20000, 5);
    s.second = test::MixedBytes(30000, 6);
    // A comment that starts with 'U' would read as a Unix extension.
    s.archive = Ended(PmarcMember("-pm0-", "README.TXT", s.stored, s.stored) +
                      PmarcMember("-pm1-", "FIRST.DOC", test::EncodePm1(s.first, 4), s.first,
                                  "Use this file with care: a comment.") +
                      PmarcMember("-pm2-", "SECOND.DOC", test::EncodePm2(s.second), s.second));
    return s;
}

void ExpectListedAndExtracted(const std::string &archive, const Sample &s, const std::string &dir,
                              std::size_t members = 3) {
    const test::CommandResult list = test::Run("L " + archive);
    EXPECT_EQ(list.result, UNLHA32_SUCCESS) << list.output;
    for (const auto &[name, method] : {std::pair{"README.TXT", "-pm0-"}, {"FIRST.DOC", "-pm1-"}, {"SECOND.DOC", "-pm2-"}}) {
        const std::size_t at = list.output.find(name);
        ASSERT_NE(at, std::string::npos) << list.output;
        const std::string row = list.output.substr(at, list.output.find('\n', at) - at);
        EXPECT_NE(row.find(method), std::string::npos) << row;
        // The DOS time of the header, not bytes of the comment.
        EXPECT_NE(row.find("2023-"), std::string::npos) << row;
    }
    EXPECT_EQ(test::ListedNames(list.output).size(), members) << list.output;
    const test::CommandResult extracted = test::Run("E " + archive + " " + dir + "/");
    EXPECT_EQ(extracted.result, UNLHA32_SUCCESS) << extracted.output;
    EXPECT_EQ(test::ReadBytes(dir + "/README.TXT"), s.stored);
    EXPECT_EQ(test::ReadBytes(dir + "/FIRST.DOC"), s.first);
    EXPECT_EQ(test::ReadBytes(dir + "/SECOND.DOC"), s.second);
}

TEST(PmarcArchive, ListsAndExtractsEveryMethodWithACommentAndPadding) {
    const Sample s = PmarcArchive();
    test::TempDir dir;
    ExpectListedAndExtracted(dir.Write("X.PMA", s.archive), s, dir / "t");
}

// PMarc's .COM: a header whose method reads "-pms-" and whose data is the
// program; the archive follows.
TEST(PmarcArchive, TheSelfExtractingProgramIsNoMember) {
    const Sample s = PmarcArchive();
    std::string program = test::Noise(0x853, 3);
    program.replace(100, 7, "\x20\x00-pm1-", 7);  // a look-alike inside the program
    const std::string com = test::AsText(test::Level0Header("-pms-", "PMEXT", static_cast<std::uint32_t>(program.size()), 0, 0)) +
                            program + s.archive;
    test::TempDir dir;
    ExpectListedAndExtracted(dir.Write("X.COM", com), s, dir / "t");
}

// "A" never writes these methods, and carries such members over as they
// are, the comment and padding of the end included in nothing it writes.
TEST(PmarcArchive, PackingIntoItCopiesItsMembersByteForByte) {
    const Sample s = PmarcArchive();
    test::TempDir dir;
    const std::string archive = dir.Write("X.LZH", s.archive);
    test::WriteFile(dir / "new.txt", "new");
    const test::CommandResult add = test::Run("A " + archive + " " + dir / "new.txt");
    ASSERT_EQ(add.result, UNLHA32_SUCCESS) << add.output;
    const std::string after = *test::ReadFile(archive);
    const std::string members = s.archive.substr(0, s.archive.find_last_not_of('\x1A'));  // up to the end mark
    EXPECT_EQ(after.compare(0, members.size(), members), 0);
    ExpectListedAndExtracted(archive, s, dir / "t", 4);
    EXPECT_EQ(test::ReadFile(dir / "t/new.txt"), "new");
}

TEST(PmarcArchive, ADamagedMemberFailsAndTheOthersComeOut) {
    Sample s = PmarcArchive();
    const std::size_t at = s.archive.find("SECOND.DOC") + 40;
    s.archive[at] = static_cast<char>(s.archive[at] ^ 0x10);
    test::TempDir dir;
    const test::CommandResult r = test::Run("E " + dir.Write("X.PMA", s.archive) + " " + dir / "t/");
    EXPECT_EQ(r.result, UNLHA32_FAILED) << r.output;
    EXPECT_NE(r.output.find("失敗: SECOND.DOC"), std::string::npos) << r.output;
    EXPECT_EQ(test::TreeOf(dir / "t"), (std::vector<std::string>{"FIRST.DOC", "README.TXT"}));
}

}  // namespace
}  // namespace unlha32
