// The real settings dialog, shown the way UnlhaConfigDialog shows it and
// driven through its widgets while it runs modally.
#include <gtest/gtest.h>

#include "unlha32/test_support/qt_input.h"
#include "unlha32/test_support/temp_dir.h"
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "unlha32/ui/settings_dialog.h"
#include "unlha32/ui/show_settings_dialog.h"
#include "unlha32/api/unlha32.h"
#include "unlha32/api/unlha32.h"
#include "unlha32/settings/settings_file.h"

namespace unlha32 {
namespace {

namespace fs = std::filesystem;

// Runs `step` on the settings dialog as soon as it is the active modal
// widget, from the dialog's own event loop. A dialog that a step leaves open
// is closed after a while, so that a broken test fails instead of hanging.
class DialogDriver {
public:
    // The first poll is queued with a zero delay before ShowSettingsDialog is called, so it fires
    // from inside the event loop that the modal dialog runs, not after the dialog has closed.
    explicit DialogDriver(std::function<void(SettingsDialog &)> step) : step_(std::move(step)) { Poll(0); }
    bool Ran() const { return ran_; }
    bool ClosedByWatchdog() const { return closedByWatchdog_; }

private:
    // Attempt 0 waits 0 ms and each later attempt waits 20 ms, up to 250 retries, so about 250 ×
    // 20 = 5000 ms in all. If no dialog appears by then, ran_ stays false and Show reports that
    // the dialog never showed.
    void Poll(int attempt) {
        QTimer::singleShot(attempt == 0 ? 0 : 20, [this, attempt] {
            // qobject_cast gives null both when no modal widget is active and when the active one
            // is another class, such as a message box, so polling goes on in either case.
            auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                if (attempt < 250) Poll(attempt + 1);
                return;
            }
            // ran_ is set before the step runs, so a step whose assertion fails still counts as
            // having found the dialog.
            ran_ = true;
            step_(*dialog);
            // The dialog is the timer's context, so the timer is dropped if the dialog is
            // destroyed first. Otherwise, after 5 seconds it rejects the dialog and marks the test
            // failed.
            QTimer::singleShot(5000, dialog, [this, dialog] {
                closedByWatchdog_ = true;
                dialog->reject();
            });
        });
    }

    std::function<void(SettingsDialog &)> step_;
    bool ran_ = false;
    bool closedByWatchdog_ = false;
};

// EXPECT_NE is used rather than ASSERT_NE because gtest's ASSERT macros need a function that
// returns void. A missing name records a failure that carries the name, and null is returned.
template <typename T>
T *Child(QWidget &dialog, const char *name) {
    T *child = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// QTest::mouseClick presses at the button's centre by default, so the click goes through the same
// signal path as a real user's click.
void Click(QWidget &dialog, const char *button) {
    QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
}

// Picks the item whose data is `value` with the keyboard, as a user would.
void Choose(QWidget &dialog, const char *comboName, int value) {
    // Home first makes the search start from item 0 whatever was selected. Down then moves one
    // item at a time until the current data equals `value`. Example: items with data 0, 1 and 2,
    // with value 2: Home gives 0, Down gives 1, Down gives 2, and the loop stops. The count bound
    // ends the loop even when no item holds `value`, and the EXPECT below then names the combo.
    QComboBox *combo = Child<QComboBox>(dialog, comboName);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentData().toInt() != value; ++i) {
        QTest::keyClick(combo, Qt::Key_Down);
    }
    EXPECT_EQ(combo->currentData().toInt(), value) << comboName;
}

// Relies on each SettingsPage enumerator equalling its tab's index in "pages".
void OpenTab(QWidget &dialog, SettingsPage page) {
    Child<QTabWidget>(dialog, "pages")->setCurrentIndex(static_cast<int>(page));
}

// Every setting away from its default, through the widgets of each page.
void ChangeEverySetting(QWidget &dialog) {
    // Each value here must differ from its LibrarySettings default and must match
    // EverySettingChanged field for field.
    OpenTab(dialog, SettingsPage::General);
    Choose(dialog, "nameCharset", static_cast<int>(NewNameCharset::Utf8));
    OpenTab(dialog, SettingsPage::Extraction);
    Choose(dialog, "existingFiles", static_cast<int>(ExistingFileAction::OverwriteIfNewer));
    // Toggling yields false, as EverySettingChanged expects, because keepFolders starts checked by
    // default.
    test::Toggle(Child<QCheckBox>(dialog, "keepFolders"));
    OpenTab(dialog, SettingsPage::Packing);
    Choose(dialog, "method", static_cast<int>(Method::Lh0));
    Choose(dialog, "headerLevel", 0);
}

// The settings that ChangeEverySetting should produce. The two must be edited together.
// archiveNames is left at its default in both.
LibrarySettings EverySettingChanged() {
    LibrarySettings settings;
    settings.nameCharset = NewNameCharset::Utf8;
    settings.existingFiles = ExistingFileAction::OverwriteIfNewer;
    settings.keepFolders = false;
    settings.method = Method::Lh0;
    settings.headerLevel = 0;
    return settings;
}

class SettingsDialogTest : public ::testing::Test {
protected:
    // Points XDG_CONFIG_HOME at a fresh temporary folder, so loading and saving touch File()
    // rather than the user's own config. The previous value is kept for TearDown.
    void SetUp() override {
        root_ = temp_.Path();
        if (const char *old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    // Restores the previous value, or unsets it if there was none, so later tests in the same
    // process see the original environment.
    void TearDown() override {
        if (oldXdg_) {
            ::setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }

    fs::path File() const { return root_ / "config" / "tavnix" / "unlha32.conf"; }

    // Binary mode writes the text's bytes unchanged, including the malformed bytes that the
    // damaged-file test needs.
    void WriteSettingsFile(const std::string &text) {
        fs::create_directories(File().parent_path());
        std::ofstream(File(), std::ios::binary) << text;
    }

    // Shows the dialog as UnlhaConfigDialog does, with `step` driving it.
    int Show(std::function<void(SettingsDialog &)> step, std::int32_t mode = 1, std::uintptr_t owner = 0,
             char *options = nullptr) {
        // The driver lives in this frame for the whole modal run of ShowSettingsDialog below,
        // which returns only once the dialog has closed.
        DialogDriver driver(std::move(step));
        // The default mode 1 opens the General page, as ModesPickTheFirstPage checks.
        int result = ShowSettingsDialog(owner, options, mode);
        EXPECT_TRUE(driver.Ran()) << "the dialog never showed";
        EXPECT_FALSE(driver.ClosedByWatchdog()) << "the dialog stayed open";
        return result;
    }

    test::TempDir temp_;
    fs::path root_;
    std::optional<std::string> oldXdg_;
};

TEST_F(SettingsDialogTest, OkKeepsEveryChangedSetting) {
    int result = Show([](SettingsDialog &dialog) {
        ChangeEverySetting(dialog);
        Click(dialog, "ok");
    });
    EXPECT_EQ(result, UNLHA32_DIALOG_CLOSED);
    // Reads back the file under the temporary XDG_CONFIG_HOME that OK has just written.
    EXPECT_EQ(LoadLibrarySettings(), EverySettingChanged());

    // The next time it opens, it shows what was saved.
    Show([](SettingsDialog &dialog) {
        // ChosenSettings reflects the widgets, so this shows the saved values were loaded into
        // them.
        EXPECT_EQ(dialog.ChosenSettings(), EverySettingChanged());
        Click(dialog, "cancel");
    });
}

// Each case starts with no file, so the expected result is the default LibrarySettings with
// exactly one field changed.
TEST_F(SettingsDialogTest, EachSettingAloneReachesTheFile) {
    struct Case {
        const char *what;
        std::function<void(SettingsDialog &)> change;
        std::function<void(LibrarySettings &)> expected;
    };
    const Case cases[] = {
        {"method",
         [](SettingsDialog &d) {
             OpenTab(d, SettingsPage::Packing);
             Choose(d, "method", static_cast<int>(Method::Lh7));
         },
         [](LibrarySettings &s) { s.method = Method::Lh7; }},
        {"header level",
         [](SettingsDialog &d) {
             OpenTab(d, SettingsPage::Packing);
             Choose(d, "headerLevel", 1);
         },
         [](LibrarySettings &s) { s.headerLevel = 1; }},
        {"name charset", [](SettingsDialog &d) { Choose(d, "nameCharset", static_cast<int>(NewNameCharset::Utf8)); },
         [](LibrarySettings &s) { s.nameCharset = NewNameCharset::Utf8; }},
        {"archive names",
         [](SettingsDialog &d) {
             OpenTab(d, SettingsPage::Extraction);
             Choose(d, "archiveNames", static_cast<int>(ArchiveNameCharset::EucJp));
         },
         [](LibrarySettings &s) { s.archiveNames = ArchiveNameCharset::EucJp; }},
        {"existing files",
         [](SettingsDialog &d) {
             OpenTab(d, SettingsPage::Extraction);
             Choose(d, "existingFiles", static_cast<int>(ExistingFileAction::Skip));
         },
         [](LibrarySettings &s) { s.existingFiles = ExistingFileAction::Skip; }},
        {"keep folders",
         [](SettingsDialog &d) {
             OpenTab(d, SettingsPage::Extraction);
             test::Toggle(Child<QCheckBox>(d, "keepFolders"));
         },
         [](LibrarySettings &s) { s.keepFolders = false; }},
    };
    for (const Case &c : cases) {
        // Removing the file stops the previous case's save from leaking into this one.
        fs::remove(File());
        Show([&c](SettingsDialog &dialog) {
            c.change(dialog);
            Click(dialog, "ok");
        });
        LibrarySettings expected;
        c.expected(expected);
        EXPECT_EQ(LoadLibrarySettings(), expected) << c.what;
    }
}

TEST_F(SettingsDialogTest, CancelAndEscapeChangeNothing) {
    // Only method differs from the defaults. The file's write time is recorded to show that
    // neither Cancel nor Escape rewrites it.
    LibrarySettings saved;
    saved.method = Method::Lh6;
    SaveLibrarySettings(saved);
    const auto before = fs::last_write_time(File());

    Show([](SettingsDialog &dialog) {
        ChangeEverySetting(dialog);
        Click(dialog, "cancel");
    });
    EXPECT_EQ(LoadLibrarySettings(), saved);

    Show([](SettingsDialog &dialog) {
        ChangeEverySetting(dialog);
        // Escape rejects a QDialog, so it must behave exactly like Cancel.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(LoadLibrarySettings(), saved);
    EXPECT_EQ(fs::last_write_time(File()), before);
}

TEST_F(SettingsDialogTest, CancelWithoutAFileLeavesNoFile) {
    Show([](SettingsDialog &dialog) {
        ChangeEverySetting(dialog);
        Click(dialog, "cancel");
    });
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(SettingsDialogTest, DamagedFileShowsTheDefaults) {
    // Several malformed lines together, so that a partly parsed result would not match the
    // defaults.
    WriteSettingsFile("method=-lh9-\nheader_level=x\n\xff\xfe\x01garbage\nkeep_folders=perhaps\n");
    Show([](SettingsDialog &dialog) {
        // The widgets are also checked directly: keepFolders checked and method Lh5, not only
        // ChosenSettings.
        EXPECT_EQ(dialog.ChosenSettings(), LibrarySettings{});
        EXPECT_TRUE(Child<QCheckBox>(dialog, "keepFolders")->isChecked());
        EXPECT_EQ(Child<QComboBox>(dialog, "method")->currentData().toInt(), static_cast<int>(Method::Lh5));
        Click(dialog, "cancel");
    });
}

TEST_F(SettingsDialogTest, RestoreDefaultsPutsBackEveryDefaultForOk) {
    // Starting from saved non-default values shows that Restore Defaults resets the widgets before
    // OK writes them.
    SaveLibrarySettings(EverySettingChanged());
    Show([](SettingsDialog &dialog) {
        EXPECT_EQ(dialog.ChosenSettings(), EverySettingChanged());
        Click(dialog, "restoreDefaults");
        EXPECT_EQ(dialog.ChosenSettings(), LibrarySettings{});
        Click(dialog, "ok");
    });
    EXPECT_EQ(LoadLibrarySettings(), LibrarySettings{});
}

TEST_F(SettingsDialogTest, ModesPickTheFirstPage) {
    struct Case {
        std::int32_t mode;
        SettingsPage page;
    };
    // Modes 1 to 3 pick their pages. Modes 0, -1 and 99 fall back to General, both in PageForMode
    // and in the tab that is actually shown.
    for (const Case c : {Case{1, SettingsPage::General}, Case{2, SettingsPage::Extraction},
                         Case{3, SettingsPage::Packing}, Case{0, SettingsPage::General},
                         Case{-1, SettingsPage::General}, Case{99, SettingsPage::General}}) {
        EXPECT_EQ(PageForMode(c.mode), c.page) << c.mode;
        Show(
            [c](SettingsDialog &dialog) {
                EXPECT_EQ(dialog.CurrentPage(), c.page) << c.mode;
                EXPECT_EQ(Child<QTabWidget>(dialog, "pages")->currentIndex(), static_cast<int>(c.page));
                Click(dialog, "cancel");
            },
            c.mode);
    }
}

TEST_F(SettingsDialogTest, GeneralPageShowsTheVersionAndTheFile) {
    Show([this](SettingsDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("unlha32 の設定"));
        // The static_assert below ties this "1.00" to version constants 1 and 0. Changing the
        // version stops compilation until this expectation is updated.
        EXPECT_EQ(Child<QLabel>(dialog, "version")->text(), QStringLiteral("1.00"));
        EXPECT_EQ(Child<QLabel>(dialog, "settingsFile")->text(), QString::fromStdString(File().string()));
        Click(dialog, "cancel");
    });
    static_assert(UNLHA32_VERSION_MAJOR == 1 && UNLHA32_VERSION_MINOR == 0, "the label above shows 1.00");
}

TEST_F(SettingsDialogTest, OptionBufferIsNeverWritten) {
    char empty[16] = {};
    char filled[16] = "keep me";
    // Checks an all-zero buffer and one holding text byte for byte after an OK that saves changes.
    for (char *buffer : {empty, filled}) {
        char before[16];
        std::memcpy(before, buffer, sizeof before);
        Show(
            [](SettingsDialog &dialog) {
                ChangeEverySetting(dialog);
                Click(dialog, "ok");
            },
            1, 0, buffer);
        EXPECT_EQ(std::memcmp(before, buffer, sizeof before), 0);
    }
    // And a null buffer is fine.
    Show([](SettingsDialog &dialog) { Click(dialog, "cancel"); }, 1, 0, nullptr);
}

TEST_F(SettingsDialogTest, OwnerWindowOwnsTheDialogModallyAndCentred) {
    // The owner is shown and exposed before its winId is passed, so it has a native window that
    // the dialog can be parented to.
    QWidget owner;
    owner.setGeometry(200, 150, 640, 480);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    Show(
        [&owner](SettingsDialog &dialog) {
            EXPECT_EQ(dialog.parentWidget(), &owner);
            EXPECT_TRUE(dialog.isModal());
            EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
            // A 40-pixel Manhattan tolerance allows for frame decorations. Example: an offset of
            // (30, 10) gives 40 and passes.
            const QPoint offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
            EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y();
            Click(dialog, "cancel");
        },
        1, static_cast<std::uintptr_t>(owner.winId()));
}

TEST_F(SettingsDialogTest, WithoutAnOwnerTheDialogIsApplicationModal) {
    Show([](SettingsDialog &dialog) {
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        Click(dialog, "cancel");
    });
}

TEST_F(SettingsDialogTest, ASaveThatFailsSaysSoAndKeepsTheDialogOpen) {
    // A folder where the file should be.
    fs::create_directories(File() / "inside");
    QString message;
    bool stayedOpen = false;
    Show([&](SettingsDialog &dialog) {
        ChangeEverySetting(dialog);
        // Queued before the click, because the message box runs its own modal loop inside the
        // click. This timer fires from that loop, keeps the text and accepts the box. ASSERT_NE
        // here leaves only this lambda.
        QTimer::singleShot(0, [&message] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            message = box->text();
            box->accept();
        });
        Click(dialog, "ok");
        // Read once the click has returned and the box has been accepted. A failed save must leave
        // the dialog visible.
        stayedOpen = dialog.isVisible();
        // Cancel then closes the dialog, so the watchdog does not.
        Click(dialog, "cancel");
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(message.startsWith(QStringLiteral("設定を保存できませんでした。"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromStdString(File().string()))) << message.toStdString();
    // The directory is still there, so the failed save did not replace it.
    EXPECT_TRUE(fs::is_directory(File()));
}

}  // namespace
}  // namespace unlha32
