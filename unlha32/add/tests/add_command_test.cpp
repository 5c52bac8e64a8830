// "A" through RunAddCommand: archives that the library's own "E" gives back
// whole, names relative to each path's parent, replacing members, and an
// existing archive that no failure can damage.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <gtest/gtest.h>

#include "unlha32/test_support/pack_fixture.h"
#include "unlha32/api/unlha32.h"
#include "unlha32/add/add_command.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/format/archive_reader.h"

namespace unlha32::test {
namespace {

struct Member {
    MemberHeader header;
    std::string bytes;  // header and data as they lie in the archive
};

std::vector<Member> MembersOf(const std::string &archive) {
    std::vector<Member> members;
    ArchiveReader reader(archive);
    const std::string all = Slurp(archive);
    while (auto header = reader.Next()) {
        Member m{*header, all.substr(header->headerOffset,
                                     header->dataOffset + header->compressedSize - header->headerOffset)};
        members.push_back(std::move(m));
    }
    return members;
}

std::vector<std::string> NamesOf(const std::string &archive) {
    std::vector<std::string> names;
    for (const Member &m : MembersOf(archive)) names.push_back(m.header.path);
    return names;
}

// A member stored as it is, with the test archive's defaults.
TestMember Stored(const std::string &name, const std::string &data) {
    TestMember m;
    m.name = name;
    m.data = data;
    return m;
}

const Member *Find(const std::vector<Member> &members, const std::string &path) {
    for (const Member &m : members) {
        if (m.header.path == path) return &m;
    }
    return nullptr;
}

// Entries of `folder` whose names start like the temporary files "A" makes.
std::vector<std::string> Leftovers(const std::string &folder) {
    std::vector<std::string> found;
    DIR *dir = opendir(folder.c_str());
    while (const dirent *e = dir ? readdir(dir) : nullptr) {
        if (std::string(e->d_name).rfind(".unlha-", 0) == 0) found.push_back(e->d_name);
    }
    if (dir) closedir(dir);
    return found;
}

class PackedFixture : public ::testing::TestWithParam<PackCase> {
protected:
    static void SetUpTestSuite() {
        fixture_ = new TempDir;
        MakeFixture(fixture_->Path());
    }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }
    static TempDir *fixture_;
};
TempDir *PackedFixture::fixture_ = nullptr;

// Every method and level: "E" gives back the same bytes, names, modes, times
// and links; files that do not shrink are stored; every header has the level.
TEST_P(PackedFixture, RoundTripsThroughOwnExtraction) {
    const PackCase c = GetParam();
    TempDir work;
    const std::string archive = work / "out.lzh";
    std::string output;
    ASSERT_EQ(Pack({archive, fixture_->Path() + "/tree", fixture_->Path() + "/single.txt",
                    fixture_->Path() + "/utf8-names", fixture_->Path() + "/cp932-names"},
                   {c.method, c.level}, &output),
              0)
        << output;

    for (const Member &m : MembersOf(archive)) {
        EXPECT_EQ(m.header.level, c.level) << m.header.path;
        if (m.header.path == "tree/noise.bin" || m.header.path == "tree/empty") {
            EXPECT_EQ(m.header.method, "-lh0-") << m.header.path;
        }
        if (m.header.path == "tree/several-mb.txt") {
            EXPECT_EQ(m.header.method, InfoOf(c.method).id);
            EXPECT_LT(m.header.compressedSize, m.header.originalSize / 3);
        }
    }
    ASSERT_EQ(mkdir((work / "x").c_str(), 0755), 0);
    const CommandResult extracted = test::Run("E " + archive + " " + work / "x/");
    ASSERT_EQ(extracted.result, 0) << extracted.output;
    Keeps keeps;
    keeps.nanoseconds = c.level > 0;  // the Windows-time header of levels 1 and 2
    EXPECT_EQ(CompareTrees(ReadTree(fixture_->Path()), ReadTree(work / "x"), keeps), "");
}

INSTANTIATE_TEST_SUITE_P(Methods, PackedFixture, ::testing::ValuesIn(AllPackCases()),
                         [](const auto &test) { return CaseName(test.param); });

TEST(AddCommand, StoresEachPathRelativeToItsOwnParent) {
    TempDir dir;
    ASSERT_EQ(Shell("mkdir -p " + dir / "a/b/c " + dir / "other && echo 1 > " + dir / "a/b/c/f.txt && echo 2 > " +
                    dir / "other/g.txt"),
              0);
    const std::string archive = dir / "x.lzh";
    std::string output;
    ASSERT_EQ(Pack({archive, dir / "a/b/", dir / "other/g.txt", dir / "a/b/c/.", dir / "a/b/c/f.txt"}, {}, &output),
              0)
        << output;
    EXPECT_EQ(NamesOf(archive), (std::vector<std::string>{"b", "b/c", "b/c/f.txt", "g.txt", "c", "c/f.txt",
                                                          "f.txt"}));
}

// Two paths that give one member name: the archive could hold only one, so
// the pack fails naming both and changes nothing; the same file named twice
// goes in once.
TEST(AddCommand, ClashingNamesFailTheWholePackAndTheSameFileTwiceIsOne) {
    TempDir dir;
    ASSERT_EQ(Shell("mkdir " + dir / "one " + dir / "two"), 0);
    WriteFile(dir / "one/f.txt", "first");
    WriteFile(dir / "two/f.txt", "second");
    const std::string archive = dir / "x.lzh";
    std::string output;
    EXPECT_EQ(Pack({archive, dir / "one/f.txt", dir / "two/f.txt"}, {}, &output), 1) << output;
    EXPECT_NE(output.find(dir / "one/f.txt" + " と " + dir / "two/f.txt" + " : 書庫の中で同じ名前 f.txt になるため"),
              std::string::npos)
        << output;
    EXPECT_FALSE(Exists(archive)) << "nothing is made from a pack that would drop a file";

    EXPECT_EQ(Pack({archive, dir / "one/f.txt", dir / "one/../one/f.txt"}, {}, &output), 0) << output;
    EXPECT_EQ(NamesOf(archive), std::vector<std::string>{"f.txt"});
}

// A fifo inside a folder is left out with a note; the rest is packed.
TEST(AddCommand, SpecialFilesInFoldersAreNoted) {
    TempDir dir;
    ASSERT_EQ(Shell("mkdir " + dir / "in && mkfifo " + dir / "in/fifo"), 0);
    WriteFile(dir / "in/a.txt", "a");
    const std::string archive = dir / "x.lzh";
    std::string output;
    ASSERT_EQ(Pack({archive, dir / "in"}, {}, &output), 0) << output;
    EXPECT_NE(output.find("in/fifo は通常のファイルでもフォルダでもない"), std::string::npos) << output;
    EXPECT_EQ(NamesOf(archive), (std::vector<std::string>{"in", "in/a.txt"}));
}

TEST(AddCommand, SymbolicLinksAreStoredNotFollowed) {
    TempDir dir;
    ASSERT_EQ(Shell("mkdir " + dir / "in && echo data > " + dir / "in/target.txt && ln -s target.txt " +
                    dir / "in/link && ln -s /nonexistent/elsewhere " + dir / "in/dangling && ln -s in " +
                    dir / "folder-link"),
              0);
    const std::string archive = dir / "x.lzh";
    ASSERT_EQ(Pack({archive, dir / "in", dir / "folder-link"}, {}), 0);
    const std::vector<Member> members = MembersOf(archive);
    ASSERT_EQ(members.size(), 5u);
    const Member *link = Find(members, "in/link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->header.linkTarget, "target.txt");
    ASSERT_NE(Find(members, "in/dangling"), nullptr);
    EXPECT_EQ(Find(members, "in/dangling")->header.linkTarget, "/nonexistent/elsewhere");
    ASSERT_NE(Find(members, "folder-link"), nullptr);
    EXPECT_EQ(Find(members, "folder-link")->header.linkTarget, "in");
}

// Names in Shift-JIS when every new name has a form there, else all of
// them in UTF-8, so that no reader sees two charsets in one archive.
// Each name in code page 932 where it has a form there, the code page said
// in the header (0x46); only the others in UTF-8. The wave dash that Linux
// types is 932's 0x8160.
TEST(AddCommand, EachNameInShiftJisWhereItFitsElseUtf8) {
    TempDir dir;
    WriteFile(dir / "日程表.txt", "a");
    WriteFile(dir / "会議資料〜最終版.txt", "b");
    WriteFile(dir / "😀.txt", "c");
    const std::string archive = dir / "x.lzh";
    std::string output;
    ASSERT_EQ(Pack({archive, dir / "日程表.txt", dir / "会議資料〜最終版.txt", dir / "😀.txt"}, {}, &output), 0) << output;
    std::vector<Member> members = MembersOf(archive);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].header.path, "\x93\xfa\x92\xf6\x95\x5c.txt");
    EXPECT_EQ(members[0].header.osId, 'M');
    EXPECT_EQ(members[0].header.codePage, 932u);
    EXPECT_EQ(members[1].header.path, "\x89\xef\x8b\x63\x8e\x91\x97\xbf\x81\x60\x8d\xc5\x8f\x49\x94\xc5.txt");
    EXPECT_EQ(members[1].header.codePage, 932u);
    EXPECT_EQ(members[2].header.path, "😀.txt");
    EXPECT_EQ(members[2].header.osId, 'U');
    EXPECT_EQ(members[2].header.codePage, 65001u);
    EXPECT_EQ(output.find("注意"), std::string::npos) << output;

    // Level 0 has no room for the code page: the name other tools will
    // show garbled is named.
    ASSERT_EQ(unlink(archive.c_str()), 0);
    LibrarySettings level0;
    level0.headerLevel = 0;
    output.clear();
    ASSERT_EQ(Pack({archive, dir / "日程表.txt", dir / "😀.txt"}, level0, &output), 0) << output;
    members = MembersOf(archive);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].header.path, "\x93\xfa\x92\xf6\x95\x5c.txt");
    EXPECT_EQ(members[1].header.path, "😀.txt");
    EXPECT_NE(output.find("注意: 😀.txt の名前は Shift-JIS で表せないため UTF-8 で入れました"), std::string::npos) << output;
    EXPECT_EQ(output.find("注意: 日程表"), std::string::npos) << output;

    ASSERT_EQ(unlink(archive.c_str()), 0);
    LibrarySettings utf8;
    utf8.nameCharset = NewNameCharset::Utf8;
    ASSERT_EQ(Pack({archive, dir / "日程表.txt"}, utf8), 0);
    members = MembersOf(archive);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].header.path, "日程表.txt");
    EXPECT_EQ(members[0].header.osId, 'U');
}

// What a level-0 header cannot hold is found before any file is read, and
// every such member is named: a 4 GiB file (sparse here: nothing is read or
// written) and a name over 221 bytes.
TEST(AddCommand, Level0RefusesWhatItCannotHoldBeforeAnyWork) {
    TempDir dir;
    WriteFile(dir / "small.txt", "small");
    const std::string big = dir / "big.bin";
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, (off_t{1} << 32) + 1), 0);
    ::close(fd);
    const std::string longName(230, 'n');
    WriteFile(dir / longName, "n");
    const std::string archive = dir / "x.lzh";
    LibrarySettings level0;
    level0.headerLevel = 0;
    std::string output;
    EXPECT_EQ(Pack({archive, dir / "small.txt", big, dir / longName}, level0, &output), 1) << output;
    EXPECT_NE(output.find("失敗: big.bin : レベル 0 のヘッダーには 4 GiB 以上の大きさを書けません"), std::string::npos) << output;
    EXPECT_NE(output.find("失敗: " + longName + " : 名前が長すぎて"), std::string::npos) << output;
    EXPECT_NE(output.find("2 個はレベル 0 のヘッダーに収まりません"), std::string::npos) << output;
    EXPECT_EQ(output.find("追加:"), std::string::npos) << output;
    EXPECT_FALSE(Exists(archive));
}

// Paths arrive in the caller's charset: the same Japanese name, as a UTF-8,
// a Shift-JIS or a "C" locale caller has it on disk, is stored the same way.
TEST(AddCommand, PathsAreReadInTheCallersCharset) {
    struct Case {
        const char *locale;
        std::string nameOnDisk;
    };
    const std::string sjis = "\x93\xfa\x96\x7b\x8c\xea.txt";
    for (const Case &c : {Case{"C", "日本語.txt"}, Case{"C.UTF-8", "日本語.txt"}, Case{"ja_JP.SJIS", sjis}}) {
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, c.locale) == nullptr) {
            std::cout << "locale " << c.locale << " is missing: skipped (./run setup makes it)\n";
            continue;
        }
        TempDir dir;
        WriteFile(dir / c.nameOnDisk, "x");
        const std::string archive = dir / "x.lzh";
        std::string output;
        const int result = Pack({archive, dir / c.nameOnDisk}, {}, &output);
        std::setlocale(LC_ALL, saved.c_str());
        ASSERT_EQ(result, 0) << c.locale << ": " << output;
        EXPECT_EQ(NamesOf(archive), std::vector<std::string>{sjis}) << c.locale;
        EXPECT_NE(output.find("追加: 日本語.txt"), std::string::npos) << c.locale << ": " << output;
    }
}

// Adding to an archive made by another writer: the member of the same name
// is replaced, the others keep their exact bytes and their order.
TEST(AddCommand, ReplacesMembersOfTheSameNameAndCopiesTheRest) {
    for (int level : {0, 2}) {
        TempDir dir;
        const std::string archive = dir / "x.lzh";
        WriteFile(archive, BuildArchive({Stored("keep.txt", "kept bytes"),
                                         Stored("same.txt", "old content"),
                                         Stored("dir/deeper.txt", "also kept")},
                                        level));
        const std::vector<Member> before = MembersOf(archive);
        WriteFile(dir / "same.txt", "new content, long enough to be worth packing? not really");
        WriteFile(dir / "fresh.txt", "fresh");
        std::string output;
        ASSERT_EQ(Pack({archive, dir / "same.txt", dir / "fresh.txt"}, {}, &output), 0) << output;
        EXPECT_NE(output.find("置換: same.txt"), std::string::npos) << output;
        EXPECT_NE(output.find("追加: fresh.txt"), std::string::npos) << output;

        const std::vector<Member> after = MembersOf(archive);
        EXPECT_EQ(NamesOf(archive),
                  (std::vector<std::string>{"keep.txt", "dir/deeper.txt", "same.txt", "fresh.txt"}));
        for (const char *kept : {"keep.txt", "dir/deeper.txt"}) {
            ASSERT_NE(Find(after, kept), nullptr);
            EXPECT_EQ(Find(after, kept)->bytes, Find(before, kept)->bytes) << kept << " at level " << level;
        }
        ASSERT_EQ(mkdir((dir / "x").c_str(), 0755), 0);
        ASSERT_EQ(test::Run("E " + archive + " " + dir / "x/").result, 0);
        EXPECT_EQ(Slurp(dir / "x/same.txt"), "new content, long enough to be worth packing? not really");
        EXPECT_EQ(Slurp(dir / "x/keep.txt"), "kept bytes");
    }
}

TEST(AddCommand, TheArchiveKeepsItsPermissions) {
    for (const mode_t mode : {0600, 0444, 0664}) {
        TempDir dir;
        const std::string archive = dir / "x.lzh";
        WriteFile(archive, BuildArchive({Stored("old.txt", "old")}));
        ASSERT_EQ(chmod(archive.c_str(), mode), 0);
        WriteFile(dir / "a.txt", "a");
        ASSERT_EQ(Pack({archive, dir / "a.txt"}, {}), 0);
        struct stat st {};
        ASSERT_EQ(stat(archive.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

TEST(AddCommand, NeverPacksTheArchiveIntoItself) {
    TempDir dir;
    ASSERT_EQ(Shell("mkdir " + dir / "in && echo 1 > " + dir / "in/a.txt"), 0);
    const std::string archive = dir / "in/x.lzh";
    // First the archive does not exist yet; then it lies in the folder packed,
    // and is also named itself.
    std::string output;
    ASSERT_EQ(Pack({archive, dir / "in"}, {}, &output), 0) << output;
    EXPECT_EQ(NamesOf(archive), (std::vector<std::string>{"in", "in/a.txt"}));
    output.clear();
    ASSERT_EQ(Pack({archive, dir / "in", archive}, {}, &output), 0) << output;
    EXPECT_NE(output.find("作成中の書庫そのもの"), std::string::npos) << output;
    EXPECT_EQ(NamesOf(archive), (std::vector<std::string>{"in", "in/a.txt"}));
    EXPECT_EQ(Leftovers(dir / "in"), std::vector<std::string>{});
}

// Each way of failing: result 1, the failure named, the old archive exactly
// as it was (or no archive at all), no temporary file.
TEST(AddCommand, FailuresLeaveTheOldArchiveAsItWas) {
    struct Case {
        const char *what;
        std::vector<std::string> inputs;  // relative to the folder
        const char *said;
        LibrarySettings settings;
    };
    const std::vector<Case> cases = {
        {"missing path", {"a.txt", "missing.txt"}, "missing.txt", {}},
        {"special file named", {"a.txt", "fifo"}, "fifo", {}},
        {"a method only read", {"a.txt"}, "-lh1-", {Method::Lh1, 2}},
        {"header level 3", {"a.txt"}, "3", {Method::Lh5, 3}},
        {"name too long for level 0", {std::string(230, 'n')}, "レベル 0", {Method::Lh5, 0}},
    };
    for (const bool existing : {true, false}) {
        for (const Case &c : cases) {
            TempDir dir;
            WriteFile(dir / "a.txt", "a");
            WriteFile(dir / std::string(230, 'n'), "n");
            ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
            const std::string archive = dir / "x.lzh";
            const std::string old = BuildArchive({Stored("old.txt", "old")});
            if (existing) WriteFile(archive, old);
            std::vector<std::string> args{archive};
            for (const std::string &input : c.inputs) args.push_back(dir / input);
            std::string output;
            EXPECT_EQ(Pack(args, c.settings, &output), 1) << c.what;
            EXPECT_NE(output.find(c.said), std::string::npos) << c.what << ": " << output;
            EXPECT_EQ(Slurp(archive), existing ? old : "<missing>") << c.what;
            EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>{}) << c.what;
        }
    }
}

// An archive that root adds to stays its owner's, with its mode.
TEST(AddCommand, TheArchiveKeepsItsOwnerAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TempDir dir;
    WriteFile(dir / "a.txt", "a");
    const std::string archive = dir / "x.lzh";
    ASSERT_EQ(Pack({archive, dir / "a.txt"}, {}), 0);
    ASSERT_EQ(::chown(archive.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(archive.c_str(), 0640), 0);
    WriteFile(dir / "b.txt", "b");
    std::string output;
    ASSERT_EQ(Pack({archive, dir / "b.txt"}, {}, &output), 0) << output;
    struct stat st {};
    ASSERT_EQ(::stat(archive.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(NamesOf(archive), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// Bytes before the first member (a self-extracting program) that hold what
// looks like a header: once the archive grows, a reader could take it for
// the first member. Such an archive is refused rather than rewritten into
// one that reads differently (found by the fuzzer).
TEST(AddCommand, APrologueThatWouldBeMisreadIsRefused) {
    const std::string strayMember = BuildArchive({Stored("stray.txt", std::string(500, 's'))});
    const std::string strayHeader = strayMember.substr(0, strayMember.size() - 500 - 1);  // its data is not there
    const std::string old = "MZ program " + strayHeader + BuildArchive({Stored("real.txt", "real")});
    TempDir dir;
    const std::string archive = dir / "sfx.lzh";
    WriteFile(archive, old);
    ASSERT_EQ(NamesOf(archive), std::vector<std::string>{"real.txt"});
    std::string noise;  // does not shrink: the archive grows past the stray header's data
    for (std::uint32_t x = 1; noise.size() < 2000;) noise.push_back(static_cast<char>((x = x * 1103515245u + 12345u) >> 24));
    WriteFile(dir / "big.bin", noise);
    std::string output;
    EXPECT_EQ(Pack({archive, dir / "big.bin"}, {}, &output), UNLHA32_FAILED);
    EXPECT_NE(output.find("読み違えられる"), std::string::npos) << output;
    EXPECT_EQ(Slurp(archive), old);
}

// A truncated archive, or a file that is no archive at all, is never replaced.
TEST(AddCommand, ABrokenArchiveOrAnotherFileIsNotChanged) {
    std::string truncated = BuildArchive({Stored("one.txt", "first member"), Stored("two.txt", "second, cut short")});
    truncated.resize(truncated.size() - 6);
    for (const std::string &old : {truncated, std::string("notes, not an archive\n"), std::string(1, '\xff')}) {
        TempDir dir;
        WriteFile(dir / "a.txt", "a");
        const std::string archive = dir / "x.lzh";
        WriteFile(archive, old);
        std::string output;
        EXPECT_EQ(Pack({archive, dir / "a.txt"}, {}, &output), UNLHA32_DAMAGED);
        EXPECT_NE(output.find("変更しません"), std::string::npos) << output;
        EXPECT_EQ(Slurp(archive), old);
        EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>{});
    }
}

// An empty file, or one holding only the end mark, is an empty archive.
TEST(AddCommand, AnEmptyArchiveIsAddedTo) {
    for (const std::string &old : {std::string(), std::string(1, '\0')}) {
        TempDir dir;
        WriteFile(dir / "a.txt", "a");
        const std::string archive = dir / "x.lzh";
        WriteFile(archive, old);
        ASSERT_EQ(Pack({archive, dir / "a.txt"}, {}), 0);
        EXPECT_EQ(NamesOf(archive), std::vector<std::string>{"a.txt"});
    }
}

// A disk that fills up while the new archive is written (a file size limit
// stands in for it, in a child process).
TEST(AddCommand, AFullDiskLeavesTheOldArchiveAsItWas) {
    TempDir dir;
    const std::string archive = dir / "x.lzh";
    const std::string old = BuildArchive({Stored("old.txt", std::string(20000, 'o'))});
    WriteFile(archive, old);
    ASSERT_EQ(Shell("head -c 2000000 /dev/urandom > " + dir / "noise.bin"), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        CommandOutput out;
        const int result = static_cast<int>(RunAddCommand({archive, dir / "noise.bin"}, {}, out));
        const bool said = out.Text().find("書き込めません") != std::string::npos ||
                          out.Text().find("File too large") != std::string::npos;
        _exit(result == 1 && said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Slurp(archive), old);
    EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>{});
}

// A link to the archive: the archive is rewritten where it lies, the link stays.
TEST(AddCommand, AnArchiveBehindALinkIsRewrittenInPlace) {
    TempDir dir;
    ASSERT_EQ(Shell("mkdir " + dir / "real && ln -s real/x.lzh " + dir / "x.lzh"), 0);
    WriteFile(dir / "real/x.lzh", BuildArchive({Stored("old.txt", "old")}));
    WriteFile(dir / "a.txt", "a");
    ASSERT_EQ(Pack({dir / "x.lzh", dir / "a.txt"}, {}), 0);
    struct stat st {};
    ASSERT_EQ(lstat((dir / "x.lzh").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(NamesOf(dir / "real/x.lzh"), (std::vector<std::string>{"old.txt", "a.txt"}));
}

TEST(AddCommand, BadCommandLinesAreExplained) {
    std::string output;
    EXPECT_EQ(Pack({}, {}, &output), UNLHA32_BAD_COMMAND);
    EXPECT_NE(output.find("書庫ファイルが指定されていません"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(Pack({"/tmp/only-archive.lzh"}, {}, &output), UNLHA32_BAD_COMMAND);
    EXPECT_NE(output.find("指定してください"), std::string::npos) << output;
}

}  // namespace
}  // namespace unlha32::test
