// "E" on small archives built byte by byte: what is extracted, what is kept
// out, and what the output and the result say.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "unlha32/api/unlha32.h"
#include "unlha32/extract/extract_command.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

using test::BuildArchive;
using test::TempDir;
using test::TestMember;
using Tree = std::vector<std::string>;

bool Contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Everything under `root` that is not under `root/t/` (the target).
Tree OutsideTarget(const std::string &root) {
    Tree outside;
    for (const std::string &entry : test::TreeOf(root)) {
        if (entry.rfind("t/", 0) != 0) outside.push_back(entry);
    }
    return outside;
}

TEST(ExtractCommand, ExtractsEverythingWithFoldersModesAndTimes) {
    TempDir dir;
    test::WriteFile(dir / "a.lzh", BuildArchive({
        {.name = "top.txt", .data = "top", .unixMode = 0104755},  // setuid must not survive
        {.name = "sub", .unixMode = 040750, .directory = true, .mtime = 1000000000},
        {.name = "sub/deeper/file.bin", .data = std::string(70000, 'z'), .unixMode = 0100600},
        {.name = "sub/link", .unixMode = 0120777, .linkTarget = "deeper/file.bin", .mtime = 1100000000},
    }));
    test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
    ASSERT_EQ(r.result, 0) << r.output;
    EXPECT_EQ(test::TreeOf(dir / "t"), (Tree{"sub/", "sub/deeper/", "sub/deeper/file.bin", "sub/link", "top.txt"}));
    EXPECT_EQ(test::ReadFile(dir / "t/sub/link"), std::string(70000, 'z'));
    struct stat st {};
    ASSERT_EQ(stat((dir / "t/top.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_EQ(st.st_mtime, 1262304000);
    ASSERT_EQ(stat((dir / "t/sub/deeper/file.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(stat((dir / "t/sub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    EXPECT_EQ(st.st_mtime, 1000000000);
    ASSERT_EQ(lstat((dir / "t/sub/link").c_str(), &st), 0);  // the link's own time
    EXPECT_EQ(st.st_mtime, 1100000000);
    EXPECT_TRUE(Contains(r.output, "4 個のファイルを展開しました")) << r.output;
}

// The declared sizes are held against the free space of the target's file
// system before anything is written; the space is the test's, not the disk's.
TEST(ExtractCommand, DeclaredSizesBeyondTheFreeSpaceAreRefusedBeforeAnyWrite) {
    TempDir dir;
    test::WriteFile(dir / "a.lzh", BuildArchive({{.name = "a.txt", .data = std::string(60, 'a')},
                                                 {.name = "b.txt", .data = std::string(40, 'b')}}));
    struct Case {
        std::optional<std::uint64_t> free;
        Result result;
    };
    for (const Case &c : {Case{99, Result::kFailed}, Case{100, Result::kSuccess}, Case{std::nullopt, Result::kSuccess}}) {
        SCOPED_TRACE(c.free ? std::to_string(*c.free) : "unknown");
        const std::string target = dir / ("t" + std::to_string(c.free.value_or(0)) + "/");
        ExtractOptions options;
        options.freeBytes = [&](int) { return c.free; };
        KeepExistingFiles prompt;
        CommandOutput out;
        EXPECT_EQ(ExtractArchive({dir / "a.lzh", target, {}}, prompt, out, options), c.result) << out.Text();
        if (c.result == Result::kFailed) {
            EXPECT_TRUE(Contains(out.Text(), "空き容量が足りません (必要 100 バイト、空き 99 バイト)")) << out.Text();
            EXPECT_TRUE(test::TreeOf(target).empty()) << "nothing is written";
        } else {
            EXPECT_EQ(test::ReadFile(target + "b.txt"), std::string(40, 'b'));
        }
    }
}

TEST(ExtractCommand, WithoutADirectoryWritesBesideTheArchive) {
    TempDir dir;
    test::WriteFile(dir / "a.lzh", BuildArchive({{.name = "here.txt", .data = "here"}}));
    test::CommandResult r = test::Run("E " + dir / "a.lzh");
    EXPECT_EQ(r.result, 0) << r.output;
    EXPECT_EQ(test::ReadFile(dir / "here.txt"), "here");
}

TEST(ExtractCommand, NamesAndPatternsSelectMembers) {
    TempDir dir;
    test::WriteFile(dir / "a.lzh", BuildArchive({
        {.name = "file1.txt", .data = "1"},
        {.name = "file2-1.txt", .data = "21"},
        {.name = "file2-2.txt", .data = "22"},
        {.name = "docs/readme.txt", .data = "r"},
        {.name = "file3.bin", .data = "3"},
        {.name = "file*", .data = "a stored name with a star, last in the archive"},
    }));
    struct Case {
        const char *arguments;
        Tree tree;
    };
    const Case cases[] = {
        {"file1.txt", {"file1.txt"}},
        {"file2-*", {"file2-1.txt", "file2-2.txt"}},
        {"*.txt", {"docs/", "docs/readme.txt", "file1.txt", "file2-1.txt", "file2-2.txt"}},
        {"file?.*", {"file1.txt", "file3.bin"}},
        {"docs", {"docs/", "docs/readme.txt"}},
        {"./file3.bin file1.txt", {"file1.txt", "file3.bin"}},
        {"file*", {"file*"}},  // the exact name wins over the pattern
    };
    int round = 0;
    for (const Case &c : cases) {
        std::string out = dir / ("out" + std::to_string(round++));
        test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + out + "/ " + c.arguments);
        EXPECT_EQ(r.result, 0) << c.arguments << "\n" << r.output;
        EXPECT_EQ(test::TreeOf(out), c.tree) << c.arguments;
    }
}

TEST(ExtractCommand, ANameThatIsNotInTheArchiveFails) {
    TempDir dir;
    test::WriteFile(dir / "a.lzh", BuildArchive({{.name = "there.txt", .data = "x"}}));
    test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/ there.txt nowhere.txt");
    EXPECT_EQ(r.result, UNLHA32_FAILED);
    EXPECT_TRUE(Contains(r.output, "nowhere.txt")) << r.output;
    EXPECT_EQ(test::ReadFile(dir / "t/there.txt"), "x");
}

TEST(ExtractCommand, HostileNamesStayInsideTheTarget) {
    TempDir dir;
    mkdir((dir / "outside").c_str(), 0755);
    test::WriteFile(dir / "a.lzh", BuildArchive({
        {.name = "../evil1.txt", .data = "1"},
        {.name = "foo/../../evil2.txt", .data = "2"},
        {.name = dir / "outside/absolute.txt", .data = "3"},
        {.name = "C:\\windows\\drive.txt", .data = "4"},
        {.name = "..\\..\\back.txt", .data = "5"},
    }));
    test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
    EXPECT_EQ(OutsideTarget(dir.Path()), (Tree{"a.lzh", "outside/"})) << r.output;
    // Each is written inside instead, under what is left of its name.
    EXPECT_EQ(test::ReadFile(dir / "t/evil1.txt"), "1") << r.output;
    EXPECT_EQ(test::ReadFile(dir / "t/evil2.txt"), "2");
    EXPECT_EQ(test::ReadFile(dir / "t" + dir.Path() + "/outside/absolute.txt"), "3");
    EXPECT_TRUE(Contains(r.output, "注意")) << r.output;
}

TEST(ExtractCommand, LinksCannotLeadWritesOutside) {
    TempDir dir;
    mkdir((dir / "outside").c_str(), 0755);
    mkdir((dir / "t").c_str(), 0755);
    // A link already in the target that points out.
    ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "t/planted").c_str()), 0);
    test::WriteFile(dir / "a.lzh", BuildArchive({
        {.name = "up", .linkTarget = "../outside"},
        {.name = "up/through-up.txt", .data = "1"},
        {.name = "abs", .linkTarget = dir / "outside"},
        {.name = "abs/through-abs.txt", .data = "2"},
        {.name = "planted/through-planted.txt", .data = "3"},
        {.name = "fine", .linkTarget = "sub/x"},
    }));
    test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
    EXPECT_EQ(r.result, UNLHA32_FAILED) << r.output;
    EXPECT_EQ(test::TreeOf(dir / "outside"), Tree{}) << r.output;
    EXPECT_EQ(OutsideTarget(dir.Path()), (Tree{"a.lzh", "outside/"}));
    EXPECT_TRUE(Contains(r.output, "失敗: up ")) << r.output;
    EXPECT_TRUE(Contains(r.output, "失敗: abs ")) << r.output;
    char target[64] = {};
    EXPECT_GT(readlink((dir / "t/fine").c_str(), target, sizeof target - 1), 0);  // inside: made
}

TEST(ExtractCommand, ABadMemberLeavesNothingAndTheOthersAreExtracted) {
    TempDir dir;
    test::WriteFile(dir / "a.lzh", BuildArchive({
        {.name = "bad.txt", .data = "corrupted", .crc = 0x1234},
        {.name = "good.txt", .data = "fine"},
        {.name = "rare.bin", .data = "????", .method = "-lh2-"},
        {.name = "last.txt", .data = "last"},
    }));
    test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
    EXPECT_EQ(r.result, UNLHA32_FAILED);
    EXPECT_EQ(test::TreeOf(dir / "t"), (Tree{"good.txt", "last.txt"})) << r.output;  // no temporary files left
    EXPECT_TRUE(Contains(r.output, "失敗: bad.txt : CRC")) << r.output;
    EXPECT_TRUE(Contains(r.output, "失敗: rare.bin : 圧縮方式 -lh2- には対応していません")) << r.output;
    EXPECT_TRUE(Contains(r.output, "2 個は失敗しました")) << r.output;
}

// A damaged member takes away the folder made for it, but not while a later
// member of that folder is still being written there: that one must arrive
// whole (each big member is still on its way when the bad one before it is
// settled), and when it fails too, the folder goes after it.
TEST(ExtractCommand, ABadMemberLeavesItsNewFolderToTheMembersAfterIt) {
    TempDir dir;
    const std::string big(32 << 20, 'x');
    test::WriteFile(dir / "a.lzh", BuildArchive({
        {.name = "new/bad.txt", .data = "corrupted", .crc = 0x1234},
        {.name = "new/big.bin", .data = big},
        {.name = "both/bad.txt", .data = "corrupted", .crc = 0x1234},
        {.name = "both/deep/big.bin", .data = big, .crc = 0x1234},
        {.name = "gone/bad.txt", .data = "corrupted", .crc = 0x1234},
    }));
    test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
    EXPECT_EQ(test::TreeOf(dir / "t"), (Tree{"new/", "new/big.bin"})) << r.output;
    EXPECT_TRUE(Contains(r.output, "展開: new/big.bin")) << r.output;
    EXPECT_TRUE(Contains(r.output, "4 個は失敗しました")) << r.output;
}

// Names and paths with terminal escapes, bells and bidi overrides reach the
// output only as '?': every reason line, note and summary included.
TEST(ExtractCommand, OutputHoldsNoControlCharacters) {
    TempDir dir;
    const std::string escape = "\x1b]0;owned\x07\x1b[2J";
    const std::string rlo = "\xE2\x80\xAE";  // RIGHT-TO-LEFT OVERRIDE
    mkdir((dir / ("t" + escape)).c_str(), 0755);
    test::WriteFile(dir / ("t" + escape + "/kept" + escape), "mine");
    test::WriteFile(dir / "a.lzh", BuildArchive({{.name = "bad" + escape + ".txt", .data = "x", .crc = 1},
                                                 {.name = "kept" + escape, .data = "new"},
                                                 {.name = "../up" + rlo + "txt.exe", .data = "u"},
                                                 {.name = "odd\x01\x7f\xc2\x9b", .data = "o"}}));
    test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / ("t" + escape) + "/");
    r.output += test::Run("E " + dir / "a.lzh" + " " + dir / ("t" + escape) + "/ x" + escape).output;
    for (std::size_t i = 0; i < r.output.size(); ++i) {
        const auto c = static_cast<unsigned char>(r.output[i]);
        const bool lineEnd = (c == '\r' && r.output[i + 1] == '\n') || (c == '\n' && i > 0 && r.output[i - 1] == '\r');
        EXPECT_TRUE(c >= 0x20 || lineEnd) << "byte " << i << " is " << int(c) << ":\n" << r.output;
        EXPECT_NE(c, 0x7F) << r.output;
    }
    EXPECT_EQ(r.output.find(rlo), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\xc2\x9b"), std::string::npos) << r.output;
    EXPECT_TRUE(Contains(r.output, "失敗: bad?]0;owned??[2J.txt")) << r.output;
}

TEST(ExtractCommand, TruncatedDataFailsCleanly) {
    TempDir dir;
    std::string archive = BuildArchive({{.name = "ok.txt", .data = "ok"}, {.name = "long.txt", .data = std::string(5000, 'L')}});
    test::WriteFile(dir / "a.lzh", archive.substr(0, archive.size() - 1000));
    test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
    EXPECT_EQ(r.result, UNLHA32_DAMAGED);
    EXPECT_EQ(test::TreeOf(dir / "t"), Tree{"ok.txt"}) << r.output;
    EXPECT_TRUE(Contains(r.output, "失敗: long.txt")) << r.output;
}

TEST(ExtractCommand, AnExistingFileIsKeptWithoutConsent) {
    TempDir dir;
    mkdir((dir / "t").c_str(), 0755);
    test::WriteFile(dir / "t/mine.txt", "my own work");
    test::WriteFile(dir / "a.lzh", BuildArchive({{.name = "mine.txt", .data = "archived"}, {.name = "new.txt", .data = "n"}}));
    test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
    EXPECT_EQ(r.result, UNLHA32_KEPT);
    EXPECT_EQ(test::ReadFile(dir / "t/mine.txt"), "my own work");
    EXPECT_EQ(test::ReadFile(dir / "t/new.txt"), "n");
    EXPECT_TRUE(Contains(r.output, "残す: mine.txt : 同じ名前のファイルが既にある")) << r.output;
}

TEST(ExtractCommand, BadCommandLinesSayWhatIsWrong) {
    TempDir dir;
    struct Case {
        std::string line, says;
        int result;
    };
    const Case cases[] = {
        {"E", "書庫ファイルが指定されていません", UNLHA32_BAD_COMMAND},
        {"Q x.lzh", "不明", UNLHA32_BAD_COMMAND},
        {"", "コマンドが指定されていません", UNLHA32_BAD_COMMAND},
        {"E " + dir / "none.lzh", "none.lzh", UNLHA32_CANNOT_OPEN},
        {"L \"unclosed", "引用符", UNLHA32_BAD_COMMAND},
    };
    for (const Case &c : cases) {
        test::CommandResult r = test::Run(c.line);
        EXPECT_EQ(r.result, c.result) << c.line;
        EXPECT_TRUE(Contains(r.output, c.says)) << c.line << "\n" << r.output;
    }
}

// An early writer's level-0 header ends with the name: no CRC. Other
// readers take it, and so does this one: the member is listed with no CRC
// and extracted with its length checked, and the members after it are read.
TEST(EarlyWriters, ALevel0HeaderWithoutItsCrcFieldIsReadAndSaidToBeUnchecked) {
    TempDir dir;
    const std::string old = "written before headers had a CRC";
    const std::string bytes = test::AsText(test::Level0Header("-lh0-", "OLD.TXT", static_cast<std::uint32_t>(old.size()),
                                                              static_cast<std::uint32_t>(old.size()), std::nullopt)) +
                              old + test::Stored("new.txt", "new") + test::kEnd;
    const std::string archive = dir.Write("a.lzh", bytes);
    const test::CommandResult list = test::Run("L " + archive);
    EXPECT_EQ(list.result, UNLHA32_SUCCESS) << list.output;
    EXPECT_EQ(test::ListedNames(list.output), (std::vector<std::string>{"OLD.TXT", "new.txt"})) << list.output;
    const std::size_t row = list.output.find(" OLD.TXT");
    ASSERT_NE(row, std::string::npos);
    EXPECT_NE(list.output.substr(row, list.output.find('\n', row) - row).find("-lh0- ----"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("注意: OLD.TXT のヘッダーには CRC がない"), std::string::npos) << list.output;

    const test::CommandResult r = test::Run("E " + archive + " " + dir / "t/");
    EXPECT_EQ(r.result, UNLHA32_SUCCESS) << r.output;
    EXPECT_EQ(test::ReadFile(dir / "t/OLD.TXT"), old);
    EXPECT_EQ(test::ReadFile(dir / "t/new.txt"), "new");
    EXPECT_NE(r.output.find("注意: OLD.TXT のヘッダーには CRC がないため、長さだけを確かめて展開します。"), std::string::npos)
        << r.output;
}

// A member with a link's mode and no target is neither an empty file nor a
// folder: it fails, and the others are extracted.
TEST(EarlyWriters, ALinkWithoutATargetFailsAndTheOthersComeOut) {
    TempDir dir;
    // No writer of ours makes these: the mode's type bits follow the kind.
    const std::string linkMode = test::Le16(0120777);
    const std::string bytes =
        test::AsText(test::RawHeader(2, {{0x01, "link"}, {0x50, linkMode}}, 0, 0, true, 'U', "-lh0-")) +
        test::AsText(test::RawHeader(2, {{0x01, "folderlink"}, {0x50, linkMode}}, 0, 0, true, 'U', "-lhd-")) +
        test::Stored("file.txt", "file") + test::kEnd;
    test::WriteFile(dir / "a.lzh", bytes);
    const test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
    EXPECT_EQ(r.result, UNLHA32_FAILED) << r.output;
    for (const char *name : {"link", "folderlink"}) {
        EXPECT_NE(r.output.find(std::string("失敗: ") + name + " : シンボリックリンクですが、リンク先が書庫に記録されていません。"),
                  std::string::npos)
            << r.output;
    }
    EXPECT_EQ(test::TreeOf(dir / "t"), (std::vector<std::string>{"file.txt"}));
}

// Unix LHA tools before UTF-8 stored EUC-JP names with no header saying so:
// they list and extract as the Japanese they are, at every level.
TEST(EarlyWriters, EucJpNamesFromUnixWritersReadAsJapanese) {
    const std::string folder = "\xc6\xfc\xcb\xdc\xb8\xec";                 // 日本語
    const std::string file = "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb.txt";      // ファイル.txt
    for (const int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        TempDir dir;
        test::WriteFile(dir / "a.lzh", BuildArchive({{.name = folder + "/" + file, .data = "euc", .level = level}}, level));
        const test::CommandResult list = test::Run("L " + dir / "a.lzh");
        EXPECT_EQ(test::ListedNames(list.output), (std::vector<std::string>{"日本語/ファイル.txt"})) << list.output;
        const test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/");
        EXPECT_EQ(r.result, UNLHA32_SUCCESS) << r.output;
        EXPECT_EQ(test::ReadFile(dir / "t/日本語/ファイル.txt"), "euc") << r.output;
    }
}

// When the guess is wrong, the user says which charset the names are in: a
// Unix writer's half-width katakana in Shift-JIS read as EUC-JP kanji. A
// header that names its code page is still read by it.
TEST(EarlyWriters, TheUserSaysWhichCharsetNamesWithoutACodePageAreIn) {
    TempDir dir;
    const std::string katakana = "\xc3\xbd\xc4\xdc";  // ﾃｽﾄﾜ in Shift-JIS, valid EUC-JP too
    test::WriteFile(dir / "a.lzh", BuildArchive({{.name = katakana + ".txt", .data = "k"},
                                                 {.name = "名前.txt", .data = "u", .codePage = 65001}}));
    const test::CommandResult guessed = test::Run("L " + dir / "a.lzh");
    ASSERT_EQ(test::ListedNames(guessed.output).size(), 2u) << guessed.output;
    EXPECT_NE(test::ListedNames(guessed.output)[0], "ﾃｽﾄﾜ.txt") << "guessed as EUC-JP";

    LibrarySettings shiftJis;
    shiftJis.archiveNames = ArchiveNameCharset::ShiftJis;
    const test::CommandResult told = test::Run("L " + dir / "a.lzh", shiftJis);
    EXPECT_EQ(test::ListedNames(told.output), (std::vector<std::string>{"ﾃｽﾄﾜ.txt", "名前.txt"})) << told.output;
    const test::CommandResult r = test::Run("E " + dir / "a.lzh" + " " + dir / "t/ ﾃｽﾄﾜ.txt 名前.txt", shiftJis);
    EXPECT_EQ(r.result, UNLHA32_SUCCESS) << r.output;
    EXPECT_EQ(test::TreeOf(dir / "t"), (std::vector<std::string>{"名前.txt", "ﾃｽﾄﾜ.txt"}));
}

}  // namespace
}  // namespace unlha32
