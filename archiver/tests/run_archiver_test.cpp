// RunArchiver against the test double of the library (build/tests/libunlha32.so).
#include "archiver/ansi_code_page.h"
#include "archiver/module_strings.h"
#include "archiver/run_archiver.h"
#include "unlha32/test_support/unlha_double/unlha_double_control.h"

#include <gtest/gtest.h>
#include <clocale>

namespace tavnix {
namespace {

class RunArchiverTest : public ::testing::Test {
protected:
    // Each test starts under C.UTF-8. The warm-up call loads the double through the same library
    // lookup, and Reset then clears what that call recorded.
    void SetUp() override {
        std::setlocale(LC_ALL, "C.UTF-8");
        RunArchiver(QStringLiteral("E warm-up"));  // loads the double
        library.Reset();
    }
    // Some tests switch to ja_JP.SJIS. The locale is process-wide and is read at every conversion,
    // so it is put back for the next test.
    void TearDown() override { std::setlocale(LC_ALL, "C.UTF-8"); }
    test::UnlhaDouble library;
};

TEST_F(RunArchiverTest, ReturnsTheOutputUpToTheFirstNul) {
    // 22 bytes with a NUL after the tenth: BufferText stops at the first NUL, so the tail never
    // reaches the output.
    library.SetReply(std::string("first part\0hidden tail", 22), 0);
    const ArchiverRun run = RunArchiver(QStringLiteral("L a.lzh"));
    EXPECT_EQ(run.output, QStringLiteral("first part"));
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(library.CallCount(), 1u);
    EXPECT_EQ(library.Command(0), "L a.lzh");
    EXPECT_EQ(library.BufferSize(0), ArchiverOutputSize);
}

TEST_F(RunArchiverTest, EmptyOutputGivesEmptyText) {
    // An empty reply leaves the zeroed buffer's first byte NUL, so the text has length 0.
    library.SetReply("", 0);
    EXPECT_TRUE(RunArchiver(QStringLiteral("E a.lzh")).output.isEmpty());
}

// Output that did not fit is taken whole through UnlhaLastOutput, with the
// command's own result; the command itself runs once, whatever its letter.
// The cut falls where the library cuts: after the last whole character.
TEST_F(RunArchiverTest, OutputThatDidNotFitIsTakenWholeWithoutRunningTheCommandAgain) {
    struct Case {
        const char *locale;
        std::string character;  // repeated to fill the output
        const char *command;
        int result;
    };
    const Case cases[] = {
        {"C.UTF-8", "x", "E a.lzh", 0},              // exactly the buffer, no room for the NUL
        {"C.UTF-8", "å", "L a.lzh", 0},   // 写: byte 8000 inside a character
        {"C.UTF-8", "å", "E a.lzh", 1},   // and the result of "E" survives
        {"ja_JP.SJIS", "Ê", "L a.lzh", 3},    // 写 in Shift-JIS
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.command);
        // A missing locale fails only this case; the loop goes on to the rest.
        if (std::setlocale(LC_ALL, c.locale) == nullptr) {
            ADD_FAILURE() << c.locale << " is not installed (./run setup makes it)";
            continue;
        }
        library.Reset();
        std::string reply;
        while (reply.size() < ArchiverOutputSize + 10) reply += c.character;
        if (c.character.size() > 1) {
            // 7999 bytes precede the NUL. With a two-byte unit, 7999 % 2 is 1, so the cut falls
            // inside a character.
            ASSERT_NE((ArchiverOutputSize - 1) % c.character.size(), 0u) << "the fixture must cut a character";
        }
        library.SetReply(reply, c.result);
        const ArchiverRun run = RunArchiver(QString::fromLatin1(c.command));
        // The expected text is decoded under the same locale, so each case compares the whole
        // reply in its own code page.
        EXPECT_EQ(run.output, FromAnsi(reply.data(), reply.size()));
        EXPECT_EQ(run.result, c.result);
        // One recorded command means the rest of the output arrived without running the command
        // again.
        EXPECT_EQ(library.CallCount(), 1u);
        EXPECT_EQ(library.BufferSize(0), ArchiverOutputSize);
    }
}

TEST_F(RunArchiverTest, ASecondCallReturnsOnlyItsOwnOutput) {
    // The first reply is longer. The second output must carry none of it, and the ArchiverOutput
    // global must be replaced too.
    library.SetReply("a long first output\r\n", 0);
    RunArchiver(QStringLiteral("L a.lzh"));
    library.SetReply("short", 0);
    EXPECT_EQ(RunArchiver(QStringLiteral("L b.lzh")).output, QStringLiteral("short"));
    EXPECT_EQ(ArchiverOutput, QStringLiteral("short"));
}

TEST_F(RunArchiverTest, TheCallersCommandStaysAsItWasWhateverTheLibraryWrote) {
    // scribble makes the double write into the command buffer. RunArchiver hands it a copy, so the
    // caller's string is untouched, while ArchiverCommand is read back from that buffer.
    library.SetReply("ok", 0, /*scribble=*/true);
    const QString command = QStringLiteral("E a.lzh");
    RunArchiver(command);
    EXPECT_EQ(command, QStringLiteral("E a.lzh"));
    EXPECT_EQ(ArchiverCommand, QStringLiteral("#######")) << "the module string holds what the library left";
}

TEST_F(RunArchiverTest, TheLibrarysResultReachesTheCaller) {
    // RunArchiver passes the result through unchanged; only succeeded() interprets it.
    library.SetReply("broken archive", 3);
    const ArchiverRun run = RunArchiver(QStringLiteral("E a.lzh"));
    EXPECT_EQ(run.result, 3);
    EXPECT_FALSE(run.succeeded());
    EXPECT_EQ(run.output, QStringLiteral("broken archive"));
}

TEST_F(RunArchiverTest, JapaneseCrossesAsShiftJisUnderAShiftJisCodePage) {
    ASSERT_NE(std::setlocale(LC_ALL, "ja_JP.SJIS"), nullptr) << "the ja_JP.SJIS locale is not installed (./run setup makes it)";
    // ConversionCharset turns the locale's Shift-JIS name into CP932, the name every conversion
    // here then uses.
    ASSERT_EQ(AnsiCodePageName(), QByteArray("CP932"));
    // 日本語ﾌｧｲﾙ①～ in code page 932: full-width kanji, half-width katakana,
    // and two characters that only 932's form of Shift-JIS has.
    const std::string sjisName = "\x93\xfa\x96\x7b\x8c\xea\xcc\xa7\xb2\xd9\x87\x40\x81\x60";
    library.SetReply(sjisName + ".lzh", 0);
    const ArchiverRun run = RunArchiver(QStringLiteral("E 日本語ﾌｧｲﾙ①～.lzh"));
    // The command leaves as code-page bytes, and the reply's bytes come back as the same Unicode
    // text.
    EXPECT_EQ(library.Command(0), "E " + sjisName + ".lzh");
    EXPECT_EQ(run.output, QStringLiteral("日本語ﾌｧｲﾙ①～.lzh"));
}

TEST_F(RunArchiverTest, ACharacterTheCodePageCannotHoldStopsTheCommandWithItsName) {
    ASSERT_NE(std::setlocale(LC_ALL, "ja_JP.SJIS"), nullptr) << "the ja_JP.SJIS locale is not installed (./run setup makes it)";
    try {
        // ToAnsi stops at the first character the code page lacks, so only that one is named. The
        // check looks for its UTF-8 bytes because what() holds UTF-8.
        RunArchiver(QStringLiteral("E caf\u00e9\U0001F600.lzh"));
        FAIL() << "expected CodePageError";
    } catch (const CodePageError &error) {
        EXPECT_NE(std::string(error.what()).find("\xC3\xA9"), std::string::npos) << error.what();
    }
    // ToAnsi throws before CallUnlha, so the double records no command.
    EXPECT_EQ(library.CallCount(), 0u) << "nothing reaches the library";
}

TEST_F(RunArchiverTest, BytesInvalidInTheCodePageShowAsReplacementCharacters) {
    // FromAnsi emits one U+FFFD per stop and resumes one byte later, so two bad bytes give two
    // replacement characters and the text around them survives.
    library.SetReply("ok \xff\xfe end", 0);
    EXPECT_EQ(RunArchiver(QStringLiteral("E a.lzh")).output, QStringLiteral("ok \uFFFD\uFFFD end"));
}

}  // namespace
}  // namespace tavnix
