// The built `tavnix`, run as a real process the way a user runs it: on a
// private X display with keys pressed by xdotool, or with no display at all.
// It runs from a folder of its own beside the test double of the library.
#include "unlha32/test_support/xvfb_session.h"
#include "unlha32/test_support/noise.h"
#include "unlha32/test_support/read_gate.h"
#include "platform/process_info.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavnix {
namespace {

class TavnixProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVNIX_BIN_DIR "/tavnix"), Path("tavnix")));
        QDir().mkpath(Path("script"));
    }

    QString Path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }
    void UseDouble() { ASSERT_TRUE(QFile::copy(QStringLiteral(TAVNIX_TEST_DIR "/libunlha32.so.1"), Path("libunlha32.so.1"))); }

    // Starts tavnix with `arguments`; `display` empty means no display at all.
    // `extra` holds variables set on top.
    void Start(const QStringList &arguments, const QString &display,
               const QList<std::pair<QString, QString>> &extra = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("DISPLAY"));
        if (!display.isEmpty()) environment.insert(QStringLiteral("DISPLAY"), display);
        for (const auto &[name, value] : extra) environment.insert(name, value);
        environment.insert(QStringLiteral("UNLHA_DOUBLE_DIR"), Path("script"));
        process.setProcessEnvironment(environment);
        process.start(Path("tavnix"), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    int Finish() {
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "tavnix did not end";
            return -1;
        }
        if (process.exitStatus() == QProcess::NormalExit) return process.exitCode();
        // A crash says why on standard error (a sanitizer's report, Qt's fatal message).
        ADD_FAILURE() << "tavnix crashed: " << process.readAllStandardError().toStdString();
        return -1;
    }

    static void WriteFile(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    // The file's bytes, or `missing` when it cannot be read.
    static QByteArray ReadFile(const QString &path, const QByteArray &missing = {}) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : missing;
    }

    void Script(const char *name, const QByteArray &bytes) const {
        WriteFile(folder.filePath(QStringLiteral("script/") + QString::fromUtf8(name)), bytes);
    }

    QByteArray CommandReceived(int call) const {
        return ReadFile(folder.filePath(QStringLiteral("script/command-%1").arg(call)));
    }

    QTemporaryDir folder;
    QProcess process;
};

TEST_F(TavnixProcessTest, TheVerbAShowsItsMessageUntilTheUserClosesIt) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    UseDouble();
    Start({QStringLiteral("A"), QStringLiteral("C:\\X")}, x.Display());
    const QString window = x.WaitForWindow(process.processId());
    ASSERT_FALSE(window.isEmpty()) << "no message box appeared";
    EXPECT_EQ(x.WindowName(window), QStringLiteral("TAVNIX"));
    EXPECT_EQ(process.state(), QProcess::Running) << "the message waits for the user";
    x.PressKey(window, QStringLiteral("Return"));
    EXPECT_EQ(Finish(), 0);
    EXPECT_TRUE(CommandReceived(1).isEmpty()) << "the verb A reaches no library";
}

TEST_F(TavnixProcessTest, CancellingThePackDialogPacksNothingAndEndsQuietly) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    UseDouble();
    Start({Path("a.txt"), Path("b.txt")}, x.Display());
    const QString window = x.WaitForWindow(process.processId());
    ASSERT_FALSE(window.isEmpty()) << "no file dialog appeared";
    x.PressKey(window, QStringLiteral("Escape"));
    EXPECT_EQ(Finish(), 0);
    EXPECT_TRUE(CommandReceived(1).isEmpty()) << "nothing is packed";
    EXPECT_FALSE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("TAVNIX:"))) << "no message";
}

TEST_F(TavnixProcessTest, AcceptingThePackDialogPacksEveryNamedFileUnderTheProposedName) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    UseDouble();
    Start({Path("a.txt"), Path("b.txt")}, x.Display());
    const QString window = x.WaitForWindow(process.processId());
    ASSERT_FALSE(window.isEmpty()) << "no file dialog appeared";
    x.PressKey(window, QStringLiteral("Return"));
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(QString::fromUtf8(CommandReceived(1)),
              QStringLiteral("A %1 %2 %3").arg(Path("a.lzh"), Path("a.txt"), Path("b.txt")));
}

// The name in the dialog's box is taken literally: Qt alone would read the
// quotes as a list of names and pack into an archive called "test".
TEST_F(TavnixProcessTest, ANameWithDoubleQuotesIsTheArchivesNameAsItStands) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";
    UseDouble();
    const QString input = Path("it's a \"test\".txt");
    WriteFile(input, {});
    Start({input}, x.Display());
    const QString window = x.WaitForWindow(process.processId());
    ASSERT_FALSE(window.isEmpty()) << "no file dialog appeared";
    x.PressKey(window, QStringLiteral("Return"));
    EXPECT_EQ(Finish(), 0);
    const QString archive = Path("it's a \"test\".lzh");
    EXPECT_EQ(QString::fromUtf8(CommandReceived(1)),
              QStringLiteral("A %1 %2").arg(QuoteCommandWord(archive), QuoteCommandWord(input)));
}

// Started from the application menu ("L" and nothing else): a file dialog
// asks for the archive; the one chosen is listed, and cancel ends quietly.
TEST_F(TavnixProcessTest, TheMenuEntryAsksForTheArchiveToList) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";
    UseDouble();
    Script("reply", "header\r\n----------\r\n  a.txt 1\r\n----------\r\n");
    WriteFile(Path("old.lzh"), {});

    Start({QStringLiteral("L")}, x.Display(), {{QStringLiteral("HOME"), folder.path()}});
    QString dialog = x.WaitForWindow(process.processId());
    ASSERT_FALSE(dialog.isEmpty()) << "no file dialog appeared";
    x.PressKey(dialog, QStringLiteral("Escape"));
    EXPECT_EQ(Finish(), 0);
    EXPECT_TRUE(CommandReceived(1).isEmpty()) << "nothing is listed";
    EXPECT_FALSE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("TAVNIX:"))) << "no message";

    Start({QStringLiteral("L")}, x.Display(), {{QStringLiteral("HOME"), folder.path()}});
    dialog = x.WaitForWindow(process.processId());
    ASSERT_FALSE(dialog.isEmpty()) << "no file dialog appeared";
    x.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    x.Xdotool({QStringLiteral("type"), QStringLiteral("old.lzh")});  // the dialog starts in the home folder
    x.PressKey(dialog, QStringLiteral("Return"));
    QString contents;
    for (int attempt = 0; attempt < 200 && contents.isEmpty(); ++attempt) {
        if (!CommandReceived(1).isEmpty()) contents = x.WaitForWindow(process.processId());
        else process.waitForFinished(50);
    }
    EXPECT_EQ(QString::fromUtf8(CommandReceived(1)), QStringLiteral("L ") + QuoteCommandWord(Path("old.lzh")));
    ASSERT_FALSE(contents.isEmpty()) << "the contents window did not appear";
    x.PressKey(contents, QStringLiteral("Escape"));
    EXPECT_EQ(Finish(), 0);
}

// 302 failed members: the box says how many and why, and with its details
// opened from the keyboard, Enter still closes it.
TEST_F(TavnixProcessTest, ALongFailureMessageClosesWithEnterWithItsDetailsOpen) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";
    UseDouble();
    QByteArray reply;
    for (int i = 0; i < 302; ++i) reply += "失敗: 会議資料（最終版）/ファイル" + QByteArray::number(i) + ".txt : CRC が一致しません\r\n";
    reply += "0 個のファイルを展開しました。302 個は失敗しました。\r\n";
    Script("reply", reply);
    Script("result", "1");
    Start({QStringLiteral("E"), Path("a.lzh")}, x.Display());
    const QString box = x.WaitForWindow(process.processId());
    ASSERT_FALSE(box.isEmpty()) << "no message appeared";
    x.PressKey(box, QStringLiteral("Tab"));    // to the details button
    x.PressKey(box, QStringLiteral("space"));  // opens the details
    x.PressKey(box, QStringLiteral("Return"));
    EXPECT_EQ(Finish(), 1);
}

// The user's own cancel, in the overwrite question, with real keys: the
// program ends at once with the status of a stop, and no failure box waits
// for an OK.
TEST_F(TavnixProcessTest, CancellingTheOverwriteQuestionEndsWithoutAFailureBox) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";
    QDir().mkpath(Path("in"));
    for (const char *name : {"in/first.txt", "in/second.txt"}) WriteFile(Path(name), name);
    ASSERT_EQ(QProcess::execute(QStringLiteral(TAVNIX_BIN_DIR "/unlha"),
                                {QStringLiteral("A"), Path("a.lzh"), Path("in/first.txt"), Path("in/second.txt")}),
              0);
    WriteFile(Path("first.txt"), "mine");  // already beside the archive: the question comes
    process.setProgram(QStringLiteral(TAVNIX_BIN_DIR "/tavnix"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), x.Display());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));  // the defaults: existing files are asked about
    process.setProcessEnvironment(environment);
    process.setArguments({QStringLiteral("E"), Path("a.lzh")});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    const QString question = x.WaitForWindow(process.processId());
    ASSERT_FALSE(question.isEmpty()) << "no overwrite question appeared";
    x.PressKey(question, QStringLiteral("Escape"));
    EXPECT_EQ(Finish(), 3) << "the status of the user's stop";
    EXPECT_EQ(ReadFile(Path("first.txt"), "(missing)"), QByteArray("mine"));
    EXPECT_FALSE(QFile::exists(Path("second.txt"))) << "nothing after the cancel";
}

TEST_F(TavnixProcessTest, ThePackFlowWithTheRealLibraryMakesAnArchiveOtherToolsRead) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty()) GTEST_SKIP() << "bsdtar is not installed";
    QDir().mkpath(Path("in/docs"));
    WriteFile(Path("in/a.txt"), "first file\n");
    WriteFile(Path("in/b data.txt"), QByteArray(100000, 'b'));
    WriteFile(Path("in/docs/c.txt"), "in a folder\n");
    // The real program, beside the real library.
    process.setProgram(QStringLiteral(TAVNIX_BIN_DIR "/tavnix"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), x.Display());
    process.setProcessEnvironment(environment);
    process.setArguments({Path("in/a.txt"), Path("in/b data.txt"), Path("in/docs")});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    const QString window = x.WaitForWindow(process.processId());
    ASSERT_FALSE(window.isEmpty()) << "no file dialog appeared";
    x.PressKey(window, QStringLiteral("Return"));
    EXPECT_EQ(Finish(), 0) << process.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(Path("in/a.lzh"))) << "the proposed archive was not made";

    QDir().mkpath(Path("out"));
    QProcess bsdtar;
    bsdtar.setWorkingDirectory(Path("out"));
    bsdtar.start(QStringLiteral("bsdtar"), {QStringLiteral("-xf"), Path("in/a.lzh")});
    ASSERT_TRUE(bsdtar.waitForFinished(20000));
    EXPECT_EQ(bsdtar.exitCode(), 0) << bsdtar.readAllStandardError().toStdString();
    const auto read = [this](const char *name) { return ReadFile(Path(name), "(missing)"); };
    EXPECT_EQ(read("out/a.txt"), QByteArray("first file\n"));
    EXPECT_EQ(read("out/b data.txt"), QByteArray(100000, 'b'));
    EXPECT_EQ(read("out/docs/c.txt"), QByteArray("in a folder\n"));
}

// Packing from the file manager opens no window of the program's own once
// the file dialog is gone: the library's progress window is what the user
// sees while the work runs.
TEST_F(TavnixProcessTest, LongPackingShowsTheLibrarysProgressWindowUntilItEnds) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    QDir().mkpath(Path("in"));
    constexpr std::size_t kBig = 4 << 20;
    {
        QFile big(Path("in/big.bin"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        const std::string noise = unlha32::test::Noise(kBig, 88172645463325252ull);
        big.write(noise.data(), static_cast<qint64>(noise.size()));
    }
    // The packing is held in work at its second read of big.bin (the first
    // may be anyone's look at the file's type) until the window was seen.
    unlha32::test::ReadGate gate;
    process.setProgram(QStringLiteral(TAVNIX_BIN_DIR "/tavnix"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : gate.PreloadEnvironment(Path("in/big.bin").toStdString(), 1, kBig)) {
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), x.Display());
    process.setProcessEnvironment(environment);
    process.setArguments({Path("in/big.bin")});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    const QString dialog = x.WaitForWindow(process.processId());
    ASSERT_FALSE(dialog.isEmpty()) << "no file dialog appeared";
    x.PressKey(dialog, QStringLiteral("Return"));
    QString progress;
    for (int attempt = 0; attempt < 200 && progress.isEmpty() && process.state() == QProcess::Running; ++attempt) {
        progress = x.Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                              QStringLiteral("圧縮中")});
        if (progress.isEmpty()) QThread::msleep(50);
    }
    EXPECT_FALSE(progress.isEmpty()) << "no progress window while packing";
    gate.Release();
    EXPECT_EQ(Finish(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(Path("in/big.lzh")));
    EXPECT_TRUE(x.Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                           QStringLiteral("圧縮中")})
                    .isEmpty())
        << "the progress window is gone at the end";
}

TEST_F(TavnixProcessTest, ListingOpensTheWindowWhereTheChosenMembersAreExtracted) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    UseDouble();
    Script("reply-1", " name        size\r\n------------\r\n a.txt 1\r\n b.txt 2\r\n c.txt 3\r\n------------\r\n");
    Start({QStringLiteral("L"), Path("x.lzh")}, x.Display());
    const QString window = x.WaitForWindow(process.processId());
    ASSERT_FALSE(window.isEmpty()) << "the contents window did not appear";
    EXPECT_EQ(x.WindowName(window), QStringLiteral("LZH書庫内ﾌｧｲﾙの一覧"));
    // The focus starts in the list: Home selects the first entry, Shift+Down
    // and Shift+Down again extend the range to the third, Alt+E extracts.
    x.PressKey(window, QStringLiteral("Home"));
    x.Xdotool({QStringLiteral("key"), QStringLiteral("shift+Down"), QStringLiteral("shift+Down"), QStringLiteral("alt+e")});
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(CommandReceived(1), QByteArray("L ") + Path("x.lzh").toUtf8());
    const QString dir = folder.path() + QLatin1Char('/');
    EXPECT_EQ(CommandReceived(2).toStdString(),
              QStringLiteral("E %1  %2 a.txt b.txt c.txt").arg(Path("x.lzh"), dir).toStdString());
}

// The window manager's view of a window: its WM_STATE and frame.
QString Xprop(const test::XvfbSession &x, const QString &window,
              const QString &properties = QStringLiteral("WM_STATE _NET_FRAME_EXTENTS")) {
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), x.Display());
    xprop.setProcessEnvironment(environment);
    QStringList arguments = window == QLatin1String("-root") ? QStringList{window} : QStringList{QStringLiteral("-id"), window};
    arguments += properties.split(QLatin1Char(' '));
    xprop.start(QStringLiteral("xprop"), arguments);
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

// openbox offers a minimise button on every window, fixed dialogs included;
// minimised, the modal contents window would be lost, so it comes back.
TEST_F(TavnixProcessTest, TheContentsWindowComesBackWhenAWindowManagerMinimisesIt) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    // Started only once openbox manages the screen, as on a desktop.
    ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";
    // The real program and library, on a real archive.
    WriteFile(Path("a.txt"), "a member\n");
    ASSERT_EQ(QProcess::execute(QStringLiteral(TAVNIX_BIN_DIR "/unlha"), {QStringLiteral("A"), Path("x.lzh"), Path("a.txt")}), 0);
    process.setProgram(QStringLiteral(TAVNIX_BIN_DIR "/tavnix"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), x.Display());
    process.setProcessEnvironment(environment);
    process.setArguments({QStringLiteral("L"), Path("x.lzh")});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    // Asked again and again: "search --sync" now and then gives up at once.
    QString window;
    for (int attempt = 0; attempt < 200 && window.isEmpty(); ++attempt) {
        window = x.Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                            QString::number(process.processId())})
                     .section(QLatin1Char('\n'), 0, 0);
        if (window.isEmpty()) QThread::msleep(100);
    }
    ASSERT_FALSE(window.isEmpty()) << "the contents window did not appear";
    // Minimised once the window manager has taken the window (its frame is there).
    QString state;
    for (int attempt = 0; attempt < 100 && !state.contains(QStringLiteral("_NET_FRAME_EXTENTS")); ++attempt) {
        QThread::msleep(50);
        state = Xprop(x, window);
    }
    x.Xdotool({QStringLiteral("windowminimize"), window});
    for (int attempt = 0; attempt < 100; ++attempt) {
        QThread::msleep(50);
        state = Xprop(x, window);
        if (state.contains(QStringLiteral("window state: Normal")) && attempt > 4) break;
    }
    EXPECT_TRUE(state.contains(QStringLiteral("window state: Normal"))) << "the window stayed minimised:\n" << state.toStdString();
    x.PressKey(window, QStringLiteral("Escape"));
    EXPECT_EQ(Finish(), 0);
}

TEST_F(TavnixProcessTest, NoArgumentsShowTheMessageThenAHelpViewerThatOutlivesTavnix) {
    test::XvfbSession x;
    if (!x.Ready()) GTEST_SKIP() << x.Reason().toStdString();
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVNIX_BIN_DIR "/tavnix-help"), Path("tavnix-help")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVNIX_BIN_DIR "/tavnix.HLP"), Path("tavnix.HLP")));
    Start({}, x.Display());
    const QString message = x.WaitForWindow(process.processId());
    ASSERT_FALSE(message.isEmpty()) << "no message box appeared";
    x.PressKey(message, QStringLiteral("Return"));
    EXPECT_EQ(Finish(), 0);
    const QString viewer = x.Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QStringLiteral("^TAVNIX")});
    ASSERT_FALSE(viewer.isEmpty()) << "the help viewer is not open after tavnix ended";
    EXPECT_EQ(x.WindowName(viewer.section(QLatin1Char('\n'), 0, 0)), QStringLiteral("TAVNIX ヘルプ"));
    const QString pid = x.Xdotool({QStringLiteral("getwindowpid"), viewer.section(QLatin1Char('\n'), 0, 0)});
    if (!pid.isEmpty()) QProcess::execute(QStringLiteral("kill"), {pid});
}

TEST_F(TavnixProcessTest, ExtractRunsWithNoDisplayAndReportsFailureOnStandardError) {
    UseDouble();
    Script("result", "1");
    Script("reply", "x.txt: CRC error\r\n");
    Start({QStringLiteral("E"), QStringLiteral("/a/b.lzh")}, QString());
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(CommandReceived(1), QByteArray("E /a/b.lzh"));
    const QString said = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("書庫の操作に失敗しました。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("x.txt: CRC error"))) << said.toStdString();
}

// File names that look like Qt's own options (delivered by a crafted
// archive, split at blanks by a file manager) are file names: Qt never acts
// on them (-platform nosuch would end the process in Qt's abort, and
// -platformpluginpath would load a shared object from the folder named).
TEST_F(TavnixProcessTest, NamesThatLookLikeQtOptionsAreOnlyNames) {
    UseDouble();
    Script("result", "0");
    const QStringList arguments = {QStringLiteral("E"), QStringLiteral("-platformpluginpath"), Path("script"),
                                   QStringLiteral("-platform"), QStringLiteral("nosuch"),
                                   QStringLiteral("-stylesheet=/nonexistent"), QStringLiteral("-reverse")};
    Start(arguments, QString());
    EXPECT_EQ(Finish(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(CommandReceived(1), (QStringLiteral("E -platformpluginpath ") + Path("script") +
                                   QStringLiteral(" -platform nosuch -stylesheet=/nonexistent -reverse"))
                                      .toUtf8());
}

// A file manager asked for URIs hands them over: each is the path it names.
TEST_F(TavnixProcessTest, AFileUriNamesItsPath) {
    UseDouble();
    Script("result", "0");
    Start({QStringLiteral("E"), QStringLiteral("file:///a/my%20b%0A.lzh")}, QString());
    EXPECT_EQ(Finish(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(CommandReceived(1), QByteArray("E \"/a/my b\n.lzh\""));
}

// A display that is named but does not answer is no display: "E" extracts
// and speaks on standard error instead of ending in Qt's abort.
TEST_F(TavnixProcessTest, ExtractWithADisplayThatDoesNotAnswerWorksAsWithout) {
    UseDouble();
    Script("result", "1");
    Script("reply", "x.txt: CRC error\r\n");
    struct Dead {
        const char *variable, *value;
    };
    for (const Dead &dead : {Dead{"DISPLAY", ":99"}, Dead{"WAYLAND_DISPLAY", "wayland-tavnix-none"}}) {
        SCOPED_TRACE(dead.variable);
        Start({QStringLiteral("E"), QStringLiteral("/a/b.lzh")}, QString(),
              {{QString::fromLatin1(dead.variable), QString::fromLatin1(dead.value)}});
        EXPECT_EQ(Finish(), 1);
        const QString said = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(said.contains(QStringLiteral("x.txt: CRC error"))) << said.toStdString();
    }
}

// Quotes, tabs and line breaks in the archive's path reach the library as
// they are: "E" opens the file the user named, never another one that a
// misread command line would name (here a decoy archive "a" beside it).
TEST_F(TavnixProcessTest, ExtractOpensExactlyTheArchiveNamed) {
    const auto pack = [this](const QString &archive, const char *member) {
        WriteFile(Path(member), member);
        QProcess unlha;
        unlha.start(QStringLiteral(TAVNIX_BIN_DIR "/unlha"), {QStringLiteral("A"), archive, Path(member)});
        ASSERT_TRUE(unlha.waitForFinished(20000));
        ASSERT_EQ(unlha.exitCode(), 0) << unlha.readAllStandardOutput().toStdString();
        QFile::remove(Path(member));
    };
    QDir().mkpath(Path("D"));
    pack(Path("D/a"), "decoy.txt");
    for (const char *name : {"a\" \"b.lzh", "a\"\"b.lzh", "a\tb.lzh", "a\nb.lzh", "\"a b\".lzh"}) {
        SCOPED_TRACE(name);
        const QString archive = Path("D/") + QString::fromUtf8(name);
        pack(archive, "wanted.txt");
        process.setProgram(QStringLiteral(TAVNIX_BIN_DIR "/tavnix"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QString::fromLatin1(variable));
        }
        process.setProcessEnvironment(environment);
        process.setArguments({QStringLiteral("E"), archive});
        process.start();
        ASSERT_TRUE(process.waitForStarted());
        EXPECT_EQ(Finish(), 0) << process.readAllStandardError().toStdString();
        EXPECT_TRUE(QFile::exists(Path("D/wanted.txt")));
        EXPECT_FALSE(QFile::exists(Path("D/decoy.txt")));
        QFile::remove(Path("D/wanted.txt"));
    }
}

TEST_F(TavnixProcessTest, AMissingLibraryIsNamedInTheLoadersOwnWords) {
    // No library beside this copy of tavnix, and none on the system's path.
    Start({QStringLiteral("E"), QStringLiteral("/a/b.lzh")}, QString());
    EXPECT_EQ(Finish(), 2);
    const QString said = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("libunlha32.so"))) << said.toStdString();
}

}  // namespace
}  // namespace tavnix
