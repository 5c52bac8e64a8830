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

#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/memory_probe.h"
#include "unlha32/test_support/noise.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/scene.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/test_support/child_process.h"
#include "unlha32/add/add_command.h"
#include "unlha32/dispatch/run_command.h"
#include "unlha32/test_support/read_gate.h"

namespace hostile {

using namespace unlha32::test;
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
    const CommandResult o = InChild(
        [&] {
            unlha32::CommandOutput out;
            const int result = static_cast<int>(unlha32::RunAddCommand(
                {scene.Archive(), scene.Base() + "/open.txt", scene.Base() + "/secret.txt"}, {}, out));
            return CommandResult{result, out.Text()};
        },
        true);
    EXPECT_EQ(o.result, 1) << o.output;
    EXPECT_THAT(o.output, HasSubstr("secret.txt"));
    EXPECT_THAT(o.output, HasSubstr(strerror(EACCES)));
    EXPECT_EQ(Slurp(scene.Archive()), old);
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
    const std::string kept = Slurp(archive);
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
// Whether process `pid` holds a file open under `folder` with something in
// it that is no file there by name (one being written, unnamed or not yet
// renamed).
bool WritesUnder(pid_t pid, const std::string &folder) {
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const fs::path target = fs::read_symlink(entry.path(), ec);
        if (ec || target.string().rfind(folder + "/", 0) != 0) continue;
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) continue;
        if (st.st_nlink == 0 || target.filename().string().rfind(".unlha-", 0) == 0) return true;
    }
    return false;
}

// Waits (a bounded while) until `pid` writes under `folder`. The child is
// held at a known read meanwhile, so this is no race with its speed.
bool WaitUntilWriting(pid_t pid, const std::string &folder) {
    for (int i = 0; i < 20000; ++i) {
        if (WritesUnder(pid, folder)) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

// A read of `file` starting in [from, to): where the child is held.
struct HeldAt {
    std::string file;
    std::uint64_t from;
    std::uint64_t to;
};

// Runs `command` in a child process, holds it at `held`, and kills it
// (SIGKILL) once it writes under `folder`. Fails the test when it never got
// there.
void KillWhileWriting(const std::string &command, const std::string &folder, const HeldAt &held) {
    unlha32::test::ReadGate gate;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        gate.ArmHere(held.file, held.from, held.to);
        unlha32::KeepExistingFiles keep;
        unlha32::CommandOutput out;
        _exit(static_cast<int>(unlha32::RunCommand(command, keep, out)));
    }
    const bool reached = gate.WaitUntilHeld();
    const bool started = reached && WaitUntilWriting(child, folder);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(reached) << command << ": never read " << held.file << " there";
    ASSERT_TRUE(started) << command << ": never started writing";
    ASSERT_TRUE(WIFSIGNALED(status)) << command << ": finished before it could be killed";
}

TEST(PackFaults, APackingProcessKilledPartWayLeavesTheOldArchive) {
    Scene scene;
    const std::string old = Stored("old.txt", "the archive before") + std::string(1, '\0');
    WriteFile(scene.Archive(), old);
    fs::create_directory(scene.Base() + "/in");
    for (int i = 0; i < 6; ++i) WriteFile(scene.Base() + "/in/part" + std::to_string(i), Noise(256 << 10));
    const Tree before = scene.Surroundings();

    // Killed while the new archive is being written: held as it starts to
    // read part4, when part0 to part3 are packed or on their way.
    ASSERT_NO_FATAL_FAILURE(KillWhileWriting("A " + scene.Archive() + " " + scene.Base() + "/in", scene.Base(),
                                             {scene.Base() + "/in/part4", 0, 1}));

    EXPECT_EQ(Slurp(scene.Archive()), old);
    EXPECT_EQ(scene.Surroundings(), before) << "the killed run left something";
    const CommandResult e = unlha32::test::Run("E " + scene.Archive() + " " + scene.Target() + "/");
    EXPECT_EQ(e.result, 0) << e.output;
    EXPECT_EQ(Scene::Describe(scene.Target()), Tree{"old.txt=the archive before"});
}

// An extraction killed part way leaves the files it finished and nothing
// else: no half-written file under any name.
TEST(PackFaults, AnExtractingProcessKilledPartWayLeavesNoTemporaryFile) {
    Scene scene;
    std::string archive;
    // Big enough to be written while it is still being read.
    const std::string part = Noise(4 << 20);
    for (int i = 0; i < 4; ++i) archive += Stored("part" + std::to_string(i), std::to_string(i) + part);
    WriteFile(scene.Archive(), archive + std::string(1, '\0'));
    fs::create_directory(scene.Target());
    // Held 1 MiB into part2's data, with that first MiB on its way to disk.
    const std::uint64_t part2 = archive.find("2" + part.substr(0, 64));
    ASSERT_NO_FATAL_FAILURE(KillWhileWriting("E " + scene.Archive() + " " + scene.Target() + "/", scene.Target(),
                                             {scene.Archive(), part2 + (1 << 20), part2 + part.size()}));
    for (const std::string &entry : Scene::Describe(scene.Target())) {
        EXPECT_EQ(entry.rfind("part", 0), 0u) << entry;  // finished files only, whole
        EXPECT_EQ(entry.size(), std::string("partN=N").size() + part.size()) << entry.substr(0, 40);
    }
}

}  // namespace
}  // namespace hostile
