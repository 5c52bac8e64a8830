// The plan that "E" makes in its one walk before writing: which members the
// names select, wherever the member whose name an argument is stands, and
// the bytes the selected files declare for the free-space check.
#include <gtest/gtest.h>

#include "unlha32/extract/selection_plan.h"
#include "unlha32/test_support/files.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

using test::TestMember;

// A member named "a*b" stands last, after one its pattern reading would
// select: the plan must read it as a name for every member.
const std::vector<TestMember> kMembers = {
    {.name = "axxb", .data = std::string(1000, 'x')},
    {.name = "dir", .directory = true},
    {.name = "dir/x.txt", .data = std::string(100, 'd')},
    {.name = "dir/link", .unixMode = 0120777, .linkTarget = "x.txt"},
    {.name = "z.txt", .data = "zzzzz"},
    {.name = "a*b", .data = std::string(10, 'a')},
};

TEST(SelectionPlan, SelectsByNameOrPatternAndSumsWhatTheSelectedFilesDeclare) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<bool> selected;  // by member, in archive order
        std::uint64_t declared;
        std::vector<std::string> unused;
    } const cases[] = {
        {{}, {true, true, true, true, true, true}, 1115, {}},
        {{"a*b"}, {false, false, false, false, false, true}, 10, {}},
        {{"a?xb"}, {true, false, false, false, false, false}, 1000, {}},
        {{"dir"}, {false, true, true, true, false, false}, 100, {}},
        {{"./dir/x.txt", "*.txt"}, {false, false, true, false, true, false}, 105, {}},
        {{"nothing", "z.txt", "no*"}, {false, false, false, false, true, false}, 5, {"nothing", "no*"}},
    };
    test::TempDir dir;
    const std::string archive = dir.Write("a.lzh", test::BuildArchive(kMembers));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        LocaleText locale("UTF-8");
        const SelectionPlan plan(archive, c.arguments, locale);
        for (std::size_t i = 0; i < c.selected.size(); ++i) EXPECT_EQ(plan.Selects(i), c.selected[i]) << kMembers[i].name;
        EXPECT_FALSE(plan.Selects(c.selected.size()) && !c.arguments.empty()) << "a member past the walk";
        EXPECT_EQ(plan.DeclaredBytes(), c.declared);
        EXPECT_EQ(plan.Unused(), c.unused);
    }
}

// Sizes that lie add up to at most the largest number, never round to a few
// bytes that any disk would hold.
TEST(SelectionPlan, DeclaredSizesThatLieDoNotWrapRound) {
    test::TempDir dir;
    const std::string archive = dir.Write(
        "a.lzh", test::BuildArchive({{.name = "big1", .data = "x", .originalSize = UINT64_MAX - 1},
                                     {.name = "big2", .data = "y", .originalSize = 5}}));
    for (const std::vector<std::string> &arguments : {std::vector<std::string>{}, std::vector<std::string>{"big*"}}) {
        LocaleText locale("UTF-8");
        EXPECT_EQ(SelectionPlan(archive, arguments, locale).DeclaredBytes(), UINT64_MAX);
    }
}

// A header that cannot be read ends the plan where it stands; the members
// before it are planned.
TEST(SelectionPlan, ADamagedHeaderEndsTheWalkQuietly) {
    test::TempDir dir;
    std::string bytes = test::BuildArchive({{.name = "one.txt", .data = "1"}, {.name = "two.txt", .data = "2"}});
    const std::string second = test::Member({.name = "two.txt", .data = "2"});
    bytes[bytes.size() - 1 - second.size() + 3] ^= 0x40;  // the second header's method ID
    const std::string archive = dir.Write("a.lzh", bytes);
    LocaleText locale("UTF-8");
    const SelectionPlan plan(archive, {"*.txt"}, locale);
    EXPECT_TRUE(plan.Selects(0));
    EXPECT_FALSE(plan.Selects(1));
    EXPECT_EQ(plan.DeclaredBytes(), 1u);
}

}  // namespace
}  // namespace unlha32
