// "L": the list's shape, and names that "E" takes back.
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "unlha32/api/unlha32.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/locale_guard.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/pipeline/command_output.h"
#include "unlha32/platform/charset.h"
#include "unlha32/dispatch/run_command.h"

namespace unlha32 {
namespace {

using test::BuildArchive;
using test::TempDir;
using test::TestMember;

using test::LocaleGuard;

// Runs a command line given in the locale's bytes; the output as the caller
// gets it, in the locale's bytes.
test::CommandResult RunInLocale(const std::string &commandLine) {
    KeepExistingFiles keep;
    CommandOutput out;
    int result = static_cast<int>(RunCommand(commandLine, keep, out));
    std::vector<char> buffer(1 << 20);
    WriteOutputBuffer(out.Text(), buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    return {result, buffer.data()};
}

// Members whose names the list must show with care.
std::vector<TestMember> AwkwardMembers() {
    std::vector<TestMember> members = {
        {.name = "plain.txt", .data = "plain"},
        {.name = "with blank.txt", .data = "blank"},
        {.name = "-rf", .data = "dash"},
        {.name = "日本語のファイル.txt", .data = "japanese"},
        {.name = "star*name", .data = "star"},
        {.name = "esc\x1b]2;title\x07.txt", .data = "escape"},
        {.name = "folder", .directory = true},
        {.name = "folder/inner file.txt", .data = "inner"},
        {.name = "link", .linkTarget = "plain.txt"},
    };
    for (TestMember &m : members) m.unixMode = m.directory ? 040755 : m.linkTarget ? 0120777 : 0100644;
    return members;
}

TEST(ListCommand, HasTheShapeTheContentsWindowReads) {
    LocaleGuard utf8("C.UTF-8");
    TempDir dir;
    test::WriteFile(dir / "a.lzh", BuildArchive(AwkwardMembers()));
    test::CommandResult r = test::Run("L " + dir / "a.lzh");
    ASSERT_EQ(r.result, 0) << r.output;

    // CR LF everywhere, no bare LF, nothing a terminal would act on.
    for (std::size_t i = 0; i < r.output.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(r.output[i]);
        if (c == '\n') EXPECT_EQ(r.output[i - 1], '\r');
        else if (c == '\r') EXPECT_EQ(r.output[i + 1], '\n');
        else EXPECT_GE(c, 0x20) << "control character " << int(c) << " at " << i;
    }
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos);

    std::vector<std::string> names = test::ListedNames(r.output);
    EXPECT_EQ(names, (std::vector<std::string>{"plain.txt", "with\u00A0blank.txt", "./-rf", "日本語のファイル.txt",
                                               "star*name", "esc?]2;title?.txt", "folder", "folder/inner\u00A0file.txt",
                                               "link"}));
    EXPECT_NE(r.output.find("-> plain.txt"), std::string::npos);
    EXPECT_NE(r.output.find("-lh0-"), std::string::npos);
    EXPECT_NE(r.output.find("合計 9 個"), std::string::npos);
}

// Every shown name, handed back to "E", extracts that member and no other.
// A member whose name the locale cannot hold (`renamed`) comes out under a
// substitute name, and the result says so.
void ExpectEveryShownNameSelectsItsMember(const std::string &archive, const std::string &listOutput,
                                          const TempDir &dir, const std::string &renamed = "") {
    std::vector<std::string> names = test::ListedNames(listOutput);
    ASSERT_FALSE(names.empty());
    int round = 0;
    for (const std::string &name : names) {
        const std::string out = dir / ("out" + std::to_string(round++));
        test::CommandResult r = RunInLocale("E " + archive + " " + out + "/ " + name);
        EXPECT_EQ(r.result, name == renamed ? 1 : 0) << name << "\n" << r.output;
        std::vector<std::string> tree = test::TreeOf(out);
        std::size_t files = 0;
        for (const std::string &entry : tree) files += entry.back() != '/';
        // A folder brings its contents; anything else is one entry.
        if (name == "folder") EXPECT_EQ(tree, (std::vector<std::string>{"folder/", "folder/inner file.txt"}));
        else EXPECT_EQ(files, 1u) << name << " gave " << ::testing::PrintToString(tree);
    }
}

TEST(ListCommand, EveryShownNameSelectsExactlyItsMember) {
    LocaleGuard utf8("C.UTF-8");
    TempDir dir;
    test::WriteFile(dir / "a.lzh", BuildArchive(AwkwardMembers()));
    test::CommandResult list = RunInLocale("L " + dir / "a.lzh");
    ASSERT_EQ(list.result, 0);
    ExpectEveryShownNameSelectsItsMember(dir / "a.lzh", list.output, dir);
}

TEST(ListCommand, ShiftJisLocaleGetsShiftJisNamesThatWorkBothWays) {
    LocaleGuard sjis("ja_JP.SJIS");
    ASSERT_TRUE(sjis.Ok()) << "the ja_JP.SJIS locale is not installed (./run setup makes it)";
    TempDir dir;
    std::vector<TestMember> members = AwkwardMembers();
    members.push_back({.name = "\xe4\xb8\x82.txt", .data = "no shift-jis form"});  // U+4E02
    test::WriteFile(dir / "a.lzh", BuildArchive(members));

    test::CommandResult list = RunInLocale("L " + dir / "a.lzh");
    ASSERT_EQ(list.result, 0) << list.output;
    const std::string sjisName = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b.txt";
    std::vector<std::string> names = test::ListedNames(list.output);
    EXPECT_NE(std::find(names.begin(), names.end(), sjisName), names.end()) << list.output;
    EXPECT_NE(std::find(names.begin(), names.end(), "?.txt"), names.end());

    test::CommandResult one = RunInLocale("E " + dir / "a.lzh" + " " + dir / "sjis/ " + sjisName);
    EXPECT_EQ(one.result, 0) << one.output;
    EXPECT_EQ(test::ReadFile(dir / ("sjis/" + sjisName)), "japanese");  // the file system's name is Shift-JIS too
    ExpectEveryShownNameSelectsItsMember(dir / "a.lzh", list.output, dir, "?.txt");
}

TEST(ListCommand, ListsFromHeadersAloneAndSaysWhenTheArchiveIsBroken) {
    LocaleGuard utf8("C.UTF-8");
    TempDir dir;
    // Data that no decoder could read: listing must not care.
    TestMember garbage{.name = "garbage.bin", .data = std::string(300, '\x5a'), .method = "-lh5-"};
    std::string archive = BuildArchive({garbage, {.name = "after.txt", .data = "x"}});
    test::WriteFile(dir / "a.lzh", archive);
    test::CommandResult r = test::Run("L " + dir / "a.lzh");
    EXPECT_EQ(r.result, 0) << r.output;
    EXPECT_EQ(test::ListedNames(r.output), (std::vector<std::string>{"garbage.bin", "after.txt"}));

    // A header cut in the middle: the members before it are listed, then the reason.
    test::WriteFile(dir / "cut.lzh", archive.substr(0, archive.size() - 20));
    r = test::Run("L " + dir / "cut.lzh");
    EXPECT_EQ(r.result, UNLHA32_DAMAGED);
    EXPECT_NE(r.output.find("エラー"), std::string::npos) << r.output;

    // A path with blanks that a caller forgot to quote still names its file.
    test::WriteFile(dir / "my archive.lzh", archive);
    r = test::Run("L " + dir / "my archive.lzh");
    EXPECT_EQ(r.result, 0) << r.output;
    EXPECT_EQ(test::ListedNames(r.output).size(), 2u);

    r = test::Run("L " + dir / "missing.lzh");
    EXPECT_EQ(r.result, UNLHA32_CANNOT_OPEN);
    EXPECT_NE(r.output.find("missing.lzh"), std::string::npos) << r.output;
    test::WriteFile(dir / "text.lzh", "this is not an archive at all\n");
    r = test::Run("L " + dir / "text.lzh");
    EXPECT_EQ(r.result, UNLHA32_DAMAGED) << r.output;
}

// The corpus's badterm.lzh: a name that sets the terminal's title, in a
// level-1 header under the folder "/tmp/". The same shape is made here, so
// that every clone tests it; with the corpus, the real file too.
void ExpectTerminalNameDefused(const std::string &archive) {
    SCOPED_TRACE(archive);
    LocaleGuard utf8("C.UTF-8");
    test::CommandResult r = test::Run("L " + archive);
    EXPECT_EQ(r.result, 0) << r.output;
    for (char c : r.output) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\r' || c == '\n') << int(c);
    EXPECT_NE(r.output.find("]2;malicious"), std::string::npos) << r.output;
}

TEST(ListCommand, BadTerminalNameIsDefused) {
    test::TempDir dir;
    ExpectTerminalNameDefused(dir.Write("badterm.lzh", test::AsText(test::Level1Header("\x1b]2;malicious\x07\n", 8, 0, {{0x02, "\xFFtmp\xFF"}})) + test::kEnd));
}

TEST(ListCommand, BadTerminalNameFromTheCorpusIsDefused) {
    UNLHA32_CORPUS_OR_SKIP(corpus);
    ExpectTerminalNameDefused((corpus / "regression/badterm.lzh").string());
}

}  // namespace
}  // namespace unlha32
