// The dialog in a program that runs no Qt of its own: a QApplication made
// for the call under a real X server, none without a display.
#include <gtest/gtest.h>

#include "unlha32/test_support/temp_dir.h"
#include <stdlib.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>

#include <filesystem>
#include <fstream>
#include <string>

#include "unlha32/test_support/xvfb_session.h"
#include "unlha32/settings/settings_file.h"
#include "unlha32/settings/settings_text.h"

namespace unlha32 {
namespace {

namespace fs = std::filesystem;

// The first visible window of process `pid`. Asked again and again rather
// than with "search --sync", which now and then gives up at once.
QString WaitForWindow(const tavnix::test::XvfbSession &x, qint64 pid) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const QString found = x.Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                         QString::number(pid)});
        if (!found.isEmpty()) return found.section(QLatin1Char('\n'), 0, 0);
        QThread::msleep(100);
    }
    return {};
}

// An X client that stays connected for the whole test: an X server that
// loses its last client (each xdotool call is one) resets itself and
// refuses connections for a moment, which a real desktop never does.
class ServerKeeper {
public:
    explicit ServerKeeper(const QString &display) {
        keeper_.start(QStringLiteral("xprop"), {QStringLiteral("-display"), display, QStringLiteral("-root"), QStringLiteral("-spy")});
        keeper_.waitForStarted();
        keeper_.waitForReadyRead(5000);  // it has connected once it prints the root's properties
    }
    ~ServerKeeper() {
        keeper_.kill();
        keeper_.waitForFinished();
    }

private:
    QProcess keeper_;
};

class ForeignCallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.Path();
        environment_ = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment_.remove(QString::fromLatin1(name));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((root_ / "config").string()));
        environment_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment_.remove(QStringLiteral("LC_ALL"));
        probe_.setProgram(QStringLiteral(TAVNIX_TEST_DIR "/unlha32_settings_dialog_probe"));
    }
    void TearDown() override {
        if (probe_.state() != QProcess::NotRunning) {
            probe_.kill();
            probe_.waitForFinished();
        }
    }

    fs::path File() const { return root_ / "config" / "tavnix" / "unlha32.conf"; }

    QString RunToEnd(const QStringList &arguments) {
        probe_.setProcessEnvironment(environment_);
        probe_.setArguments(arguments);
        probe_.start();
        EXPECT_TRUE(probe_.waitForFinished(20000)) << "the probe hung";
        return QString::fromLocal8Bit(probe_.readAllStandardOutput());
    }

    test::TempDir temp_;
    fs::path root_;
    QProcessEnvironment environment_;
    QProcess probe_;
};

TEST_F(ForeignCallerTest, WithoutADisplayNothingIsShownAndNothingWritten) {
    EXPECT_EQ(RunToEnd({QStringLiteral("1")}), QStringLiteral("result=1 options=empty\nlocale=C\n"));

    // Offscreen: a window nobody could see, or close.
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    EXPECT_EQ(RunToEnd({QStringLiteral("1")}), QStringLiteral("result=1 options=empty\nlocale=C\n"));

    // An X display that nobody serves.
    environment_.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment_.insert(QStringLiteral("DISPLAY"), QStringLiteral(":87"));
    EXPECT_EQ(RunToEnd({QStringLiteral("1")}), QStringLiteral("result=1 options=empty\nlocale=C\n"));
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(ForeignCallerTest, UnderXTheDialogOpensClosesAndOpensAgain) {
    tavnix::test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    ServerKeeper keeper(x.Display());
    environment_.insert(QStringLiteral("DISPLAY"), x.Display());
    probe_.setProcessEnvironment(environment_);
    probe_.setArguments({QStringLiteral("2"), QStringLiteral("2")});
    probe_.start();
    ASSERT_TRUE(probe_.waitForStarted());

    // First call: Escape drops a change and writes nothing.
    QString window = WaitForWindow(x, probe_.processId());
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(x.WindowName(window), QStringLiteral("unlha32 の設定"));
    x.PressKey(window, QStringLiteral("Escape"));
    ASSERT_TRUE(probe_.waitForReadyRead(20000));
    EXPECT_EQ(QString::fromLocal8Bit(probe_.readLine()), QStringLiteral("result=0 options=empty\n"));
    EXPECT_FALSE(fs::exists(File()));

    // Second call, with a QApplication made anew: Enter is OK and saves.
    window = WaitForWindow(x, probe_.processId());
    ASSERT_FALSE(window.isEmpty());
    x.PressKey(window, QStringLiteral("Return"));
    ASSERT_TRUE(probe_.waitForFinished(20000));
    EXPECT_EQ(QString::fromLocal8Bit(probe_.readAllStandardOutput()),
              QStringLiteral("result=0 options=empty\nlocale=C\n"));
    EXPECT_TRUE(fs::is_regular_file(File()));
}

// X, Y, WIDTH and HEIGHT of a window, as xdotool reports them.
QRect WindowGeometry(const tavnix::test::XvfbSession &x, const QString &window) {
    QRect geometry;
    for (const QString &line : x.Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                                   .split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QStringLiteral("X="))) geometry.moveLeft(value.toInt());
        if (line.startsWith(QStringLiteral("Y="))) geometry.moveTop(value.toInt());
        if (line.startsWith(QStringLiteral("WIDTH="))) geometry.setWidth(value.toInt());
        if (line.startsWith(QStringLiteral("HEIGHT="))) geometry.setHeight(value.toInt());
    }
    return geometry;
}

TEST_F(ForeignCallerTest, AWindowOfAnotherProgramOwnsTheDialogCentredOverIt) {
    tavnix::test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    ServerKeeper keeper(x.Display());
    environment_.insert(QStringLiteral("DISPLAY"), x.Display());

    // The other program's window: a first dialog, moved and made larger.
    QProcess other;
    other.setProgram(probe_.program());
    other.setProcessEnvironment(environment_);
    other.setArguments({QStringLiteral("1")});
    other.start();
    ASSERT_TRUE(other.waitForStarted());
    const QString ownerWindow = WaitForWindow(x, other.processId());
    ASSERT_FALSE(ownerWindow.isEmpty());
    x.Xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), ownerWindow, QStringLiteral("800"), QStringLiteral("600")});
    x.Xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), ownerWindow, QStringLiteral("150"), QStringLiteral("100")});
    const QRect ownerGeometry = WindowGeometry(x, ownerWindow);

    probe_.setProcessEnvironment(environment_);
    probe_.setArguments({QStringLiteral("3"), QStringLiteral("1"), ownerWindow});
    probe_.start();
    ASSERT_TRUE(probe_.waitForStarted());
    const QString window = WaitForWindow(x, probe_.processId());
    ASSERT_FALSE(window.isEmpty());
    const QRect geometry = WindowGeometry(x, window);
    const QPoint offset = geometry.center() - ownerGeometry.center();
    EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y() << " owner at "
                                            << ownerGeometry.x() << "," << ownerGeometry.y();
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-display"), x.Display(), QStringLiteral("-id"), window,
                                          QStringLiteral("WM_TRANSIENT_FOR")});
    if (xprop.waitForFinished(10000)) {
        const QString transientFor = QString::fromLocal8Bit(xprop.readAllStandardOutput());
        EXPECT_TRUE(transientFor.contains(QStringLiteral("0x") + QString::number(ownerWindow.toULongLong(), 16)))
            << transientFor.toStdString();
    }

    x.PressKey(window, QStringLiteral("Escape"));
    ASSERT_TRUE(probe_.waitForFinished(20000));
    EXPECT_TRUE(QString::fromLocal8Bit(probe_.readAllStandardOutput()).startsWith(QStringLiteral("result=0 ")));
    x.PressKey(ownerWindow, QStringLiteral("Escape"));
    EXPECT_TRUE(other.waitForFinished(20000));
}

}  // namespace
}  // namespace unlha32
