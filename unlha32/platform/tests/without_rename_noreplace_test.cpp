// On file systems without RENAME_NOREPLACE (FUSE, sshfs, NFS, SMB) the
// kernel answers EINVAL. This program plays such a file system: its own
// renameat2, which the library's calls reach before the C library's, refuses
// the flag as they do. Files and symbolic links must still get their names,
// and still never replace what is there.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "unlha32/platform/target_directory.h"
#include "unlha32/test_support/scene_fixture.h"

extern "C" int renameat2(int oldFolder, const char *oldName, int newFolder, const char *newName,
                         unsigned int flags) {
    if (flags & RENAME_NOREPLACE) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, oldFolder, oldName, newFolder, newName, flags));
}

namespace unlha32 {
namespace {

using test::Slurp;
using test::WriteFile;

class WithoutRenameNoReplace : public test::SceneTest {};

TEST_F(WithoutRenameNoReplace, TheFileSystemIsPlayedFaithfully) {
    WriteFile(target_ + "/a", "a");
    EXPECT_EQ(::renameat2(AT_FDCWD, (target_ + "/a").c_str(), AT_FDCWD, (target_ + "/b").c_str(), RENAME_NOREPLACE), -1);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(WithoutRenameNoReplace, LinksAndFilesGetTheirNames) {
    TargetDirectory target(target_);
    target.MakeSymlink({"link"}, "file.txt", false);
    auto file = target.BeginFile({"file.txt"});
    file->Write(reinterpret_cast<const std::uint8_t *>("data"), 4);
    file->Commit(std::nullopt, std::nullopt, false);
    target.Finish();
    std::error_code error;
    EXPECT_EQ(std::filesystem::read_symlink(target_ + "/link", error).string(), "file.txt") << error.message();
    EXPECT_EQ(Slurp(target_ + "/link"), "data");
}

TEST_F(WithoutRenameNoReplace, NothingThereIsReplaced) {
    WriteFile(target_ + "/taken", "mine");
    ASSERT_EQ(::symlink("elsewhere", (target_ + "/taken-link").c_str()), 0);
    TargetDirectory target(target_);
    EXPECT_THROW(target.MakeSymlink({"taken"}, "x", false), IoError);
    EXPECT_THROW(target.MakeSymlink({"taken-link"}, "x", false), IoError);
    EXPECT_EQ(Slurp(target_ + "/taken"), "mine");
    std::error_code error;
    EXPECT_EQ(std::filesystem::read_symlink(target_ + "/taken-link", error).string(), "elsewhere");
    // Only the two entries the test made: no temporary link left behind.
    EXPECT_EQ(Listing(target_).size(), 2u);
}

}  // namespace
}  // namespace unlha32
