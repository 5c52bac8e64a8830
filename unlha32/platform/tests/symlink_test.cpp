// Symbolic links, those already in the target and those an archive asks
// for: nothing is ever written, opened or pointed to outside the target.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "unlha32/platform/target_directory.h"
#include "unlha32/test_support/scene_fixture.h"

namespace unlha32 {
namespace {

using test::Slurp;
using test::WriteFile;

using Components = std::vector<std::string>;

// Link plants a real symbolic link with ::symlink, bypassing TargetDirectory, to stand for what
// was in the folder before extraction; ExpectOutsideUntouched requires the outside folder to still
// hold only keep.txt.
class SymlinkTest : public test::SceneTest {
protected:
    void Link(const std::string &where, const std::string &to) {
        ASSERT_EQ(::symlink(to.c_str(), (target_ + "/" + where).c_str()), 0) << where;
    }
    // The error_code form makes a missing link give an empty string instead of throwing.
    std::string LinkContents(const std::string &where) {
        std::error_code error;
        return std::filesystem::read_symlink(target_ + "/" + where, error).string();
    }
    void ExpectOutsideUntouched() {
        EXPECT_EQ(Listing(outside_), std::vector<std::string>{"keep.txt"}) << "something was written outside the target";
    }
    static void WriteText(PendingFile &file, const std::string &text) {
        file.Write(reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
    }
};

// "sub" points outside, so every call that must walk through it throws, the message naming
// target_/sub and calling it a symbolic link; Existing on "sub" itself answers Symlink, since the
// last name is not followed, and the link stays as it was.
TEST_F(SymlinkTest, ALinkInTheTargetIsNeverFollowed) {
    Link("sub", outside_);
    TargetDirectory target(target_);
    try {
        target.BeginFile({"sub", "x"});
        ADD_FAILURE() << "wrote through a link";
    } catch (const IoError &error) {
        EXPECT_NE(std::string(error.what()).find(target_ + "/sub"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("シンボリックリンク"), std::string::npos) << error.what();
    }
    EXPECT_THROW(target.BeginFile({"sub", "deeper", "x"}), IoError);
    EXPECT_THROW(target.MakeDirectory({"sub", "d"}, std::nullopt, std::nullopt), IoError);
    EXPECT_THROW(target.MakeDirectory({"sub"}, std::nullopt, std::nullopt), IoError);
    EXPECT_THROW(target.MakeSymlink({"sub", "l"}, "x", false), IoError);
    EXPECT_THROW(target.Existing({"sub", "x"}), IoError);
    EXPECT_EQ(target.Existing({"sub"}), EntryKind::Symlink);
    ExpectOutsideUntouched();
    EXPECT_EQ(LinkContents("sub"), outside_);
}

// The first Commit, with replaceExisting false, fails because "f" is taken by a link, and the
// dropped file leaves that link alone; the second, with true, replaces the link itself, so the
// outside file keeps its data.
TEST_F(SymlinkTest, AFileReplacesALinkInsteadOfWritingThroughIt) {
    WriteFile(outside_ + "/secret", "outside data");
    Link("f", outside_ + "/secret");
    TargetDirectory target(target_);
    {
        auto file = target.BeginFile({"f"});
        WriteText(*file, "new");
        EXPECT_THROW(file->Commit(std::nullopt, std::nullopt, false), IoError);
    }
    EXPECT_EQ(LinkContents("f"), outside_ + "/secret");
    auto file = target.BeginFile({"f"});
    WriteText(*file, "new");
    file->Commit(0600, std::nullopt, true);
    EXPECT_EQ(target.Existing({"f"}), EntryKind::File);
    EXPECT_EQ(Slurp(target_ + "/f"), "new");
    EXPECT_EQ(Slurp(outside_ + "/secret"), "outside data");
}

// A link made earlier in this extraction is replaced by a later file of its name; the link's
// target is never created.
TEST_F(SymlinkTest, AnArchiveLinkThenAFileOfTheSameName) {
    TargetDirectory target(target_);
    target.MakeSymlink({"name"}, "elsewhere.txt", false);
    auto file = target.BeginFile({"name"});
    WriteText(*file, "the file");
    file->Commit(std::nullopt, std::nullopt, true);
    EXPECT_EQ(Slurp(target_ + "/name"), "the file");
    EXPECT_FALSE(std::filesystem::exists(target_ + "/elsewhere.txt"));
}

struct LinkCase {
    std::string name;       // test name
    Components link;
    std::string to;
    bool allowed;
};

class LinkTargetTest : public SymlinkTest, public ::testing::WithParamInterface<LinkCase> {};

// Scene: a folder d/e, "out" pointing outside, d/up pointing at "..", which is the target itself,
// and the loop1/loop2 cycle. An allowed link must hold exactly the given text; a refused one must
// leave nothing at its name and name its full path in the message.
TEST_P(LinkTargetTest, IsCreatedOnlyWhenItStaysInside) {
    const LinkCase &c = GetParam();
    std::filesystem::create_directories(target_ + "/d/e");
    Link("out", outside_);                 // already there, pointing out
    Link("d/up", "..");                    // already there, pointing at the target itself
    Link("loop1", "loop2");
    Link("loop2", "loop1");
    TargetDirectory target(target_);
    std::string where = c.link[0];
    for (std::size_t i = 1; i < c.link.size(); ++i) where += "/" + c.link[i];
    if (c.allowed) {
        target.MakeSymlink(c.link, c.to, false);
        EXPECT_EQ(LinkContents(where), c.to);
    } else {
        try {
            target.MakeSymlink(c.link, c.to, false);
            ADD_FAILURE() << "created " << where << " -> " << c.to;
        } catch (const IoError &error) {
            EXPECT_NE(std::string(error.what()).find(target_ + "/" + where), std::string::npos) << error.what();
        }
        EXPECT_FALSE(LStat(target_ + "/" + where)) << where;
    }
    ExpectOutsideUntouched();
}

// Traced: "ThroughAnInsideLink" l -> d/up/d/e resolves d/up to the target, then d/e, so it stays
// inside; "UpThroughALinkToTheTop" l -> d/up/.. reaches the target through d/up and then climbs
// above it; "FromInsideALinkedFolder" d/l -> up/../x starts in d, so up is the target and ".."
// leaves it. A loop never leads out, so "IntoALoop" is allowed.
INSTANTIATE_TEST_SUITE_P(Targets, LinkTargetTest, ::testing::Values(
    LinkCase{"Sibling", {"l"}, "d/e", true},
    LinkCase{"Dangling", {"l"}, "not/yet/there", true},
    LinkCase{"UpOneFromAFolder", {"d", "l"}, "../x", true},
    LinkCase{"TheTargetItself", {"l"}, ".", true},
    LinkCase{"ThroughAnInsideLink", {"l"}, "d/up/d/e", true},
    LinkCase{"IntoALoop", {"l"}, "loop1", true},
    LinkCase{"UpFromTheTop", {"l"}, "../x", false},
    LinkCase{"UpTooFar", {"d", "e", "l"}, "../../../x", false},
    LinkCase{"DownThenUpTooFar", {"l"}, "d/../../x", false},
    LinkCase{"Absolute", {"l"}, "/etc/passwd", false},
    LinkCase{"Empty", {"l"}, "", false},
    LinkCase{"IntoALinkPointingOut", {"l"}, "out", false},
    LinkCase{"ThroughALinkPointingOut", {"l"}, "out/x", false},
    LinkCase{"UpThroughALinkToTheTop", {"l"}, "d/up/..", false},
    LinkCase{"FromInsideALinkedFolder", {"d", "l"}, "up/../x", false}),
    [](const ::testing::TestParamInfo<LinkCase> &test) { return test.param.name; });

// a -> b -> c dangles until c is made. c -> ../escape climbs above the top, so it is refused; c ->
// inside is allowed. Then l -> a/../.. follows a through b and c to "inside", a plain name at the
// top, so a/.. is the target and the last ".." leaves it. dir/up -> .. makes dir/up/dir/up/.. end
// above the target.
TEST_F(SymlinkTest, AChainOfArchiveLinksIsCheckedToItsEnd) {
    TargetDirectory target(target_);
    target.MakeSymlink({"a"}, "b", false);    // dangling for now
    target.MakeSymlink({"b"}, "c", false);
    EXPECT_THROW(target.MakeSymlink({"c"}, "../escape", false), IoError);
    target.MakeSymlink({"c"}, "inside", false);
    EXPECT_THROW(target.MakeSymlink({"l"}, "a/../..", false), IoError);  // a leads to "inside", a plain name
    target.MakeSymlink({"dir", "up"}, "..", false);
    EXPECT_THROW(target.MakeSymlink({"l"}, "dir/up/dir/up/..", false), IoError);
    EXPECT_FALSE(LStat(base_ + "/escape"));
    EXPECT_FALSE(LStat(target_ + "/l"));
    ExpectOutsideUntouched();
}

// x -> e/.. and y -> a/out resolve while e and a are plain missing names. e -> . would send x one
// folder above the target, and a -> . would send y into "out", which points outside, so both are
// refused and nothing is left at e or a. A real folder e keeps x at the target.
TEST_F(SymlinkTest, ALinkThatWouldTurnAnEarlierOneOutwardIsRefused) {
    Link("out", outside_);
    TargetDirectory target(target_);
    // Both fine while "e" and "a" do not exist...
    target.MakeSymlink({"x"}, "e/..", false);
    target.MakeSymlink({"y"}, "a/out", false);
    // ...but "e -> ." would make x lead above the target, "a -> ." make y lead out.
    EXPECT_THROW(target.MakeSymlink({"e"}, ".", false), IoError);
    EXPECT_THROW(target.MakeSymlink({"a"}, ".", false), IoError);
    EXPECT_FALSE(LStat(target_ + "/e"));
    EXPECT_FALSE(LStat(target_ + "/a"));
    // A real folder there is what x always assumed.
    target.MakeDirectory({"e"}, std::nullopt, std::nullopt);
    EXPECT_EQ(std::filesystem::canonical(target_ + "/x"), std::filesystem::canonical(target_));

    // Replacing a link that an earlier one passes through is checked the same way.
    target.MakeDirectory({"d"}, std::nullopt, std::nullopt);
    target.MakeSymlink({"m"}, "d", false);
    target.MakeSymlink({"z"}, "m/..", false);
    // Replacing m, which z passes through, with "." would make z climb above the target, so the
    // old link d is kept; m -> e is fine because e is a folder at the top.
    EXPECT_THROW(target.MakeSymlink({"m"}, ".", true), IoError);
    EXPECT_EQ(LinkContents("m"), "d");
    target.MakeSymlink({"m"}, "e", true);
    EXPECT_EQ(LinkContents("m"), "e");
}

// a holds 1501 "." steps, and b names a 1501 times, so checking b takes about 1501 x 1501, over
// two million, steps; it is refused for that alone, though it would end inside.
TEST_F(SymlinkTest, ALinkTooLongToFollowIsRefused) {
    std::string dots = ".";
    for (int i = 0; i < 1500; ++i) dots += "/.";
    std::string many = "a";
    for (int i = 0; i < 1500; ++i) many += "/a";
    TargetDirectory target(target_);
    target.MakeSymlink({"a"}, dots, false);
    try {
        target.MakeSymlink({"b"}, many, false);  // 1500 x 1500 steps, though it ends inside
        ADD_FAILURE() << "created";
    } catch (const IoError &error) {
        EXPECT_NE(std::string(error.what()).find(target_ + "/b"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(LStat(target_ + "/b"));
}

// The time is set on the link itself, so LStat sees it and the missing target does not matter.
TEST_F(SymlinkTest, ALinkGetsItsOwnTime) {
    TargetDirectory target(target_);
    target.MakeSymlink({"dated"}, "somewhere", false, FileTime{1234567890});
    EXPECT_EQ(LStat(target_ + "/dated")->st_mtime, 1234567890);
}

// With replaceExisting false an existing file is refused and kept; with true a file, then the new
// link, are replaced in turn. A folder is never replaced, its content stays, and the listing shows
// no temporary names left behind.
TEST_F(SymlinkTest, ReplacesAnExistingEntryOnlyWhenAskedAndNeverAFolder) {
    WriteFile(target_ + "/file", "old");
    std::filesystem::create_directories(target_ + "/folder/inside");
    TargetDirectory target(target_);
    EXPECT_THROW(target.MakeSymlink({"file"}, "x", false), IoError);
    EXPECT_EQ(Slurp(target_ + "/file"), "old");
    target.MakeSymlink({"file"}, "x", true);
    EXPECT_EQ(LinkContents("file"), "x");
    target.MakeSymlink({"file"}, "y", true);
    EXPECT_EQ(LinkContents("file"), "y");
    EXPECT_THROW(target.MakeSymlink({"folder"}, "x", true), IoError);
    EXPECT_TRUE(std::filesystem::is_directory(target_ + "/folder/inside"));
    EXPECT_EQ(Listing(target_), (std::vector<std::string>{"file", "folder", "folder/inside"}));
}

// Loops and a link to itself never leave the target, so each is made with exactly the text given.
TEST_F(SymlinkTest, ALoopIsHarmlessAndAllowed) {
    TargetDirectory target(target_);
    target.MakeSymlink({"p"}, "q", false);
    target.MakeSymlink({"q"}, "p", false);
    target.MakeSymlink({"self"}, "self", false);
    EXPECT_EQ(LinkContents("q"), "p");
    EXPECT_EQ(LinkContents("self"), "self");
}

}  // namespace
}  // namespace unlha32
