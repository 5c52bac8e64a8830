/*
 * Checks SplitCommandLine on blanks, quotes and line ends, that an open quote gives nothing, and
 * that every word survives QuoteCommandWord followed by splitting.
 */
#include "common/command_words.h"

#include <gtest/gtest.h>

namespace tavnix_common {
namespace {

struct SplitCase {
    const char *line;
    std::vector<std::string> words;
};

TEST(SplitCommandLine, SplitsOnRunsOfBlanksAndHonoursQuotes) {
    // Traced: in "D/a"" ""*" each doubled quote inside quotes gives one quote and the quoted blank
    // stays, giving the single word D/a" "*.
    const SplitCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"L a.lzh", {"L", "a.lzh"}},
        {"E  /x/a.lzh  /x/ one two", {"E", "/x/a.lzh", "/x/", "one", "two"}},  // two blanks as one
        {"E\ta.lzh", {"E", "a.lzh"}},
        {"L \"my files/a b.lzh\"", {"L", "my files/a b.lzh"}},
        {"E a.lzh \"\"", {"E", "a.lzh", ""}},
        {"E a\" \"b c", {"E", "a b", "c"}},
        {"L a.lzh\r\n", {"L", "a.lzh"}},
        {"E a.lzh d/ one\r\n two", {"E", "a.lzh", "d/", "one", "two"}},
        {"E a.lzh 日本語.txt", {"E", "a.lzh", "日本語.txt"}},
        {"E \"D/a\"\" \"\"*\"", {"E", "D/a\" \"*"}},     // doubled quotes inside quotes
        {"E \"\"\"\"", {"E", "\""}},
        {"E a\"\"b", {"E", "ab"}},                       // outside quotes: open and close
        {"E \"a\tb\nc\"", {"E", "a\tb\nc"}},
    };
    for (const SplitCase &c : cases) {
        // Comparing against an optional makes a nullopt result fail rather than pass as an empty
        // list.
        EXPECT_EQ(SplitCommandLine(c.line), std::optional(c.words)) << c.line;
    }
}

TEST(SplitCommandLine, AnOpenQuoteGivesNoWords) {
    // The second quote opens before "/a b/ one" and never closes.
    EXPECT_EQ(SplitCommandLine("E \"/a b/x.lzh\" \"/a b/ one"), std::nullopt);
}

// Whatever bytes a Linux path holds, quoting and splitting give it back.
TEST(QuoteCommandWord, SplittingGivesEveryWordBackExactly) {
    const std::vector<std::string> words = {
        "plain", "", " ", "a b.lzh", "D/a\" \"*", "\"", "\"\"", "a\"", "\"a", "t\tab", "line\nbreak\r\n",
        "-x", "日本語 ファイル.lzh", "\\back\\slash", "*?", std::string("\x01\x7f\xff", 3)};
    for (const std::string &word : words) {
        // Each quoted word follows "E " so that it must stay one word after another one.
        EXPECT_EQ(SplitCommandLine("E " + QuoteCommandWord(word)), std::optional(std::vector<std::string>{"E", word}))
            << word;
    }
}

}  // namespace
}  // namespace tavnix_common
