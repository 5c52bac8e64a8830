// Files and folders written through TargetDirectory: only complete files
// appear, failed ones leave nothing, nothing existing is replaced unasked.
#include "unlha32/platform/target_directory.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <functional>

#include "unlha32/test_support/scene_fixture.h"

namespace unlha32 {
namespace {

using test::Slurp;
using test::WriteFile;

using Components = std::vector<std::string>;

class TargetDirectoryTest : public test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Fixing the umask at 022 makes new files come out 0644, which FileAppearsOnlyOnCommit
        // checks; the mask in force before is kept so TearDown can put it back.
        oldMask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(oldMask_);
        SceneTest::TearDown();
    }

    // Hands the string's bytes to PendingFile::Write as raw uint8_t data, without any terminating
    // null.
    static void WriteText(PendingFile &file, const std::string &text) {
        file.Write(reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
    }
    // Runs the action and returns the what() text of the IoError it throws; other exception types
    // propagate. If nothing is thrown it records a nonfatal failure and returns an empty string,
    // so the caller's find checks fail too.
    static std::string MessageOf(const std::function<void()> &action) {
        try {
            action();
        } catch (const IoError &error) {
            return error.what();
        }
        ADD_FAILURE() << "no IoError";
        return {};
    }

    mode_t oldMask_ = 022;
};

// The constructor makes the missing target and its parents, and DisplayPath joins components onto
// the target with slashes: {"a", "b"} under deep gives deep + "/a/b".
TEST_F(TargetDirectoryTest, CreatesAMissingTargetWithItsParents) {
    const std::string deep = target_ + "/new/deeper";
    TargetDirectory target(deep);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_EQ(target.DisplayPath({"a", "b"}), deep + "/a/b");
}

// A target that names a plain file throws an IoError whose message names that path.
TEST_F(TargetDirectoryTest, RefusesATargetThatIsAFile) {
    WriteFile(target_ + "/plain", "x");
    const std::string message = MessageOf([&] { TargetDirectory target(target_ + "/plain"); });
    EXPECT_NE(message.find(target_ + "/plain"), std::string::npos) << message;
}

TEST_F(TargetDirectoryTest, FileAppearsOnlyOnCommit) {
    TargetDirectory target(target_);
    auto file = target.BeginFile({"docs", "guide", "readme.txt"});
    WriteText(*file, "hello ");
    WriteText(*file, "world");
    // Until Commit, Existing reports Nothing for the final name, even though the data is written
    // and BeginFile has made the folders on the way.
    EXPECT_EQ(target.Existing({"docs", "guide", "readme.txt"}), EntryKind::Nothing);
    // Without a name where the file system allows (nothing to leave behind
    // if the run is killed), else under a temporary one.
    if (file->TemporaryName().empty()) {
        // The folders BeginFile made exist, but nothing is in them yet.
        EXPECT_EQ(Listing(target_ + "/docs/guide"), std::vector<std::string>{});
    } else {
        // rfind from position 0 returns 0 only when the name starts with ".unlha-".
        EXPECT_EQ(file->TemporaryName().rfind(".unlha-", 0), 0u);
        EXPECT_TRUE(std::filesystem::exists(target_ + "/docs/guide/" + file->TemporaryName()));
    }

    file->Commit(std::nullopt, std::nullopt, false);
    EXPECT_EQ(Slurp(target_ + "/docs/guide/readme.txt"), "hello world");
    // Listing gives sorted relative paths, so this also proves no temporary name is left after
    // Commit.
    EXPECT_EQ(Listing(target_), (std::vector<std::string>{"docs", "docs/guide", "docs/guide/readme.txt"}));
    EXPECT_EQ(LStat(target_ + "/docs/guide/readme.txt")->st_mode & 07777, 0644u);  // 0666 less umask 022
    EXPECT_EQ(target.Existing({"docs", "guide", "readme.txt"}), EntryKind::File);
    EXPECT_EQ(target.Existing({"docs", "guide"}), EntryKind::Directory);
    // A missing parent folder gives Nothing rather than an error, unlike a plain file standing
    // where a folder should be.
    EXPECT_EQ(target.Existing({"missing", "x"}), EntryKind::Nothing);
}

TEST_F(TargetDirectoryTest, WritesOfEverySizeArriveInOrder) {
    std::string expected;
    // Byte i is (i * 131 + i / 7) & 0xFF; for example, i = 7 gives 918 & 0xFF = 150. The varying
    // pattern makes a chunk that is lost, repeated or out of order show up.
    for (std::size_t i = 0; i < 3 * 1024 * 1024; ++i) expected += static_cast<char>((i * 131 + i / 7) & 0xFF);
    TargetDirectory target(target_);
    auto file = target.BeginFile({"big.bin"});
    std::size_t at = 0;
    // The chunk sizes run from 1 byte to 1000000 and include 262144 and 262143. Together they
    // cover 1894393 bytes, and the last write carries the remaining 1251335 bytes of the 3145728.
    for (std::size_t size : {1u, 100u, 300000u, 70000u, 1000000u, 5u, 262144u, 262143u}) {
        file->Write(reinterpret_cast<const std::uint8_t *>(expected.data() + at), size);
        at += size;
    }
    file->Write(reinterpret_cast<const std::uint8_t *>(expected.data() + at), expected.size() - at);
    file->Commit(std::nullopt, std::nullopt, false);
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing both 3 MiB strings.
    EXPECT_TRUE(Slurp(target_ + "/big.bin") == expected);
}

// The process's umask for the length of a scope.
class ScopedUmask {
public:
    // Keeps the mask that umask returns as the previous one, so the destructor can restore it.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

// The archive's mode less the umask, as tar gives an ordinary user; never a
// setuid, setgid or sticky bit.
TEST_F(TargetDirectoryTest, RestoresPermissionsLessTheUmaskWithoutSpecialBitsAndTheTime) {
    // given is the archive's mode and kept is the result before the umask applies. File-type bits
    // (0100640) and setuid, setgid and sticky bits (04755, 02750, 01777, 06777) are dropped.
    struct Case { mode_t given; mode_t kept; };
    const Case cases[] = {{0755, 0755}, {04755, 0755}, {02750, 0750}, {01777, 0777}, {0100640, 0640}, {0400, 0400}, {06777, 0777}};
    // The expected mode is kept & ~mask; for example, 0755 under umask 077 gives 0700, and 06777
    // under 022 gives 0755.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        ScopedUmask umask(mask);
        TargetDirectory target(target_);
        for (const Case &c : cases) {
            // to_string writes the numbers in decimal (0755 becomes "493"), giving each mode and
            // umask pair its own file.
            const std::string name = "mode" + std::to_string(c.given) + "-" + std::to_string(mask);
            auto file = target.BeginFile({name});
            WriteText(*file, "x");
            // Adding the mode to the time gives each file a different mtime, so a time applied to
            // the wrong file is caught.
            file->Commit(c.given, FileTime{1000000000 + c.given}, false);
            const auto st = LStat(target_ + "/" + name);
            ASSERT_TRUE(st);
            EXPECT_EQ(st->st_mode & 07777, c.kept & ~mask) << std::oct << c.given << " umask " << mask;
            EXPECT_EQ(st->st_mtime, 1000000000 + c.given);
        }
    }
}

// Dropping a PendingFile without Commit removes its data and the folders new1 and new2 that
// BeginFile made for it. It keeps "kept", which MakeDirectory made.
TEST_F(TargetDirectoryTest, AnAbandonedFileLeavesNothing) {
    TargetDirectory target(target_);
    target.MakeDirectory({"kept"}, std::nullopt, std::nullopt);
    {
        auto file = target.BeginFile({"kept", "new1", "new2", "lost.txt"});
        WriteText(*file, "half of it");
    }
    {
        auto file = target.BeginFile({"top.txt"});
        WriteText(*file, "never committed");
    }
    EXPECT_EQ(Listing(target_), (std::vector<std::string>{"kept"}));
}

// lost's BeginFile makes "shared", but kept.txt is committed in it before lost is dropped, so the
// folder must stay.
TEST_F(TargetDirectoryTest, AnAbandonedFileKeepsFoldersThatHoldOtherFiles) {
    TargetDirectory target(target_);
    auto lost = target.BeginFile({"shared", "lost.txt"});
    auto kept = target.BeginFile({"shared", "kept.txt"});
    WriteText(*kept, "k");
    kept->Commit(std::nullopt, std::nullopt, false);
    lost.reset();
    EXPECT_EQ(Listing(target_), (std::vector<std::string>{"shared", "shared/kept.txt"}));
}

TEST_F(TargetDirectoryTest, KeepsAnExistingFileUnlessToldToReplaceIt) {
    WriteFile(target_ + "/old.txt", "precious");
    TargetDirectory target(target_);
    {
        auto file = target.BeginFile({"old.txt"});
        WriteText(*file, "new");
        // Without replace, Commit on an existing file throws an error that names the path.
        const std::string message = MessageOf([&] { file->Commit(0644, std::nullopt, false); });
        EXPECT_NE(message.find(target_ + "/old.txt"), std::string::npos) << message;
        // A PendingFile takes a single Commit attempt: after the failure, even replace true
        // throws.
        EXPECT_THROW(file->Commit(0644, std::nullopt, true), IoError);  // one attempt only
    }
    EXPECT_EQ(Slurp(target_ + "/old.txt"), "precious");
    EXPECT_EQ(Listing(target_), (std::vector<std::string>{"old.txt"}));

    // A fresh PendingFile with replace true swaps in the new content, and the listing shows no
    // leftover temporary file.
    auto file = target.BeginFile({"old.txt"});
    WriteText(*file, "new");
    file->Commit(0644, std::nullopt, true);
    EXPECT_EQ(Slurp(target_ + "/old.txt"), "new");
    EXPECT_EQ(Listing(target_), (std::vector<std::string>{"old.txt"}));
}

TEST_F(TargetDirectoryTest, NeverReplacesAFolderWithAFile) {
    std::filesystem::create_directories(target_ + "/dir/inside");
    TargetDirectory target(target_);
    // Both values of replace are refused when the name is a folder, and the folder and its
    // contents stay untouched.
    for (bool replace : {false, true}) {
        auto file = target.BeginFile({"dir"});
        WriteText(*file, "x");
        const std::string message = MessageOf([&] { file->Commit(std::nullopt, std::nullopt, replace); });
        EXPECT_NE(message.find(target_ + "/dir"), std::string::npos) << message;
    }
    EXPECT_EQ(Listing(target_), (std::vector<std::string>{"dir", "dir/inside"}));
}

TEST_F(TargetDirectoryTest, AFileInPlaceOfAFolderOnTheWayIsAnError) {
    WriteFile(target_ + "/plain", "x");
    TargetDirectory target(target_);
    // BeginFile throws when a path component is a plain file; the message names it and says it is
    // not a folder.
    const std::string message = MessageOf([&] { target.BeginFile({"plain", "x.txt"}); });
    EXPECT_NE(message.find(target_ + "/plain"), std::string::npos) << message;
    EXPECT_NE(message.find("フォルダーではない"), std::string::npos) << message;
    EXPECT_THROW(target.MakeDirectory({"plain"}, std::nullopt, std::nullopt), IoError);
    // Existing also throws here, where a missing parent would give Nothing, and the file's content
    // survives every attempt.
    EXPECT_THROW(target.Existing({"plain", "x.txt"}), IoError);
    EXPECT_EQ(Slurp(target_ + "/plain"), "x");
}

TEST_F(TargetDirectoryTest, ANameTheSystemRefusesGivesAMessageAndLeavesNothing) {
    const std::string longName(300, 'n');  // beyond NAME_MAX
    TargetDirectory target(target_);
    // BeginFile accepts the overlong name; the system's refusal surfaces only at Commit, carrying
    // the full path and the ENAMETOOLONG text.
    auto file = target.BeginFile({"made", "for", longName});
    WriteText(*file, "x");
    const std::string message = MessageOf([&] { file->Commit(std::nullopt, std::nullopt, false); });
    EXPECT_NE(message.find(target_ + "/made/for/" + longName), std::string::npos) << message;
    EXPECT_NE(message.find(::strerror(ENAMETOOLONG)), std::string::npos) << message;
    // Dropping the failed file also removes "made" and "for", which were made for it.
    file.reset();
    EXPECT_TRUE(Listing(target_).empty());
    EXPECT_THROW(target.MakeDirectory({longName}, std::nullopt, std::nullopt), IoError);
}

// Under umask 0, modes compare exactly. "locked" at 0555 would refuse f.txt if its mode were set
// at once, and writing f.txt would change its mtime, so Finish applies folder modes and times
// after the contents.
TEST_F(TargetDirectoryTest, FinishSetsFolderModesAndTimesAfterTheirContents) {
    ScopedUmask umask(0);
    TargetDirectory target(target_);
    target.MakeDirectory({"a"}, 040755, FileTime{1100000000});
    target.MakeDirectory({"a", "locked"}, 0555, FileTime{1200000000});
    // The setgid and sticky bits are dropped, so the folder ends up 0777.
    target.MakeDirectory({"a", "shared"}, 01777 | 02000, std::nullopt);
    target.MakeDirectory({"a"}, std::nullopt, std::nullopt);  // seen again: keeps what it had
    auto file = target.BeginFile({"a", "locked", "f.txt"});
    WriteText(*file, "written after the folder's own entry");
    file->Commit(0644, FileTime{1300000000}, false);
    target.Finish();

    EXPECT_EQ(LStat(target_ + "/a")->st_mtime, 1100000000);
    EXPECT_EQ(LStat(target_ + "/a")->st_mode & 07777, 0755u);
    EXPECT_EQ(LStat(target_ + "/a/locked")->st_mtime, 1200000000);
    EXPECT_EQ(LStat(target_ + "/a/locked")->st_mode & 07777, 0555u);
    EXPECT_EQ(LStat(target_ + "/a/shared")->st_mode & 07777, 0777u);
    EXPECT_EQ(LStat(target_ + "/a/locked/f.txt")->st_mtime, 1300000000);
}

// A folder that was there before the extraction is the user's: the
// archive's entry of its name changes neither its mode nor its times (an
// archive naming ".ssh" must not open it to everyone, or lock the user out).
TEST_F(TargetDirectoryTest, AnExistingFolderKeepsItsModeAndTimes) {
    // Each pass resets "there" to mode 0700 and time 1000000000, then checks that neither a
    // wide-open 0777 nor a locking 0 entry from the archive changes it.
    for (const mode_t archived : {mode_t{0777}, mode_t{0}}) {
        std::filesystem::create_directories(target_ + "/there");
        ASSERT_EQ(::chmod((target_ + "/there").c_str(), 0700), 0);
        WriteFile(target_ + "/there/f", "kept");
        const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (target_ + "/there").c_str(), times, 0), 0);
        TargetDirectory target(target_);
        target.MakeDirectory({"there"}, 040000 | archived, FileTime{1500000000});
        target.MakeDirectory({"new"}, 040000 | archived, FileTime{1500000000});  // made here: takes them
        target.Finish();
        EXPECT_EQ(Slurp(target_ + "/there/f"), "kept");
        EXPECT_EQ(LStat(target_ + "/there")->st_mode & 07777, 0700u);
        EXPECT_EQ(LStat(target_ + "/there")->st_mtime, 1000000000);
        EXPECT_EQ(LStat(target_ + "/new")->st_mtime, 1500000000);
        ::chmod((target_ + "/new").c_str(), 0755);
        std::filesystem::remove_all(target_ + "/new");
    }
}

}  // namespace
}  // namespace unlha32
