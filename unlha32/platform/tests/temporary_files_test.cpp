#include "unlha32/platform/temporary_files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "unlha32/platform/tests/temp_tree.h"

namespace unlha32::testing {
namespace {

using TemporaryFilesTest = TempTree;

// On file systems without unnamed files, a later run removes what killed
// runs left, and nothing else: not a live run's file, not a member's file
// that merely looks alike.
TEST_F(TemporaryFilesTest, LeftoversOfDeadRunsAreRemovedAndNothingElse) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);  // its id now names nobody
    const std::string dead = ".unlha-" + std::to_string(child) + "-abcdefgh";
    const std::string mine = ".unlha-" + std::to_string(getpid()) + "-abcdefgh";
    const std::string init = ".unlha-1-abcdefgh";  // alive (and maybe not ours to ask)
    for (const std::string &name : {dead, mine, init, std::string(".unlha-abcdefgh"), std::string(".unlha-x-abcdefgh"),
                                    std::string("unlha-" + std::to_string(child) + "-abcdefgh")}) {
        WriteFile(target_ + "/" + name, "x");
    }
    const int folder = ::open(target_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    RemoveLeftovers(folder);
    ::close(folder);
    std::vector<std::string> expected = {".unlha-abcdefgh", ".unlha-x-abcdefgh", init, mine,
                                         "unlha-" + std::to_string(child) + "-abcdefgh"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(target_), expected);
}

TEST_F(TemporaryFilesTest, NamesTellTheRunThatMadeThem) {
    const std::string name = MakeTemporaryName();
    EXPECT_EQ(name.rfind(".unlha-" + std::to_string(getpid()) + "-", 0), 0u) << name;
    EXPECT_NE(MakeTemporaryName(), name);
}

}  // namespace
}  // namespace unlha32::testing
