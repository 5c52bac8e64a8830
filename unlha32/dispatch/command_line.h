// A command line cut into its words and its command letter. Pure text
// handling, no file access; the words themselves are the C contract's
// (common/command_words.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/command_words.h"
#include "unlha32/base/error.h"

namespace unlha32 {

struct ParsedCommand {
    char letter = 0;                 // upper case: 'L', 'E', 'A', ...
    std::vector<std::string> args;   // everything after the command word
};

// The line's words (SplitCommandLine); throws CommandLineError for a quote
// left open.
std::vector<std::string> CommandWords(std::string_view line);

// Splits the line and reads its first word as the command letter: a single
// letter, upper or lower case. Throws CommandLineError for an empty line, a
// quote left open or a first word that is not one letter.
ParsedCommand ParseCommand(std::string_view line);

}  // namespace unlha32
