// The start-up handler in this process, over the test double of the library.
// The offscreen platform counts as no display, so messages go to standard
// error and the pack flow's file dialog reports that it cannot be shown.
#include "archiver/module_strings.h"
#include "startup/startup_form.h"
#include "unlha32/test_support/unlha_double/unlha_double_control.h"

#include <gtest/gtest.h>

namespace tavnix {
namespace {

class StartupFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.showContentsWindow = [this] {
            ++windowShown;
            listingSeenByWindow = ListingText;
            return windowSucceeds;
        };
        // The first library call loads the double; reset it afterwards.
        StartupForm warmUp;
        warmUp.Load(QStringLiteral("E warm-up"));
        library.Reset();
    }

    // Runs the handler; returns its status and keeps what it said on stderr.
    int Load(const QString &commandLine) {
        ::testing::internal::CaptureStderr();
        const int status = form.Load(commandLine);
        said = QString::fromLocal8Bit(::testing::internal::GetCapturedStderr().c_str());
        return status;
    }

    StartupForm form;
    test::UnlhaDouble library;
    int windowShown = 0;
    bool windowSucceeds = true;
    QString listingSeenByWindow;
    QString said;
};

TEST_F(StartupFormTest, EachCommandLineReachesTheLibraryAsTheVerbSays) {
    const struct {
        const char *commandLine;
        const char *libraryGets;  // nullptr: no library call
        int windows;
    } cases[] = {
        {"L C:\\ARC\\A.LZH", "L C:\\ARC\\A.LZH", 1},
        {"E C:\\ARC\\A.LZH", "E C:\\ARC\\A.LZH", 0},
        {"L \"/home/u/my files/a.lzh\"", "L \"/home/u/my files/a.lzh\"", 1},
        {"A C:\\X", nullptr, 0},
        {"", nullptr, 0},
        // No display to ask on: the archive gets the proposed name.
        {"l C:\\ARC\\A.LZH", "A l.lzh l C:\\ARC\\A.LZH", 0},
        {"C:\\D\\A.TXT C:\\D\\B.TXT", "A C:\\D\\A.lzh C:\\D\\A.TXT C:\\D\\B.TXT", 0},
        {"\"/d/my file.txt\" /d/b.txt", "A \"/d/my file.lzh\" \"/d/my file.txt\" /d/b.txt", 0},
    };
    for (const auto &c : cases) {
        library.Reset();
        windowShown = 0;
        EXPECT_EQ(Load(QString::fromUtf8(c.commandLine)), ExitSuccess) << c.commandLine;
        EXPECT_EQ(CommandLine, QString::fromUtf8(c.commandLine));
        if (c.libraryGets == nullptr) {
            EXPECT_EQ(library.CallCount(), 0u) << c.commandLine;
        } else {
            ASSERT_EQ(library.CallCount(), 1u) << c.commandLine;
            EXPECT_EQ(library.Command(0), c.libraryGets);
        }
        EXPECT_EQ(windowShown, c.windows) << c.commandLine;
    }
}

TEST_F(StartupFormTest, TheListOutputIsWhatTheWindowReads) {
    library.SetReply("header\r\n----\r\n  a.txt 1\r\n----\r\n", 0);
    Load(QStringLiteral("L a.lzh"));
    EXPECT_EQ(listingSeenByWindow, QStringLiteral("header\r\n----\r\n  a.txt 1\r\n----\r\n"));
}

TEST_F(StartupFormTest, TheVerbAShowsItsMessageAndNothingElse) {
    EXPECT_EQ(Load(QStringLiteral("A C:\\X")), ExitSuccess);
    EXPECT_TRUE(said.contains(QStringLiteral("圧縮A C:\\X"))) << said.toStdString();
}

TEST_F(StartupFormTest, NoArgumentsShowTheTwoLinesAndNameTheHelpFile) {
    EXPECT_EQ(Load(QString()), ExitSuccess);
    EXPECT_TRUE(said.contains(QStringLiteral("現在のﾊﾞｰｼﾞｮﾝはｽﾀﾝﾄﾞｱﾛｰﾝの実行はｻﾎﾟｰﾄしておりません。\n将来のﾊﾞｰｼﾞｮﾝにご期待下さい。")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8(TAVNIX_TEST_DIR) + QStringLiteral("/tavnix_startup_tests.HLP"))) << said.toStdString();
}

TEST_F(StartupFormTest, AFailedCommandIsReportedWithTheLibrarysOutputAndANonZeroStatus) {
    const QString damagedList = QStringLiteral("header\r\n----------\r\n  a.txt 1\r\n----------\r\n 合計 1 個\r\n");
    const struct {
        const char *commandLine;
        QString list;  // before the error
        int result;
        int windows;
    } cases[] = {
        {"E /a/broken.lzh", {}, 1, 0},
        {"/a/x.txt", {}, 1, 0},
        // What a damaged archive still lists is worth the window...
        {"L /a/broken.lzh", damagedList, 3, 1},
        // ...a file that is no archive, or is not there, is not.
        {"L /a/x.txt", {}, 3, 0},
        {"L /a/missing.lzh", {}, 4, 0},
    };
    for (const auto &c : cases) {
        library.SetReply((c.list + QStringLiteral("CRC が一致しません: x.txt\r\n")).toStdString(), c.result);
        windowShown = 0;
        EXPECT_EQ(Load(QString::fromUtf8(c.commandLine)), ExitArchiveFailed) << c.commandLine;
        EXPECT_TRUE(said.contains(QStringLiteral("書庫の操作に失敗しました。\nCRC が一致しません: x.txt"))) << said.toStdString();
        EXPECT_EQ(windowShown, c.windows) << c.commandLine;
    }
}

// The user's own stop is no failure to report, but the work was not done.
TEST_F(StartupFormTest, TheUsersCancelEndsWithoutAFailureMessage) {
    for (const char *commandLine : {"E /a/archive.lzh", "/a/x.txt"}) {
        library.SetReply("中止しました。書庫 /a/x.lzh は作成していません。\r\n", 5);
        EXPECT_EQ(Load(QString::fromUtf8(commandLine)), ExitCancelled) << commandLine;
        EXPECT_FALSE(said.contains(QStringLiteral("失敗"))) << said.toStdString();
    }
}

// From the application menu, "L" names no archive: one is asked for. With
// no display to ask on, the message says so and nothing else happens.
TEST_F(StartupFormTest, AListWithoutAnArchiveAsksForOneOrSaysThatNoneWasNamed) {
    for (const char *commandLine : {"L", "L  "}) {
        library.Reset();
        windowShown = 0;
        EXPECT_EQ(Load(QString::fromUtf8(commandLine)), ExitSuccess);
        EXPECT_TRUE(said.contains(QStringLiteral("書庫ファイルが指定されていません"))) << said.toStdString();
        EXPECT_EQ(library.CallCount(), 0u);
        EXPECT_EQ(windowShown, 0);
    }
}

// Files kept by the user's own answer (skip) or the settings are no failure:
// no failure message, status 0.
TEST_F(StartupFormTest, KeptFilesAreNoFailure) {
    library.SetReply("残す: x.txt : 同じ名前のファイルが既にあるため、上書きせずに残しました。\r\n", 2);
    EXPECT_EQ(Load(QStringLiteral("E /a/archive.lzh")), ExitSuccess);
    EXPECT_FALSE(said.contains(QStringLiteral("失敗"))) << said.toStdString();
}

// With no display, the pack flow packs under the proposed name and says, in
// Japanese, that no dialog could be shown and which archive it made.
TEST_F(StartupFormTest, PackingWithoutADisplaySaysWhichArchiveItMade) {
    library.SetReply("追加: x.txt (-lh5-)\r\n", 0);
    EXPECT_EQ(Load(QStringLiteral("/a/x.txt")), ExitSuccess);
    EXPECT_TRUE(said.contains(QStringLiteral("ファイルの選択画面を表示できる画面がありません"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("書庫 /a/x.lzh を作りました。"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("display"))) << "English: " << said.toStdString();
}

TEST_F(StartupFormTest, AWindowThatFailedMakesTheStatusNonZero) {
    windowSucceeds = false;
    EXPECT_EQ(Load(QStringLiteral("L a.lzh")), ExitArchiveFailed);
}

}  // namespace
}  // namespace tavnix
