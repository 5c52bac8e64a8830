// libunlha32.so through its C interface, as programs load it, and the unlha
// front that runs on it.
#include <dlfcn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "unlha32/test_support/locale_guard.h"
#include "unlha32/test_support/multibyte.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/api/unlha32.h"
#include "unlha32/settings/settings_file.h"

namespace unlha32 {
namespace {

using UnlhaFn = UNLHA32_UNLHA_FUNCTION;
using ConfigFn = UNLHA32_CONFIG_DIALOG_FUNCTION;
using VersionFn = int16_t (*)();

// Runs `unlha` with arguments; its exit status and standard output.
std::pair<int, std::string> RunFront(const std::vector<std::string> &args) {
    // The binary path and each argument are shell-quoted, so paths with blanks or quotes reach
    // `unlha` as one word each.
    std::string command = test::ShellQuote(TAVNIX_BIN_DIR "/unlha");
    for (const std::string &a : args) command += " " + test::ShellQuote(a);
    // LC_ALL=C.UTF-8 fixes the front's locale for every run, and standard error is discarded, so
    // the captured text is standard output alone.
    FILE *p = popen(("LC_ALL=C.UTF-8 " + command + " 2>/dev/null").c_str(), "r");
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    int status = pclose(p);
    // A front ended by a signal gives -1, which is no result code, so such a run fails any
    // expected status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Loads the library anew for each test and resolves the four entry points the tests call through.
class CInterface : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_LOCAL keeps the library's symbols out of the global namespace, so the tests reach
        // it only through the dlsym pointers. RTLD_NOW resolves every symbol at load, so a missing
        // one fails here rather than at a later call.
        handle_ = dlopen(TAVNIX_BIN_DIR "/libunlha32.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        unlha_ = reinterpret_cast<UnlhaFn>(dlsym(handle_, "Unlha"));
        config_ = reinterpret_cast<ConfigFn>(dlsym(handle_, "UnlhaConfigDialog"));
        version_ = reinterpret_cast<VersionFn>(dlsym(handle_, "UnlhaGetVersion"));
        lastOutput_ = reinterpret_cast<UNLHA32_LAST_OUTPUT_FUNCTION>(dlsym(handle_, "UnlhaLastOutput"));
        // A null pointer for any of the four names ends the test before any call is made.
        ASSERT_TRUE(unlha_ && config_ && version_ && lastOutput_);
    }
    void TearDown() override {
        // TearDown also runs after SetUp failed an assertion, so the handle is checked before
        // closing.
        if (handle_) dlclose(handle_);
    }
    // Copies the command into a writable, NUL-terminated buffer because Unlha takes a non-const
    // char pointer, and passes 0 as the window handle.
    int Call(std::string command, char *output, uint32_t size) {
        std::vector<char> buffer(command.begin(), command.end());
        buffer.push_back('\0');
        return unlha_(0, buffer.data(), output, size);
    }

    // All pointers are null until SetUp fills them.
    void *handle_ = nullptr;
    UnlhaFn unlha_ = nullptr;
    ConfigFn config_ = nullptr;
    VersionFn version_ = nullptr;
    UNLHA32_LAST_OUTPUT_FUNCTION lastOutput_ = nullptr;
};

TEST_F(CInterface, ListsIntoTheCallersBufferWithinItsSize) {
    test::TempDir dir;
    std::vector<test::TestMember> members;
    // Two hundred members make a listing longer than 8000 bytes, as the cut below requires.
    for (int i = 0; i < 200; ++i) members.push_back({.name = "member-number-" + std::to_string(i) + ".txt", .data = "x"});
    test::WriteFile(dir / "a.lzh", test::BuildArchive(members));

    // A 1 MiB buffer holds the whole listing, which then serves as the reference the cut text is
    // compared with.
    std::vector<char> big(1 << 20, '#');
    EXPECT_EQ(Call("L " + dir / "a.lzh", big.data(), static_cast<uint32_t>(big.size())), 0);
    EXPECT_EQ(test::ListedNames(big.data()).size(), 200u);
    // needed starts at 1, so the check below sees UnlhaLastOutput set it to 0.
    uint32_t needed = 1;
    // A command whose output fit keeps nothing, so UnlhaLastOutput answers UNLHA32_BAD_COMMAND.
    EXPECT_EQ(lastOutput_(nullptr, 0, &needed), UNLHA32_BAD_COMMAND) << "nothing is kept for output that fit";
    EXPECT_EQ(needed, 0u);

    // The program's 8000 bytes: the list is longer, cut, still terminated,
    // and said to be cut.
    std::vector<char> small(8000 + 16, '#');
    // The size passed is 8000, while the buffer has 16 more bytes that stay '#' and show nothing
    // is written past that size.
    EXPECT_EQ(Call("L " + dir / "a.lzh", small.data(), 8000), UNLHA32_OUTPUT_TOO_SMALL);
    // The text is 7999 bytes plus the terminator, which fills the 8000 exactly: ASCII names let
    // the cut fall at the last byte.
    EXPECT_EQ(std::strlen(small.data()), 7999u);
    // Index 8000 is the first byte beyond the stated size.
    EXPECT_EQ(small[8000], '#');
    // The cut text is the first 7999 bytes of the whole listing, not some other text.
    EXPECT_EQ(std::strncmp(small.data(), big.data(), 7999), 0);

    char untouched[4] = {'#', '#', '#', '#'};
    // A size of 0 leaves a real buffer untouched and gives 0, not UNLHA32_OUTPUT_TOO_SMALL; a null
    // buffer with a nonzero size is likewise accepted.
    EXPECT_EQ(Call("L " + dir / "a.lzh", untouched, 0), 0) << "no buffer asks for no output";
    EXPECT_EQ(untouched[0], '#');
    EXPECT_EQ(Call("L " + dir / "a.lzh", nullptr, 100), 0);
}

// A list of Japanese names whose 8000th byte falls inside a character: the
// cut text holds whole characters only, the result says it was cut, and the
// whole text comes afterwards at the size the library names, with the
// command's own result. In each locale the program meets.
TEST_F(CInterface, OutputCutInsideACharacterIsGivenWholeAfterwards) {
    // Each locale gives the names a different byte encoding, so the padding that puts a character
    // across the cut is found anew for each.
    for (const char *locale : {"C.UTF-8", "ja_JP.UTF-8", "ja_JP.SJIS"}) {
        SCOPED_TRACE(locale);
        test::LocaleGuard guard(locale);
        // When the locale cannot be set, the case is reported as a failure and the next locale is
        // tried.
        if (!guard.Ok()) {
            ADD_FAILURE() << locale << " is not installed (./run setup makes it)";
            continue;
        }
        test::TempDir dir;
        // Pad the first name until the buffer's last byte falls inside a
        // character.
        std::string archive, whole;
        // Each extra leading 'x' on the first name shifts every later byte by one, so some padding
        // below 100 puts a multibyte character across byte 7999. The loop stops as soon as archive
        // is set.
        for (int pad = 0; pad < 100 && archive.empty(); ++pad) {
            std::vector<test::TestMember> members;
            for (int i = 0; i < 201; ++i)
                members.push_back({.name = "写真フォルダ/会議資料" + std::to_string(i) + ".txt", .data = "x"});
            members[0].name.insert(0, std::string(pad, 'x'));
            const std::string path = dir / ("a" + std::to_string(pad) + ".lzh");
            test::WriteFile(path, test::BuildArchive(members));
            std::vector<char> big(1 << 20);
            ASSERT_EQ(Call("L " + path, big.data(), static_cast<uint32_t>(big.size())), 0);
            // Index 7999 is the last text byte an 8000-byte buffer holds before its terminator.
            // The comma operator sets both archive and whole in one statement.
            if (test::CharacterAcross(big.data(), 7999)) archive = path, whole = big.data();
        }
        ASSERT_FALSE(archive.empty()) << "no padding puts a character across byte 8000";

        // No spare bytes this time: the cut must fit the stated size alone.
        std::vector<char> small(8000, '#');
        EXPECT_EQ(Call("L " + archive, small.data(), 8000), UNLHA32_OUTPUT_TOO_SMALL);
        const std::size_t cut = std::strlen(small.data());
        // Cutting before the character that spans the end leaves fewer than 7999 bytes of text.
        EXPECT_LT(cut, 7999u) << "cut before the character";
        EXPECT_EQ(whole.compare(0, cut, small.data()), 0);

        uint32_t needed = 0;
        EXPECT_EQ(lastOutput_(nullptr, 0, &needed), UNLHA32_OUTPUT_TOO_SMALL);
        // needed is the whole listing's length plus its terminator.
        EXPECT_EQ(needed, whole.size() + 1);
        std::vector<char> tooSmall(needed - 1, '#');
        // A buffer one byte short fails again, and the kept text survives that attempt.
        EXPECT_EQ(lastOutput_(tooSmall.data(), needed - 1, &needed), UNLHA32_OUTPUT_TOO_SMALL) << "still kept";
        std::vector<char> taken(needed, '#');
        // The result is the command's own result, which is UNLHA32_SUCCESS here because the
        // listing succeeded.
        EXPECT_EQ(lastOutput_(taken.data(), needed, &needed), UNLHA32_SUCCESS);
        EXPECT_EQ(std::string(taken.data()), whole);
        EXPECT_EQ(test::ListedNames(taken.data()).size(), 201u);
        // Taking the whole text releases it, so the next call finds nothing.
        EXPECT_EQ(lastOutput_(taken.data(), needed, &needed), UNLHA32_BAD_COMMAND) << "taken whole, released";
    }
}

// "E" runs once: its long report is taken afterwards with its own result.
TEST_F(CInterface, ALongReportOfExtractionKeepsItsResult) {
    test::TempDir dir;
    std::vector<test::TestMember> members;
    // Three hundred members make the second extraction's report, which notes each kept file,
    // longer than 100 bytes.
    for (int i = 0; i < 300; ++i) members.push_back({.name = "file-" + std::to_string(i) + ".txt", .data = "x"});
    test::WriteFile(dir / "a.lzh", test::BuildArchive(members));
    char out[8000];
    // A result of 0 also shows the first report fit in 8000 bytes, since a cut report would give
    // UNLHA32_OUTPUT_TOO_SMALL.
    EXPECT_EQ(Call("E " + dir / "a.lzh" + " " + dir / "t/", out, sizeof out), 0) << out;
    // The second time every file is there: kept, and the report is long.
    EXPECT_EQ(Call("E " + dir / "a.lzh" + " " + dir / "t/", out, 100), UNLHA32_OUTPUT_TOO_SMALL);
    uint32_t needed = 0;
    // With no buffer, this call only sets needed; its result is not checked.
    lastOutput_(nullptr, 0, &needed);
    std::vector<char> whole(needed);
    // The kept text comes with UNLHA32_KEPT, the extraction's own result, since every file already
    // existed.
    EXPECT_EQ(lastOutput_(whole.data(), needed, &needed), UNLHA32_KEPT);
    // The last member's name shows the text is whole and not the 100-byte cut.
    EXPECT_NE(std::string(whole.data()).find("file-299.txt"), std::string::npos);
}

TEST_F(CInterface, ExtractsAndReportsFailuresInWords) {
    test::TempDir dir;
    test::WriteFile(dir / "a.lzh", test::BuildArchive({{.name = "x.txt", .data = "data"}}));
    char out[4096];
    // Two blanks before the directory, as the contents window sends them.
    EXPECT_EQ(Call("E " + dir / "a.lzh" + "  " + dir / "t/" + " x.txt", out, sizeof out), 0) << out;
    EXPECT_EQ(test::ReadFile(dir / "t/x.txt"), "data");
    EXPECT_NE(Call("E " + dir / "a.lzh" + " " + dir / "t/" + " x.txt", out, sizeof out), 0);  // kept: exists
    EXPECT_NE(std::strlen(out), 0u);
    // A null command fails and still writes a message into out.
    EXPECT_NE(unlha_(0, nullptr, out, sizeof out), 0);
    EXPECT_NE(std::strlen(out), 0u);
    // An unknown command letter fails.
    EXPECT_NE(Call("X nothing", out, sizeof out), 0);
}

// Each kind of outcome has its own result, through the C interface and as
// the exit status of `unlha`.
TEST_F(CInterface, ResultCodesSayWhatHappened) {
    test::TempDir dir;
    test::WriteFile(dir / "a.lzh", test::BuildArchive({{.name = "x.txt", .data = "data"}}));
    std::string cut = test::BuildArchive({{.name = "x.txt", .data = "data"}, {.name = "y.txt", .data = "more"}});
    cut.resize(cut.size() - 12);  // the second header ends early
    test::WriteFile(dir / "cut.lzh", cut);
    // A folder where an archive is expected must fail to open rather than be read.
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::vector<std::string> words;
        int result;
    };
    // Order matters: the first case creates t/x.txt, which makes the second case keep it.
    const Case cases[] = {
        {{"E", dir / "a.lzh", dir / "t/"}, UNLHA32_SUCCESS},
        {{"E", dir / "a.lzh", dir / "t/"}, UNLHA32_KEPT},  // x.txt is there now: kept
        {{"E", dir / "a.lzh", dir / "t/", "missing.txt"}, UNLHA32_FAILED},
        {{"L", dir / "cut.lzh"}, UNLHA32_DAMAGED},
        {{"E", dir / "cut.lzh", dir / "c/"}, UNLHA32_DAMAGED},
        {{"L", dir / "none.lzh"}, UNLHA32_CANNOT_OPEN},
        {{"L", dir / "folder"}, UNLHA32_CANNOT_OPEN},
        {{"A", dir / "folder", dir / "a.lzh"}, UNLHA32_CANNOT_OPEN},
        {{"X", "nothing"}, UNLHA32_BAD_COMMAND},
        {{"E"}, UNLHA32_BAD_COMMAND},
    };
    for (const Case &c : cases) {
        std::string line;
        // Words are joined with single blanks into one command line for Unlha; the front gets the
        // same words as separate arguments.
        for (const std::string &w : c.words) line += (line.empty() ? "" : " ") + w;
        char out[4096];
        EXPECT_EQ(Call(line, out, sizeof out), c.result) << line << "\n" << out;
    }
    // The same through the front, from a fresh target.
    std::filesystem::remove_all(dir / "t");
    // With t/ removed, the first two cases again give UNLHA32_SUCCESS, then UNLHA32_KEPT.
    for (const Case &c : cases) {
        auto [status, said] = RunFront(c.words);
        // The front's exit status is the result code itself.
        EXPECT_EQ(status, c.result) << c.words[0] << "\n" << said;
    }
    // A null command with a null buffer gives UNLHA32_BAD_COMMAND and has nowhere to write a
    // message.
    EXPECT_EQ(unlha_(0, nullptr, nullptr, 0), UNLHA32_BAD_COMMAND);
}

// Longer than the front's first buffer, with a character across its end:
// the whole list, once.
TEST(UnlhaFront, PrintsAListLongerThanItsFirstBufferWhole) {
    test::TempDir dir;
    std::vector<test::TestMember> members;
    // 1500 multibyte names give output over 64 KiB (64u << 10), which the assertion below demands.
    for (int i = 0; i < 1500; ++i) members.push_back({.name = "写真フォルダ/会議資料" + std::to_string(i) + ".txt", .data = "x"});
    test::WriteFile(dir / "a.lzh", test::BuildArchive(members));
    auto [status, said] = RunFront({"L", dir / "a.lzh"});
    EXPECT_EQ(status, 0);
    ASSERT_GT(said.size(), 64u << 10) << "the fixture must not fit the first buffer";
    // Exactly 1500 names, so none was lost or repeated where the front's first buffer ran out.
    EXPECT_EQ(test::ListedNames(said).size(), 1500u);
}

TEST(UnlhaFront, ItsHelpListsEveryCommand) {
    auto [status, said] = RunFront({"--help"});
    EXPECT_EQ(status, 0);
    // Each usage line is matched with its trailing blank, so the letter counts only as a command
    // followed by arguments.
    for (const char *command : {"unlha L ", "unlha E ", "unlha A "}) {
        EXPECT_NE(said.find(command), std::string::npos) << said;
    }
    // No arguments at all exit with UNLHA32_BAD_COMMAND.
    EXPECT_EQ(RunFront({}).first, UNLHA32_BAD_COMMAND);
}

TEST_F(CInterface, VersionAndSettings) {
    EXPECT_EQ(version_(), 100);
    // No display for this process: the dialog is not shown, the call says
    // so, and the option buffer is left as it was.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    char options[8] = {};
    // A nonzero result without a display, and options[0] stays '\0'.
    EXPECT_NE(config_(0, options, 1), 0);
    EXPECT_EQ(options[0], '\0');
    // A null options buffer is accepted and also fails without a display.
    EXPECT_NE(config_(0, nullptr, 1), 0);
}

TEST_F(CInterface, EveryCallReadsTheSavedSettings) {
    test::TempDir dir;
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    test::WriteFile(dir / "a.lzh", test::BuildArchive({{.name = "d/a.txt", .data = "a"}}));
    char out[4096];

    LibrarySettings flat;
    flat.keepFolders = false;
    // Saved after the library was loaded, so the extraction below shows that each call reads the
    // file at that moment.
    SaveLibrarySettings(flat);
    EXPECT_EQ(Call("E " + dir / "a.lzh" + " " + dir / "flat/", out, sizeof out), 0) << out;
    // With keepFolders off, d/a.txt lands as a.txt directly in the target.
    EXPECT_EQ(test::TreeOf(dir / "flat"), std::vector<std::string>{"a.txt"});

    // Default LibrarySettings keep folders, so the tree holds d/ and d/a.txt.
    SaveLibrarySettings(LibrarySettings{});
    EXPECT_EQ(Call("E " + dir / "a.lzh" + " " + dir / "kept/", out, sizeof out), 0) << out;
    EXPECT_EQ(test::TreeOf(dir / "kept"), (std::vector<std::string>{"d/", "d/a.txt"}));
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(CInterface, ExportsOnlyTheInterfacesFunctionsEachUnderItsVersion) {
    // The layers inside are linked in statically and must stay private; what
    // is exported carries the version node a program links against.
    const std::string library = TAVNIX_BIN_DIR "/libunlha32.so.1";
    // nm prints each defined dynamic symbol as address, type and name.
    FILE *nm = popen(("nm -D --defined-only " + test::ShellQuote(library) + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::vector<std::string> symbols;
    char line[512];
    while (std::fgets(line, sizeof line, nm)) {
        std::string s(line);
        s.erase(s.find_last_not_of("\n") + 1);
        // Dropping up to the first blank keeps "type name", so the check below does not depend on
        // addresses.
        symbols.push_back(s.substr(s.find(' ') + 1));  // type and name
    }
    pclose(nm);
    // Sorting makes the comparison independent of nm's order.
    std::sort(symbols.begin(), symbols.end());
    // The version node appears as an absolute symbol, and each function carries @@UNLHA32_1, its
    // default version. Any other defined symbol makes the lists differ.
    EXPECT_EQ(symbols, (std::vector<std::string>{
                           "A UNLHA32_1", "T Unlha@@UNLHA32_1", "T UnlhaConfigDialog@@UNLHA32_1",
                           "T UnlhaGetVersion@@UNLHA32_1", "T UnlhaJobCancel@@UNLHA32_1",
                           "T UnlhaJobCreate@@UNLHA32_1", "T UnlhaJobFree@@UNLHA32_1",
                           "T UnlhaLastOutput@@UNLHA32_1", "T UnlhaListMembers@@UNLHA32_1",
                           "T UnlhaRun@@UNLHA32_1", "T UnlhaVersionNumber@@UNLHA32_1"}));

    // objdump -p prints the dynamic section; the last line naming SONAME is kept.
    FILE *objdump = popen(("objdump -p " + test::ShellQuote(library) + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(objdump, nullptr);
    std::string soname;
    while (std::fgets(line, sizeof line, objdump)) {
        if (std::string s(line); s.find("SONAME") != std::string::npos) soname = s;
    }
    pclose(objdump);
    // Matching the newline as well rejects a longer soname such as libunlha32.so.10.
    EXPECT_NE(soname.find("libunlha32.so.1\n"), std::string::npos) << soname;
}

TEST_F(CInterface, NeitherTheLibraryNorItsModuleTakesASignal) {
    // Ctrl+C belongs to the program: unlha takes it, the library never does.
    for (const char *file : {TAVNIX_BIN_DIR "/libunlha32.so.1", TAVNIX_BIN_DIR "/libunlha32_ui.so"}) {
        if (!test::Exists(file)) continue;  // a build without Qt has no module
        // --undefined-only lists what the file imports; each import is marked " U ".
        FILE *nm = popen(("nm -D --undefined-only " + test::ShellQuote(file) + " 2>/dev/null").c_str(), "r");
        ASSERT_NE(nm, nullptr);
        std::string imports;
        char line[512];
        while (std::fgets(line, sizeof line, nm)) imports += line;
        pclose(nm);
        // At least one import must appear, so an nm that failed or printed nothing cannot pass the
        // checks below.
        EXPECT_NE(imports.find(" U "), std::string::npos) << file << " was not read";
        // Each name is matched between " U " and '@', where its version suffix starts, so an
        // import such as signalfd does not match signal.
        for (const char *call : {" U sigaction@", " U signal@", " U sigset@", " U bsd_signal@"}) {
            EXPECT_EQ(imports.find(call), std::string::npos) << file << " imports" << call;
        }
    }
}

TEST(UnlhaFront, JoinsArgumentsWithBlanksAndExitsWithTheResult) {
    test::TempDir dir;
    // Blanks appear in the archive name and in one member name.
    test::WriteFile(dir / "my archive.lzh", test::BuildArchive({{.name = "a b.txt", .data = "ab"}, {.name = "c", .data = "c"}}));
    auto [listStatus, list] = RunFront({"L", dir / "my archive.lzh"});
    EXPECT_EQ(listStatus, 0) << list;
    // The list writes the member's blank as U+00A0, while "c" is unchanged.
    EXPECT_EQ(test::ListedNames(list), (std::vector<std::string>{"a\u00A0b.txt", "c"}));

    // Each argument containing blanks must reach the library as one path; only "a b.txt" is
    // extracted, not c.
    auto [status, out] = RunFront({"E", dir / "my archive.lzh", dir / "out dir/", "a b.txt"});
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(test::ReadFile(dir / "out dir/a b.txt"), "ab");
    EXPECT_FALSE(test::Exists(dir / "out dir/c"));
    // The report names the member with its ordinary blank, not the listed U+00A0.
    EXPECT_NE(out.find("展開: a b.txt\n"), std::string::npos) << "the name as it is: " << out;
    // The listed form selects the member too.
    auto [listedStatus, listedOut] = RunFront({"E", dir / "my archive.lzh", dir / "listed/", "a\u00A0b.txt"});
    EXPECT_EQ(listedStatus, 0) << listedOut;
    EXPECT_EQ(test::ReadFile(dir / "listed/a b.txt"), "ab");
    test::WriteFile(dir / "say \"hi\".txt", "hi");
    auto [addStatus, addOut] = RunFront({"A", dir / "new.lzh", dir / "say \"hi\".txt"});
    EXPECT_EQ(addStatus, 0) << addOut;
    EXPECT_NE(addOut.find("追加: say \"hi\".txt"), std::string::npos) << addOut;

    auto [failStatus, failOut] = RunFront({"E", dir / "my archive.lzh", dir / "out dir/", "missing"});
    // A missing member gives UNLHA32_FAILED as the exit status, and the front's output names it.
    EXPECT_EQ(failStatus, UNLHA32_FAILED);
    EXPECT_NE(failOut.find("missing"), std::string::npos) << failOut;
}

}  // namespace
}  // namespace unlha32
