// A file that cannot be written in full: the message says which file and
// why, and nothing is left behind.
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "unlha32/platform/target_directory.h"
#include "unlha32/test_support/scene_fixture.h"

namespace unlha32 {
namespace {

class FullDiskTest : public test::SceneTest {
protected:
    // Extracts `size` bytes to `folder`/big.bin and returns the IoError's
    // message, or "" when the write went through.
    static std::string ExtractExpectingFailure(const std::string &folder, std::size_t size) {
        TargetDirectory target(folder);
        std::vector<std::uint8_t> chunk(64 * 1024, 0x5A);
        try {
            auto file = target.BeginFile({"sub", "big.bin"});
            for (std::size_t done = 0; done < size; done += chunk.size()) file->Write(chunk.data(), chunk.size());
            file->Commit(std::nullopt, std::nullopt, false);
        } catch (const IoError &error) {
            return error.what();
        }
        return {};
    }
};

// RLIMIT_FSIZE with SIGXFSZ ignored makes write() fail with EFBIG. The limit
// is set in a child process so that the test runner keeps its own.
TEST_F(FullDiskTest, AFileSizeLimitGivesAMessageAndLeavesNothing) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {300 * 1024, 300 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message = ExtractExpectingFailure(target_, 4 * 1024 * 1024);
        const ssize_t ignored = ::write(pipeFds[1], message.data(), message.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_NE(message.find(target_ + "/sub/big.bin"), std::string::npos) << message;
    EXPECT_NE(message.find(::strerror(EFBIG)), std::string::npos) << message;
    EXPECT_TRUE(Listing(target_).empty()) << "left behind: " << ::testing::PrintToString(Listing(target_));
}

// A real full file system: a 1 MiB tmpfs, where the process may mount one.
TEST_F(FullDiskTest, AFullFileSystemGivesAMessageAndLeavesNothing) {
    const std::string mountPoint = base_ + "/small";
    std::filesystem::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << ::strerror(errno) << "); the size-limit test covers the error path";
    }
    const std::string message = ExtractExpectingFailure(mountPoint, 4 * 1024 * 1024);
    const std::vector<std::string> left = Listing(mountPoint);
    ::umount2(mountPoint.c_str(), MNT_DETACH);

    EXPECT_NE(message.find(mountPoint + "/sub/big.bin"), std::string::npos) << message;
    EXPECT_NE(message.find(::strerror(ENOSPC)), std::string::npos) << message;
    EXPECT_TRUE(left.empty()) << "left behind: " << ::testing::PrintToString(left);
}

}  // namespace
}  // namespace unlha32
