// The start-up handler's decisions over command lines, and the process facts
// they are made from.
#include "platform/process_info.h"
#include "startup/dispatch.h"

#include <gtest/gtest.h>

namespace tavnix {
namespace {

// The verb is the first character alone and only in upper case: "l", "e" and "a" fall through to
// Pack, a leading blank makes the first character a blank, and "Extract" counts as Extract because
// only its "E" is read.
TEST(ChooseOperation, TheVerbIsTheFirstCharacterInUpperCaseOnly) {
    const struct {
        const char *commandLine;
        Operation operation;
    } cases[] = {
        {"", Operation::NoArgument},
        {"L C:\\ARC\\A.LZH", Operation::List},
        {"E C:\\ARC\\A.LZH", Operation::Extract},
        {"A C:\\X", Operation::MessageOnly},
        {"L", Operation::List},
        {"l C:\\ARC\\A.LZH", Operation::Pack},
        {"e a.lzh", Operation::Pack},
        {"a x", Operation::Pack},
        {" L a.lzh", Operation::Pack},
        {"/home/u/a.txt", Operation::Pack},
        {"Extract", Operation::Extract},
    };
    // Streaming the command line after the check names the failing case in the test output.
    for (const auto &c : cases) EXPECT_EQ(ChooseOperation(QString::fromUtf8(c.commandLine)), c.operation) << c.commandLine;
}

// Each case runs FirstToken and then ProposedArchiveName, as RunPack does. "C:\V1.2\DATA.TXT" is
// cut at the dot in "V1.2", giving "C:\V1.lzh". " leading blank" has its blank at index 0, so its
// token is empty and the name is just ".lzh".
TEST(ProposedArchiveName, ComesFromTheFirstTokenCutAtItsFirstDot) {
    const struct {
        const char *commandLine;
        const char *proposal;
    } cases[] = {
        {"l C:\\ARC\\A.LZH", "l.lzh"},
        {"C:\\V1.2\\DATA.TXT", "C:\\V1.lzh"},
        {"C:\\DIR\\README", "C:\\DIR\\README.lzh"},
        {".profile", ".lzh"},
        {" leading blank", ".lzh"},
        {"C:\\D\\A.TXT C:\\D\\B.TXT", "C:\\D\\A.lzh"},
        {"/home/u/v1.2/data.txt", "/home/u/v1.lzh"},
        {"/home/u/notes.tar.gz /home/u/b", "/home/u/notes.lzh"},
        // A quoted first path is taken whole and loses its quotes.
        {"\"/home/u/my file.txt\" /home/u/b.txt", "/home/u/my file.lzh"},
        {"\"/home/u/unclosed quote.txt", "/home/u/unclosed quote.lzh"},
        {"\"/home/u/say \"\"hi\"\".txt\" /home/u/b.txt", "/home/u/say \"hi\".lzh"},  // a doubled quote is a quote
    };
    // The two calls are chained so that quoting and cutting are checked together.
    for (const auto &c : cases)
        EXPECT_EQ(ProposedArchiveName(FirstToken(QString::fromUtf8(c.commandLine))), QString::fromUtf8(c.proposal)) << c.commandLine;
}

// Packing an archive never proposes that archive itself as the new one.
TEST(ArchiveNameApartFromInputs, ProposesNoFileBeingPacked) {
    // In the third case "/d/./a.lzh" becomes "/d/a.lzh" once absoluteFilePath cleans it, and "/d/a
    // (2).lzh" is also an input. So n=2 is taken and n=3 gives "/d/a (3).lzh". The open quote in
    // the last case yields no input paths, so the proposal stands.
    const struct {
        const char *proposed;
        const char *commandLine;
        const char *name;
    } cases[] = {
        {"/d/a.lzh", "/d/a.txt", "/d/a.lzh"},
        {"/d/a.lzh", "/d/a.lzh", "/d/a (2).lzh"},
        {"/d/a.lzh", "/d/b.txt /d/./a.lzh \"/d/a (2).lzh\"", "/d/a (3).lzh"},
        {"/d/my file.lzh", "\"/d/my file.lzh\"", "/d/my file (2).lzh"},
        {"/d/a.lzh", "\"/d/a.lzh", "/d/a.lzh"},  // a quote left open: the library refuses it anyway
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArchiveNameApartFromInputs(QString::fromUtf8(c.proposed), QString::fromUtf8(c.commandLine)),
                  QString::fromUtf8(c.name))
            << c.commandLine;
}

// The command line follows the chosen archive unchanged, so every path on it is passed through.
TEST(PackCommand, PassesEveryPathAfterTheChosenArchive) {
    EXPECT_EQ(PackCommand(QStringLiteral("C:\\D\\A.lzh"), QStringLiteral("C:\\D\\A.TXT C:\\D\\B.TXT")),
              QStringLiteral("A C:\\D\\A.lzh C:\\D\\A.TXT C:\\D\\B.TXT"));
    // The blank in the chosen path makes QuoteCommandWord wrap it in quotes. The command line
    // after it stays as given.
    EXPECT_EQ(PackCommand(QStringLiteral("/home/u/my archive.lzh"), QStringLiteral("/home/u/a.txt")),
              QStringLiteral("A \"/home/u/my archive.lzh\" /home/u/a.txt"));
}

// The verb letter stays in the text because the whole command line follows "圧縮" directly.
TEST(MessageOnlyText, KeepsTheVerbLetter) {
    EXPECT_EQ(MessageOnlyText(QStringLiteral("A C:\\X")), QStringLiteral("圧縮A C:\\X"));
}

// The two lines are joined with CR LF, not a bare line feed.
TEST(NoArgumentText, IsTwoLinesJoinedByCrLf) {
    EXPECT_EQ(NoArgumentText(), QStringLiteral("現在のﾊﾞｰｼﾞｮﾝはｽﾀﾝﾄﾞｱﾛｰﾝの実行はｻﾎﾟｰﾄしておりません。\r\n将来のﾊﾞｰｼﾞｮﾝにご期待下さい。"));
}

// A directory of "/" already ends in a separator, so none is added. The base name keeps its case.
TEST(HelpFilePath, IsTheExecutablesDirectoryAndBaseNameWithHlp) {
    EXPECT_EQ(HelpFilePath(QStringLiteral("/opt/tools"), QStringLiteral("tavnix")), QStringLiteral("/opt/tools/tavnix.HLP"));
    EXPECT_EQ(HelpFilePath(QStringLiteral("/"), QStringLiteral("TAVNIX")), QStringLiteral("/TAVNIX.HLP"));
    EXPECT_EQ(HelpFilePath(QStringLiteral("/opt/tools/"), QStringLiteral("Tavnix")), QStringLiteral("/opt/tools/Tavnix.HLP"));
}

// An empty list joins to an empty string. Blanks, tabs and line ends get the word quoted, and an
// embedded quote is doubled inside quotes: D/a" "* becomes "D/a"" ""*". Non-ASCII text is left as
// it is.
TEST(JoinArguments, QuotesWhatTheLibraryWouldOtherwiseSplitOrStrip) {
    EXPECT_EQ(JoinArguments({}), QString());
    EXPECT_EQ(JoinArguments({QStringLiteral("L"), QStringLiteral("/a/b.lzh")}), QStringLiteral("L /a/b.lzh"));
    EXPECT_EQ(JoinArguments({QStringLiteral("L"), QStringLiteral("/my files/b.lzh")}), QStringLiteral("L \"/my files/b.lzh\""));
    EXPECT_EQ(JoinArguments({QStringLiteral("/a/日本語.txt"), QStringLiteral("b")}), QStringLiteral("/a/日本語.txt b"));
    EXPECT_EQ(JoinArguments({QStringLiteral("E"), QStringLiteral("D/a\" \"*")}), QStringLiteral("E \"D/a\"\" \"\"*\""));
    EXPECT_EQ(JoinArguments({QStringLiteral("E"), QStringLiteral("t\tab\nnl")}), QStringLiteral("E \"t\tab\nnl\""));
    // PackCommand quotes the chosen path with the same rule, doubling its quotes.
    EXPECT_EQ(PackCommand(QStringLiteral("/u/\"q\".lzh"), QStringLiteral("x")), QStringLiteral("A \"/u/\"\"q\"\".lzh\" x"));
}

// File managers asked for URIs hand over "file:///..." with every blank,
// quote, line end and backslash escaped: the program reads the path back,
// byte for byte. Anything else is taken as it is, options and all.
TEST(ArgumentText, LocalFileUrisAreTheirPathsAndNothingElseChanges) {
    // Only file URIs with an empty or "localhost" host are percent-decoded. A decoded NUL makes
    // the argument stay whole, and a plain path is never decoded, even when it holds "%20".
    const std::pair<QByteArray, QString> cases[] = {
        {"file:///tmp/u/a'b%20c%22d$(x)%25%23%5C%3B&!*=+,~.lzh", QStringLiteral("/tmp/u/a'b c\"d$(x)%#\\;&!*=+,~.lzh")},
        {"file:///tmp/u/line%0Aend.lzh", QStringLiteral("/tmp/u/line\nend.lzh")},
        {"file:///tmp/u/-platform%20x.lzh", QStringLiteral("/tmp/u/-platform x.lzh")},
        {"file://localhost/tmp/%E6%97%A5.lzh", QStringLiteral("/tmp/日.lzh")},
        {"file://otherhost/tmp/a.lzh", QStringLiteral("file://otherhost/tmp/a.lzh")},  // not a local file
        {"file:///tmp/a%00.lzh", QStringLiteral("file:///tmp/a%00.lzh")},               // no file has a NUL
        {"-platform", QStringLiteral("-platform")},
        {"/tmp/plain%20name.lzh", QStringLiteral("/tmp/plain%20name.lzh")},  // a path is never decoded
        {"E", QStringLiteral("E")},
    };
    for (const auto &[argument, text] : cases) EXPECT_EQ(ArgumentText(argument), text) << argument.toStdString();
}

// The expected values come from the test executable's own name and the TAVNIX_TEST_DIR macro.
TEST(ProcessInfo, NamesTheRunningExecutable) {
    EXPECT_EQ(ExecutableBaseName(), QStringLiteral("tavnix_startup_tests"));
    EXPECT_EQ(ExecutableDirectory(), QString::fromUtf8(TAVNIX_TEST_DIR));
}

}  // namespace
}  // namespace tavnix
