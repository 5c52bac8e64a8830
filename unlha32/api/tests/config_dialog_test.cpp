// UnlhaConfigDialog in a Qt program, through libunlha32.so as programs load
// it: what the user sets in the dialog is what the next commands do.
#include <dlfcn.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "unlha32/test_support/qt_input.h"
#include "unlha32/test_support/temp_dir.h"

#include "unlha32/api/unlha32.h"
#include "unlha32/codec/methods.h"

namespace {

namespace fs = std::filesystem;

using UnlhaFn = UNLHA32_UNLHA_FUNCTION;
using ConfigFn = UNLHA32_CONFIG_DIALOG_FUNCTION;

// Runs `step` on the library's dialog once it is shown. The dialog's class
// is hidden inside the library, so it is found by its object name.
void WhenDialogShows(std::function<void(QWidget &)> step, int attempt = 0) {
    // The first try is queued to run at once; later tries run every 20 ms, so after 250 retries,
    // about five seconds, it stops and step never runs.
    QTimer::singleShot(attempt == 0 ? 0 : 20, [step, attempt] {
        // The timer fires only while an event loop runs. In these tests, that is the dialog's own
        // loop while config_ is inside the call.
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || dialog->objectName() != QStringLiteral("unlha32Settings")) {
            // Each retry queues a new single-shot timer with its own copy of step.
            if (attempt < 250) WhenDialogShows(step, attempt + 1);
            return;
        }
        step(*dialog);
    });
}

void Choose(QWidget &dialog, const char *comboName, int value) {
    auto *combo = dialog.findChild<QComboBox *>(QString::fromLatin1(comboName));
    // A failed ASSERT returns only from Choose, not from the test; the dialog stays open until its
    // step clicks a button.
    ASSERT_NE(combo, nullptr) << comboName;
    // findData gives the index whose item data equals value, or -1, which leaves no item selected.
    combo->setCurrentIndex(combo->findData(value));
}

void Click(QWidget &dialog, const char *name) {
    auto *button = dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    // mouseClick sends a press and a release, so the button's clicked signal fires as if a user
    // had clicked it.
    QTest::mouseClick(button, Qt::LeftButton);
}

std::string ReadBytes(const fs::path &path) {
    // Binary mode keeps the archive's bytes unchanged.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConfigDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(TAVNIX_BIN_DIR "/libunlha32.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        unlha_ = reinterpret_cast<UnlhaFn>(dlsym(library_, "Unlha"));
        config_ = reinterpret_cast<ConfigFn>(dlsym(library_, "UnlhaConfigDialog"));
        ASSERT_TRUE(unlha_ && config_);
        root_ = temp_.Path();
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        fs::create_directories(root_ / "in" / "sub");
        // 3000 bytes in in/sub/file.txt: the folder the archive test adds.
        std::ofstream(root_ / "in" / "sub" / "file.txt") << std::string(3000, 'q');
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        if (library_ != nullptr) dlclose(library_);
    }

    int Run(const std::string &command) {
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        // Zeroed, so the failure message prints empty text if the call writes nothing.
        char output[4096] = {};
        int result = unlha_(0, line.data(), output, sizeof output);
        // Every command here is expected to succeed; a failure prints the command and its output.
        EXPECT_EQ(result, 0) << command << "\n" << output;
        return result;
    }

    void *library_ = nullptr;
    UnlhaFn unlha_ = nullptr;
    ConfigFn config_ = nullptr;
    unlha32::test::TempDir temp_;
    fs::path root_;
};

TEST_F(ConfigDialogTest, OkChangesTheNextCommandsAndCancelDoesNot) {
    QWidget owner;
    owner.resize(500, 400);
    // The owner is shown so it has a native window, whose winId is passed as the owner handle.
    owner.show();
    WhenDialogShows([&owner](QWidget &dialog) {
        // The dialog's parent is the widget behind that handle.
        EXPECT_EQ(dialog.parentWidget(), &owner);
        Choose(dialog, "method", static_cast<int>(unlha32::Method::Lh0));
        Choose(dialog, "headerLevel", 1);
        // Toggling turns keepFolders off from its default, as the flat extraction below confirms.
        unlha32::test::Toggle(dialog.findChild<QCheckBox *>(QStringLiteral("keepFolders")));
        Click(dialog, "ok");
    });
    char options[4] = "";
    // Result 0 is UNLHA32_DIALOG_CLOSED. options stays empty, so the chosen values reach later
    // commands through the settings file.
    EXPECT_EQ(config_(static_cast<UnlhaWindowHandle>(owner.winId()), options, 1), 0);
    EXPECT_EQ(options[0], '\0');

    const fs::path archive = root_ / "a.lzh";
    Run("A " + archive.string() + " " + (root_ / "in" / "sub").string());
    const std::string bytes = ReadBytes(archive);
    // The folder's header, then the file's: both at level 1, the file stored.
    ASSERT_GT(bytes.size(), 21u);
    // Byte 20 of the first header is its level.
    EXPECT_EQ(bytes[20], 1);
    const std::size_t file = bytes.find("-lh0-");
    ASSERT_NE(file, std::string::npos);
    // The method ID sits two bytes into a header, so 18 past it is that header's byte 20, its
    // level.
    EXPECT_EQ(bytes[file + 18], 1);
    Run("E " + archive.string() + " " + (root_ / "flat").string() + "/");
    EXPECT_TRUE(fs::is_regular_file(root_ / "flat" / "file.txt"));
    // With folders off, file.txt lands at the top and no sub folder is made.
    EXPECT_FALSE(fs::exists(root_ / "flat" / "sub"));

    // Cancel: the folders stay off.
    WhenDialogShows([](QWidget &dialog) {
        unlha32::test::Toggle(dialog.findChild<QCheckBox *>(QStringLiteral("keepFolders")));
        Click(dialog, "cancel");
    });
    // A null options buffer with mode 2 also returns 0 when Cancel closes the dialog.
    EXPECT_EQ(config_(0, nullptr, 2), 0);
    Run("E " + archive.string() + " " + (root_ / "again").string() + "/");
    // Cancel discarded the toggle, so extraction is still flat.
    EXPECT_TRUE(fs::is_regular_file(root_ / "again" / "file.txt"));
}

}  // namespace
