/*
 * Joins the arguments with single spaces into one library command line, quoting each as
 * QuoteCommandWord does.
 */
#include "unlha32/cli/command_join.h"

#include "common/command_words.h"

namespace unlha32 {

std::string JoinCommandLine(const std::vector<std::string> &args) {
    std::string line;
    for (const std::string &arg : args) {
        if (!line.empty()) line.push_back(' ');
        line += tavnix_common::QuoteCommandWord(arg);
    }
    return line;
}

}  // namespace unlha32
