// Member paths from hostile and ordinary archives, and what is left of them.
#include "unlha32/platform/member_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace unlha32 {
namespace {

// One case: a member path, the components SanitizeMemberPath must leave of it, and whether it must
// report that parts (a root, a drive, a ".." above the top) were dropped.
struct PathCase {
    std::string path;
    std::vector<std::string> components;
    bool dropped;
};

class SanitizeMemberPathTest : public ::testing::TestWithParam<PathCase> {};

// Each case is checked against both SanitizeMemberPath and SafeComponents, which must yield the
// same components.
TEST_P(SanitizeMemberPathTest, KeepsOnlyNamesInsideTheFolder) {
    const PathCase &c = GetParam();
    const SafePath safe = SanitizeMemberPath(c.path);
    EXPECT_EQ(safe.components, c.components) << c.path;
    EXPECT_EQ(safe.droppedParts, c.dropped) << c.path;
    EXPECT_EQ(SafeComponents(c.path), c.components);
}

// Traced: "a/../../../etc/passwd" has "a" cancelled by the first "..", and the next two would
// climb above the folder, so they are dropped, droppedParts is true, and "etc", "passwd" remain.
// "1:/x" and "dir/C:/x" keep their colon names: only a letter and colon at the very start count as
// a drive.
INSTANTIATE_TEST_SUITE_P(Paths, SanitizeMemberPathTest, ::testing::Values(
    PathCase{"readme.txt", {"readme.txt"}, false},
    PathCase{"doc/guide/intro.txt", {"doc", "guide", "intro.txt"}, false},
    PathCase{"a//./b/", {"a", "b"}, false},
    PathCase{"./a", {"a"}, false},
    PathCase{"a/../b", {"b"}, false},
    PathCase{"a/b/../../c", {"c"}, false},
    PathCase{"../x", {"x"}, true},
    PathCase{"../../x", {"x"}, true},
    PathCase{"a/../../b", {"b"}, true},
    PathCase{"a/../../../etc/passwd", {"etc", "passwd"}, true},
    PathCase{"/etc/passwd", {"etc", "passwd"}, true},
    PathCase{"//server/share/f", {"server", "share", "f"}, true},
    PathCase{"C:/x", {"x"}, true},
    PathCase{"c:x", {"x"}, true},
    PathCase{"C:/../../windows/win.ini", {"windows", "win.ini"}, true},
    PathCase{"1:/x", {"1:", "x"}, false},
    PathCase{"dir/C:/x", {"dir", "C:", "x"}, false},
    PathCase{"...", {"..."}, false},
    PathCase{"..a/b..", {"..a", "b.."}, false},
    PathCase{"with space/-dash", {"with space", "-dash"}, false},
    // Shift-JIS "表" is 0x95 0x5C: its trail byte is a backslash, never a '/'.
    PathCase{"\x95\x5C/\x83\x5C", {"\x95\x5C", "\x83\x5C"}, false},
    PathCase{"\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xAA\x9E.txt", {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E.txt"}, false}));

// Every path here leaves no name, so each must throw InvalidMemberPath whose message quotes the
// path between 「 and 」.
TEST(SanitizeMemberPath, RefusesPathsThatLeaveNoName) {
    for (const std::string path : {"", ".", "/", "//", "..", "../..", "a/..", "C:", "C:/", "C:/..", "./."}) {
        try {
            SanitizeMemberPath(path);
            ADD_FAILURE() << "accepted \"" << path << "\"";
        } catch (const InvalidMemberPath &error) {
            EXPECT_NE(std::string(error.what()).find("「" + path + "」"), std::string::npos) << error.what();
        }
    }
}

// A NUL byte throws, whether inside a name or alone after a slash.
TEST(SanitizeMemberPath, RefusesANulByte) {
    EXPECT_THROW(SanitizeMemberPath(std::string("a\0b", 3)), InvalidMemberPath);
    EXPECT_THROW(SanitizeMemberPath(std::string("ok/\0", 4)), InvalidMemberPath);
}

// Slashes go only between components; a single component comes back as it is.
TEST(JoinComponents, JoinsWithSlashes) {
    EXPECT_EQ(JoinComponents({"a", "b", "c"}), "a/b/c");
    EXPECT_EQ(JoinComponents({"only"}), "only");
}

}  // namespace
}  // namespace unlha32
