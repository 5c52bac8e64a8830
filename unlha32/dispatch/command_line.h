// A command line cut into its words and its command letter. Pure text
// handling, no file access.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "unlha32/base/error.h"

namespace unlha32 {

struct ParsedCommand {
    char letter = 0;                 // upper case: 'L', 'E', 'A', ...
    std::vector<std::string> args;   // everything after the command word
};

// Splits a command line into words. Words are separated by one or more
// spaces (tabs, CR and LF count as spaces too). A double quote switches quoting on and
// off anywhere in a word; quoted blanks stay in the word, the quotes
// themselves are dropped, so "a b" and a" "b both give `a b`, and "" gives an
// empty word. Inside quotes, two double quotes stand for one that is part of
// the word: "say ""hi"" now" gives `say "hi" now`. A quote left open is an error
// rather than a guess, because the rest of the line would silently become
// one word.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The word as a command line carries it, so that SplitCommandLine gives it
// back exactly, whatever bytes it holds (blanks, tabs, line breaks, double
// quotes): as it is when it needs nothing, else in double quotes with each
// double quote doubled. Every program that builds a command line for the
// library quotes its words here.
std::string QuoteCommandWord(std::string_view word);

// Splits the line and reads its first word as the command letter: a single
// letter, upper or lower case. Throws CommandLineError for an empty line or a
// first word that is not one letter.
ParsedCommand ParseCommand(std::string_view line);

}  // namespace unlha32
