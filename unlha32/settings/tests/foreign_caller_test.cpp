// The dialog in a program that runs no Qt of its own: a QApplication made
// for the call under a real X server, none without a display.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/xvfb_session.h"
#include "unlha32/settings/settings_file.h"
#include "unlha32/settings/settings_text.h"

namespace unlha32 {
namespace {

namespace fs = std::filesystem;

// Runs the dialog probe as a child process in a trimmed environment; each test chooses the display
// itself and checks what the probe prints on standard output.
class ForeignCallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable buffer, here the
        // string's data().
        std::string pattern = (fs::temp_directory_path() / "unlha32-probe-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        environment_ = QProcessEnvironment::systemEnvironment();
        // Removes every display variable the test runner may carry, so only what a test inserts
        // decides whether the probe can reach a display.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment_.remove(QString::fromLatin1(name));
        // Points the settings file into the temporary root, so File() is where a save would land
        // and the user's own settings are not touched.
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((root_ / "config").string()));
        // A fixed locale keeps the probe's "locale=C" line the same on every machine.
        environment_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment_.remove(QStringLiteral("LC_ALL"));
        probe_.setProgram(QStringLiteral(TAVNIX_TEST_DIR "/unlha32_settings_dialog_probe"));
    }
    void TearDown() override {
        // A probe still running after a failed wait is killed before its folder is removed.
        if (probe_.state() != QProcess::NotRunning) {
            probe_.kill();
            probe_.waitForFinished();
        }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path File() const { return root_ / "config" / "tavnix" / "unlha32.conf"; }

    // Waits up to 20 seconds; a hang becomes a test failure, and whatever the probe printed is
    // still returned.
    QString RunToEnd(const QStringList &arguments) {
        probe_.setProcessEnvironment(environment_);
        probe_.setArguments(arguments);
        probe_.start();
        EXPECT_TRUE(probe_.waitForFinished(20000)) << "the probe hung";
        return QString::fromLocal8Bit(probe_.readAllStandardOutput());
    }

    fs::path root_;
    QProcessEnvironment environment_;
    QProcess probe_;
};

// The same output, result=1 with empty options and then the locale line, is expected with no
// display at all, with the offscreen platform, and with an X display nobody serves.
TEST_F(ForeignCallerTest, WithoutADisplayNothingIsShownAndNothingWritten) {
    EXPECT_EQ(RunToEnd({QStringLiteral("1")}), QStringLiteral("result=1 options=empty\nlocale=C\n"));

    // Offscreen: a window nobody could see, or close.
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    EXPECT_EQ(RunToEnd({QStringLiteral("1")}), QStringLiteral("result=1 options=empty\nlocale=C\n"));

    // An X display that nobody serves.
    environment_.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment_.insert(QStringLiteral("DISPLAY"), QStringLiteral(":87"));
    EXPECT_EQ(RunToEnd({QStringLiteral("1")}), QStringLiteral("result=1 options=empty\nlocale=C\n"));
    // None of the three runs may have written the settings file.
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(ForeignCallerTest, UnderXTheDialogOpensClosesAndOpensAgain) {
    tavnix::testing::XvfbSession x;
    // Without an Xvfb server the test is skipped with the session's reason rather than failed.
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    environment_.insert(QStringLiteral("DISPLAY"), x.Display());
    probe_.setProcessEnvironment(environment_);
    probe_.setArguments({QStringLiteral("2"), QStringLiteral("2")});
    probe_.start();
    // The probe must have started, because its process ID is what the window is found by.
    ASSERT_TRUE(probe_.waitForStarted());

    // First call: Escape drops a change and writes nothing.
    QString window = x.WaitForWindow(probe_.processId());
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(x.WindowName(window), QStringLiteral("unlha32 の設定"));
    x.PressKey(window, QStringLiteral("Escape"));
    ASSERT_TRUE(probe_.waitForReadyRead(20000));
    // This line arrives while the probe is still running, so it is read with readLine rather than
    // at exit.
    EXPECT_EQ(QString::fromLocal8Bit(probe_.readLine()), QStringLiteral("result=0 options=empty\n"));
    EXPECT_FALSE(fs::exists(File()));

    // Second call, with a QApplication made anew: Enter is OK and saves.
    window = x.WaitForWindow(probe_.processId());
    ASSERT_FALSE(window.isEmpty());
    x.PressKey(window, QStringLiteral("Return"));
    ASSERT_TRUE(probe_.waitForFinished(20000));
    EXPECT_EQ(QString::fromLocal8Bit(probe_.readAllStandardOutput()),
              QStringLiteral("result=0 options=empty\nlocale=C\n"));
    // Return accepted the dialog, so the file now exists as a regular file under XDG_CONFIG_HOME.
    EXPECT_TRUE(fs::is_regular_file(File()));
}

}  // namespace
}  // namespace unlha32
