// Archives that an independent LHA writer (jlha) makes at test time, in every
// method and header level it writes: "E" gives back the original bytes, the
// same bytes that bsdtar and 7zz give.
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <tuple>

#include <gtest/gtest.h>

#include "unlha32/test_support/locale_guard.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

// Text that compresses well, bytes that do not, and the edges in between.
std::vector<std::pair<std::string, std::string>> SourceFiles() {
    std::string text;
    for (int i = 0; text.size() < 150000; ++i) {
        // Each line's number varies, and so does its second number (i * 7919 % 1000), so the text
        // compresses well without being one repeated line; the loop stops at the first line that
        // takes it past 150000 bytes.
        text += "Line " + std::to_string(i) + ": the quick brown fox jumps over the lazy dog, " +
                std::to_string(i * 7919 % 1000) + " times.\n";
    }
    std::string noise;
    std::uint32_t x = 12345;
    for (int i = 0; i < 100000; ++i) {
        // Only the top byte of each step is kept, since the low bits of such a
        // power-of-two-modulus generator repeat with short periods and would compress.
        x = x * 1103515245 + 12345;
        noise.push_back(static_cast<char>(x >> 24));
    }
    // Each run of 'a' is longer than the largest dictionary of these methods (64 KiB for -lh7-),
    // and the three 'b's break the run in the middle.
    std::string runs = std::string(70000, 'a') + std::string(3, 'b') + std::string(70000, 'a');
    // The "sub/" paths make jlha store a directory part, and "one.txt" is a one-byte member.
    return {{"text.txt", text}, {"noise.bin", noise}, {"sub/runs.dat", runs}, {"sub/one.txt", "1"}};
}

class JlhaArchives : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(JlhaArchives, ExtractToTheOriginalBytesAsOtherReadersDo) {
    for (const char *tool : {"jlha", "bsdtar", "7zz"}) {
        // GTEST_SKIP returns from the test, so the test is skipped if any one of the three readers
        // is missing.
        if (!test::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed (./run setup installs it)";
    }
    // Each case is one pair from the Combine below, with method 5, 6 or 7 and header level 0, 1 or
    // 2.
    const auto [method, level] = GetParam();
    test::LocaleGuard utf8("C.UTF-8");

    test::TempDir dir;
    const auto files = SourceFiles();
    std::string names;
    // This creates both src and src/sub, so the later WriteFile calls into sub/ have a parent; the
    // exit status is not checked.
    std::system(("mkdir -p " + test::ShellQuote(dir / "src/sub")).c_str());
    for (const auto &[name, data] : files) {
        test::WriteFile(dir / ("src/" + name), data);
        // The names stay relative, because jlha runs from inside src and must store "sub/runs.dat"
        // rather than an absolute path.
        names += " " + test::ShellQuote(name);
    }
    const std::string archive = dir / "x.lzh";
    // For example, method 6 at level 2 gives "c2o6".
    const std::string options = "c" + std::to_string(level) + "o" + std::to_string(method);
    ASSERT_EQ(std::system(("cd " + test::ShellQuote(dir / "src") + " && jlha " + options + " " +
                           test::ShellQuote(archive) + names + " >/dev/null 2>&1").c_str()), 0);
    std::optional<std::string> bytes = test::ReadFile(archive);
    ASSERT_TRUE(bytes && bytes->size() > 22);
    // The first header carries its method ID at bytes 2 to 6 in levels 0, 1 and 2, so a jlha that
    // chose another method fails here instead of testing the wrong one.
    ASSERT_EQ(bytes->substr(2, 5), "-lh" + std::to_string(method) + "-") << "jlha ignored the method option";

    test::CommandResult r = test::Run("E " + archive + " " + dir / "ours/");
    EXPECT_EQ(r.result, 0) << r.output;
    ASSERT_EQ(std::system(("mkdir -p " + test::ShellQuote(dir / "bsdtar") + " && bsdtar -xf " +
                           test::ShellQuote(archive) + " -C " + test::ShellQuote(dir / "bsdtar")).c_str()), 0);
    ASSERT_EQ(std::system(("7zz x -y -o" + test::ShellQuote(dir / "7zz") + " " + test::ShellQuote(archive) +
                           " >/dev/null").c_str()), 0);
    for (const auto &[name, data] : files) {
        std::optional<std::string> ours = test::ReadFile(dir / ("ours/" + name));
        ASSERT_TRUE(ours) << name << " missing\n" << r.output;
        EXPECT_TRUE(*ours == data) << name << ": differs from the original";
        // The comparison is between two optionals, so a file that bsdtar did not write reads as
        // empty and fails the check.
        EXPECT_TRUE(test::ReadFile(dir / ("bsdtar/" + name)) == ours) << name << ": differs from bsdtar's";
        EXPECT_TRUE(test::ReadFile(dir / ("7zz/" + name)) == ours) << name << ": differs from 7zz's";
    }
}

// The nine cases are named from their parameters, for example "lh6_level2".
INSTANTIATE_TEST_SUITE_P(MethodsAndLevels, JlhaArchives,
                         ::testing::Combine(::testing::Values(5, 6, 7), ::testing::Values(0, 1, 2)),
                         [](const auto &test) {
                             return "lh" + std::to_string(std::get<0>(test.param)) + "_level" +
                                    std::to_string(std::get<1>(test.param));
                         });

}  // namespace
}  // namespace unlha32

namespace unlha32 {
namespace {

// Random damage to a real archive: "E" never crashes or hangs, never writes
// outside its target, and says what failed or what it read past whenever
// it does not succeed.
TEST(DamagedArchives, FailCleanlyAndStayInside) {
    if (!test::HaveProgram("jlha")) GTEST_SKIP() << "jlha is not installed (./run setup installs it)";
    test::LocaleGuard utf8("C.UTF-8");
    test::TempDir dir;
    std::system(("mkdir -p " + test::ShellQuote(dir / "src/sub")).c_str());
    std::string text;
    for (int i = 0; text.size() < 20000; ++i) text += "damage test line " + std::to_string(i * 31 % 977) + "\n";
    test::WriteFile(dir / "src/a.txt", text);
    test::WriteFile(dir / "src/sub/b.txt", text.substr(5000) + text.substr(0, 3000));
    // This makes one level-2 archive of -lh6- members, built once and damaged differently in each
    // round.
    ASSERT_EQ(std::system(("cd " + test::ShellQuote(dir / "src") + " && jlha c2o6 ../x.lzh a.txt sub/b.txt >/dev/null 2>&1").c_str()), 0);
    const std::string sound = *test::ReadFile(dir / "x.lzh");

    // The fixed seed gives the same 300 rounds on every run, so a round number in a failure
    // message can be reproduced.
    std::uint32_t seed = 2024;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 300; ++round) {
        std::string damaged = sound;
        // Rounds 9, 19, 29 and so on truncate the archive, and every other round overwrites bytes.
        if (round % 10 == 9) {
            // The remainder is 0 to size-1, so the archive always gets shorter and can become
            // empty.
            damaged.resize(next() % damaged.size());  // cut short
        } else {
            // Between 1 and 4 bytes change, and two writes may hit the same index.
            for (std::uint32_t k = 0, n = 1 + next() % 4; k < n; ++k) {
                damaged[next() % damaged.size()] = static_cast<char>(next() >> 24);
            }
        }
        // A fresh directory per round means the tree check below sees only what this round's "E"
        // wrote.
        test::TempDir boxDir;
        const std::string &box = boxDir.Path();
        test::WriteFile(box + "/x.lzh", damaged);
        test::CommandResult r = test::Run("E " + box + "/x.lzh " + box + "/t/");
        for (const std::string &entry : test::TreeOf(box)) {
            // rfind with position 0 is a prefix test, so every entry must be the archive itself or
            // lie under t/.
            EXPECT_TRUE(entry == "x.lzh" || entry.rfind("t/", 0) == 0) << "round " << round << ": " << entry;
        }
        if (r.result != 0) {
            EXPECT_TRUE(r.output.find("失敗") != std::string::npos || r.output.find("エラー") != std::string::npos ||
                        r.output.find("損傷: ") != std::string::npos)
                << "round " << round << "\n" << r.output;
        }
        // Its result is ignored; only finishing without a crash counts.
        test::Run("L " + box + "/x.lzh");  // must not crash either
    }
}

}  // namespace
}  // namespace unlha32
