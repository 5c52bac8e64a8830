// Archives written with BuildHeader, read by other LHA tools run as black
// boxes: they must see the same names. Each tool is skipped where absent.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/format/header_writer.h"
#include "unlha32/format/member_names.h"

namespace unlha32 {
namespace {
using namespace unlha32::test;
namespace fs = std::filesystem;

// Every member stores the same data.
const std::string kData = "hello world\n";
// Names whose characters all fit code page 932, so EncodeMemberName stores them as Shift-JIS with
// kShiftJisNameOsId.
const std::vector<std::string> kShiftJisNames = {"dir/sub/hello.txt", "日本語/テスト.txt"};
// Names with characters the tests expect outside code page 932, so they stay UTF-8 with the Unix
// OS ID.
const std::vector<std::string> kUtf8Names = {"naïve/✓.txt"};

// command -v exits with 0 only when the shell finds the tool.
bool Have(const std::string &tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns the command's standard output, with standard error discarded and the exit status
// ignored; returns an empty string when popen fails.
std::string Shell(const std::string &command) {
    std::string out;
    FILE *pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

// Single quotes keep spaces and non-ASCII bytes in paths as one shell word.
std::string Quote(const std::string &s) { return "'" + s + "'"; }

// An archive of stored members with these UTF-8 names, at `level`.
std::string MakeArchive(const TempDir &dir, const std::vector<std::string> &names, int level) {
    // Each header carries the encoded bytes and OS ID, and a final 0 byte ends the archive. The
    // file name depends only on the level, so a second call at the same level replaces the first
    // archive.
    Bytes archive;
    for (const std::string &name : names) {
        const EncodedName encoded = EncodeMemberName(name);
        MemberHeader h;
        h.path = encoded.bytes;
        h.osId = encoded.osId;
        h.mtime = 1700000000;
        archive = Concat({archive, StoredMember(h, kData, level)});
    }
    archive.push_back(0);
    return dir.Write("tools-" + std::to_string(level) + ".lzh", archive);
}

class ExternalTools : public ::testing::TestWithParam<int> {};

// With LANG=C, both listing modes must still show the pure-ASCII name.
TEST_P(ExternalTools, Lhasa) {
    if (!Have("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    TempDir dir;
    const std::string archive = MakeArchive(dir, kShiftJisNames, GetParam());
    for (const char *mode : {"-l", "-v"}) {
        EXPECT_NE(Shell("LANG=C lhasa " + std::string(mode) + " " + Quote(archive)).find("dir/sub/hello.txt"),
                  std::string::npos) << mode;
    }
    // lhasa lists other names with '?' for each byte; extracted, they keep their bytes.
    const fs::path out = fs::path(dir / "out");
    fs::create_directories(out);
    Shell("cd " + Quote(out.string()) + " && lhasa -xq " + Quote(archive));
    for (const std::string &name : kShiftJisNames) {
        // On disk the extracted file's name is the stored Shift-JIS bytes, not the UTF-8 name.
        const fs::path file = out / EncodeMemberName(name).bytes;
        EXPECT_TRUE(fs::exists(file)) << name;
    }
    const std::string utf8 = MakeArchive(dir, kUtf8Names, GetParam());
    Shell("cd " + Quote(out.string()) + " && lhasa -xq " + Quote(utf8));
    // The UTF-8 archive is extracted into the same folder, and its name must come out unchanged.
    EXPECT_TRUE(fs::exists(out / kUtf8Names[0]));
}

// bsdtar takes names in the locale's charset unless told otherwise.
TEST_P(ExternalTools, Bsdtar) {
    if (!Have("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    TempDir dir;
    // hdrcharset=CP932 tells bsdtar that the names are Shift-JIS; with a UTF-8 locale, -t then
    // prints each converted name on its own line.
    const std::string sjis = Shell("LANG=C.UTF-8 bsdtar --options hdrcharset=CP932 -tf " +
                                 Quote(MakeArchive(dir, kShiftJisNames, GetParam())));
    EXPECT_EQ(sjis, kShiftJisNames[0] + "\n" + kShiftJisNames[1] + "\n");
    const std::string verbose = Shell("LANG=C.UTF-8 bsdtar --options hdrcharset=CP932 -tvf " +
                                    Quote(MakeArchive(dir, kShiftJisNames, GetParam())));
    // In the verbose listing, the name comes last on its line, after a space.
    EXPECT_NE(verbose.find(" " + kShiftJisNames[1] + "\n"), std::string::npos) << verbose;
    const std::string utf8 = Shell("LANG=C.UTF-8 bsdtar -tf " + Quote(MakeArchive(dir, kUtf8Names, GetParam())));
    EXPECT_EQ(utf8, kUtf8Names[0] + "\n");
}

// 7-Zip shows the stored bytes as they are.
TEST_P(ExternalTools, SevenZip) {
    if (!Have("7zz")) GTEST_SKIP() << "7zz is not installed";
    TempDir dir;
    // Collects each value after "Path = " in the -slt listing, which gives one block per entry.
    auto paths = [](const std::string &listing) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while ((at = listing.find("\nPath = ", at)) != std::string::npos) {
            at += 8;
            out.push_back(listing.substr(at, listing.find('\n', at) - at));
        }
        if (!out.empty()) out.erase(out.begin());  // the archive's own path
        return out;
    };
    const auto sjis = paths(Shell("LANG=C.UTF-8 7zz l -slt " + Quote(MakeArchive(dir, kShiftJisNames, GetParam()))));
    // The Shift-JIS names are expected as their raw encoded bytes.
    EXPECT_EQ(sjis, (std::vector<std::string>{EncodeMemberName(kShiftJisNames[0]).bytes,
                                              EncodeMemberName(kShiftJisNames[1]).bytes}));
    const auto utf8 = paths(Shell("LANG=C.UTF-8 7zz l -slt " + Quote(MakeArchive(dir, kUtf8Names, GetParam()))));
    EXPECT_EQ(utf8, kUtf8Names);
}

// The Java LHA tool reads every name as Shift-JIS.
TEST_P(ExternalTools, Jlha) {
    if (!Have("jlha") || !Have("java")) GTEST_SKIP() << "jlha is not installed";
    // A missing locale fails the test instead of skipping it.
    ASSERT_NE(Shell("locale -a").find("ja_JP.utf8"), std::string::npos) << "no ja_JP.UTF-8 locale (./run setup makes it)";
    TempDir dir;
    const std::string listing = Shell("LANG=ja_JP.UTF-8 jlha -l " + Quote(MakeArchive(dir, kShiftJisNames, GetParam())));
    for (const std::string &name : kShiftJisNames) {
        EXPECT_NE(listing.find(" " + name + "\n"), std::string::npos) << listing;
    }
}

// Every tool test runs at levels 0, 1 and 2, named level0, level1 and level2.
INSTANTIATE_TEST_SUITE_P(Levels, ExternalTools, ::testing::Values(0, 1, 2),
                         [](const auto &test) { return "level" + std::to_string(test.param); });

}  // namespace
}  // namespace unlha32
