// Building one library command line from a program's arguments.
#pragma once

#include <string>
#include <vector>

namespace unlha32 {

// Joins `args` with single spaces, each quoted as the library's splitter
// reads it back (QuoteCommandWord): any argument a shell can pass arrives
// as it was.
std::string JoinCommandLine(const std::vector<std::string> &args);

}  // namespace unlha32
