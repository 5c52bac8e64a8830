// The words of a command line as the library's C interface reads them
// (unlha32.h): what every program that builds a command line for the library
// and the library itself agree on. Pure text handling, no file access.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavnix_common {

// Splits a command line into words. Words are separated by one or more
// spaces (tabs, CR and LF count as spaces too). A double quote switches
// quoting on and off anywhere in a word; quoted blanks stay in the word, the
// quotes themselves are dropped, so "a b" and a" "b both give `a b`, and ""
// gives an empty word. Inside quotes, two double quotes stand for one that
// is part of the word: "say ""hi"" now" gives `say "hi" now`. Nothing for a
// quote left open: the rest of the line would silently become one word.
std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line);

// The word as a command line carries it, so that SplitCommandLine gives it
// back exactly, whatever bytes it holds (blanks, tabs, line breaks, double
// quotes): as it is when it needs nothing, else in double quotes with each
// double quote doubled.
std::string QuoteCommandWord(std::string_view word);

}  // namespace tavnix_common
