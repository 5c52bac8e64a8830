/*
 * Checks that ParseCommand reads the one-letter command in either case along with its words,
 * refuses lines that hold no such command, and that JoinCommandLine and CommandWords hand back
 * arbitrary arguments unchanged.
 */
#include "unlha32/dispatch/command_line.h"

#include <gtest/gtest.h>

#include "unlha32/cli/command_join.h"

namespace unlha32 {
namespace {

TEST(ParseCommand, ReadsTheLetterInEitherCase) {
    EXPECT_EQ(ParseCommand("L a.lzh").letter, 'L');
    EXPECT_EQ(ParseCommand("e a.lzh").letter, 'E');
    EXPECT_EQ(ParseCommand("  E a.lzh x").args, (std::vector<std::string>{"a.lzh", "x"}));
}

TEST(ParseCommand, RejectsWhatIsNoCommand) {
    // Empty and blank lines, a word longer than one letter, a digit and a lone dash must each
    // throw, and the message must not be empty.
    for (const char *line : {"", "   ", "List a.lzh", "7 a.lzh", "- a"}) {
        try {
            ParseCommand(line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const CommandLineError &e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
}

// The front joins its arguments so that the library reads each back as it was.
TEST(JoinCommandLine, TheLibraryReadsEveryArgumentBack) {
    const std::vector<std::string> words = {"E", "a b.lzh", "D/a\" \"*", "", "line\nbreak", "-x", "日本語 ファイル.lzh"};
    EXPECT_EQ(CommandWords(JoinCommandLine(words)), words);
    // An empty argument is joined as two quotes so that it survives, while an unclosed quote
    // throws.
    EXPECT_EQ(JoinCommandLine({"E", "a b.lzh", "out/", "", "x"}), "E \"a b.lzh\" out/ \"\" x");
    EXPECT_THROW(CommandWords("E \"open"), CommandLineError);
}

}  // namespace
}  // namespace unlha32
