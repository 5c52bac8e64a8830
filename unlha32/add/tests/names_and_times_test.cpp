// "A" then "E": names in code page 932 under a Shift-JIS locale, times that
// the 32-bit fields cannot hold, and a name with a backslash come back as
// they were.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "unlha32/test_support/pack_fixture.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/test_support/locale_guard.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32::test {
namespace {

std::vector<MemberHeader> HeadersOf(const std::string &archive) {
    std::vector<MemberHeader> headers;
    ArchiveReader reader(archive);
    while (auto h = reader.Next()) headers.push_back(std::move(*h));
    return headers;
}

// ①～ and 表 (whose second byte is 0x5C) exist only in code page 932's
// form of Shift-JIS; a Shift-JIS locale's files carry them so.
TEST(NamesAndTimes, CodePage932NamesRoundTripUnderAShiftJisLocale) {
    LocaleGuard locale("ja_JP.SJIS");
    ASSERT_TRUE(locale.Ok()) << "ja_JP.SJIS is not installed (./run setup makes it)";
    const std::string name = "\x87\x40\x81\x60\x95\x5c.txt";
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "src").c_str(), 0755), 0);
    WriteFile(dir / ("src/" + name), "cp932");
    std::string output;
    ASSERT_EQ(Pack({dir / "a.lzh", dir / "src"}, {}, &output), 0) << output;
    const auto headers = HeadersOf(dir / "a.lzh");
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[1].path, "src/" + name);
    EXPECT_EQ(headers[1].codePage, 932u);

    const CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
    EXPECT_EQ(r.result, 0) << r.output;
    EXPECT_EQ(ReadFile(dir / ("t/src/" + name)), "cp932");
}

// 1960, after 2106, and 100 ns steps: exact at levels 1 and 2 (the
// Windows-time header), the nearest whole second the fields hold at level 0.
TEST(NamesAndTimes, TimesComeBackToTheHundredNanoseconds) {
    struct Stamp {
        const char *name;
        timespec time;
        std::int64_t levelZero;
    };
    const Stamp stamps[] = {
        {"1960.txt", {-315601433, 0}, 1},
        {"fine.txt", {1577934245, 987654300}, 1577934245},
        {"2200.txt", {7258118400, 100}, 0xFFFFFFFF},
    };
    for (const int level : {0, 1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TempDir dir;
        ASSERT_EQ(mkdir((dir / "src").c_str(), 0755), 0);
        for (const Stamp &s : stamps) {
            WriteFile(dir / ("src/" + std::string(s.name)), s.name);
            const timespec times[2] = {s.time, s.time};
            ASSERT_EQ(utimensat(AT_FDCWD, (dir / ("src/" + std::string(s.name))).c_str(), times, 0), 0);
        }
        std::string output;
        ASSERT_EQ(Pack({dir / "a.lzh", dir / "src"}, {Method::Lh5, level}, &output), 0) << output;
        const CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
        ASSERT_EQ(r.result, 0) << r.output;
        for (const Stamp &s : stamps) {
            struct stat st {};
            ASSERT_EQ(stat((dir / ("t/src/" + std::string(s.name))).c_str(), &st), 0);
            if (level == 0) {
                EXPECT_EQ(st.st_mtim.tv_sec, s.levelZero) << s.name;
            } else {
                EXPECT_EQ(st.st_mtim.tv_sec, s.time.tv_sec) << s.name;
                EXPECT_EQ(st.st_mtim.tv_nsec, s.time.tv_nsec) << s.name;
            }
        }
    }
}

// Readers take a '\\' in an MS-DOS name for a separator: a name with one is
// stored under the Unix OS ID, where it is a character.
TEST(NamesAndTimes, ABackslashStaysInTheName) {
    for (const int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TempDir dir;
        ASSERT_EQ(mkdir((dir / "src").c_str(), 0755), 0);
        WriteFile(dir / "src/back\\slash.txt", "b");
        std::string output;
        ASSERT_EQ(Pack({dir / "a.lzh", dir / "src"}, {Method::Lh5, level}, &output), 0) << output;
        const auto headers = HeadersOf(dir / "a.lzh");
        ASSERT_EQ(headers.size(), 2u);
        EXPECT_EQ(headers[1].osId, 'U');
        const CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
        ASSERT_EQ(r.result, 0) << r.output;
        EXPECT_EQ(TreeOf(dir / "t"), (std::vector<std::string>{"src/", "src/back\\slash.txt"}));
    }
}

}  // namespace
}  // namespace unlha32::test
