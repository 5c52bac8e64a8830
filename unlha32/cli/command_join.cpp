#include "unlha32/cli/command_join.h"

#include "unlha32/dispatch/command_line.h"

namespace unlha32 {

std::string JoinCommandLine(const std::vector<std::string> &args) {
    std::string line;
    for (const std::string &arg : args) {
        if (!line.empty()) line.push_back(' ');
        line += QuoteCommandWord(arg);
    }
    return line;
}

}  // namespace unlha32
