// The library's command lines: "L archive", "E archive [dir/] [names...]",
// "A archive paths...". Pure text handling, no file access.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "unlha32/error.h"

namespace unlha32 {

// A command line the library cannot make sense of (unknown command, missing
// archive, unbalanced quote). The message says what is wrong, in Japanese.
class CommandLineError : public Error {
public:
    using Error::Error;
};

struct ParsedCommand {
    char letter = 0;                 // upper case: 'L', 'E', 'A', ...
    std::vector<std::string> args;   // everything after the command word
};

// Splits a command line into words. Words are separated by one or more
// spaces (tabs, CR and LF count as spaces too). A double quote switches quoting on and
// off anywhere in a word; quoted blanks stay in the word, the quotes
// themselves are dropped, so "a b" and a" "b both give `a b`, and "" gives an
// empty word. A quote left open is an error rather than a guess, because the
// rest of the line would silently become one word.
std::vector<std::string> SplitCommandLine(std::string_view line);

// Splits the line and reads its first word as the command letter: a single
// letter, upper or lower case. Throws CommandLineError for an empty line or a
// first word that is not one letter.
ParsedCommand ParseCommand(std::string_view line);

// The arguments of "E": the archive, the optional target directory (the
// second word, when it ends in '/'), then member names or patterns.
struct ExtractArguments {
    std::string archive;
    std::optional<std::string> directory;
    std::vector<std::string> members;
};

// Throws CommandLineError when the archive is missing.
ExtractArguments ParseExtractArguments(const std::vector<std::string> &args);

// The directory that holds `archivePath`, with a trailing '/': "dir/" for
// "dir/a.lzh", "./" for "a.lzh", "/" for "/a.lzh".
std::string ArchiveDirectory(const std::string &archivePath);

}  // namespace unlha32
