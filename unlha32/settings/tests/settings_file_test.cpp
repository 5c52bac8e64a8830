// The settings file under a temporary XDG_CONFIG_HOME: where it lives, saving
// and loading, and files that are missing, damaged or not files at all.
#include "unlha32/settings/settings_file.h"

#include <gtest/gtest.h>

#include "unlha32/test_support/temp_dir.h"
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "unlha32/base/error.h"

namespace unlha32 {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // Saves the old value before changing it. A null value unsets the variable, which the tests
    // use to remove XDG_CONFIG_HOME or HOME.
    ScopedEnvironment(const char *name, const char *value) : name_(name) {
        if (const char *old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restores the saved value, or unsets the variable when there was none before.
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Kept as the pointer given, so the name must outlive this object; every use here passes a
    // string literal.
    const char *name_;
    std::optional<std::string> old_;
};

// Binary mode returns the bytes exactly; a missing file gives an empty string.
std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path &path, const std::string &text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Differs from the defaults in five fields, so a round trip that lost any one of them would
// compare unequal.
LibrarySettings Changed() {
    LibrarySettings settings;
    settings.method = Method::Lh7;
    settings.headerLevel = 1;
    settings.nameCharset = NewNameCharset::Utf8;
    settings.existingFiles = ExistingFileAction::OverwriteIfNewer;
    settings.keepFolders = false;
    return settings;
}

class SettingsFileTest : public ::testing::Test {
protected:
    // Every test starts with XDG_CONFIG_HOME at config_, which does not exist yet; TearDown puts
    // the old value back.
    void SetUp() override {
        root_ = temp_.Path();
        config_ = root_ / "config";
        xdg_.emplace("XDG_CONFIG_HOME", config_.c_str());
    }
    void TearDown() override {
        xdg_.reset();
    }

    fs::path File() const { return config_ / "tavnix" / "unlha32.conf"; }

    test::TempDir temp_;
    fs::path root_;
    fs::path config_;
    std::optional<ScopedEnvironment> xdg_;
};

TEST_F(SettingsFileTest, LivesUnderXdgConfigHome) {
    EXPECT_EQ(SettingsFilePath(), File().string());
}

TEST_F(SettingsFileTest, WithoutAUsableXdgConfigHomeLivesUnderTheHomeFolder) {
    ScopedEnvironment home("HOME", root_.c_str());
    const std::string expected = (root_ / ".config" / "tavnix" / "unlha32.conf").string();
    // An unset, empty or relative XDG_CONFIG_HOME all fall back to HOME.
    for (const char *xdg : {static_cast<const char *>(nullptr), "", "relative/config"}) {
        ScopedEnvironment unusable("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(SettingsFilePath(), expected) << (xdg ? xdg : "(unset)");
    }
}

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
    EXPECT_EQ(LoadLibrarySettings(), LibrarySettings{});
}

TEST_F(SettingsFileTest, SavedSettingsComeBackAndTheFileIsText) {
    SaveLibrarySettings(Changed());
    EXPECT_EQ(LoadLibrarySettings(), Changed());
    const std::string text = ReadFile(File());
    EXPECT_TRUE(text.starts_with("# ")) << text;
    EXPECT_NE(text.find("method=-lh7-"), std::string::npos) << text;

    // Saving again replaces the file, and leaves nothing else beside it.
    SaveLibrarySettings(LibrarySettings{});
    EXPECT_EQ(LoadLibrarySettings(), LibrarySettings{});
    // A single entry shows that the temporary file used while saving took the file's name rather
    // than staying beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(File().parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsFileTest, SavingMakesTheMissingFolders) {
    ScopedEnvironment deeper("XDG_CONFIG_HOME", (root_ / "a" / "b").c_str());
    SaveLibrarySettings(Changed());
    EXPECT_TRUE(fs::is_regular_file(root_ / "a" / "b" / "tavnix" / "unlha32.conf"));
    EXPECT_EQ(LoadLibrarySettings(), Changed());
}

TEST_F(SettingsFileTest, DamagedFileGivesTheDefaultsForWhatCannotBeRead) {
    // The length is given explicitly, so the embedded NUL bytes stay in these 20 bytes of non-text
    // content.
    WriteFile(File(), std::string("\x7f" "ELF\x02\x01\x01\0\0\0garbage\xff\xfe", 20));
    EXPECT_EQ(LoadLibrarySettings(), LibrarySettings{});

    // header_level=12 is refused on its own and keeps its default of 2, while the two readable
    // lines still take effect.
    WriteFile(File(), "method=-lh7-\nheader_level=12\nkeep_folders=no\n");
    LibrarySettings expected;
    expected.method = Method::Lh7;
    expected.keepFolders = false;
    EXPECT_EQ(LoadLibrarySettings(), expected);
}

TEST_F(SettingsFileTest, SomethingOtherThanAFileGivesTheDefaults) {
    // A folder at the file's path.
    fs::create_directories(File());
    EXPECT_EQ(LoadLibrarySettings(), LibrarySettings{});
    fs::remove(File());

    // A FIFO nobody writes to must not make a command wait.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    EXPECT_EQ(LoadLibrarySettings(), LibrarySettings{});
}

TEST_F(SettingsFileTest, AnOverlongFileIsReadUpToItsLastWholeLineWithinTheLimit) {
    // The '#' run ends 20 bytes before the limit. The newline and "method=-lh6-\n" add 14 bytes,
    // ending 6 bytes before it, so that line is whole. The next line, 23 bytes, crosses the limit.
    std::string text(kMaxSettingsFileSize - 20, '#');
    text += "\nmethod=-lh6-\n";          // within the limit
    text += "header_level=0 and more";  // crosses the limit: cut, so not read
    text += "\nkeep_folders=no\n";      // beyond the limit
    WriteFile(File(), text);
    LibrarySettings expected;
    expected.method = Method::Lh6;
    EXPECT_EQ(LoadLibrarySettings(), expected);
}

TEST_F(SettingsFileTest, ALinkedFileIsReplacedAndTheLinkStays) {
    const fs::path real = root_ / "dotfiles" / "unlha32.conf";
    WriteFile(real, "method=-lh6-\n");
    fs::create_directories(File().parent_path());
    fs::create_symlink(real, File());
    SaveLibrarySettings(Changed());
    // The save replaced the target file, not the link itself.
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(LoadLibrarySettings(), Changed());
    EXPECT_NE(ReadFile(real).find("method=-lh7-"), std::string::npos);
}

TEST_F(SettingsFileTest, AFailedSaveSaysWhyAndLeavesNothingBehind) {
    // A folder where the file should be: the rename cannot replace it.
    fs::create_directories(File() / "inside");
    try {
        SaveLibrarySettings(Changed());
        FAIL() << "saved over a folder";
    } catch (const Error &e) {
        EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
    }
    // After the failure only the folder remains: no temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(File().parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(fs::is_directory(File() / "inside"));

    // A file where a folder should be.
    ScopedEnvironment underFile("XDG_CONFIG_HOME", (root_ / "plain").c_str());
    // XDG_CONFIG_HOME names a plain file, so the tavnix folder cannot be created beneath it.
    WriteFile(root_ / "plain", "not a folder");
    EXPECT_THROW(SaveLibrarySettings(Changed()), Error);
}

TEST_F(SettingsFileTest, WithoutAnyHomeNothingIsReadAndSavingSaysWhy) {
    // Only when the user database has no home folder for us either.
    ScopedEnvironment noXdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment noHome("HOME", nullptr);
    // When the user database still yields a home folder, this case cannot be produced, so the test
    // is skipped.
    if (SettingsFilePath()) GTEST_SKIP() << "the user database gives a home folder";
    EXPECT_EQ(LoadLibrarySettings(), LibrarySettings{});
    EXPECT_THROW(SaveLibrarySettings(Changed()), Error);
}

}  // namespace
}  // namespace unlha32
