#include "unlha32/platform/temporary_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "unlha32/test_support/scene_fixture.h"

namespace unlha32::test {
namespace {

using TemporaryFilesTest = SceneTest;

// On file systems without unnamed files, a later run removes what killed
// runs left, and nothing else: not a live run's file, not one made on another
// machine or in another PID namespace (whose ids say nothing here), not a
// folder, link or pipe, not another user's file, not a member's file that
// merely looks alike.
TEST_F(TemporaryFilesTest, LeftoversOfDeadRunsHereAreRemovedAndNothingElse) {
    ASSERT_NE(RunPlace(), "00000000") << "this system does not tell where a run is";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);  // its id now names nobody
    const std::string here = "-" + RunPlace() + "-abcdefgh";
    const std::string dead = ".unlha-" + std::to_string(child) + here;
    const std::string elsewhere = RunPlace() == "0badf00d" ? "0badf00e" : "0badf00d";
    struct Entry {
        std::string name;
        char kind;  // 'f' file, 'd' folder, 'l' link, 'p' pipe, 'o' another user's file
        bool removed;
    };
    std::vector<Entry> entries = {
        {dead, 'f', true},
        {".unlha-" + std::to_string(getpid()) + here, 'f', false},  // this run's own
        {".unlha-1" + here, 'f', false},                            // alive (and maybe not ours to ask)
        {".unlha-" + std::to_string(child) + "-" + elsewhere + "-abcdefgh", 'f', false},  // another place
        {".unlha-" + std::to_string(child) + "-abcdefgh", 'f', false},  // an older name: no place
        {".unlha-" + std::to_string(child) + here + "x", 'f', false},
        {".unlha-" + std::to_string(child) + "-" + RunPlace() + "-abcdefgd", 'd', false},
        {".unlha-" + std::to_string(child) + "-" + RunPlace() + "-abcdefgl", 'l', false},
        {".unlha-" + std::to_string(child) + "-" + RunPlace() + "-abcdefgp", 'p', false},
        {".unlha-abcdefgh", 'f', false},
        {".unlha-x" + here, 'f', false},
        {"unlha-" + std::to_string(child) + here, 'f', false},
    };
    if (::geteuid() == 0) entries.push_back({".unlha-" + std::to_string(child) + "-" + RunPlace() + "-abcdefgo", 'o', false});
    std::vector<std::string> expected;
    for (const Entry &e : entries) {
        const std::string path = target_ + "/" + e.name;
        switch (e.kind) {
        case 'd': ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); break;
        case 'l': ASSERT_EQ(::symlink("elsewhere", path.c_str()), 0); break;
        case 'p': ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
        default:
            WriteFile(path, "x");
            if (e.kind == 'o') {
                ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            }
        }
        if (!e.removed) expected.push_back(e.name);
    }
    const int folder = ::open(target_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    RemoveLeftovers(folder);
    ::close(folder);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(target_), expected);
}

TEST_F(TemporaryFilesTest, NamesTellTheRunThatMadeThemAndWhere) {
    const std::string name = MakeTemporaryName();
    EXPECT_EQ(name.rfind(".unlha-" + std::to_string(getpid()) + "-" + RunPlace() + "-", 0), 0u) << name;
    EXPECT_NE(MakeTemporaryName(), name);
}

}  // namespace
}  // namespace unlha32::test
