// Archives that "A" writes, with every method and header level, extracted by
// other LHA tools run as black boxes: the same bytes, names, times, modes
// and links, as far as each tool restores them at all.
//
// What the tools do with names: lhasa and 7zz write a member's name bytes as
// they are (Shift-JIS names come out as Shift-JIS bytes), and 7zz takes a
// 0x5C byte for a separator even inside a Shift-JIS character (表 splits),
// and so does lhasa in the name field of level 0;
// jlha reads every name as strict Shift-JIS (no ①, and ～ becomes 〜) and
// writes it in the locale's charset; bsdtar converts names from the code
// page that levels 1 and 2 name (extended header 0x46) and takes the 100 ns
// time of the Windows-time header; a level-0 header has no room for either,
// so there bsdtar reads names in the locale's charset unless told another
// (hdrcharset=CP932), and stops at the first name it cannot convert: it is
// not asked to read a level-0 archive whose names are in two charsets.
#include <algorithm>
#include <iostream>

#include <gtest/gtest.h>

#include "unlha32/test_support/pack_fixture.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/format/member_names.h"

namespace unlha32::test {
namespace {

// The two kinds of archive "A" writes: every name in Shift-JIS, or some
// (those without a Shift-JIS form) in UTF-8. Each member's name is in
// Shift-JIS when it has a form there, and the header says which (extended
// header 0x46) where the level has room for it.
enum class Names { ShiftJis, Mixed };

struct Tool {
    std::string name;
    std::string program;
    std::string command;  // {a} the archive, {o} the output folder
    Keeps keeps;
};

std::string StoredBytes(const std::string &path) { return EncodeMemberName(path).bytes; }
bool StoredInShiftJis(const std::string &path) { return EncodeMemberName(path).osId == kShiftJisNameOsId; }
bool IsAscii(const std::string &path) {
    for (unsigned char ch : path) {
        if (ch >= 0x80) return false;
    }
    return true;
}
bool HasNoCp932OnlyCharacter(const std::string &path) {
    return path.find("①") == std::string::npos && path.find("～") == std::string::npos;
}
bool HasNoHidden0x5C(const std::string &path) {
    return path.find('\\') != std::string::npos || StoredBytes(path).find('\\') == std::string::npos;
}

std::vector<Tool> Tools(Names names, int level) {
    const bool sjis = names == Names::ShiftJis;
    std::vector<Tool> tools;
    Keeps raw;  // name bytes written as they are stored
    raw.name = StoredBytes;
    Keeps lhasa = raw;
    if (level == 0) {  // level 0 separates by '\\': lhasa splits 表 there
        lhasa.expects = HasNoHidden0x5C;
        lhasa.extras = true;
    }
    tools.push_back({"lhasa", "lhasa", "cd {o} && LC_ALL=C.UTF-8 lhasa -xq {a}", lhasa});

    // A level-0 header cannot say its charset, and bsdtar reads every name
    // in one: of an archive with names in two, it stops at the first one
    // that does not convert (what "A" says it does, naming each).
    if (sjis || level > 0) {
        Keeps bsdtar;
        bsdtar.nanoseconds = level > 0;
        tools.push_back({"bsdtar", "bsdtar",
                         std::string("LC_ALL=C.UTF-8 bsdtar ") + (level == 0 ? "--options hdrcharset=CP932 " : "") +
                             "-xpf {a} -C {o}",
                         bsdtar});
    }

    Keeps sevenZip = raw;
    sevenZip.links = false;  // a link comes out as a folder named "link|target"
    sevenZip.modes = false;
    sevenZip.extras = true;
    sevenZip.expects = HasNoHidden0x5C;
    tools.push_back({"7zz", "7zz", "LC_ALL=C.UTF-8 7zz x -y -o{o} {a} >/dev/null", sevenZip});

    Keeps jlha;
    jlha.links = false;  // jlha makes no links, and restores neither modes nor times, of any archive
    jlha.modes = false;
    jlha.times = false;
    jlha.extras = true;
    // It reads every name as strict Shift-JIS.
    jlha.expects = [](const std::string &path) {
        return IsAscii(path) || (StoredInShiftJis(path) && HasNoCp932OnlyCharacter(path));
    };
    tools.push_back({"jlha", "jlha", "cd {o} && LC_ALL=ja_JP.UTF-8 jlha xq {a}", jlha});
    return tools;
}

std::string Fill(std::string command, const std::string &archive, const std::string &out) {
    for (auto [key, value] : {std::pair<std::string, std::string>{"{a}", ShellQuote(archive)}, {"{o}", ShellQuote(out)}}) {
        for (std::size_t at = command.find(key); at != std::string::npos; at = command.find(key, at + value.size())) {
            command.replace(at, key.size(), value);
        }
    }
    return command;
}

class Interop : public ::testing::TestWithParam<PackCase> {
protected:
    static void SetUpTestSuite() {
        fixture_ = new TempDir;
        MakeFixture(fixture_->Path());
        expected_ = new Tree(ReadTree(fixture_->Path()));
    }
    static void TearDownTestSuite() {
        delete expected_;
        delete fixture_;
    }
    static TempDir *fixture_;
    static Tree *expected_;
};
TempDir *Interop::fixture_ = nullptr;
Tree *Interop::expected_ = nullptr;

TEST_P(Interop, EveryToolExtractsWhatWasPacked) {
    const PackCase c = GetParam();
    const std::string root = fixture_->Path();
    struct Archive {
        Names names;
        std::vector<std::string> inputs;
    };
    const std::vector<Archive> archives = {
        {Names::ShiftJis, {root + "/tree", root + "/single.txt", root + "/cp932-names"}},
        {Names::Mixed, {root + "/tree", root + "/single.txt", root + "/utf8-names", root + "/cp932-names"}},
    };
    int ran = 0;
    for (const Archive &a : archives) {
        TempDir work;
        const std::string archive = work / "packed.lzh";
        std::vector<std::string> args{archive};
        args.insert(args.end(), a.inputs.begin(), a.inputs.end());
        std::string output;
        LibrarySettings settings{c.method, c.level};
        settings.compression = c.compression;
        ASSERT_EQ(Pack(args, settings, &output), 0) << output;
        Tree expected = *expected_;
        if (a.names == Names::ShiftJis) {
            std::erase_if(expected, [](const auto &e) { return e.first.rfind("utf8-names", 0) == 0; });
        }
        const char *label = a.names == Names::ShiftJis ? "Shift-JIS names" : "names in Shift-JIS and UTF-8";
        for (const Tool &tool : Tools(a.names, c.level)) {
            if (!HaveProgram(tool.program)) {
                std::cout << tool.name << " is not installed: skipped (./run setup installs it)\n";
                continue;
            }
            ++ran;
            const std::string out = work / tool.name;
            ASSERT_EQ(Shell("mkdir " + ShellQuote(out)), 0);
            EXPECT_EQ(Shell(Fill(tool.command, archive, out)), 0) << tool.name << ", " << label;
            EXPECT_EQ(CompareTrees(expected, ReadTree(out), tool.keeps), "") << tool.name << ", " << label;
        }
    }
    if (ran == 0) GTEST_SKIP() << "none of lhasa, bsdtar, 7zz, jlha is installed";
}

// Names typed on Linux, as Windows tools and the common Unix readers get
// them back: 日程表 and 会議資料〜最終版 stored in code page 932, the wave dash
// as 932's 0x8160, the emoji in UTF-8; bsdtar without options reads the code
// page each header names (and gives 932's code as Windows does, ～), jlha
// reads Shift-JIS (and gives 〜).
TEST(InteropNames, BsdtarAndJlhaReadTheNamesLinuxTypes) {
    TempDir dir;
    const std::vector<std::string> names = {"日程表.txt", "会議資料〜最終版.txt", "😀.txt"};
    std::vector<std::string> args{dir / "names.lzh"};
    for (const std::string &name : names) {
        WriteFile(dir / name, name);
        args.push_back(dir / name);
    }
    ASSERT_EQ(Pack(args, {}), 0);
    struct Reader {
        const char *program;
        std::string command;
        std::vector<std::string> expected;  // sorted
    } const readers[] = {
        {"bsdtar", "LC_ALL=C.UTF-8 bsdtar -xf {a} -C {o}", {"日程表.txt", "会議資料～最終版.txt", "😀.txt"}},
        {"jlha", "cd {o} && LC_ALL=ja_JP.UTF-8 jlha xq {a}", {"日程表.txt", "会議資料〜最終版.txt"}},
    };
    for (const Reader &reader : readers) {
        if (!HaveProgram(reader.program)) {
            std::cout << reader.program << " is not installed: skipped (./run setup installs it)\n";
            continue;
        }
        const std::string out = dir / (std::string("out-") + reader.program);
        ASSERT_EQ(Shell("mkdir " + ShellQuote(out)), 0);
        Shell(Fill(reader.command, dir / "names.lzh", out));
        std::vector<std::string> got = TreeOf(out);
        // jlha makes something of the UTF-8 name too: only the two it must read are asked of it.
        std::erase_if(got, [&](const std::string &name) {
            return std::find(reader.expected.begin(), reader.expected.end(), name) == reader.expected.end() &&
                   std::string(reader.program) == "jlha";
        });
        std::vector<std::string> expected = reader.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << reader.program;
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, Interop, ::testing::ValuesIn(AllPackCases()),
                         [](const auto &test) { return CaseName(test.param); });
// compression=best writes the same format by another parse.
INSTANTIATE_TEST_SUITE_P(Best, Interop,
                         ::testing::Values(PackCase{Method::Lh5, 2, Compression::Best}, PackCase{Method::Lh7, 1, Compression::Best}),
                         [](const auto &test) { return CaseName(test.param); });

}  // namespace
}  // namespace unlha32::test
