// Failures underneath extraction: a full disk, an archive that cannot be
// read, a target folder that cannot be written. Each time no member is left
// half written under its name and the output says what happened.
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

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
#include "unlha32/test_support/child_process.h"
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

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Tree = std::vector<std::string>;

TEST(ExtractFaults, AFullDiskFailsThatMemberAndExtractsTheOthers) {
    Scene scene;
    const std::string mountPoint = scene.Target();
    fs::create_directory(mountPoint);
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << strerror(errno) << ")";
    // The declared sizes fit the free space (checked before anything is
    // written), but the file system's pages do not: the disk fills while
    // extracting, as it does when sizes lie or other programs write.
    WriteFile(scene.Archive(), Stored("small.txt", "small") + Stored("big.bin", Noise((1 << 20) - 100)) +
                                   Stored("after.txt", "after") + std::string(1, '\0'));
    const CommandResult e = unlha32::test::Run("E " + scene.Archive() + " " + mountPoint + "/");
    const Tree tree = Scene::Describe(mountPoint);
    umount2(mountPoint.c_str(), MNT_DETACH);
    EXPECT_EQ(e.result, UNLHA32_FAILED);
    EXPECT_THAT(e.output, HasSubstr(strerror(ENOSPC)));
    // Members are decoded side by side, so which of them meets the full disk
    // depends on which is written first: the big one, or the small ones when
    // the big one got there before them. Each file left is whole, each
    // member missing is named, and something failed.
    const std::string bigWhole = "big.bin=" + Noise((1 << 20) - 100);
    bool anyMissing = false;
    for (const std::string &entry : tree)
        EXPECT_TRUE(entry == "after.txt=after" || entry == "small.txt=small" || entry == bigWhole)
            << entry.substr(0, 40) << "\n" << e.output;
    for (const std::string name : {"small.txt", "after.txt", "big.bin"}) {
        const bool extracted = std::any_of(tree.begin(), tree.end(), [&](const std::string &entry) {
            return entry.rfind(name + "=", 0) == 0;
        });
        anyMissing = anyMissing || !extracted;
        EXPECT_NE(extracted, e.output.find("失敗: " + name) != std::string::npos) << e.output;
    }
    EXPECT_TRUE(anyMissing) << "a full disk stopped nothing:\n" << e.output;
}

TEST(ExtractFaults, AnArchiveThatCannotBeReadIsNamedWithTheReason) {
    Scene scene;
    WriteFile(scene.Archive(), Stored("a.txt", "a") + std::string(1, '\0'));
    OpenToEveryone(scene);
    chmod(scene.Archive().c_str(), 0);
    for (const char *command : {"E ", "L "}) {
        const std::string line = command + scene.Archive() + (command[0] == 'E' ? " " + scene.Target() + "/" : "");
        const CommandResult o = InChild([&] { return unlha32::test::Run(line); }, true);
        EXPECT_EQ(o.result, 1) << o.output;
        EXPECT_THAT(o.output, HasSubstr(scene.Archive()));
        EXPECT_THAT(o.output, HasSubstr(strerror(EACCES)));
    }
    EXPECT_FALSE(fs::exists(scene.Target() + "/a.txt"));
}

// A named pipe given as the archive: refused at once, not waited on.
TEST(ExtractFaults, AnArchiveThatIsAPipeIsRefusedWithoutWaiting) {
    Scene scene;
    ASSERT_EQ(mkfifo(scene.Archive().c_str(), 0644), 0);
    for (const std::string &line : {"L " + scene.Archive(), "E " + scene.Archive() + " " + scene.Target() + "/"}) {
        const CommandResult o = InChild(
            [&] {
                alarm(20);  // a hang ends the child, and the test fails below
                return unlha32::test::Run(line);
            },
            false);
        EXPECT_EQ(o.result, 1) << line << ": " << o.output;
        EXPECT_THAT(o.output, HasSubstr("通常のファイルではありません")) << line;
    }
    EXPECT_FALSE(fs::exists(scene.Target()));
}

TEST(ExtractFaults, ATargetThatCannotBeWrittenLeavesNothingAndSaysWhy) {
    Scene scene;
    fs::create_directory(scene.Target());
    WriteFile(scene.Archive(), Stored("a.txt", "a") + Stored("sub/b.txt", "b") + std::string(1, '\0'));
    OpenToEveryone(scene);
    chmod(scene.Target().c_str(), 0555);
    const CommandResult o = InChild([&] { return unlha32::test::Run("E " + scene.Archive() + " " + scene.Target() + "/"); }, true);
    EXPECT_EQ(o.result, 1) << o.output;
    EXPECT_THAT(o.output, HasSubstr("失敗: a.txt"));
    EXPECT_THAT(o.output, HasSubstr("失敗: sub/b.txt"));
    EXPECT_THAT(o.output, HasSubstr(strerror(EACCES)));
    EXPECT_EQ(Scene::Describe(scene.Target()), Tree{});
}

}  // namespace
}  // namespace hostile
