// Building one library command line from a program's arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace unlha32 {

// Joins `args` with single spaces, putting double quotes around each one
// that holds a blank or is empty. Returns nothing when an argument holds a
// double quote or a line break, which no command line can carry.
std::optional<std::string> JoinCommandLine(const std::vector<std::string> &args);

}  // namespace unlha32
