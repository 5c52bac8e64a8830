// Commands run through the library's dispatcher, as Unlha runs them, and
// their output read as the contents window reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/settings/library_settings.h"

namespace unlha32::test {

struct CommandResult {
    int result;
    std::string output;  // UTF-8 as the library built it
};

// Runs one command line as `settings` say (by default existing files are
// kept: nobody is asked). "E" meets a file system with kPlentyOfSpace free
// bytes, whatever the machine's disk holds.
CommandResult Run(const std::string &commandLine, const LibrarySettings &settings = {});

// 1 TiB: more than any honest test archive declares, less than a bomb's.
inline constexpr std::uint64_t kPlentyOfSpace = std::uint64_t{1} << 40;
std::optional<std::uint64_t> PlentyOfSpace(int folderFd);

// The member names of a list output, read the way the contents window reads
// them: header up to a '-' line, then the first word of each line (without
// its first character) until the next '-' line.
std::vector<std::string> ListedNames(const std::string &listOutput);

}  // namespace unlha32::test
