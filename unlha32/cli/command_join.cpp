#include "unlha32/cli/command_join.h"

namespace unlha32 {

std::optional<std::string> JoinCommandLine(const std::vector<std::string> &args) {
    std::string line;
    for (const std::string &arg : args) {
        if (arg.find_first_of("\"\r\n") != std::string::npos) return std::nullopt;
        if (!line.empty()) line.push_back(' ');
        if (arg.empty() || arg.find_first_of(" \t") != std::string::npos) {
            line += '"' + arg + '"';
        } else {
            line += arg;
        }
    }
    return line;
}

}  // namespace unlha32
