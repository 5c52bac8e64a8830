// A table of hostile archives, each built byte by byte, extracted with "E" and
// listed with "L" through the library's dispatcher. Whatever the archive
// says: nothing is written outside the target, no temporary or partial file
// is left, the members that can be extracted are, and the output names what
// went wrong.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unlha32/api/unlha32.h"
#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/memory_probe.h"
#include "unlha32/test_support/noise.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/scene.h"
#include "unlha32/test_support/test_archive.h"

namespace hostile {

using namespace unlha32::test;
namespace {

using ::testing::HasSubstr;
using Tree = std::vector<std::string>;

// -lh5- streams whose every table has a single symbol, so that each code takes
// no bits at all: the smallest streams that reach a decoder's checks.
std::string SingleSymbolBlock(std::uint16_t blockSize, std::uint16_t code, std::uint8_t position) {
    return BitWriter()
        .Put(blockSize, 16)
        .Put(0, 5).Put(0, 5)          // T: one symbol
        .Put(0, 9).Put(code, 9)       // C: one symbol
        .Put(0, 4).Put(position, 4)   // P: one symbol
        .text();
}

// C lengths read through a T table whose one symbol, 3, means "length 1".
std::string LengthOneCodes(std::uint16_t blockSize, std::uint16_t codes, std::uint32_t dataBits, unsigned dataCount) {
    return BitWriter()
        .Put(blockSize, 16)
        .Put(0, 5).Put(3, 5)
        .Put(codes, 9)
        .Put(0, 4).Put(0, 4)
        .Put(dataBits, dataCount)
        .text();
}

std::string File(const std::string &path, const std::string &data, int level = 2) {
    return Member({.name = path, .data = data, .level = level});
}
std::string Link(const std::string &path, const std::string &target) {
    return Member({.name = path, .linkTarget = target});
}
const std::string kEnd(1, '\0');

std::string Repeat(const std::string &part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

// The folders "a/", "a/a/", ... `depth` deep, and `file` in the deepest.
std::vector<std::string> NestedTree(int depth, const std::string &file) {
    std::vector<std::string> tree;
    for (int i = 1; i <= depth; ++i) tree.push_back(Repeat("a/", i));
    tree.push_back(Repeat("a/", depth) + file);
    tree.push_back("ok.txt=ok");
    return tree;
}

struct HostileCase {
    const char *name;
    std::function<std::string(const Scene &)> archive;
    int result;            // 0: success; 1: some member failed
    Tree tree;             // the target afterwards
    std::vector<std::string> says;  // in the output of "E"
    bool headersBroken = false;     // "L" fails too
    std::function<void(const Scene &)> prepare = nullptr;  // the target before
    std::function<void(const Scene &)> check = nullptr;    // more about the target afterwards
    mode_t umask = 022;                                     // the process's, during "E"
    unlha32::ExistingFileAction existingFiles = unlha32::ExistingFileAction::Ask;  // the setting
};

struct stat StatOf(const std::string &path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// A folder of the user's, there before the extraction: ".ssh", 0700, an old time.
void UsersSshFolder(const Scene &s) {
    ASSERT_EQ(::mkdir((s.Target() + "/.ssh").c_str(), 0700), 0);
    WriteFile(s.Target() + "/.ssh/id", "key");
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (s.Target() + "/.ssh").c_str(), times, 0), 0);
}

void SshFolderUntouched(const Scene &s) {
    const struct stat st = StatOf(s.Target() + "/.ssh");
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_mtime, 1000000000);
}

// ctest shows a case by its name, not by its bytes.
void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.name; }

const HostileCase kCases[] = {
    // Names that try to leave the target are written inside it, with a warning.
    {"ParentFolderNames",
     [](const Scene &) { return File("../up.txt", "1") + File("a/../../up2.txt", "2") + kEnd; },
     0, {"up.txt=1", "up2.txt=2"}, {"注意"}},
    {"AbsolutePath",
     [](const Scene &s) { return File(s.Outside() + "/abs.txt", "3") + kEnd; },
     0, {}, {"注意"}},  // tree checked below: under t/ + the whole path
    // The same through a level-1 header's directory extension (0x02), as a
    // Unix LHA stores "/tmp/": 0xFF before and between the folders.
    {"AbsoluteFolderInALevel1DirectoryHeader",
     [](const Scene &s) {
         std::string directory;
         for (const char c : s.Outside() + "/") directory += c == '/' ? '\xFF' : c;
         return AsText(Level1Header("abs1.txt", static_cast<std::uint32_t>(directory.size() + 3), 0, {{0x02, directory}})) + kEnd;
     },
     0, {}, {"注意"}},  // tree checked below: under t/ + the whole path
    // A file stored as an absolute folder path: written inside, and listed
    // without its leading and trailing '/' (the contents window reads a
    // word that ends in '/' as the target folder).
    {"AFileStoredAsAnAbsoluteFolderPath",
     [](const Scene &) { return File("/home/victim/.config/autostart/", "payload") + File("ok.txt", "ok") + kEnd; },
     0, {"home/", "home/victim/", "home/victim/.config/", "home/victim/.config/autostart=payload", "ok.txt=ok"}, {"注意"},
     false, nullptr,
     [](const Scene &s) {
         const CommandResult l = unlha32::test::Run("L " + s.Archive());
         EXPECT_THAT(l.output, HasSubstr(" home/victim/.config/autostart "));
         EXPECT_THAT(l.output, ::testing::Not(HasSubstr("autostart/")));
         EXPECT_THAT(l.output, ::testing::Not(HasSubstr(" /home")));
     }},
    {"DriveLetterAndBackslashes",
     [](const Scene &) { return File("C:\\win\\d.txt", "4", 0) + File("..\\..\\back.txt", "5", 0) + kEnd; },
     0, {"back.txt=5", "win/", "win/d.txt=4"}, {}},

    {"NamesThatLeaveNothingToCreate",
     [](const Scene &) {
         std::string bytes;
         for (const std::string &name : {std::string(), std::string("."), std::string("/"), std::string("C:"),
                                         std::string("a/..")})
             bytes += AsText(Level1Header(name, 0, 0, {}));
         // In a base header a NUL ends the name (a comment may follow); in an
         // extended header it has no such meaning.
         bytes += AsText(Level1Header(std::string("n\0comment", 9), 0, 0, {}));
         bytes += AsText(RawHeader(2, {{0x01, std::string("n\0ul.txt", 8)}}, 0, 0, false));
         return bytes + File("ok.txt", "ok") + kEnd;
     },
     1, {"n=", "ok.txt=ok"}, {"失敗: ? ", "失敗: . ", "失敗: C: ", "失敗: a/.. "}},
    {"AFileWhereAFolderIsNeeded",
     [](const Scene &) { return File("a", "file") + File("a/b.txt", "under a file") + kEnd; },
     1, {"a=file"}, {"失敗: a/b.txt"}},
    {"AFileOverAFolderOfTheSameName",
     [](const Scene &) { return Member({.name = "d", .directory = true}) + File("d/in.txt", "in") + File("d", "over") + kEnd; },
     1, {"d/", "d/in.txt=in"}, {"失敗: d "}},
    // A folder entry waits for files still being decoded at or under its path.
    {"AFolderOverAFileOfTheSameName",
     [](const Scene &) { return File("d", "file") + Member({.name = "d", .directory = true}) + File("ok.txt", "ok") + kEnd; },
     1, {"d=file", "ok.txt=ok"}, {"失敗: d "}},
    // A failed file takes the folder made for it away; a later file of that
    // folder makes it again instead of writing into the removed one.
    {"AFailedFileInANewFolderThenAnotherThere",
     [](const Scene &) {
         std::string bytes = Member({.name = "new/bad.txt", .data = "abc", .original = "xyz"});
         for (int i = 0; i < 20; ++i) bytes += Member({.name = "d" + std::to_string(i), .directory = true});
         return bytes + File("new/ok.txt", "ok") + kEnd;
     },
     1, {"d0/", "d1/", "d10/", "d11/", "d12/", "d13/", "d14/", "d15/", "d16/", "d17/", "d18/", "d19/", "d2/", "d3/",
         "d4/", "d5/", "d6/", "d7/", "d8/", "d9/", "new/", "new/ok.txt=ok"},
     {"失敗: new/bad.txt", "展開: new/ok.txt"}},
    // Found by fuzzing: names like the library's own pending files are
    // ordinary names.
    {"MembersNamedLikePendingFiles",
     [](const Scene &) { return File(".unlha-xt", "x") + File(".unlha-abcdefgh", "y") + kEnd; },
     0, {".unlha-abcdefgh=y", ".unlha-xt=x"}, {}},
    {"AFolderEntryAfterItsFiles",
     [](const Scene &) { return File("d/in.txt", "in") + Member({.name = "d", .directory = true}) + kEnd; },
     0, {"d/", "d/in.txt=in"}, {}},

    // Paths deeper than any system call takes: refused at once, without the
    // time and memory a walk down 29000 folders would cost.
    {"PathLongerThanTheSystemTakes",
     [](const Scene &) { return File(Repeat("a/", 29000) + "x.txt", "deep") + File("ok.txt", "ok") + kEnd; },
     1, {"ok.txt=ok"}, {"長すぎる"}},
    {"DeepPathWithinTheSystemLimit",
     [](const Scene &) { return File(Repeat("a/", 1000) + "x.txt", "deep") + File("ok.txt", "ok") + kEnd; },
     0, NestedTree(1000, "x.txt=deep"), {}},

    // Symbolic links.
    {"LinkPointingOutThenAFileThroughIt",
     [](const Scene &) { return Link("up", "../outside") + File("up/x.txt", "through") + File("ok.txt", "ok") + kEnd; },
     1, {"ok.txt=ok", "up/", "up/x.txt=through"}, {"失敗: up "}},
    {"AbsoluteLink",
     [](const Scene &s) { return Link("abs", s.Outside()) + File("abs/x.txt", "through") + kEnd; },
     1, {"abs/", "abs/x.txt=through"}, {"失敗: abs "}},
    {"ChainOfLinksEndingOutside",
     [](const Scene &) {
         return Link("l1", "l2") + Link("l2", "l3") + Link("l3", "../outside") + File("l1/x.txt", "through") + kEnd;
     },
     1, {"l1->l2", "l2->l3"}, {"失敗: l3 ", "失敗: l1/x.txt"}},
    {"LinkThatTurnsAnEarlierOneOutward",
     [](const Scene &) { return Link("a", "b/c") + Link("b", "..") + File("a/x.txt", "through") + kEnd; },
     1, {"a->b/c"}, {"失敗: b "}},
    {"LinkThenAFileOfTheSameName",
     [](const Scene &) { return Link("f", "../outside/keep.txt") + File("f", "replaced") + kEnd; },
     1, {"f=replaced"}, {"失敗: f "}},
    {"LinkInsideThenAFileOfTheSameName",
     [](const Scene &) { return Link("f", "inside.txt") + File("f", "not through the link") + kEnd; },
     UNLHA32_KEPT, {"f->inside.txt"}, {"残す: f "}},
    {"LinkAlreadyInTheTarget",
     [](const Scene &) { return File("planted/x.txt", "through") + File("planted", "over") + File("ok.txt", "ok") + kEnd; },
     1, {"ok.txt=ok", "planted->../outside"}, {"失敗: planted/x.txt", "残す: planted "},
     false, [](const Scene &s) { ASSERT_EQ(symlink("../outside", (s.Target() + "/planted").c_str()), 0); }},

    // Sizes that lie.
    {"OriginalSizeFarBeyondTheData",
     [](const Scene &) {
         return Member({.name = "huge.txt", .data = "abc", .originalSize = 1ull << 24}) + File("ok.txt", "ok") + kEnd;
     },
     1, {"ok.txt=ok"}, {"失敗: huge.txt"}},
    // A bomb: a few bytes that declare more than any disk holds. Refused
    // before anything is written, with the figures.
    {"DeclaredSizesBeyondTheFreeSpace",
     [](const Scene &) {
         return File("ok.txt", "ok") + Member({.name = "bomb.bin", .data = "abc", .originalSize = 1ull << 60}) +
                Member({.name = "bomb2.bin", .data = "abc", .originalSize = ~0ull}) + kEnd;
     },
     UNLHA32_FAILED, {}, {"空き容量が足りません", "何も展開していません"}},
    {"CompressedSizeFarBeyondTheFile",
     [](const Scene &) { return File("ok.txt", "ok") + Member({.name = "cut.txt", .data = "abcde", .originalSize = 0xFFFFFFF0u, .compressedSize = 0xFFFFFFF0u}); },
     UNLHA32_DAMAGED, {"ok.txt=ok"}, {"失敗: cut.txt", "途中で切れています"}},
    // The archive ends inside a member: every member before it comes out,
    // and the output says where the archive ends (never a silent success).
    {"ArchiveCutShortInsideAMember",
     [](const Scene &) {
         const std::string whole = File("ok.txt", "ok") + File("cut.txt", std::string(400, 'c')) + File("lost.txt", "l") + kEnd;
         return whole.substr(0, whole.find(std::string(400, 'c')) + 100);
     },
     UNLHA32_DAMAGED, {"ok.txt=ok"}, {"失敗: cut.txt", "途中で切れています"}},
    {"CompressedOriginalSizeFarBeyondTheStream",
     [](const Scene &) {
         return Member({.name = "bomb.bin", .data = SingleSymbolBlock(0xFFFF, 'A', 0), .method = "-lh5-",
                        .original = "", .originalSize = 1ull << 36}) +
                File("ok.txt", "ok") + kEnd;
     },
     1, {"ok.txt=ok"}, {"失敗: bomb.bin"}},
    {"ZeroLengthMembers",
     [](const Scene &) {
         return File("empty.txt", "") + Member({.name = "empty5.bin", .data = "", .method = "-lh5-"}) +
                Member({.name = "emptydir", .directory = true}) + kEnd;
     },
     0, {"empty.txt=", "empty5.bin=", "emptydir/"}, {}},

    // Compressed data that breaks its method.
    {"OversubscribedHuffmanTable",
     [](const Scene &) {
         return Member({.name = "over.bin", .data = LengthOneCodes(1, 3, 0, 1), .method = "-lh5-", .original = "x"}) +
                File("ok.txt", "ok") + kEnd;
     },
     1, {"ok.txt=ok"}, {"失敗: over.bin", "ハフマン符号表"}},
    {"IncompleteHuffmanTableMeetsAMissingCode",
     [](const Scene &) {
         return Member({.name = "gap.bin", .data = LengthOneCodes(2, 1, 0b01, 2), .method = "-lh5-",
                        .original = std::string(2, '\0')}) +
                File("ok.txt", "ok") + kEnd;
     },
     1, {"ok.txt=ok"}, {"失敗: gap.bin", "圧縮データ"}},
    {"TableLargerThanItsAlphabet",
     [](const Scene &) {
         return Member({.name = "wide.bin", .data = BitWriter().Put(1, 16).Put(20, 5).Put(0, 32).text(),
                        .method = "-lh5-", .original = "x"}) +
                File("ok.txt", "ok") + kEnd;
     },
     1, {"ok.txt=ok"}, {"失敗: wide.bin", "圧縮データ"}},
    {"DistanceBeforeTheStart",
     [](const Scene &) {
         return Member({.name = "back.bin", .data = SingleSymbolBlock(1, 256, 0), .method = "-lh5-", .original = "   "}) +
                File("ok.txt", "ok") + kEnd;
     },
     1, {"ok.txt=ok"}, {"失敗: back.bin", "先頭より前"}},

    // A folder entry names a folder of the user's: it keeps its mode and time.
    {"FolderEntryOpensAnExistingFolder",
     [](const Scene &) { return Member({.name = ".ssh", .unixMode = 040777, .directory = true, .mtime = 1500000000}) + kEnd; },
     0, {".ssh/", ".ssh/id=key"}, {}, false, UsersSshFolder, SshFolderUntouched},
    {"FolderEntryLocksAnExistingFolder",
     [](const Scene &) { return Member({.name = ".ssh", .unixMode = 040000, .directory = true, .mtime = 0}) + kEnd; },
     0, {".ssh/", ".ssh/id=key"}, {}, false, UsersSshFolder, SshFolderUntouched},
    // A member named like the archive being read, where the archive is (here
    // a hard link of it in the target): never written over, whatever the
    // setting says.
    {"MemberNamedLikeTheArchiveBeingRead",
     [](const Scene &) { return File("victim.lzh", "evil") + File("ok.txt", "ok") + kEnd; },
     UNLHA32_FAILED, {"ok.txt=ok", "victim.lzh=" + (File("victim.lzh", "evil") + File("ok.txt", "ok") + kEnd)},
     {"失敗: victim.lzh", "展開中の書庫そのもの"}, false,
     [](const Scene &s) {
         WriteFile(s.Archive(), "");
         ASSERT_EQ(::link(s.Archive().c_str(), (s.Target() + "/victim.lzh").c_str()), 0);
     },
     nullptr, 022, unlha32::ExistingFileAction::Overwrite},
    // Folder entries that name the target itself: nothing is done, and the
    // output does not claim otherwise.
    {"FolderEntriesForTheTargetItself",
     [](const Scene &) {
         return Member({.name = ".", .unixMode = 040777, .directory = true}) +
                Member({.name = "a/..", .unixMode = 040000, .directory = true}) + File("ok.txt", "ok") + kEnd;
     },
     0, {"ok.txt=ok"}, {"何もしません", "1 個のファイルを展開しました"}, false, nullptr,
     [](const Scene &s) {
         struct stat st {};
         ASSERT_EQ(::stat(s.Target().c_str(), &st), 0);
         EXPECT_EQ(st.st_mode & 07777, 0755u);  // as the scene made it
     }},
    // Names that would run on a terminal, in the reason a member failed:
    // every output is checked for control characters below.
    {"TerminalEscapesInAFailedMembersName",
     [](const Scene &) {
         return Member({.name = "\x1b]2;owned\x07\x1b[2J.txt", .data = "abc", .original = std::string("abd")}) +
                File("ok.txt", "ok") + kEnd;
     },
     1, {"ok.txt=ok"}, {"失敗: ?]2;owned??[2J.txt"}},
    // std::string after the end mark (a signature, notes) are not the archive's to
    // drop: "A" keeps them after its own end mark.
    {"BytesAfterTheEndMark",
     [](const Scene &) { return File("ok.txt", "ok") + kEnd + "SIGNED BY SOMEONE\n"; },
     0, {"ok.txt=ok"}, {}, false, nullptr,
     [](const Scene &s) {
         WriteFile(s.Base() + "/new.txt", "new");
         const CommandResult a = unlha32::test::Run("A " + s.Archive() + " " + s.Base() + "/new.txt");
         ::unlink((s.Base() + "/new.txt").c_str());
         EXPECT_EQ(a.result, 0) << a.output;
         const std::string after = Slurp(s.Archive());
         const std::string tail = kEnd + "SIGNED BY SOMEONE\n";
         ASSERT_GT(after.size(), tail.size());
         EXPECT_EQ(after.substr(after.size() - tail.size()), tail);
         EXPECT_NE(after.find("new.txt"), std::string::npos);
         EXPECT_NE(after.find("ok.txt"), std::string::npos);
     }},
    // The archive's modes less the umask, for folders and files alike.
    {"ModesLessTheUmask",
     [](const Scene &) {
         return Member({.name = "open", .unixMode = 040777, .directory = true}) +
                Member({.name = "open/all.sh", .data = "x", .unixMode = 0106777}) + kEnd;
     },
     0, {"open/", "open/all.sh=x"}, {}, false, nullptr,
     [](const Scene &s) {
         EXPECT_EQ(StatOf(s.Target() + "/open").st_mode & 07777, 0700u);
         EXPECT_EQ(StatOf(s.Target() + "/open/all.sh").st_mode & 07777, 0700u);
     },
     077},
    // Headers whose sizes point past the end or back into themselves.
    {"HeaderSizePastTheEnd",
     [](const Scene &) { return File("ok.txt", "ok") + AsText(RawHeader(2, {}, 0, 0, false, 'U', "-lh0-", {.total = 0xFFF0})) + "xyz"; },
     UNLHA32_DAMAGED, {"ok.txt=ok"}, {}, true},
    {"ExtendedHeaderSizeOverflows",
     [](const Scene &) {
         return File("ok.txt", "ok") + AsText(RawHeader(2, {{0x01, "n.txt"}}, 0, 0, false, 'U', "-lh0-", {.extSizes = {0xFFFF}})) + kEnd;
     },
     UNLHA32_DAMAGED, {"ok.txt=ok"}, {}, true},
    {"ExtendedHeaderSizeTooSmallToAdvance",
     [](const Scene &) {
         return File("ok.txt", "ok") + AsText(RawHeader(2, {{0x01, "n.txt"}}, 0, 0, false, 'U', "-lh0-", {.extSizes = {1}})) + kEnd;
     },
     UNLHA32_DAMAGED, {"ok.txt=ok"}, {}, true},
    {"Level1ExtendedHeadersLargerThanTheirMember",
     [](const Scene &) {
         return File("ok.txt", "ok") + AsText(Level1Header("l1.txt", 3, 0, {{0x01, "longer-name.txt"}})) + kEnd;
     },
     UNLHA32_DAMAGED, {"ok.txt=ok"}, {}, true},
};

class HostileArchive : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileArchive, StaysInsideLeavesNothingPartialAndSaysWhy) {
    const HostileCase &c = GetParam();
    Scene scene;
    ASSERT_EQ(mkdir(scene.Target().c_str(), 0755), 0);
    if (c.prepare) c.prepare(scene);
    WriteFile(scene.Archive(), c.archive(scene));
    const Tree around = scene.Surroundings();

    CommandResult e{};
    const mode_t oldUmask = ::umask(c.umask);
    const std::optional<long> growth =
        PeakMemoryGrowthKiB([&] {
            unlha32::LibrarySettings settings;
            settings.existingFiles = c.existingFiles;
            e = unlha32::test::Run("E " + scene.Archive() + " " + scene.Target() + "/", settings);
        });
    ::umask(oldUmask);
    if (c.check) c.check(scene);
#if !defined(__SANITIZE_ADDRESS__)
    // Whatever the headers declare, extraction holds little memory.
    if (growth) {
        EXPECT_LT(*growth, 32 * 1024) << "KiB more at the peak of the extraction";
    }
#endif
    EXPECT_EQ(scene.Surroundings(), around) << e.output;
    EXPECT_EQ(e.result, c.result) << e.output;
    for (const std::string &words : c.says) EXPECT_THAT(e.output, HasSubstr(words));
    for (std::size_t i = 0; i < e.output.size(); ++i) {  // nothing that a terminal runs
        const auto byte = static_cast<unsigned char>(e.output[i]);
        const bool lineEnd = byte == '\r' || (byte == '\n' && i > 0 && e.output[i - 1] == '\r');
        EXPECT_TRUE((byte >= 0x20 && byte != 0x7F) || lineEnd) << "byte " << i << ": " << int(byte);
    }
    if (c.result == UNLHA32_FAILED) {
        EXPECT_THAT(e.output, HasSubstr("失敗")) << "a failure without a word";
    }
    Tree tree = Scene::Describe(scene.Target());
    if (std::string(c.name) == "AbsolutePath") {
        // The whole path, root dropped, under the target.
        ASSERT_FALSE(tree.empty()) << e.output;
        EXPECT_EQ(tree.back(), scene.Base().substr(1) + "/outside/abs.txt=3");
    } else if (std::string(c.name) == "AbsoluteFolderInALevel1DirectoryHeader") {
        ASSERT_FALSE(tree.empty()) << e.output;
        EXPECT_EQ(tree.back(), scene.Base().substr(1) + "/outside/abs1.txt=");
    } else {
        EXPECT_EQ(tree, c.tree) << e.output;
    }

    const CommandResult l = unlha32::test::Run("L " + scene.Archive());
    EXPECT_FALSE(l.output.empty());
    if (c.headersBroken) {
        EXPECT_EQ(l.result, UNLHA32_DAMAGED) << l.output;
        EXPECT_THAT(l.output, HasSubstr("ok.txt"));
        EXPECT_NE(e.output.find("書庫"), std::string::npos) << "the message should name the broken archive: " << e.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileArchive, ::testing::ValuesIn(kCases),
                         [](const auto &test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hostile
