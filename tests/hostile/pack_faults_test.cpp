// Failures while packing: an input that cannot be read, a full file system,
// a packing process killed part-way. The archive that existed stays exactly as it was, and
// nothing half written carries its name.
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
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/hostile/fault_support.h"
#include "unlha32/add/add_command.h"

namespace hostile {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Tree = std::vector<std::string>;

TEST(PackFaults, AnInputThatCannotBeReadLeavesTheArchiveAsItWas) {
    Scene scene;
    const std::string old = Stored("old.txt", "old") + std::string(1, '\0');
    WriteFile(scene.Archive(), old);
    WriteFile(scene.Base() + "/secret.txt", "secret");
    WriteFile(scene.Base() + "/open.txt", "open");
    OpenToEveryone(scene);
    chmod((scene.Base() + "/secret.txt").c_str(), 0);
    const Outcome o = InChild(
        [&] {
            unlha32::CommandOutput out;
            const int result = static_cast<int>(unlha32::RunAddCommand(
                {scene.Archive(), scene.Base() + "/open.txt", scene.Base() + "/secret.txt"}, {}, out));
            return Outcome{result, out.Text()};
        },
        true);
    EXPECT_EQ(o.result, 1) << o.output;
    EXPECT_THAT(o.output, HasSubstr("secret.txt"));
    EXPECT_THAT(o.output, HasSubstr(strerror(EACCES)));
    EXPECT_EQ(ReadFile(scene.Archive()), old);
    EXPECT_EQ(scene.Surroundings(), (Tree{"a.lzh", "open.txt", "outside", "secret.txt", "outside/keep.txt=untouched"}));
}

// A real full file system under the archive: the new archive cannot be
// finished, so the old one stays and the space taken is given back.
TEST(PackFaults, AFullFileSystemLeavesTheOldArchiveAndNoLeftovers) {
    Scene scene;
    const std::string small = scene.Base() + "/small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << strerror(errno) << ")";
    const std::string archive = small + "/x.lzh";
    const std::string old = Stored("old.txt", Noise(300 << 10)) + std::string(1, '\0');
    WriteFile(archive, old);
    WriteFile(scene.Base() + "/noise.bin", Noise(2 << 20));
    unlha32::CommandOutput out;
    const int result = static_cast<int>(unlha32::RunAddCommand({archive, scene.Base() + "/noise.bin"}, {}, out));
    const std::string kept = ReadFile(archive);
    const Tree left = Scene::Describe(small);
    umount2(small.c_str(), MNT_DETACH);
    EXPECT_EQ(result, 1) << out.Text();
    EXPECT_THAT(out.Text(), HasSubstr(strerror(ENOSPC)));
    EXPECT_TRUE(kept == old) << "the old archive changed";
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind("x.lzh=", 0), 0u) << "left behind beside the archive";
}

// The process dies between two writes: the old archive must still be whole,
// and whatever was written lies under a temporary name, never the archive's.
TEST(PackFaults, APackingProcessKilledPartWayLeavesTheOldArchive) {
    Scene scene;
    const std::string old = Stored("old.txt", "the archive before") + std::string(1, '\0');
    WriteFile(scene.Archive(), old);
    fs::create_directory(scene.Base() + "/in");
    for (int i = 0; i < 8; ++i) WriteFile(scene.Base() + "/in/part" + std::to_string(i), Noise(4 << 20));
    const Tree before = scene.Surroundings();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unlha32::CommandOutput out;
        _exit(static_cast<int>(unlha32::RunAddCommand({scene.Archive(), scene.Base() + "/in"}, {}, out)));
    }
    // Wait until the new archive is being written, then kill the packer.
    bool started = false;
    for (int i = 0; i < 2000 && !started; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(scene.Base(), ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(ec) && name != "a.lzh" && fs::file_size(entry.path(), ec) > 0 &&
                std::find(before.begin(), before.end(), name) == before.end())
                started = true;
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(started) << "the packer never started writing";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the packer finished before it could be killed";

    EXPECT_EQ(ReadFile(scene.Archive()), old);
    const Outcome e = RunLine("E " + scene.Archive() + " " + scene.Target() + "/");
    EXPECT_EQ(e.result, 0) << e.output;
    EXPECT_EQ(Scene::Describe(scene.Target()), Tree{"old.txt=the archive before"});
}

}  // namespace
}  // namespace hostile
